#include "link/serialport.h"

#include "link/command.h"
#include "link/comthreads.h"
#include "link/senddata.h"
#include "link/thread.h"
#include "model/sceneimage.h"
#include "tests/support/pty.h"
#include "tests/support/wait.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

/// Reads from the port until `count` bytes came or five seconds passed.
std::vector<std::uint8_t> ReadPort(CSerialPort &port, std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::uint8_t chunk[1024];
        const int n = port.Read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (n == 0)
            ::usleep(1000);
    }
    return bytes;
}

// Bytes that a cooked tty would rewrite, swallow or answer: CR, LF, ^C, ^D, XON, XOFF,
// ^Z, DEL, and the frame start.
const std::vector<std::uint8_t> AWKWARD_BYTES = {0xA5, 0x0D, 0x0A, 0x03, 0x04, 0x11,
                                                 0x13, 0x1A, 0x7F, 0x00, 0xFF, 0x5C};

class SerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_pty.IsValid()); }

    void OpenConfigured()
    {
        ASSERT_TRUE(m_port.Open(m_pty.SlavePath()));
        ASSERT_TRUE(m_port.Configure(115200, 8, ONESTOPBIT, NOPARITY));
    }

    Pty m_pty;
    CSerialPort m_port;
};

TEST(SerialPortOpen, RefusesEverythingButATtyPath)
{
    const char *const names[] = {"",          "NULL",      "COM3",      "ttyUSB0", "dev/pts/0",
                                 "./ttyUSB0", "/dev/null", "/dev/zero", "/tmp",    "/no/such/tty"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        CSerialPort port;
        EXPECT_FALSE(port.Open(QString::fromLatin1(name)));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.GetOpenId(), 0u);
    }
    EXPECT_EQ(CSerialPort::OpenExclusive(QStringLiteral("NULL")), -EINVAL);
    EXPECT_EQ(CSerialPort::OpenExclusive(QStringLiteral("/dev/null")), -ENOTTY);
}

