#include "platform/framewatch.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstring>
#include <utility>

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

} // namespace

void NotifyFrameChanges(QWidget *window, std::function<void()> onChanged)
{
    new FrameChangeFilter(window, std::move(onChanged));
}
