#pragma once

// A parent window that records the messages its controls send or post to it, and a helper
// that shows it as the active window so that focus and key events behave as on a desktop.

#include "platform/messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

class RecordingParent : public QWidget, public MessageTarget
{
public:
    struct Message
    {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back({msg, wParam, lParam});
        return 0;
    }

    /// Messages with this id and code, in order.
    std::vector<Message> Commands(int id, unsigned code = 0) const
    {
        std::vector<Message> found;
        for (const Message &m : messages)
            if (m.msg == WM_COMMAND && int(LOWORD(m.wParam)) == id && HIWORD(m.wParam) == code)
                found.push_back(m);
        return found;
    }

    void ShowActive()
    {
        resize(300, 200);
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        QCoreApplication::processEvents();
    }

    /// Runs posted messages.
    static void Flush() { QCoreApplication::sendPostedEvents(); }

    std::vector<Message> messages;
};

/// A pointer move with no button held, as the window system delivers it to a widget that
/// tracks the mouse. QTest::mouseMove only moves the cursor, and the offscreen platform turns
/// that into a move event only when the cursor was elsewhere before, so hover tests would
/// depend on the order they run in.
inline void HoverAt(QWidget *widget, QPoint p)
{
    QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