TEST_F(SerialPortTest, ConfigureSetsRaw115200EightNOne)
{
    OpenConfigured();
    // On a pseudo-terminal's master, tcgetattr reports the slave's settings.
    termios applied{};
    ASSERT_EQ(::tcgetattr(m_pty.Master(), &applied), 0);
    EXPECT_EQ(::cfgetospeed(&applied), speed_t(B115200));
    EXPECT_EQ(::cfgetispeed(&applied), speed_t(B115200));
    EXPECT_EQ(applied.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(applied.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(applied.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(applied.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(applied.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
    EXPECT_EQ(applied.c_oflag & OPOST, 0u);
    EXPECT_EQ(applied.c_cc[VMIN], 0);
    EXPECT_EQ(applied.c_cc[VTIME], 0);
}

TEST_F(SerialPortTest, BytesPassUnchangedBothWaysWithoutEcho)
{
    OpenConfigured();
    m_pty.Send(AWKWARD_BYTES);
    EXPECT_EQ(ReadPort(m_port, AWKWARD_BYTES.size()), AWKWARD_BYTES);

    ASSERT_EQ(m_port.Write(AWKWARD_BYTES.data(), int(AWKWARD_BYTES.size())),
              int(AWKWARD_BYTES.size()));
    // A cooked tty would also have echoed the bytes the processor sent back to it.
    EXPECT_EQ(m_pty.Receive(AWKWARD_BYTES.size() + 1, 300), AWKWARD_BYTES);
}

TEST_F(SerialPortTest, ReadReturnsAtOnceWithWhatHasArrived)
{
    OpenConfigured();
    std::uint8_t buffer[1024];
    EXPECT_EQ(m_port.Read(buffer, sizeof buffer), 0);

    m_pty.Send({1, 2, 3, 4, 5});
    EXPECT_EQ(ReadPort(m_port, 5), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m_port.Read(buffer, 0), 0);
}

TEST_F(SerialPortTest, ReadLimitsEachCallToTheGivenCount)
{
    OpenConfigured();
    std::vector<std::uint8_t> sent(40);
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = std::uint8_t(i);
    m_pty.Send(sent);

    std::vector<std::uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.size() < sent.size() && std::chrono::steady_clock::now() < deadline) {
        std::uint8_t chunk[16];
        const int n = m_port.Read(chunk, 7);
        ASSERT_LE(n, 7);
        got.insert(got.end(), chunk, chunk + n);
    }
    EXPECT_EQ(got, sent);
}

TEST_F(SerialPortTest, WritesFramesOfAnyLengthIntact)
{
    OpenConfigured();
    const std::size_t lengths[] = {1, 6, 14, 15, 16, 30, 36, 100};
    for (std::size_t length : lengths) {
        SCOPED_TRACE(length);
        std::vector<std::uint8_t> frame(length);
        for (std::size_t i = 0; i < length; ++i)
            frame[i] = AWKWARD_BYTES[i % AWKWARD_BYTES.size()] ^ std::uint8_t(i / 12);
        EXPECT_EQ(m_port.Write(frame.data(), int(length)), int(length));
        EXPECT_EQ(m_pty.Receive(length), frame);
    }
}

TEST_F(SerialPortTest, WriteOfNothingSendsNothing)
{
    OpenConfigured();
    const std::uint8_t probe[] = {0xA5, 0x06, 0xF9, 0x03, 0x06, 0x08};
    EXPECT_EQ(m_port.Write(probe, 0), 0);
    EXPECT_TRUE(m_pty.Receive(1, 100).empty());
}

TEST_F(SerialPortTest, CloseReleasesThePortAndEachOpenGetsANewId)
{
    OpenConfigured();
    const std::uint32_t firstId = m_port.GetOpenId();
    EXPECT_NE(firstId, 0u);
    m_port.Close();
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_EQ(m_port.GetOpenId(), 0u);
    {
        // No exclusive hold is left behind on the tty, which the master keeps alive.
        const int fd =
            ::open(m_pty.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        int exclusive = -1;
        EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 0);
        ::close(fd);
    }

    const std::uint8_t byte = 0x55;
    std::uint8_t buffer[8];
    EXPECT_EQ(m_port.Write(&byte, 1), -1);
    EXPECT_EQ(m_port.Read(buffer, sizeof buffer), 0);
    m_port.Close();

    CSerialPort other;
    ASSERT_TRUE(other.Open(m_pty.SlavePath()));
    EXPECT_NE(other.GetOpenId(), firstId);
    EXPECT_NE(other.GetOpenId(), 0u);
}

TEST_F(SerialPortTest, SecondOpenOfAHeldPortIsBusy)
{
    OpenConfigured();
    CSerialPort second;
    EXPECT_FALSE(second.Open(m_pty.SlavePath()));
    EXPECT_EQ(CSerialPort::OpenExclusive(m_pty.SlavePath()), -EBUSY);

    m_port.Close();
    EXPECT_TRUE(second.Open(m_pty.SlavePath()));
}

TEST_F(SerialPortTest, TtyHeldExclusiveByAnotherProgramIsBusyAndKeepsItsHold)
{
    // Another program holds the tty by the exclusive flag alone, which root's open passes.
    const int other =
        ::open(m_pty.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);

    EXPECT_FALSE(m_port.Open(m_pty.SlavePath()));
    EXPECT_EQ(CSerialPort::OpenExclusive(m_pty.SlavePath()), -EBUSY);
    int exclusive = 0;
    EXPECT_EQ(::ioctl(other, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);

    ::ioctl(other, TIOCNXCL);
    ::close(other);
    EXPECT_TRUE(m_port.Open(m_pty.SlavePath()));
}

TEST_F(SerialPortTest, OpenWhileHoldingAPortKeepsTheHeldOne)
{
    OpenConfigured();
    Pty otherPty;
    ASSERT_TRUE(otherPty.IsValid());
    const std::uint32_t heldId = m_port.GetOpenId();
    EXPECT_FALSE(m_port.Open(otherPty.SlavePath()));
    EXPECT_EQ(m_port.GetOpenId(), heldId);

    const std::uint8_t byte = 0x42;
    ASSERT_EQ(m_port.Write(&byte, 1), 1);
    EXPECT_EQ(m_pty.Receive(1), std::vector<std::uint8_t>{0x42});
    // The other port was never opened, so anyone may take it.
    CSerialPort other;
    EXPECT_TRUE(other.Open(otherPty.SlavePath()));
}

struct SLineSetting
{
    const char *what;
    std::uint32_t baud;
    std::uint8_t dataBits;
    std::uint8_t stopBits;
    std::uint8_t parity;
};

TEST_F(SerialPortTest, ConfigureFailsForSettingsTheLineCannotTake)
{
    const SLineSetting settings[] = {
        {"unknown baud rate", 12345, 8, ONESTOPBIT, NOPARITY},
        {"nine data bits", 115200, 9, ONESTOPBIT, NOPARITY},
        {"four data bits", 115200, 4, ONESTOPBIT, NOPARITY},
        {"one and a half stop bits", 115200, 8, ONE5STOPBITS, NOPARITY},
        {"unknown parity code", 115200, 8, ONESTOPBIT, 5},
        // A pseudo-terminal only carries 8-bit characters without parity.
        {"seven data bits, refused by the driver", 115200, 7, ONESTOPBIT, NOPARITY},
        {"even parity, refused by the driver", 115200, 8, ONESTOPBIT, EVENPARITY},
    };
    ASSERT_TRUE(m_port.Open(m_pty.SlavePath()));
    for (const SLineSetting &setting : settings) {
        SCOPED_TRACE(setting.what);
        EXPECT_FALSE(
            m_port.Configure(setting.baud, setting.dataBits, setting.stopBits, setting.parity));
    }
    m_port.Close();
    EXPECT_FALSE(m_port.Configure(115200, 8, ONESTOPBIT, NOPARITY));
}

TEST_F(SerialPortTest, WriteToAHungUpPeerFails)
{
    OpenConfigured();
    m_pty.CloseMaster();
    const std::uint8_t frame[36] = {0xA5, 36};
    EXPECT_EQ(m_port.Write(frame, sizeof frame), -1);
    std::uint8_t buffer[64];
    EXPECT_EQ(m_port.Read(buffer, sizeof buffer), 0);
}

// A wait that poll() cannot make (here: more descriptors than the process may have) has
// nothing to wait on, so the reader pauses instead of reading again at once, for ever.
TEST_F(SerialPortTest, AWaitThatCannotBeMadeReportsNothingToWaitOn)
{
    OpenConfigured();
    rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit one = saved;
    one.rlim_cur = 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &one), 0);
    const bool readable = m_port.WaitReadable(1000);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(readable);
}

// The port watcher reports a node whose mode or times changed as gone and back; the open
// port tells that from a node made anew under its name.
TEST_F(SerialPortTest, TheOpenPortStaysTheNodeItsNameLeadsToUntilANewNodeTakesTheName)
{
    // The name as a link, the way a udev rule names an adapter.
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("ttyLumo"));
    ASSERT_TRUE(QFile::link(m_pty.SlavePath(), name));
    ASSERT_TRUE(m_port.Open(name));
    EXPECT_TRUE(m_port.IsOpenAt(name));

    const QByteArray node = m_pty.SlavePath().toLocal8Bit();
    struct stat st = {};
    ASSERT_EQ(::stat(node.constData(), &st), 0);
    ASSERT_EQ(::chmod(node.constData(), (st.st_mode & 07777) ^ S_IROTH), 0);
    EXPECT_TRUE(m_port.IsOpenAt(name));
    ASSERT_EQ(::utimensat(AT_FDCWD, node.constData(), nullptr, 0), 0);
    EXPECT_TRUE(m_port.IsOpenAt(name));

    Pty other;
    ASSERT_TRUE(other.IsValid());
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(QFile::link(other.SlavePath(), name));
    EXPECT_FALSE(m_port.IsOpenAt(name));
    ASSERT_TRUE(QFile::remove(name));
    EXPECT_FALSE(m_port.IsOpenAt(name));
    EXPECT_TRUE(m_port.IsOpenAt(m_pty.SlavePath()));
    m_port.Close();
    EXPECT_FALSE(m_port.IsOpenAt(m_pty.SlavePath()));
}

TEST_F(SerialPortTest, WriteThatCannotDrainTimesOutAsAFailure)
{
    // A second descriptor on the line, opened before the port takes it exclusively, fills
    // the output queue that nobody on the master side reads.
    const int filler =
        ::open(m_pty.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    OpenConfigured();
    // Smaller and smaller blocks until not even one byte fits, and again until the master's
    // input buffer is full: until then the kernel keeps moving bytes on and making room.
    std::vector<std::uint8_t> block(4096, 0x55);
    bool full = false;
    for (int round = 0; round < 500 && !full; ++round) {
        std::size_t size = block.size();
        for (int i = 0; i < 100000 && size > 0; ++i) {
            if (::write(filler, block.data(), size) < 0 && errno == EAGAIN)
                size /= 2;
        }
        int waiting = 0;
        ::ioctl(m_pty.Master(), FIONREAD, &waiting);
        full = waiting >= 4095 && ::write(filler, block.data(), 1) < 0 && errno == EAGAIN;
        if (!full)
            ::usleep(10000);
    }
    ::close(filler);
    ASSERT_TRUE(full);

    const std::uint8_t probe[] = {0xA5, 0x06, 0xF9, 0x03, 0x06, 0x08};
    EXPECT_EQ(m_port.Write(probe, sizeof probe), -1);
    EXPECT_TRUE(m_port.IsOpen());
}

/// The version request as the read-all queues it, waiting for the processor's answer.
std::unique_ptr<CSendData> VersionRequest()
{
    constexpr std::uint8_t REQUEST[] = {0xA5, 0x05, 0xF9, 0xB2, 0xB0};
    auto data = std::make_unique<CSendData>();
    data->SetData(CFrameBytes(REQUEST));
    data->SetLength(5);
    data->SetCommandTag(BT_CONNECT_DEVICE);
    return data;
}

/// The processor's answer to the version request: firmware version `version` x 100.
std::vector<std::uint8_t> VersionReply(int version)
{
    std::vector<std::uint8_t> frame = {
        0xA5, 0x07, 0xFA, 0xB2, std::uint8_t(version & 0xFF), std::uint8_t(version >> 8)};
    int sum = 0;
    for (std::size_t i = 1; i < frame.size(); ++i)
        sum += frame[i];
    frame.push_back(std::uint8_t(sum));
    return frame;
}

int McuVersion()
{
    CSceneImageLock lock;
    return g_sceneImage.header.mcu_version;
}

class ComThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pty.IsValid());
        ASSERT_TRUE(m_otherPty.IsValid());
        g_probeReplySeen = 0;
        // A sanitizer starts its own helper thread with the first thread of the process.
        std::thread([] {}).join();
        m_baseThreads = ThreadCount();
    }

    Pty m_pty;
    Pty m_otherPty;
    CSerialPort m_port;
    CCommand m_command;
    int m_baseThreads = 0;
};

