#pragma once

// Our own pictures and cursors, looked up by the resource ids the windows use. Each picture
// is decoded on first use and kept, so painters may call these on every paint.

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// Resource ids shared by several windows.
constexpr int EQPLOT_HANDLE_PNG_BASE = 200;
constexpr int EQPLOT_HANDLE_PNG_SPEAKER = 231;
constexpr int IDC_HAND_CURSOR = 129;
constexpr int IDI_PROGRAM = 128;

/// The PNG picture with this id (200..231); an empty pixmap for an unknown id.
const QPixmap &ResourcePng(int id);

/// The bitmap with this id (231..235, 239..251); an empty pixmap for an unknown id.
/// Bitmap 231 is a slider thumb, not PNG 231.
const QPixmap &ResourceBitmap(int id);

/// The icon with this id (128, the program's); an empty icon for an unknown id.
QIcon ResourceIcon(int id);

/// The cursor with this id (129, the hand); the arrow for an unknown id.
QCursor ResourceCursor(int id);
