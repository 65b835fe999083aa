#include "platform/portwatcher.h"

#include <QMetaObject>
#include <QTimer>

void PostPortChange(QObject *target, WPARAM event, const QString &portName)
{
    if (target == nullptr)
        return;
    QMetaObject::invokeMethod(
        target,
        [target, event, portName] {
            DEV_BROADCAST_PORT record;
            record.dbch_devicetype = DBT_DEVTYP_PORT;
            record.dbcp_name = portName;
            if (auto *receiver = dynamic_cast<MessageTarget *>(target))
                receiver->OnMessage(WM_DEVICECHANGE, event, LPARAM(&record));
        },
        Qt::QueuedConnection);
}

PortWatcher::PortWatcher(QObject *target, PortLister lister, QObject *parent)
    : QObject(parent)
    , m_target(target)
    , m_lister(std::move(lister))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &PortWatcher::OnCheckPorts);
}

void PortWatcher::Start(int intervalMs)
{
    m_known = m_lister();
    m_timer->start(intervalMs);
}

void PortWatcher::Stop()
{
    m_timer->stop();
}

void PortWatcher::OnCheckPorts()
{
    const QStringList present = m_lister();
    for (const QString &port : std::as_const(m_known)) {
        if (!present.contains(port))
            PostPortChange(m_target, DBT_DEVICEREMOVECOMPLETE, port);
    }
    for (const QString &port : present) {
        if (!m_known.contains(port))
            PostPortChange(m_target, DBT_DEVICEARRIVAL, port);
    }
    m_known = present;
}
