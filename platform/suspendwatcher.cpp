#include "platform/suspendwatcher.h"

#include <QDBusConnection>

SuspendWatcher::SuspendWatcher(QObject *target, QObject *parent)
    : QObject(parent)
    , m_target(target)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    // QtDBus binds a bus signal only by the slot's signature text; there is no
    // pointer-to-member form.
    m_listening = bus.connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(OnPrepareForSleep(bool)));
}

void SuspendWatcher::OnPrepareForSleep(bool sleeping)
{
    PostMessage(m_target, WM_POWERBROADCAST, sleeping ? PBT_APMSUSPEND : PBT_APMRESUMEAUTOMATIC, 0);
}
