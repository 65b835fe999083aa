#include "platform/framewatch.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <xcb/xcb.h>

namespace {

/// The X11 core event a property change raises, and where its window id sits in the event as
/// the xcb platform hands it over (in the client's byte order).
constexpr std::uint8_t X_PROPERTY_NOTIFY = 28;
constexpr std::uint8_t X_SENT_EVENT_BIT = 0x80;
constexpr std::size_t X_EVENT_WINDOW_OFFSET = 4;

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
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const std::uint8_t *>(message);
        if ((event[0] & ~X_SENT_EVENT_BIT) != X_PROPERTY_NOTIFY)
            return false;
        std::uint32_t window = 0;
        std::memcpy(&window, event + X_EVENT_WINDOW_OFFSET, sizeof window);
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
    if (connection != nullptr && handle != nullptr && handle->isExposed()) {
        // Qt's resize asks for the place Qt holds along with the size: where the window is, in
        // the root window's pixels, takes its place first, and is asked for again.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_translate_coordinates_reply_t *where = xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, xcb_window_t(window->winId()), root, 0, 0),
            nullptr);
        if (where != nullptr) {
            const QPoint place =
                QPointF(QPointF(where->dst_x, where->dst_y) / handle->devicePixelRatio()).toPoint();
            std::free(where);
            if (place != window->geometry().topLeft())
                window->setGeometry(QRect(place, window->size()));
        }
    }
    window->setFixedSize(size);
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
