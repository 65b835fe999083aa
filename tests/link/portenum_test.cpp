/*
 * Tests serial port discovery on Linux. It covers enumeration, the busy-port check, candidate
 * picking and the helpers that fill in port info. Pseudo-terminals reach enumeration through the
 * LUMO_EXTRA_PORTS variable, which ExtraPortsEnv sets for one scope and then restores.
 * ExtraEntries separates what that variable contributed from the machine's own ports by
 * enumerating again with the variable empty and keeping only paths that run lacks. A port is made
 * busy in one of two ways: a CSerialPort holds it, or OtherProgramsHold holds it by the exclusive
 * flag alone. NoFreeDescriptors exhausts descriptors so that enumeration must fail. The pure
 * helpers get hand-built SSerInfo lists.
 */
#include "link/portenum.h"

#include "link/serialport.h"
#include "tests/support/pty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Sets LUMO_EXTRA_PORTS for one test and puts the old value back.
class ExtraPortsEnv
{
public:
    explicit ExtraPortsEnv(const QString &value)
    {
        // m_old stays empty when the variable was unset, so the destructor removes it instead of
        // leaving an empty value behind.
        if (const char *old = ::getenv(LUMO_EXTRA_PORTS))
            m_old = old;
        ::setenv(LUMO_EXTRA_PORTS, value.toLocal8Bit().constData(), 1);
    }
    ~ExtraPortsEnv()
    {
        if (m_old)
            ::setenv(LUMO_EXTRA_PORTS, m_old->c_str(), 1);
        else
            ::unsetenv(LUMO_EXTRA_PORTS);
    }
    ExtraPortsEnv(const ExtraPortsEnv &) = delete;
    ExtraPortsEnv &operator=(const ExtraPortsEnv &) = delete;

private:
    std::optional<std::string> m_old;
};

/// Whether the tty at `path` refuses opens by users (TIOCEXCL). Root opens it all the same,
/// so a test run as root sees a leftover hold only this way.
bool IsHeldExclusive(const QString &path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A path that cannot be opened at all also counts as held.
    if (fd < 0)
        return true;
    int exclusive = 0;
    // A failing ioctl also counts as held, so only a successful read of a cleared flag reports the
    // tty as free.
    const bool held = ::ioctl(fd, TIOCGEXCL, &exclusive) != 0 || exclusive != 0;
    ::close(fd);
    return held;
}

/// Another program's hold on a tty: an open descriptor with the exclusive flag set, and
/// nothing else (no lock).
class OtherProgramsHold
{
public:
    explicit OtherProgramsHold(const QString &path)
        : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::ioctl(m_fd, TIOCEXCL), 0);
    }
    // Clears the flag before closing, so the next loop round or test finds the slave free to open.
    ~OtherProgramsHold()
    {
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
    OtherProgramsHold(const OtherProgramsHold &) = delete;
    OtherProgramsHold &operator=(const OtherProgramsHold &) = delete;

    bool IsExclusive() const
    {
        int exclusive = 0;
        // The flag counts only when the ioctl itself succeeds.
        return ::ioctl(m_fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    }

private:
    int m_fd;
};

// Returns the first entry with that path, or nullptr. The pointer points into `ports` and is valid
// only while that vector is unchanged.
const SSerInfo *Find(const std::vector<SSerInfo> &ports, const QString &path)
{
    const auto it = std::find_if(ports.begin(), ports.end(),
                                 [&path](const SSerInfo &info) { return info.strDevPath == path; });
    return it == ports.end() ? nullptr : &*it;
}

/// The entries of `ports` that LUMO_EXTRA_PORTS contributed: the system's own ports of this
/// machine are whatever they are.
std::vector<SSerInfo> ExtraEntries(const std::vector<SSerInfo> &ports)
{
    std::vector<SSerInfo> systemPorts;
    {
        // The inner scope puts the variable back before the diff, so the caller's setting is in
        // force again on return.
        ExtraPortsEnv none(QString{});
        EnumSerialPorts(systemPorts, false);
    }
    std::vector<SSerInfo> extra;
    for (const SSerInfo &info : ports) {
        // Entries keep the order they had in `ports`, which lets tests check the order of the
        // listed paths.
        if (!Find(systemPorts, info.strDevPath))
            extra.push_back(info);
    }
    return extra;
}

class PortDiscoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_first.IsValid());
        ASSERT_TRUE(m_second.IsValid());
    }

    Pty m_first;
    Pty m_second;
};

