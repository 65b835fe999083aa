#pragma once

// Device-change notices in place of the window manager's: the serial ports are listed once a
// second, and every port that came or went is posted to a window as WM_DEVICECHANGE with a
// port record, the way the system broadcasts them.

#include "platform/messages.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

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

// Lists the ports once a second and tells the target which came and which went. The list
// it starts from is the one present when it starts, so ports already there are no news.
class PortWatcher : public QObject
{
    Q_OBJECT

public:
    using PortLister = std::function<QStringList()>;

    /// `lister` returns the device paths of the ports present now.
    PortWatcher(QObject *target, PortLister lister, QObject *parent = nullptr);

    void Start(int intervalMs = 1000);
    void Stop();
    /// One comparison: a removal for each port gone, then an arrival for each new one.
    void OnCheckPorts();

private:
    QObject *m_target; // not owned
    PortLister m_lister;
    QStringList m_known;
    QTimer *m_timer; // child
};
