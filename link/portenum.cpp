/*
 * Finds serial ports for the link and the port watcher. EnumSerialPorts takes the system's ports,
 * from QSerialPortInfo or from a lister set by SetSystemPortLister, then the ports
 * LUMO_EXTRA_PORTS names, keeping each path once. It can trial-open each port to drop the busy
 * ones, and it completes their names. Only descriptor or memory exhaustion escapes, as
 * CPortEnumError, which ListCandidatePorts and ListPresentPorts catch and trace.
 * PickCandidatePorts then filters the ports by description and picks a USB port.
 */
#include "link/portenum.h"

#include "link/serialport.h"
#include "platform/logging.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <cerrno>

namespace {

const QLatin1String USB_SUFFIX(",usb");

SystemPortLister s_systemPortLister = nullptr;

bool IsListed(const std::vector<SSerInfo> &ports, const QString &path)
{
    return std::any_of(ports.begin(), ports.end(),
                       [&path](const SSerInfo &info) { return info.strDevPath == path; });
}

void AppendSystemPorts(std::vector<SSerInfo> &ports)
{
    // A replacement lister's entries are kept as given, except relative paths and duplicates, and
    // the return skips QSerialPortInfo entirely.
    if (s_systemPortLister != nullptr) {
        for (const SSerInfo &info : s_systemPortLister()) {
            if (info.strDevPath.startsWith(QLatin1Char('/')) && !IsListed(ports, info.strDevPath))
                ports.push_back(info);
        }
        return;
    }
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        const QString path = port.systemLocation();
        if (!path.startsWith(QLatin1Char('/')) || IsListed(ports, path))
            continue;
        SSerInfo info;
        info.strDevPath = path;
        info.strPortName = port.portName();
        info.strFriendlyName = path;
        // Only USB adapters (ttyUSB*, ttyACM*) carry a vendor id.
        info.bUsbDevice = port.hasVendorIdentifier();
        info.strPortDesc = port.description();
        ports.push_back(info);
    }
}

/// Pseudo-terminals never show up in the system's list, so the simulator's port is named
/// here. Entries that are not absolute paths are ignored: a path is never made from a name.
void AppendExtraPorts(std::vector<SSerInfo> &ports)
{
    // Example: "/dev/pts/3,usb:/tmp/sim" yields /dev/pts/3 flagged USB and /tmp/sim unflagged; the
    // empty parts that "::" leaves are skipped.
    const QStringList entries =
        qEnvironmentVariable(LUMO_EXTRA_PORTS).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        QString path = entry;
        const bool usb = path.endsWith(USB_SUFFIX);
        if (usb)
            path.chop(USB_SUFFIX.size());
        // A comma that is still present after ",usb" is chopped, as in "/dev/x,foo", drops the
        // entry.
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(','))
            || IsListed(ports, path))
            continue;
        SSerInfo info;
        info.strDevPath = path;
        info.strPortName = QFileInfo(path).fileName();
        info.strFriendlyName = path;
        info.bUsbDevice = usb;
        ports.push_back(info);
    }
}

/// Trial open of a port, as another program's open would find it: 0 when the port is free,
/// else why it is not. Only a failure of the process itself (no descriptor, no memory) is an
/// error; any other means "not free".
int TrialOpen(const SSerInfo &info)
{
    const int fd = CSerialPort::OpenExclusive(info.strDevPath);
    if (fd >= 0) {
        CSerialPort::CloseExclusive(fd);
        return 0;
    }
    const int error = -fd;
    // A negative result is taken as the negated errno. Descriptor or memory exhaustion throws,
    // with the errno shown in hex; any other error, such as EBUSY or ENOENT, comes back nonzero so
    // the caller drops the port.
    if (error == EMFILE || error == ENFILE || error == ENOMEM)
        throw CPortEnumError(QStringLiteral("Could not open %1. (err=%2)")
                                 .arg(info.strDevPath, QString::number(error, 16))
                                 .toStdString());
    return error;
}

bool StartsWith(const QString &text, const char *prefix)
{
    return text.startsWith(QLatin1String(prefix));
}

} // namespace

