#pragma once

// Window messages in place of the Win32 message queue: every window that takes
// messages implements MessageTarget and handles them in one OnMessage switch.

#include <cstdint>

class QObject;
class QWidget;

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_USER = 0x0400;

// Button notification codes carried in the high word of WM_COMMAND's wParam.
constexpr unsigned BN_CLICKED = 0;
constexpr unsigned BN_DOUBLECLICKED = 5;

// The system's private messages.
constexpr UINT WM_EQ_POINT_DRAGGED = WM_USER + 3;
constexpr UINT WM_RESET_INPUT_EQ = WM_USER + 11;
constexpr UINT WM_RESET_OUTPUT_EQ = WM_USER + 12;
constexpr UINT WM_RESYNC_DEVICE = WM_USER + 37;
constexpr UINT WM_SEND_OUTPUT_CHANNEL = WM_USER + 41;
constexpr UINT WM_PROGRESS_VISIBILITY = WM_USER + 42;
constexpr UINT WM_PROGRESS_WAIT_DONE = WM_USER + 46;
constexpr UINT WM_BYPASS_INPUT_EQ = WM_USER + 47;
constexpr UINT WM_BYPASS_OUTPUT_EQ = WM_USER + 48;
constexpr UINT WM_DEVICE_USAGE = WM_USER + 52;
constexpr UINT WM_MUSIC_SOURCE = WM_USER + 53;
constexpr UINT WM_SEND_INPUT_CHANNEL = WM_USER + 54;
constexpr UINT WM_EFFECT_VOLUME_CHANGED = WM_USER + 55;
constexpr UINT WM_ALL_SCENES_READ = WM_USER + 56;
constexpr UINT WM_CLOSE_PROGRESS = WM_USER + 57;
constexpr UINT WM_DEVICE_SYNCED = WM_USER + 100;
constexpr UINT WM_BITMAPSLIDER_MOVING = 0x28D1;
constexpr UINT WM_BITMAPSLIDER_MOVED = 0x28D2;

constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high)
{
    return (WPARAM(high & 0xFFFFu) << 16) | (low & 0xFFFFu);
}
constexpr unsigned LOWORD(WPARAM w)
{
    return unsigned(w & 0xFFFFu);
}
constexpr unsigned HIWORD(WPARAM w)
{
    return unsigned((w >> 16) & 0xFFFFu);
}

// A window that receives messages. Implemented by the QObject-derived windows and controls.
class MessageTarget
{
public:
    virtual ~MessageTarget() = default;
    virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

/// Queues the message for the target's thread and returns at once; callable from any
/// thread. A message to a target that is destroyed before it is handled, or that takes no
/// messages, is dropped. Returns false when the target is null.
bool PostMessage(QObject *target, UINT msg, WPARAM wParam, LPARAM lParam);

/// Handles the message synchronously and returns the handler's result (0 when the target
/// is null or takes no messages). Only for the target's own thread.
LRESULT SendMessage(QObject *target, UINT msg, WPARAM wParam, LPARAM lParam);

/// The application's main window, to which the graph and the link address their messages.
/// Safe to read from any thread.
QObject *AfxGetMainWnd();
void SetMainWnd(QObject *window);

/// The dialog identifier of a control, 0 until one is set.
int GetDlgCtrlID(const QObject *control);
void SetDlgCtrlID(QObject *control, int id);

/// A small stable number per window, standing in for a window handle where only its low
/// 16 bits travel (the lParam of a control notification).
std::uint32_t WindowHandle(const QObject *window);

/// Sends WM_COMMAND(id, code) from a control to its parent, as a committed value does.
LRESULT NotifyParent(QWidget *control, unsigned code = 0);

/// Window timers: while set, the timer sends WM_TIMER with wParam = id to the window every
/// interval. Setting an id again restarts it with the new interval.
void SetTimer(QObject *window, UINT id, UINT intervalMs);
void KillTimer(QObject *window, UINT id);
bool IsTimerSet(const QObject *window, UINT id);
/// The interval the timer was last set with, whether it runs or not; 0 for a timer never set.
UINT TimerInterval(const QObject *window, UINT id);
