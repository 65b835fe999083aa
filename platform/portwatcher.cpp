/*
 * Polls for serial ports coming and going and posts each change as a queued WM_DEVICECHANGE. Every
 * tick stamps a few nodes and compares them with the previous tick's stamps. Only on a difference
 * does it run the full port listing, match each port's node identity against what it last
 * reported, and post removals before arrivals. Start must run first to take the known list and
 * baseline stamps; SetLostPort empties the baseline, which forces the next tick through the full
 * listing.
 */
#include "platform/portwatcher.h"

#include <QFile>
#include <QMetaObject>
#include <QTimer>

#include <sys/stat.h>

void PostPortChange(QObject *target, WPARAM event, const QString &portName)
{
    // A null target gets nothing queued.
    if (target == nullptr)
        return;
    QMetaObject::invokeMethod(
        target,
        [target, event, portName] {
            // Built on the target's thread just for the handler call; the name is captured by
            // value, so the caller's string may go away first.
            DEV_BROADCAST_PORT record;
            record.dbch_devicetype = DBT_DEVTYP_PORT;
            record.dbcp_name = portName;
            // A target that is no MessageTarget drops the notice.
            if (auto *receiver = dynamic_cast<MessageTarget *>(target))
                receiver->OnMessage(WM_DEVICECHANGE, event, LPARAM(&record));
        },
        Qt::QueuedConnection);
}

PortWatcher::PortWatcher(QObject *target, PortLister lister, PortLister watched, QObject *parent)
    : QObject(parent)
    , m_target(target)
    , m_lister(std::move(lister))
    , m_watched(std::move(watched))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &PortWatcher::OnCheckPorts);
}

void PortWatcher::Start(int intervalMs)
{
    // Calling Start again takes a new baseline, and changes since the last look are never
    // reported.
    m_known = m_lister();
    m_knownNodes.clear();
    for (const QString &port : std::as_const(m_known))
        m_knownNodes[port] = Stamp(port);
    m_stamps = TakeStamps();
    m_timer->start(intervalMs);
}

void PortWatcher::Stop()
{
    m_timer->stop();
}

void PortWatcher::SetLostPort(const QString &port)
{
    if (port.isEmpty())
        m_lostPorts.clear();
    else if (!m_lostPorts.contains(port))
        m_lostPorts.append(port);
    // A look before this call may have seen the node come back already.
    m_stamps.clear();
}

PortWatcher::SNodeStamp PortWatcher::Stamp(const QString &path)
{
    SNodeStamp stamp;
    struct stat st = {};
    // A missing node leaves every field zero with exists false, so a port that stays absent stamps
    // the same each time and is no change.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.fileSystem = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.device = st.st_rdev;
    // Nanoseconds: 5 s and 20 ns give 5000000020.
    stamp.changeNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    // A device node's modification time moves with the traffic through it.
    if (S_ISDIR(st.st_mode))
        stamp.modifyNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

PortWatcher::Stamps PortWatcher::TakeStamps() const
{
    Stamps stamps;
    // A path both watched and known maps to one entry; the later stamp of the same node overwrites
    // it.
    for (const QString &path : m_watched())
        stamps[path] = Stamp(path);
    for (const QString &port : std::as_const(m_known))
        stamps[port] = Stamp(port);
    return stamps;
}

void PortWatcher::OnCheckPorts()
{
    Stamps stamps = TakeStamps();
    // No change in any node: the costly listing is skipped. After SetLostPort the emptied baseline
    // differs from any stamps taken, so the listing runs.
    if (stamps == m_stamps)
        return;
    const QStringList present = m_lister();
    Stamps nodes;
    for (const QString &port : present)
        nodes[port] = Stamp(port);
    // Ports present before and now whose node is new; for a lost port a new change time is
    // enough.
    QStringList renewed;
    for (const QString &port : present) {
        const auto was = m_knownNodes.find(port);
        const SNodeStamp &now = nodes[port];
        // Example: /dev/ttyUSB0 was reported with inode 12 and now has inode 15, so it is renewed
        // and gets a removal, then an arrival. A marked lost port with the same inode but a new
        // change time is renewed too.
        if (was != m_knownNodes.end()
            && (!was->second.SameNode(now)
                || (m_lostPorts.contains(port) && was->second.changeNs != now.changeNs)))
            renewed.append(port);
    }
    // Every removal is queued before any arrival, so the target hears a renewed port go before it
    // comes back.
    for (const QString &port : std::as_const(m_known)) {
        if (!present.contains(port) || renewed.contains(port))
            PostPortChange(m_target, DBT_DEVICEREMOVECOMPLETE, port);
    }
    Stamps reported;
    for (const QString &port : present) {
        const auto was = m_knownNodes.find(port);
        if (was == m_knownNodes.end() || renewed.contains(port)) {
            PostPortChange(m_target, DBT_DEVICEARRIVAL, port);
            // New and renewed ports keep the stamp they were just reported with; the else branch
            // keeps the old one, so a marked port is judged by its change time at its last report.
            reported[port] = nodes[port];
        } else {
            // The same node: its change time stays the one it was reported with.
            reported[port] = was->second;
        }
    }
    m_lostPorts.clear(); // see SetLostPort
    m_known = present;
    m_knownNodes = std::move(reported);
    // Stamped again after m_known changed, so the next look also covers ports that just arrived
    // and drops those that went.
    m_stamps = TakeStamps();
}
