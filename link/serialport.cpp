#include "link/serialport.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::atomic<std::uint32_t> s_nextOpenId{1};

struct SBaudRate
{
    std::uint32_t baud;
    speed_t speed;
};

constexpr SBaudRate BAUD_RATES[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
    {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedForBaud(std::uint32_t baud, speed_t &speed)
{
    for (const SBaudRate &rate : BAUD_RATES) {
        if (rate.baud == baud) {
            speed = rate.speed;
            return true;
        }
    }
    return false;
}

bool SizeForDataBits(std::uint8_t dataBits, tcflag_t &size)
{
    switch (dataBits) {
    case 5:
        size = CS5;
        return true;
    case 6:
        size = CS6;
        return true;
    case 7:
        size = CS7;
        return true;
    case 8:
        size = CS8;
        return true;
    default:
        return false;
    }
}

/// c_cflag bits for a parity code; mark and space parity need CMSPAR.
bool FlagsForParity(std::uint8_t parity, tcflag_t &flags)
{
    switch (parity) {
    case NOPARITY:
        flags = 0;
        return true;
    case ODDPARITY:
        flags = PARENB | PARODD;
        return true;
    case EVENPARITY:
        flags = PARENB;
        return true;
    case MARKPARITY:
        flags = PARENB | CMSPAR | PARODD;
        return true;
    case SPACEPARITY:
        flags = PARENB | CMSPAR;
        return true;
    default:
        return false;
    }
}

bool IsAcceptablePath(const QString &devicePath)
{
    return devicePath.startsWith(QLatin1Char('/')) && !devicePath.contains(QChar(0));
}

int CloseWithError(int fd, int error)
{
    ::close(fd);
    return -error;
}

} // namespace

CSerialPort::CSerialPort()
    : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CSerialPort::~CSerialPort()
{
    Close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

int CSerialPort::OpenExclusive(const QString &devicePath)
{
    if (!IsAcceptablePath(devicePath))
        return -EINVAL;
    const QByteArray path = devicePath.toLocal8Bit();
    // O_NOCTTY: a tty opened by a process without one would otherwise become its
    // controlling terminal, and its hang-up would send us SIGHUP. O_NONBLOCK: open does
    // not wait for carrier detect, and reads return at once.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return CloseWithError(fd, errno);
    if (!S_ISCHR(info.st_mode) || !::isatty(fd))
        return CloseWithError(fd, ENOTTY);
    // Root's open succeeds on a tty that another program holds with TIOCEXCL. Such a line
    // is busy, and the flag is that program's: we close without touching it.
    int heldExclusive = 0;
    if (::ioctl(fd, TIOCGEXCL, &heldExclusive) != 0)
        return CloseWithError(fd, errno);
    if (heldExclusive != 0)
        return CloseWithError(fd, EBUSY);
    // Unlike Windows, Linux shares a tty between every process that opens it. The lock
    // keeps out other programs that lock too (and ourselves); TIOCEXCL refuses later opens
    // by everyone but root.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        return CloseWithError(fd, error == EWOULDBLOCK ? EBUSY : error);
    }
    if (::ioctl(fd, TIOCEXCL) != 0)
        return CloseWithError(fd, errno);
    return fd;
}

void CSerialPort::CloseExclusive(int fd)
{
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

bool CSerialPort::Open(const QString &devicePath)
{
    std::unique_lock lock(m_mutex);
    if (m_hComm >= 0)
        return false;
    const int fd = OpenExclusive(devicePath);
    if (fd < 0)
        return false;
    m_hComm = fd;
    m_openId = s_nextOpenId.fetch_add(1);
    return true;
}

bool CSerialPort::Configure(std::uint32_t baudRate, std::uint8_t dataBits, std::uint8_t stopBits,
                            std::uint8_t parity)
{
    speed_t speed = B0;
    tcflag_t size = 0;
    tcflag_t parityFlags = 0;
    // POSIX has no 1.5 stop bits.
    if (!SpeedForBaud(baudRate, speed) || !SizeForDataBits(dataBits, size)
        || !FlagsForParity(parity, parityFlags)
        || (stopBits != ONESTOPBIT && stopBits != TWOSTOPBITS))
        return false;

    std::unique_lock lock(m_mutex);
    if (m_hComm < 0)
        return false;
    termios settings{};
    if (::tcgetattr(m_hComm, &settings) != 0)
        return false;
    // A tty starts cooked: it would echo the processor's frames back to it, turn 0x0D into
    // 0x0A and swallow 0x11/0x13 as XON/XOFF. Raw mode passes every byte through.
    ::cfmakeraw(&settings);
    const tcflag_t lineBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
    settings.c_cflag &= ~(lineBits | CRTSCTS);
    settings.c_cflag |= size | parityFlags | (stopBits == TWOSTOPBITS ? CSTOPB : 0);
    // CLOCAL: the processor's USB bridge drives no carrier detect; without it opens and
    // reads would wait for one, and its absence would hang the line up.
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0)
        return false;
    if (::tcsetattr(m_hComm, TCSANOW, &settings) != 0)
        return false;

    // tcsetattr succeeds when the driver took any part of the request, so read it back.
    termios applied{};
    if (::tcgetattr(m_hComm, &applied) != 0)
        return false;
    if ((applied.c_cflag & lineBits) != (settings.c_cflag & lineBits)
        || ::cfgetospeed(&applied) != speed || (applied.c_lflag & (ICANON | ECHO)) != 0)
        return false;
    return ::tcflush(m_hComm, TCIOFLUSH) == 0;
}

int CSerialPort::Read(std::uint8_t *buffer, int maxCount, std::uint32_t *pOpenId)
{
    std::shared_lock lock(m_mutex);
    if (pOpenId)
        *pOpenId = m_openId;
    if (m_hComm < 0 || maxCount <= 0)
        return 0;
    ssize_t count;
    do {
        count = ::read(m_hComm, buffer, std::size_t(maxCount));
    } while (count < 0 && errno == EINTR);
    return count > 0 ? int(count) : 0;
}

bool CSerialPort::WaitReadable(int timeoutMs)
{
    int fd = -1;
    {
        std::shared_lock lock(m_mutex);
        fd = m_hComm;
    }
    if (fd < 0)
        return false;
    // The lock is not held while waiting, so that Close never waits for a quiet line. A
    // Close meanwhile wakes the wait first; should the number be reused by then, the next
    // Read still goes through the lock and finds the port closed.
    pollfd waitFor[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    const nfds_t count = m_wakeFd >= 0 ? 2 : 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int ready = ::poll(waitFor, count, timeoutMs);
    // A signal cuts the wait short: the rest of it is waited. Any other failure is nothing to
    // wait on, and the caller pauses rather than read again at once.
    while (ready < 0 && errno == EINTR) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        ready = left.count() > 0 ? ::poll(waitFor, count, int(left.count())) : 0;
    }
    if (ready < 0)
        return false;
    if (ready > 0 && (waitFor[1].revents & POLLIN) != 0) {
        std::uint64_t wakes = 0;
        [[maybe_unused]] const auto read = ::read(m_wakeFd, &wakes, sizeof wakes);
    }
    // A line that hung up stays "readable" with nothing to read.
    return ready == 0 || (waitFor[0].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

void CSerialPort::WakeWaiters()
{
    if (m_wakeFd < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wakeFd, &one, sizeof one);
}

bool CSerialPort::WritePiece(const std::uint8_t *data, int length)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(WRITE_TIMEOUT_MS);
    while (length > 0) {
        const ssize_t written = ::write(m_hComm, data, std::size_t(length));
        if (written > 0) {
            data += written;
            length -= int(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // EIO, ENXIO and EPIPE: the adapter was unplugged or the far end hung up.
        if (written < 0 && errno != EAGAIN)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waitFor{m_hComm, POLLOUT, 0};
        const int ready = ::poll(&waitFor, 1, int(left.count()));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0 && (waitFor.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return false;
    }
    return true;
}

int CSerialPort::Write(const std::uint8_t *data, int length)
{
    std::shared_lock lock(m_mutex);
    if (m_hComm < 0 || length < 0)
        return -1;
    for (int offset = 0; offset < length; offset += WRITE_PIECE_SIZE) {
        const int piece = std::min(WRITE_PIECE_SIZE, length - offset);
        if (!WritePiece(data + offset, piece))
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(WRITE_PIECE_PAUSE_MS));
    }
    return length;
}

void CSerialPort::Close()
{
    WakeWaiters(); // a reader waiting for bytes looks again and finds the port closed
    std::unique_lock lock(m_mutex);
    if (m_hComm < 0)
        return;
    CloseExclusive(m_hComm);
    m_hComm = -1;
    m_openId = 0;
}

bool CSerialPort::IsOpen() const
{
    std::shared_lock lock(m_mutex);
    return m_hComm >= 0;
}

bool CSerialPort::IsOpenAt(const QString &devicePath) const
{
    struct stat named = {};
    if (::stat(devicePath.toLocal8Bit().constData(), &named) != 0)
        return false;
    std::shared_lock lock(m_mutex);
    struct stat open = {};
    return m_hComm >= 0 && ::fstat(m_hComm, &open) == 0 && open.st_dev == named.st_dev
           && open.st_ino == named.st_ino && open.st_rdev == named.st_rdev;
}

std::uint32_t CSerialPort::GetOpenId() const
{
    std::shared_lock lock(m_mutex);
    return m_openId;
}