TEST_F(ComThreadsTest, ReaderThreadFeedsTheParserAndStopsWithoutATrace)
{
    {
        CComThreads threads(m_port, m_command);
        ASSERT_TRUE(threads.OpenComPort(m_pty.SlavePath()));
        EXPECT_TRUE(threads.HasReaderThread());
        EXPECT_EQ(ThreadCountSettledAt(m_baseThreads + 1), m_baseThreads + 1);

        m_command.AddSendData(VersionRequest());
        const std::vector<std::uint8_t> reply = VersionReply(0x0123);
        // Split across reads, as a USB adapter delivers it.
        m_pty.Send({reply.begin(), reply.begin() + 3});
        ::usleep(30000);
        m_pty.Send({reply.begin() + 3, reply.end()});
        EXPECT_TRUE(WaitFor([this] { return m_command.GetQueueCount() == 0; }));
        EXPECT_EQ(McuVersion(), 0x0123);

        threads.StopReaderThread();
        EXPECT_FALSE(threads.HasReaderThread());
        EXPECT_EQ(ThreadCountSettledAt(m_baseThreads), m_baseThreads);
        // Stopped means stopped: what arrives now stays in the port for whoever reads next.
        m_command.AddSendData(VersionRequest());
        const std::vector<std::uint8_t> late = VersionReply(0x0200);
        m_pty.Send(late);
        EXPECT_EQ(ReadPort(m_port, late.size()), late);
        EXPECT_EQ(m_command.GetQueueCount(), 1);
        m_port.Close();
    }
    EXPECT_EQ(ThreadCountSettledAt(m_baseThreads), m_baseThreads);
}

