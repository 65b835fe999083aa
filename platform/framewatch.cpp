#include "platform/framewatch.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstring>
#include <utility>

#include <xcb/xcb.h>

namespace {

/// The X11 core event a property change raises, and where its window id sits in the event as
/// the xcb platform hands it over (in the client's byte order).
constexpr std::uint8_t X_PROPERTY_NOTIFY = 28;
constexpr std::uint8_t X_SENT_EVENT_BIT = 0x80;
constexpr std::size_t X_EVENT_WINDOW_OFFSET = 4;
/// The event a reparenting raises, and where the window reparented sits in it.
constexpr std::uint8_t X_REPARENT_NOTIFY = 21;
constexpr std::size_t X_REPARENTED_WINDOW_OFFSET = 8;

/// The window an X11 core event of `type` is about, from the field at `offset`; 0 for any other
/// event.
std::uint32_t EventWindow(const QByteArray &eventType, void *message, std::uint8_t type,
                          std::size_t offset)
{
    if (eventType != "xcb_generic_event_t")
        return 0;
    const auto *event = static_cast<const std::uint8_t *>(message);
    if ((event[0] & ~X_SENT_EVENT_BIT) != type)
        return 0;
    std::uint32_t window = 0;
    std::memcpy(&window, event + offset, sizeof window);
    return window;
}

class FrameChangeFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    FrameChangeFilter(QWidget *window, std::function<void()> onChanged)
        : QObject(window)
        , m_window(window)
        , m_onChanged(std::move(onChanged))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameChangeFilter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const std::uint32_t window =
            EventWindow(eventType, message, X_PROPERTY_NOTIFY, X_EVENT_WINDOW_OFFSET);
        // Qt handles the event after this filter: the new frame is known from the next turn of
        // the event loop.
        if (window != 0 && window == m_window->internalWinId())
            QMetaObject::invokeMethod(this, &FrameChangeFilter::OnPropertyChanged,
                                      Qt::QueuedConnection);
        return false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt marks the window exposed before it sends the event; the place the window manager
        // gave the window is known by then.
        if (event->type() == QEvent::Expose && m_pending && IsExposed()) {
            m_pending = false;
            QMetaObject::invokeMethod(this, &FrameChangeFilter::OnPropertyChanged,
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool IsExposed() const
    {
        return m_window->windowHandle() != nullptr && m_window->windowHandle()->isExposed();
    }

    void OnPropertyChanged()
    {
        if (IsExposed()) {
            m_onChanged();
            return;
        }
        // Not yet shown, or taken in by the window manager just now: the change waits for the
        // window's expose.
        m_pending = true;
        QWindow *handle = m_window->windowHandle();
        if (handle != nullptr && handle != m_watched) {
            handle->installEventFilter(this);
            m_watched = handle;
        }
    }

    QWidget *m_window;
    std::function<void()> m_onChanged;
    bool m_pending = false;
    QPointer<QWindow> m_watched; // the window handle whose exposes are watched
};

/// Calls its function once the window's handle is exposed, and goes.
class ExposeWait : public QObject
{
public:
    ExposeWait(QWidget *window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            // Qt marks the window exposed before it sends the event, and handles it after the
            // filters: the call comes once it has.
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_then();
                    deleteLater();
                },
                Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
};

/// Gives a window the keyboard again once a window manager has taken it in while it had it.
class TakeInWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit TakeInWatch(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TakeInWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const std::uint32_t window =
            EventWindow(eventType, message, X_REPARENT_NOTIFY, X_REPARENTED_WINDOW_OFFSET);
        // The window manager unmapped the window to reparent it, and the keyboard went with it;
        // Qt tells the window so only some time later.
        QWindow *handle = m_window->windowHandle();
        if (window != 0 && window == m_window->internalWinId() && handle != nullptr
            && QGuiApplication::focusWindow() == handle) {
            // Once mapped into its frame, not before: an activation of an unmapped window is
            // lost.
            new ExposeWait(m_window, [window = m_window] { window->activateWindow(); });
        }
        return false;
    }

private:
    QWidget *m_window;
};

xcb_connection_t *X11Connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

} // namespace

void SetFixedWindowSize(QWidget *window, const QSize &size)
{
    xcb_connection_t *connection = X11Connection();
    QWindow *handle = window->windowHandle();
    if (connection == nullptr || handle == nullptr || !window->isVisible()) {
        window->setFixedSize(size);
        return;
    }
    // Qt's resize of a shown window asks for the place Qt holds along with the size, and a
    // window manager still placing the window would take it there. The widget takes its size
    // and limits as an unshown one does, in its own record only (the limits still reach the
    // window manager as hints, before the size), and the server is asked for the size alone.
    const QSize old = window->size();
    window->setAttribute(Qt::WA_WState_Created, false);
    window->setFixedSize(size);
    window->setAttribute(Qt::WA_WState_Created, true);
    window->setAttribute(Qt::WA_PendingResizeEvent, false);
    const qreal ratio = handle->devicePixelRatio();
    const std::uint32_t values[] = {std::uint32_t(qRound(size.width() * ratio)),
                                    std::uint32_t(qRound(size.height() * ratio))};
    xcb_configure_window(connection, xcb_window_t(window->winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
    if (window->size() != old) {
        QResizeEvent resized(window->size(), old);
        QCoreApplication::sendEvent(window, &resized);
        window->update();
    }
}

void CallWhenExposed(QWidget *window, std::function<void()> then)
{
    QWindow *handle = window->windowHandle();
    if (handle == nullptr || !window->isVisible())
        return;
    if (handle->isExposed()) {
        then();
        return;
    }
    new ExposeWait(window, std::move(then));
}

void NotifyFrameChanges(QWidget *window, std::function<void()> onChanged)
{
    new FrameChangeFilter(window, std::move(onChanged));
}

void KeepKeyboardWhenTakenIn(QWidget *window)
{
    new TakeInWatch(window);
}
