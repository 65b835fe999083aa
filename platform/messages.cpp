/*
 * Carries window messages over Qt: PostMessage queues a call to the target's OnMessage on the
 * target's thread, and SendMessage calls it directly on the caller's thread. Dialog identifiers
 * and window handles live as dynamic properties on each QObject. Window timers are child QTimers
 * named after their id; SetTimer creates one and the other timer calls find it again by that name.
 * Each timeout goes back through SendMessage as WM_TIMER. The main window is held by a QPointer
 * behind a mutex, so a read after the window is destroyed gives null.
 */
#include "platform/messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <atomic>
#include <mutex>

namespace {

constexpr const char *CTRL_ID_PROPERTY = "lumoDlgCtrlId";
constexpr const char *HANDLE_PROPERTY = "lumoWindowHandle";
constexpr const char *TIMER_PREFIX = "lumoTimer#";

// The reader thread asks for the main window while the UI thread may set it.
std::mutex g_mainWindowMutex; // guards g_mainWindowHolder
QPointer<QObject> g_mainWindowHolder;

// One name per id, e.g. id 7 gives "lumoTimer#7", which is how the timer calls find the QTimer
// that SetTimer made.
QString TimerName(UINT id)
{
    return QLatin1String(TIMER_PREFIX) + QString::number(id);
}

QTimer *FindTimer(const QObject *window, UINT id)
{
    // Direct children only, so a timer with the same id on a child widget is never taken for this
    // window's.
    return window->findChild<QTimer *>(TimerName(id), Qt::FindDirectChildrenOnly);
}

} // namespace

bool PostMessage(QObject *target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (target == nullptr)
        return false;
    // Only the target's own thread looks inside it: the functor runs there, and Qt drops it
    // when the target is destroyed first.
    return QMetaObject::invokeMethod(
        target,
        [target, msg, wParam, lParam] {
            // The cast is made when the call runs, so an object that is no MessageTarget just
            // drops the message, while invokeMethod has still returned true.
            if (auto *receiver = dynamic_cast<MessageTarget *>(target))
                receiver->OnMessage(msg, wParam, lParam);
        },
        Qt::QueuedConnection);
}

LRESULT SendMessage(QObject *target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A null target casts to null too and gets 0.
    auto *receiver = dynamic_cast<MessageTarget *>(target);
    if (receiver == nullptr)
        return 0;
    // Checked in debug builds only; handlers rely on running on the target's own thread.
    Q_ASSERT(QThread::currentThread() == target->thread());
    return receiver->OnMessage(msg, wParam, lParam);
}

QObject *AfxGetMainWnd()
{
    const std::lock_guard lock(g_mainWindowMutex);
    return g_mainWindowHolder.data();
}

void SetMainWnd(QObject *window)
{
    const std::lock_guard lock(g_mainWindowMutex);
    g_mainWindowHolder = window;
}

int GetDlgCtrlID(const QObject *control)
{
    // An unset property is an invalid QVariant, whose toInt is 0.
    return control ? control->property(CTRL_ID_PROPERTY).toInt() : 0;
}

void SetDlgCtrlID(QObject *control, int id)
{
    control->setProperty(CTRL_ID_PROPERTY, id);
}

std::uint32_t WindowHandle(const QObject *window)
{
    // The first window asked gets 0x100, the next 0x104; fetch_add keeps numbers from concurrent
    // first calls apart.
    static std::atomic<std::uint32_t> next{0x100};
    if (window == nullptr)
        return 0;
    QVariant handle = window->property(HANDLE_PROPERTY);
    if (!handle.isValid()) {
        handle = QVariant::fromValue(next.fetch_add(4));
        // The number is made on first request and kept on the object, so later calls return the
        // same one.
        const_cast<QObject *>(window)->setProperty(HANDLE_PROPERTY, handle);
    }
    return handle.value<std::uint32_t>();
}

LRESULT NotifyParent(QWidget *control, unsigned code)
{
    // Example: id 1001 with BN_CLICKED gives wParam 0x000003E9, and a handle 0x10104 travels as
    // 0x0104. A parent that is null or takes no messages yields 0.
    return SendMessage(control->parentWidget(), WM_COMMAND,
                       MAKEWPARAM(unsigned(GetDlgCtrlID(control)), code),
                       LPARAM(WindowHandle(control) & 0xFFFFu));
}

void SetTimer(QObject *window, UINT id, UINT intervalMs)
{
    QTimer *timer = FindTimer(window, id);
    // Reused when found, so each id keeps one QTimer and one connection and never sends WM_TIMER
    // twice per tick.
    if (timer == nullptr) {
        timer = new QTimer(window);
        timer->setObjectName(TimerName(id));
        timer->setTimerType(Qt::PreciseTimer);
        // The timer is the window's child and the window is the context, so both go away with the
        // window.
        QObject::connect(timer, &QTimer::timeout, window,
                         [window, id] { SendMessage(window, WM_TIMER, id, 0); });
    }
    // start() on a running timer restarts it from zero with the new interval.
    timer->start(int(intervalMs));
}

void KillTimer(QObject *window, UINT id)
{
    // Only stopped, never deleted: TimerInterval still reports the interval afterwards.
    if (QTimer *timer = FindTimer(window, id))
        timer->stop();
}

bool IsTimerSet(const QObject *window, UINT id)
{
    const QTimer *timer = FindTimer(window, id);
    return timer != nullptr && timer->isActive();
}

UINT TimerInterval(const QObject *window, UINT id)
{
    const QTimer *timer = FindTimer(window, id);
    return timer != nullptr ? UINT(timer->interval()) : 0;
}