TEST_F(ComThreadsTest, SecondOpenKeepsTheOneReaderThreadRunning)
{
    CComThreads threads(m_port, m_command);
    ASSERT_TRUE(threads.OpenComPort(m_pty.SlavePath()));
    // The port is held, so this open fails; the reader keeps going.
    EXPECT_FALSE(threads.OpenComPort(m_pty.SlavePath()));
    EXPECT_EQ(ThreadCountSettledAt(m_baseThreads + 1), m_baseThreads + 1);

    // A new port under the running reader, as after a port was closed and reopened.
    m_port.Close();
    ASSERT_TRUE(threads.OpenComPort(m_otherPty.SlavePath()));
    EXPECT_EQ(ThreadCountSettledAt(m_baseThreads + 1), m_baseThreads + 1);
    m_command.AddSendData(VersionRequest());
    m_otherPty.Send(VersionReply(0x0321));
    EXPECT_TRUE(WaitFor([this] { return m_command.GetQueueCount() == 0; }));
    EXPECT_EQ(McuVersion(), 0x0321);
}

TEST_F(ComThreadsTest, NextConnectionAfterAStopGetsANewReaderThread)
{
    CComThreads threads(m_port, m_command);
    ASSERT_TRUE(threads.OpenComPort(m_pty.SlavePath()));
    m_port.Close();
    threads.StopReaderThread();
    ASSERT_EQ(ThreadCountSettledAt(m_baseThreads), m_baseThreads);

    ASSERT_TRUE(threads.OpenComPort(m_pty.SlavePath()));
    EXPECT_TRUE(threads.HasReaderThread());
    m_command.AddSendData(VersionRequest());
    m_pty.Send(VersionReply(0x0456));
    EXPECT_TRUE(WaitFor([this] { return m_command.GetQueueCount() == 0; }));
}

