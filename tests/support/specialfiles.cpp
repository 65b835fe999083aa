/*
 * PrivateDevices makes a temporary folder, mounts a private tmpfs over it, then makes and uses a
 * null and a zero device node. The first failure is kept as text in m_error, and the nodes are
 * reached through the tmpfs child's /proc root. PipeReleaser runs a thread that, after a grace
 * period, keeps briefly opening a named pipe for writing until it is destroyed. NodeState
 * snapshots a node with lstat for later comparison, and PrintTo formats that snapshot for
 * GoogleTest.
 */
#include "tests/support/specialfiles.h"

#include "tests/support/privatetmpfs.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr char NULL_NAME[] = "null";
constexpr char ZERO_NAME[] = "zero";

/// How long a pipe is left alone before a writer comes by, and how often one comes after.
constexpr auto PIPE_RELEASE_AFTER = std::chrono::seconds(3);
constexpr auto PIPE_WRITER_EVERY = std::chrono::milliseconds(50);

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

/// Makes the device and uses it once: a mount that does not honour device nodes lets them
/// be made but refuses to open them.
QString MakeDevice(const QString &path, unsigned minor, int openFlags)
{
    const QByteArray native = QFile::encodeName(path);
    // The device numbers (1, 3) and (1, 5) give the null and zero devices the header names.
    if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, minor)) != 0)
        return QStringLiteral("no device node may be made here (%1)").arg(ErrnoText(errno));
    const int fd = ::open(native.constData(), openFlags | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("the private mount does not honour device nodes (%1)")
            .arg(ErrnoText(errno));
    char byte = 0;
    // One write for null, one read for zero; either must move exactly one byte.
    const bool used = (openFlags == O_RDONLY ? ::read(fd, &byte, 1) : ::write(fd, &byte, 1)) == 1;
    ::close(fd);
    // An empty string means success, which lets the constructor chain steps on isEmpty.
    return used ? QString() : QStringLiteral("the device made does not work");
}

} // namespace

PrivateDevices::PrivateDevices()
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return;
    }
    // The tmpfs is limited to 64 KiB, enough for two device nodes.
    m_tmpfs = std::make_unique<PrivateTmpfs>(m_folder.path(), "size=64k,mode=0755");
    if (!m_tmpfs->IsMounted()) {
        m_error = QStringLiteral("no private tmpfs (%1)").arg(ErrnoText(m_tmpfs->Failure()));
        return;
    }
    // The zero device is tried only once null was made and used, so m_error keeps the first
    // reason.
    m_error = MakeDevice(NullPath(), 3, O_WRONLY);
    if (m_error.isEmpty())
        m_error = MakeDevice(ZeroPath(), 5, O_RDONLY);
}

PrivateDevices::~PrivateDevices() = default;

// Dereferences m_tmpfs, which exists only when construction passed the folder check; that holds
// whenever IsReady.
QString PrivateDevices::NullPath() const
{
    return m_tmpfs->Reach(m_folder.filePath(QLatin1String(NULL_NAME)));
}

QString PrivateDevices::ZeroPath() const
{
    return m_tmpfs->Reach(m_folder.filePath(QLatin1String(ZERO_NAME)));
}

PipeReleaser::PipeReleaser(const QString &pipe)
    : m_writer([this, path = QFile::encodeName(pipe)] {
        const auto start = std::chrono::steady_clock::now();
        // Sleeps in 50 ms steps, so a destructor run during the first 3 s returns within about one
        // step.
        while (!m_done && std::chrono::steady_clock::now() - start < PIPE_RELEASE_AFTER)
            std::this_thread::sleep_for(PIPE_WRITER_EVERY);
        while (!m_done) {
            // Opens only while a reader waits; closing at once ends the reader's read.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(PIPE_WRITER_EVERY);
        }
    })
{
}

PipeReleaser::~PipeReleaser()
{
    // Set before join so that either loop in the thread ends; join then waits at most about one
    // sleep.
    m_done = true;
    m_writer.join();
}

SNodeState NodeState(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st = {};
    SNodeState state;
    // A missing path yields the all-default state, so two absent paths compare equal.
    if (::lstat(native.constData(), &st) != 0)
        return state;
    state.exists = true;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.type = st.st_mode & S_IFMT;
    // rdev is kept only for device nodes, so st_rdev of other types never affects equality.
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        state.rdev = st.st_rdev;
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        // readlink does not add a terminating null, so the returned length bounds the copy; longer
        // targets are cut at 4096 bytes.
        const ssize_t length = ::readlink(native.constData(), target, sizeof target);
        if (length > 0)
            state.target = QByteArray(target, qsizetype(length));
    }
    return state;
}

void PrintTo(const SNodeState &state, std::ostream *os)
{
    if (!state.exists) {
        *os << "absent";
        return;
    }
    switch (state.type) {
    case S_IFREG:
        *os << "regular file";
        break;
    case S_IFIFO:
        *os << "fifo";
        break;
    case S_IFCHR:
        *os << "char device " << major(state.rdev) << ',' << minor(state.rdev);
        break;
    case S_IFLNK:
        *os << "link to " << state.target.toStdString();
        break;
    default:
        *os << "node of type " << std::oct << state.type << std::dec;
        break;
    }
    *os << " (inode " << state.inode << ')';
}
