#pragma once

// Changes of the frame a window manager draws around a window. Under X11 the window manager
// reports its frame in a property of the window (_NET_FRAME_EXTENTS), and may set or change
// it after the window was last exposed or moved (its reply late at start-up, a theme change,
// the decorations toggled); Qt takes the new frame in without raising any event.

#include <functional>

class QSize;
class QWidget;

/// Calls `onChanged` on the GUI thread, once Qt has taken the change in, after each change of
/// a property of the top-level `window` under X11, whose frame may then differ; never on other
/// platforms. Changes before the window is exposed are told once, when it is: while the window
/// manager takes a window in, it reparents it through passing places that Qt takes for the
/// window's own, and a resize asks for the place Qt holds. The notice ends with the window.
void NotifyFrameChanges(QWidget *window, std::function<void()> onChanged);

/// Gives the top-level `window` the fixed size `size`, where it is. Under X11 Qt's resize of a
/// window asks for the place Qt holds as well, which may be a passing place the window manager
/// reported while it took the window in: once the window is exposed, the place it asks for is
/// the one the window has.
void SetFixedWindowSize(QWidget *window, const QSize &size);

/// Calls `then` on the GUI thread once the top-level `window`, shown, is exposed: at once where
/// it is, else when it is. A window manager maps a window some time after show(), and may give
/// it the keyboard as it does. Not called when the window is hidden first, nor after it ends.
void CallWhenExposed(QWidget *window, std::function<void()> then);