TEST_F(ComThreadsTest, PortThatDoesNotOpenStartsNoThread)
{
    CComThreads threads(m_port, m_command);
    for (const char *name : {"NULL", "", "COM3", "/no/such/tty"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(threads.OpenComPort(QString::fromLatin1(name)));
        EXPECT_FALSE(threads.OpenProbePort(QString::fromLatin1(name)));
    }
    EXPECT_FALSE(threads.HasReaderThread());
    EXPECT_FALSE(threads.HasScanThread());
    EXPECT_FALSE(threads.IsProbeRunning());
    EXPECT_EQ(ThreadCountSettledAt(m_baseThreads), m_baseThreads);
}

TEST_F(ComThreadsTest, PortThatCannotBeConfiguredIsClosedAgainAndStartsNoThread)
{
    // Lock the line in canonical mode, as a driver that refuses raw mode would leave it.
    termios locked{};
    locked.c_lflag = ICANON;
    if (::ioctl(m_pty.Master(), TIOCSLCKTRMIOS, &locked) != 0)
        GTEST_SKIP() << "locking a line's settings needs CAP_SYS_ADMIN";

    CComThreads threads(m_port, m_command);
    EXPECT_FALSE(threads.OpenComPort(m_pty.SlavePath()));
    EXPECT_FALSE(threads.OpenProbePort(m_pty.SlavePath()));
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_FALSE(threads.HasReaderThread());
    EXPECT_FALSE(threads.HasScanThread());
    EXPECT_EQ(ThreadCountSettledAt(m_baseThreads), m_baseThreads);
    // Nothing holds the port: another program may have it.
    CSerialPort other;
    EXPECT_TRUE(other.Open(m_pty.SlavePath()));
}

TEST(ProbeAnswer, OnlyAStartByteFollowedByAWholeFrameLengthCounts)
{
    struct SCase
    {
        const char *name;
        std::vector<std::vector<std::uint8_t>> reads;
        bool answer;
    };
    const SCase cases[] = {
        {"a reply", {{0xA5, 0x06, 0xF9, 0x03}}, true},
        {"a reply after line noise", {{0x00, 0xFF, 0xA5, 0x0B}}, true},
        {"start and length in two reads", {{0x41, 0xA5}, {0x05}}, true},
        {"modem chatter", {{'A', 'T', '\r', '\n', 'O', 'K', '\r', '\n'}}, false},
        {"a start byte with a length too short for a frame", {{0xA5, 0x04, 0xA5, 0x00}}, false},
        {"a start byte at the end, nothing after it", {{0x00, 0xA5}}, false},
        {"a start byte, then a short length in the next read", {{0xA5}, {0x03, 0x00}}, false},
        {"a length without its start byte", {{0x06, 0xF9, 0x03}}, false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        bool afterStart = false;
        bool answer = false;
        for (const auto &read : c.reads)
            answer = answer || SeesFrameStart(read.data(), int(read.size()), afterStart);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(ComThreadsTest, ScanThreadNotesAnyByteAndNeverFeedsTheParser)
{
    CComThreads threads(m_port, m_command);
    ASSERT_TRUE(threads.OpenProbePort(m_pty.SlavePath()));
    EXPECT_TRUE(threads.HasScanThread());
    EXPECT_TRUE(threads.IsProbeRunning());
    EXPECT_FALSE(threads.IsProbeReplySeen());

    m_command.AddSendData(VersionRequest());
    m_pty.Send(VersionReply(0x0777));
    EXPECT_TRUE(WaitFor([&threads] { return threads.IsProbeReplySeen(); }));
    EXPECT_EQ(g_probeReplySeen, m_port.GetOpenId());
    EXPECT_EQ(m_command.GetQueueCount(), 1);
    EXPECT_NE(McuVersion(), 0x0777);

    threads.StopScanThread();
    EXPECT_FALSE(threads.HasScanThread());
    EXPECT_FALSE(threads.IsProbeRunning());
    EXPECT_EQ(ThreadCountSettledAt(m_baseThreads), m_baseThreads);
}

TEST_F(ComThreadsTest, ByteFromAnEarlierCandidateNeverSelectsTheNext)
{
    CComThreads threads(m_port, m_command);
    ASSERT_TRUE(threads.OpenProbePort(m_pty.SlavePath()));
    const std::uint32_t firstId = m_port.GetOpenId();
    m_pty.Send({0xA5, 0x06});
    ASSERT_TRUE(WaitFor([firstId] { return g_probeReplySeen == firstId; }));

    // The probe gives up on the first candidate and moves on; the byte is still noted.
    m_port.Close();
    EXPECT_FALSE(threads.IsProbeReplySeen());
    ASSERT_TRUE(threads.OpenProbePort(m_otherPty.SlavePath()));
    EXPECT_EQ(ThreadCountSettledAt(m_baseThreads + 1),
              m_baseThreads + 1); // the same scan thread reads every candidate
    EXPECT_FALSE(threads.IsProbeReplySeen());

    // A frame start counts, also when its length byte comes in a later write.
    m_otherPty.Send({0x00, 0xA5});
    m_otherPty.Send({0x05});
    EXPECT_TRUE(WaitFor([&threads] { return threads.IsProbeReplySeen(); }));
}

TEST_F(ComThreadsTest, StoppingWhileBytesStreamInLeavesNoThread)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        CComThreads threads(m_port, m_command);
        ASSERT_TRUE(threads.OpenComPort(m_pty.SlavePath()));
        for (int i = 0; i < 20; ++i)
            m_pty.Send(VersionReply(i));
        // The disconnect's order: the port goes first, then the reader.
        m_port.Close();
        threads.StopReaderThread();
        EXPECT_EQ(ThreadCountSettledAt(m_baseThreads), m_baseThreads);
        m_command.ClearQueue();
    }
}

} // namespace
