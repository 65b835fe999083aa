#pragma once

// Device-change notices in place of the window manager's: every serial port that came or
// went is posted to a window as WM_DEVICECHANGE with a port record, the way the system
// broadcasts them.

#include "platform/messages.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>

class QTimer;

constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;

constexpr std::uint32_t DBT_DEVTYP_VOLUME = 2;
constexpr std::uint32_t DBT_DEVTYP_PORT = 3;
/// Volume flag: the volume is a removable medium (a disc) rather than a drive.
constexpr std::uint16_t DBTF_MEDIA = 1;

/// The common head of every device record; the device type tells which record follows.
struct DEV_BROADCAST_HDR
{
    std::uint32_t dbch_devicetype = 0;
};

struct DEV_BROADCAST_PORT : DEV_BROADCAST_HDR
{
    QString dbcp_name; // the port's device path, as the port listing names it
};

struct DEV_BROADCAST_VOLUME : DEV_BROADCAST_HDR
{
    std::uint32_t dbcv_unitmask = 0; // bit 0 drive A
    std::uint16_t dbcv_flags = 0;
};

/// Posts WM_DEVICECHANGE(event, record) for one port to `target`. lParam points to a
/// DEV_BROADCAST_PORT that lives until the target's handler returns, as the system's does.
void PostPortChange(QObject *target, WPARAM event, const QString &portName);

// Tells the target which ports came and which went. Listing the ports in full walks the
// system's device tree, so once a second it only looks at a few nodes: the folders where
// ports appear and each port it knows. The full listing runs when one of them changed. A port
// whose name leads to another node (another device, inode or device number: a real replug
// makes the node anew) is reported gone and back, so a quick replug is not missed. A node
// whose mode, owner or times changed is still the same port and no news. The list it starts
// from is the one present when it starts, so ports already there are no news either.
class PortWatcher : public QObject
{
    Q_OBJECT

public:
    using PortLister = std::function<QStringList()>;

    /// `lister` returns the device paths of the ports present now; `watched` the folders and
    /// device paths whose change may mean a port came or went.
    PortWatcher(QObject *target, PortLister lister, PortLister watched, QObject *parent = nullptr);

    void Start(int intervalMs = 1000);
    void Stop();
    /// Marks `port` as just lost by the target (a hang-up, a removal, a failed write) or just
    /// refused for permission, beside any port marked before the next look; empty: drops every
    /// mark. The next look lists in full, and in that listing alone a new status change time of
    /// a marked port counts as a node made anew: a pseudo-terminal whose number is handed out
    /// again comes back as the same node by every identity, and udev sets a new node's group
    /// and mode a few milliseconds after the kernel makes it. At the end of that listing every
    /// mark is dropped, whatever the ports did: a port that really went is absent or renewed by
    /// then, and a node still the same never went.
    void SetLostPort(const QString &port);
    /// One look: when anything watched changed, a full listing, then a removal for each port
    /// gone or made anew, then an arrival for each new or renewed one.
    void OnCheckPorts();

private:
    /// What stat() says of a node, as far as a port coming or going changes it.
    struct SNodeStamp
    {
        bool exists = false;
        std::uint64_t fileSystem = 0; // the device the node lives on
        std::uint64_t inode = 0;
        std::uint64_t device = 0;  // the device number a device node stands for
        std::int64_t changeNs = 0; // status change time
        std::int64_t modifyNs = 0; // folders only: an entry came or went
        bool operator==(const SNodeStamp &) const = default;
        /// The same node, whatever its mode, owner or times.
        bool SameNode(const SNodeStamp &other) const
        {
            return exists == other.exists && fileSystem == other.fileSystem && inode == other.inode
                   && device == other.device;
        }
    };
    using Stamps = std::map<QString, SNodeStamp>;
    static SNodeStamp Stamp(const QString &path);
    /// The watched nodes and the known ports' nodes.
    Stamps TakeStamps() const;

    QObject *m_target; // not owned
    PortLister m_lister;
    PortLister m_watched;
    QStringList m_known;
    Stamps m_knownNodes;     // the known ports' nodes as last reported
    Stamps m_stamps;         // every node looked at, at the last look
    QStringList m_lostPorts; // see SetLostPort
    QTimer *m_timer;         // child
};
