#include "platform/suspendwatcher.h"

#include <QDBusConnection>
#include <QFileInfo>

namespace {

/// Whether a system bus can be there at all. Asking QtDBus starts its connection thread even
/// when there is nothing to connect to, as in a container or on a CI machine.
bool SystemBusMayExist()
{
    return qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS")
           || QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket"))
           || QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
}

} // namespace

SuspendWatcher::SuspendWatcher(QObject *target, QObject *parent)
    : QObject(parent)
    , m_target(target)
{
    if (!SystemBusMayExist())
        return;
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