TEST_F(PortDiscoveryTest, ListedPseudoTerminalsAppearInOrderWithTheirUsbFlag)
{
    // ':' separates entries and ",usb" marks only the second one as USB.
    ExtraPortsEnv env(m_first.SlavePath() + ':' + m_second.SlavePath() + ",usb");
    std::vector<SSerInfo> ports;
    // With true, busy ports are dropped by a trial open; the busy-port test shows that false keeps
    // them.
    EnumSerialPorts(ports, true);
    const std::vector<SSerInfo> extra = ExtraEntries(ports);
    ASSERT_EQ(extra.size(), 2u);

    EXPECT_EQ(extra[0].strDevPath, m_first.SlavePath());
    EXPECT_EQ(extra[0].strFriendlyName, m_first.SlavePath());
    // The port name is the last path segment, for example "/dev/pts/5" gives "5".
    EXPECT_EQ(extra[0].strPortName, m_first.SlavePath().section('/', -1));
    EXPECT_EQ(extra[0].strPortDesc, m_first.SlavePath());
    EXPECT_FALSE(extra[0].bUsbDevice);
    EXPECT_EQ(extra[1].strDevPath, m_second.SlavePath());
    EXPECT_TRUE(extra[1].bUsbDevice);
}

TEST_F(PortDiscoveryTest, BusyPortIsDroppedAndNeverBecomesACandidate)
{
    ExtraPortsEnv env(m_first.SlavePath() + ",usb:" + m_second.SlavePath() + ",usb");
    // The tool's own open port holds the line by its lock; another program may hold it by
    // the exclusive flag alone, which root's trial open passes.
    for (const bool otherProgram : {false, true}) {
        SCOPED_TRACE(otherProgram ? "another program's exclusive flag" : "the tool's port");
        CSerialPort holder;
        std::optional<OtherProgramsHold> other;
        if (otherProgram) {
            other.emplace(m_first.SlavePath());
        } else {
            // The tool's port is opened only in the first round. `holder` and `other` are
            // destroyed at the end of each round, which frees the line for the next one.
            ASSERT_TRUE(holder.Open(m_first.SlavePath()));
        }

        std::vector<SSerInfo> ports;
        EnumSerialPorts(ports, true);
        EXPECT_EQ(Find(ports, m_first.SlavePath()), nullptr);
        EXPECT_NE(Find(ports, m_second.SlavePath()), nullptr);

        // Without the trial open, a held port is still listed.
        EnumSerialPorts(ports, false);
        EXPECT_NE(Find(ports, m_first.SlavePath()), nullptr);

        QStringList names;
        QString name;
        // Returns 1 when any candidate remains. `name` becomes the USB candidate, here the only
        // free one.
        EXPECT_EQ(ListCandidatePorts(names, name), 1);
        EXPECT_FALSE(names.contains(m_first.SlavePath()));
        EXPECT_TRUE(names.contains(m_second.SlavePath()));
        EXPECT_EQ(name, m_second.SlavePath());
        // The trial opens left the other program's flag as they found it.
        if (other) {
            EXPECT_TRUE(other->IsExclusive());
        }
    }

    // The trial open of the free port released it again, exclusive hold included.
    EXPECT_FALSE(IsHeldExclusive(m_second.SlavePath()));
    CSerialPort user;
    EXPECT_TRUE(user.Open(m_second.SlavePath()));
}

TEST_F(PortDiscoveryTest, LastUsbCandidateBecomesThePortName)
{
    ExtraPortsEnv env(m_first.SlavePath() + ",usb:" + m_second.SlavePath() + ",usb");
    QStringList names;
    // A preset value proves that the call overwrites `name`.
    QString name = QStringLiteral("stale");
    ASSERT_EQ(ListCandidatePorts(names, name), 1);
    const qsizetype first = names.indexOf(m_first.SlavePath());
    const qsizetype second = names.indexOf(m_second.SlavePath());
    ASSERT_GE(first, 0);
    // Extra ports follow one another in listed order, so the later USB entry is the one that wins
    // `name`.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(name, m_second.SlavePath());
}

