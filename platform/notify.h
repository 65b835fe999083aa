#pragma once

// Control notifications as a Windows parent hears them, raised from the Qt signals that only a
// user action emits: a trackbar's WM_HSCROLL / WM_VSCROLL, a button's BN_CLICKED and a combo
// box's CBN_SELCHANGE. A programmatic change (setValue, setChecked, setCurrentIndex) raises
// none, so loading a window never looks like an edit.

#include "platform/messages.h"

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QWidget;

constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;

// Trackbar notification codes, carried in the low word of wParam; the high word holds the
// position for TB_THUMBPOSITION and TB_THUMBTRACK. lParam is the trackbar (see ScrollControl).
constexpr unsigned TB_LINEUP = 0;
constexpr unsigned TB_LINEDOWN = 1;
constexpr unsigned TB_PAGEUP = 2;
constexpr unsigned TB_PAGEDOWN = 3;
constexpr unsigned TB_THUMBPOSITION = 4;
constexpr unsigned TB_THUMBTRACK = 5;
constexpr unsigned TB_TOP = 6;
constexpr unsigned TB_BOTTOM = 7;
constexpr unsigned TB_ENDTRACK = 8;

// Combo box notification code of WM_COMMAND.
constexpr unsigned CBN_SELCHANGE = 1;

/// Makes the slider tell its parent of every user move: WM_HSCROLL (horizontal) or WM_VSCROLL
/// (vertical), sent after the position has changed, with the trackbar code of the action: line
/// and page steps by key or by a click on the channel, TB_TOP / TB_BOTTOM for Home / End,
/// TB_THUMBTRACK while the thumb is dragged, TB_THUMBPOSITION when it is let go, and
/// TB_ENDTRACK when the key or the mouse button comes up.
void NotifyScrollFromSlider(QAbstractSlider *slider);

/// The trackbar that sent a WM_HSCROLL / WM_VSCROLL, from its lParam.
QWidget *ScrollControl(LPARAM lParam);

/// Makes a click (mouse or space bar) send WM_COMMAND(id, BN_CLICKED) to the parent, also
/// on a radio button that is already checked.
void NotifyClickFromButton(QAbstractButton *button);

/// Makes a choice in the list send WM_COMMAND(id, CBN_SELCHANGE) to the parent, also when the
/// user picks the item already selected.
void NotifySelChangeFromCombo(QComboBox *combo);