void CompletePortInfo(SSerInfo &info)
{
    if (info.strFriendlyName.isEmpty())
        info.strFriendlyName = info.strPortName;
    if (info.strPortDesc.isEmpty()) {
        info.strPortDesc = info.strFriendlyName;
        // Example: the friendly name "/dev/ttyUSB0 (CP2102)" gives the description "/dev/ttyUSB0".
        // Truncation needs " (" after position 0 and the first ')' as the last character.
        const qsizetype open = info.strPortDesc.indexOf(QLatin1String(" ("));
        const qsizetype close = info.strPortDesc.indexOf(QLatin1Char(')'));
        if (open > 0 && close == info.strPortDesc.size() - 1)
            info.strPortDesc.truncate(open);
    }
}

void EnumSerialPorts(std::vector<SSerInfo> &ports, bool dropBusy, QStringList *refused)
{
    ports.clear();
    AppendSystemPorts(ports);
    AppendExtraPorts(ports);
    if (dropBusy)
        std::erase_if(ports, [refused](const SSerInfo &info) {
            const int error = TrialOpen(info);
            // Ports refused with EACCES or EPERM are dropped like any other busy port, and are
            // also reported through refused.
            if (refused != nullptr && (error == EACCES || error == EPERM))
                refused->append(info.strDevPath);
            return error != 0;
        });
    // Completion runs after filtering, so only the entries that are kept are touched.
    for (SSerInfo &info : ports)
        CompletePortInfo(info);
}

int PickCandidatePorts(const std::vector<SSerInfo> &ports, QStringList &portNames,
                       QString &portName)
{
    portNames.clear();
    // Both outputs are reset before the early return, so no candidate means an empty list, "NULL"
    // and a result of 0.
    portName = QStringLiteral("NULL");
    for (const SSerInfo &info : ports) {
        if (StartsWith(info.strPortDesc, "Virtual Serial Port")
            || StartsWith(info.strPortDesc, "Bluetooth"))
            continue;
        if (!info.strFriendlyName.isEmpty())
            portNames.append(info.strFriendlyName);
    }
    if (portNames.isEmpty())
        return 0;
    // Each USB port whose friendly name equals a candidate overwrites portName, so the last match
    // wins: candidates A (USB), B and C (USB) give C.
    for (const QString &candidate : std::as_const(portNames)) {
        for (const SSerInfo &info : ports) {
            if (info.strFriendlyName != candidate || !info.bUsbDevice)
                continue;
            qCDebug(lcLink).noquote() << "strDevPath:" + info.strDevPath;
            qCDebug(lcLink).noquote() << "strPortName:" + info.strPortName;
            qCDebug(lcLink).noquote() << "strFriendlyName:" + info.strFriendlyName;
            qCDebug(lcLink).noquote() << "strPortDesc:" + info.strPortDesc;
            portName = candidate;
        }
    }
    return 1;
}

int ListCandidatePorts(QStringList &portNames, QString &portName, QStringList *refused)
{
    std::vector<SSerInfo> ports;
    // The error is swallowed and the list emptied, so the result is 0, with portName "NULL".
    try {
        EnumSerialPorts(ports, true, refused);
    } catch (const CPortEnumError &error) {
        qCWarning(lcLink, "%s", error.what());
        ports.clear();
    }
    return PickCandidatePorts(ports, portNames, portName);
}

void SetSystemPortLister(SystemPortLister lister)
{
    s_systemPortLister = lister;
}

QStringList ListPresentPorts()
{
    // There is no trial open here, so ports held by other programs still count as present.
    std::vector<SSerInfo> ports;
    try {
        EnumSerialPorts(ports, false);
    } catch (const CPortEnumError &error) {
        qCWarning(lcLink, "%s", error.what());
        return {};
    }
    QStringList present;
    for (const SSerInfo &info : ports) {
        // The extra ports are listed whether or not they exist.
        if (QFileInfo::exists(info.strDevPath))
            present.append(info.strDevPath);
    }
    return present;
}

QStringList ListWatchedPortNodes()
{
    std::vector<SSerInfo> extra;
    AppendExtraPorts(extra);
    // The /dev folder comes first, then every extra path, whether or not it exists yet.
    QStringList nodes{QStringLiteral("/dev")};
    for (const SSerInfo &info : extra)
        nodes.append(info.strDevPath);
    return nodes;
}

char DriveLetterFromMask(std::uint32_t unitMask)
{
    char letter = 'A';
    // Example: mask 0b1100 has bit 2 as its lowest set bit and gives 'C'. With none of bits 0..25
    // set, the loop ends after 26 increments.
    for (int bit = 0; bit < 26; ++bit, ++letter) {
        if (unitMask & (1u << bit))
            return letter;
    }
    return letter;
}
