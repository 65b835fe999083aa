#pragma once

// Windows colour references as the model and the controls hold them: 0x00BBGGRR, red in the low
// byte.

#include <QColor>

#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}

constexpr int GetRValue(COLORREF c)
{
    return int(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c)
{
    return int((c >> 16) & 0xFF);
}

inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

/// The background colour value that means "transparent" to the edit and static controls.
constexpr COLORREF TRANSPARENT_COLOR = 0xFFFFFFFF;

// The Windows system colours the controls paint with, at their standard values, so that
// faces look the same whatever the desktop theme.
constexpr COLORREF SYSCOLOR_BTNFACE = RGB(240, 240, 240);
constexpr COLORREF SYSCOLOR_INACTIVECAPTION = RGB(191, 205, 219);
