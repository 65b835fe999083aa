#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

/// Environment variable listing ports the system does not report, such as the simulator's
/// pseudo-terminal: absolute device paths separated by ':', each optionally followed by
/// ",usb" to flag it as a USB adapter.
inline constexpr char LUMO_EXTRA_PORTS[] = "LUMO_EXTRA_PORTS";

/// One serial port found by EnumSerialPorts.
struct SSerInfo
{
    QString strDevPath;      // absolute device path the port is opened with
    QString strPortName;     // the kernel's name of the port, such as ttyUSB0
    QString strFriendlyName; // the name the main dialog keeps and opens: the device path
    bool bUsbDevice = false;
    QString strPortDesc; // the system's description of the port
};

/// A system call of the enumeration failed for a reason other than the port itself (such
/// as running out of file descriptors). Thrown after every resource has been released.
class CPortEnumError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Fills `ports` with the ports the system lists, then those of LUMO_EXTRA_PORTS, in that
/// order and each path once. With `dropBusy`, a port that cannot be opened exclusively at
/// this moment (absent, held by another program, not a tty, refused for permission) is left
/// out; `refused`, when given, receives the paths of those refused for permission. Throws
/// CPortEnumError.
void EnumSerialPorts(std::vector<SSerInfo> &ports, bool dropBusy, QStringList *refused = nullptr);

/// Where the system's own ports come from: QSerialPortInfo unless replaced. Tests replace it
/// so that only the ports they name in LUMO_EXTRA_PORTS take part, whatever the machine has;
/// nullptr restores the system's listing.
using SystemPortLister = std::vector<SSerInfo> (*)();
void SetSystemPortLister(SystemPortLister lister);

/// Device paths of the ports present now, busy or not: what the port watcher compares.
QStringList ListPresentPorts();
/// What the port watcher looks at between listings: the folder where the system makes the
/// nodes of its ports, and each port LUMO_EXTRA_PORTS names.
QStringList ListWatchedPortNodes();

/// The last steps of the enumeration for one entry: an empty friendly name becomes the port
/// name and an empty description the friendly name without a trailing " (...)" part.
void CompletePortInfo(SSerInfo &info);

/// Candidates among `ports`: every port whose description does not begin with "Virtual
/// Serial Port" or "Bluetooth". `portNames` receives their names in order; `portName` the
/// last candidate flagged USB, or "NULL" when none is. Returns 1 when there is a candidate.
int PickCandidatePorts(const std::vector<SSerInfo> &ports, QStringList &portNames,
                       QString &portName);

/// Lists the free ports and picks the candidates among them (see PickCandidatePorts). A
/// failed enumeration is traced and counts as no port at all. `refused`: see EnumSerialPorts.
int ListCandidatePorts(QStringList &portNames, QString &portName, QStringList *refused = nullptr);

/// Drive letter of the lowest set bit among the low 26 bits of a volume unit mask, 'A' for
/// bit 0; '[' when none of them is set.
char DriveLetterFromMask(std::uint32_t unitMask);
