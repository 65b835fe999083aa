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
/// manager takes a window in, it reparents it through passing places and frames. The notice ends
/// with the window.
void NotifyFrameChanges(QWidget *window, std::function<void()> onChanged);

/// Gives the top-level `window` the fixed size `size`, where it is. Under X11 a shown window asks
/// the server for the size alone: Qt's resize asks for the place Qt holds as well, which may be a
/// passing place the window manager reported while it took the window in, or one it is still
/// moving the window from, and the window manager would put the window back there.
void SetFixedWindowSize(QWidget *window, const QSize &size);

/// Calls `then` on the GUI thread once the top-level `window`, shown, is exposed: at once where
/// it is, else when it is. A window manager maps a window some time after show(), and may give
/// it the keyboard as it does. Not called when the window is hidden first, nor after it ends.
void CallWhenExposed(QWidget *window, std::function<void()> then);

/// Under X11, gives the top-level `window` the keyboard again once a window manager has taken
/// it in (put it into a frame of its own) while it had the keyboard: a window manager started
/// after the window showed unmaps it to take it in, and the keyboard goes with that. Ends with
/// the window.
void KeepKeyboardWhenTakenIn(QWidget *window);