TEST_F(PortDiscoveryTest, MalformedEntriesAreIgnored)
{
    const QString valid = m_first.SlavePath();
    // Every entry here is malformed: a placeholder name, a bare flag, a name that is not an
    // absolute path, an unknown or repeated flag, or a leading blank.
    const QString entries[] = {
        QStringLiteral("NULL"),
        QStringLiteral("NULL,usb"),
        QStringLiteral(",usb"),
        QStringLiteral("COM3"),
        QStringLiteral("pts/3"),
        QStringLiteral("./ttyUSB0,usb"),
        valid + QStringLiteral(",serial"),
        valid + QStringLiteral(",usb,usb"),
        QStringLiteral(" ") + valid,
    };
    for (const QString &entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        // The leading "::" and the trailing ':' add empty entries around the malformed one. Only
        // the valid second path may come through.
        ExtraPortsEnv env(QStringLiteral("::") + entry + ':' + m_second.SlavePath() + ':');
        std::vector<SSerInfo> ports;
        EnumSerialPorts(ports, false);
        const std::vector<SSerInfo> extra = ExtraEntries(ports);
        // ASSERT ends the round before extra[0] is read from an empty vector.
        ASSERT_EQ(extra.size(), 1u);
        EXPECT_EQ(extra[0].strDevPath, m_second.SlavePath());
    }
}

TEST_F(PortDiscoveryTest, PathListedTwiceAppearsOnce)
{
    // The same path, once plain and once with ",usb", must give only one entry.
    ExtraPortsEnv env(m_first.SlavePath() + ':' + m_first.SlavePath() + ",usb");
    std::vector<SSerInfo> ports;
    EnumSerialPorts(ports, true);
    EXPECT_EQ(std::count_if(
                  ports.begin(), ports.end(),
                  [this](const SSerInfo &info) { return info.strDevPath == m_first.SlavePath(); }),
              1);
}

TEST(PortDiscovery, PathsThatAreNoTtyAreDroppedAsBusy)
{
    // The list holds a device that is no tty, a directory and a path that does not exist. The
    // trial open must drop all three.
    ExtraPortsEnv env(QStringLiteral("/dev/null:/tmp:/no/such/device,usb"));
    std::vector<SSerInfo> ports;
    EnumSerialPorts(ports, true);
    for (const char *path : {"/dev/null", "/tmp", "/no/such/device"})
        EXPECT_EQ(Find(ports, QLatin1String(path)), nullptr) << path;
}

// Lowers the descriptor limit to the lowest free descriptor, so no further open succeeds.
class NoFreeDescriptors
{
public:
    NoFreeDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        // dup returns the lowest free descriptor number; closing it frees that number again. If
        // descriptors 0 to 9 are in use, dup gives 10, and a limit of 10 allows only descriptors
        // below 10, all of which are taken.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit tight = m_saved;
        tight.rlim_cur = rlim_t(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &tight);
    }
    // Restores the saved limit even when an expectation in between has failed.
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    NoFreeDescriptors(const NoFreeDescriptors &) = delete;
    NoFreeDescriptors &operator=(const NoFreeDescriptors &) = delete;

private:
    rlimit m_saved{};
};

TEST_F(PortDiscoveryTest, RunningOutOfDescriptorsIsAnErrorNotAnEmptyMachine)
{
    ExtraPortsEnv env(m_first.SlavePath() + ",usb");
    // UBSan checks an exception's dynamic type through a pipe the first time it meets the
    // type; with no descriptor left that check would misfire, so it meets one here first.
    EXPECT_THROW(throw CPortEnumError("first"), CPortEnumError);
    std::vector<SSerInfo> ports;
    {
        NoFreeDescriptors limit;
        // Running out of descriptors must throw, not return an empty list as if the machine had no
        // ports.
        EXPECT_THROW(EnumSerialPorts(ports, true), CPortEnumError);
    }
    QStringList names{QStringLiteral("old")};
    QString name;
    {
        NoFreeDescriptors limit;
        // ListCandidatePorts catches the failure and returns 0. It clears the old names and resets
        // `name` to "NULL", as the two checks below show.
        EXPECT_EQ(ListCandidatePorts(names, name), 0);
    }
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(name, QStringLiteral("NULL"));
}

SSerInfo Port(const char *name, const char *desc, bool usb)
{
    // strPortName stays empty; path and friendly name are the same string.
    SSerInfo info;
    info.strDevPath = info.strFriendlyName = QLatin1String(name);
    info.strPortDesc = QLatin1String(desc);
    info.bUsbDevice = usb;
    return info;
}

