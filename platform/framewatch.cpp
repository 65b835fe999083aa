#include "platform/framewatch.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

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
            QMetaObject::invokeMethod(
                this, [this] { m_onChanged(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_onChanged;
};

} // namespace

void NotifyFrameChanges(QWidget *window, std::function<void()> onChanged)
{
    new FrameChangeFilter(window, std::move(onChanged));
}