TEST(PickCandidatePorts, SkipsVirtualAndBluetoothPortsByTheStartOfTheirDescription)
{
    // Only descriptions that begin with "Virtual Serial Port" or "Bluetooth" are skipped, whatever
    // the USB flag. The word in the middle or in lower case does not count. That leaves
    // /dev/ttyUSB0 as the only USB candidate.
    const std::vector<SSerInfo> ports = {
        Port("/dev/ttyS0", "Virtual Serial Port 7", true),
        Port("/dev/rfcomm0", "Bluetooth Serial Port", true),
        Port("/dev/ttyS1", "Standard Serial over Bluetooth link", false),
        Port("/dev/ttyS2", "My Virtual Serial Port", false),
        Port("/dev/ttyUSB0", "USB Serial Port", true),
        Port("/dev/ttyS3", "bluetooth lower case", false),
    };
    QStringList names;
    QString name;
    EXPECT_EQ(PickCandidatePorts(ports, names, name), 1);
    EXPECT_EQ(names, (QStringList{"/dev/ttyS1", "/dev/ttyS2", "/dev/ttyUSB0", "/dev/ttyS3"}));
    EXPECT_EQ(name, QStringLiteral("/dev/ttyUSB0"));
}

TEST(PickCandidatePorts, PortNameStaysNullWithoutAUsbCandidate)
{
    struct SCase
    {
        const char *what;
        std::vector<SSerInfo> ports;
        int result;
        int candidates;
    };
    // The result is 0 without candidates and 1 otherwise. `names` is replaced, not extended, so
    // "old" is gone. Without a USB candidate `name` is "NULL".
    const SCase cases[] = {
        {"no port", {}, 0, 0},
        {"only filtered ports", {Port("/dev/rfcomm0", "Bluetooth", true)}, 0, 0},
        {"candidates, none USB",
         {Port("/dev/ttyS0", "ttyS0", false), Port("/dev/ttyS1", "ttyS1", false)},
         1,
         2},
        {"the USB port is filtered",
         {Port("/dev/ttyS0", "ttyS0", false), Port("/dev/ttyACM0", "Virtual Serial Port", true)},
         1,
         1},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList names{QStringLiteral("old")};
        QString name = QStringLiteral("old");
        EXPECT_EQ(PickCandidatePorts(c.ports, names, name), c.result);
        EXPECT_EQ(names.size(), c.candidates);
        EXPECT_EQ(name, QStringLiteral("NULL"));
    }
}

TEST(CompletePortInfo, FillsEmptyNamesAndCutsTheNameOffADescription)
{
    struct SCase
    {
        const char *portName;
        const char *friendlyName;
        const char *desc;
        const char *wantFriendly;
        const char *wantDesc;
    };
    // A trailing " (COMn)" is cut from the friendly name to make an empty description, so "USB
    // Serial Port (COM7)" gives "USB Serial Port". A description that is already set is kept. A
    // bracket covering the whole name, or one followed by more text, is not cut. An empty friendly
    // name is taken from the port name.
    const SCase cases[] = {
        {"", "USB Serial Port (COM7)", "", "USB Serial Port (COM7)", "USB Serial Port"},
        {"", "USB Serial Port (COM7)", "Adapter", "USB Serial Port (COM7)", "Adapter"},
        {"", "(COM7)", "", "(COM7)", "(COM7)"},
        {"", "Port (COM7) x", "", "Port (COM7) x", "Port (COM7) x"},
        {"ttyUSB0", "", "", "ttyUSB0", "ttyUSB0"},
        {"", "", "", "", ""},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.friendlyName);
        SSerInfo info;
        info.strPortName = QLatin1String(c.portName);
        info.strFriendlyName = QLatin1String(c.friendlyName);
        info.strPortDesc = QLatin1String(c.desc);
        CompletePortInfo(info);
        EXPECT_EQ(info.strFriendlyName, QLatin1String(c.wantFriendly));
        EXPECT_EQ(info.strPortDesc, QLatin1String(c.wantDesc));
    }
}

TEST(DriveLetterFromMask, LowestSetBitAmongTheFirst26)
{
    // The result is 'A' plus the lowest set bit among bits 0 to 25, so 0x6 (bits 1 and 2) gives
    // 'B'. With none of those bits set, the result is '[', the character after 'Z'. 0xFC000000 has
    // only bits 26 to 31 set and so gives '['.
    const std::pair<std::uint32_t, char> cases[] = {
        {0x1, 'A'}, {0x4, 'C'},      {0x6, 'B'},         {1u << 25, 'Z'},
        {0x0, '['}, {1u << 26, '['}, {0xFC000000u, '['}, {0xFFFFFFFFu, 'A'},
    };
    for (const auto &[mask, letter] : cases)
        EXPECT_EQ(DriveLetterFromMask(mask), letter) << std::hex << mask;
}

} // namespace
