#include "tests/support/fullfolder.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool WriteText(const char *path, const char *text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto length = ssize_t(std::strlen(text));
    const bool ok = ::write(fd, text, std::size_t(length)) == length;
    ::close(fd);
    return ok;
}

/// In the forked child: only async-signal-safe calls until _exit. Reports 0 on the ready
/// pipe, or the errno of the step that failed.
[[noreturn]] void RunChild(const char *mountPoint, const char *options, const char *uidMap,
                           const char *gidMap, int ready, int release)
{
    int failure = 0;
    if (::unshare(CLONE_NEWNS) != 0) {
        // Not privileged here: a user namespace of our own gives the right to mount.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0
            || !WriteText("/proc/self/setgroups", "deny")
            || !WriteText("/proc/self/uid_map", uidMap) || !WriteText("/proc/self/gid_map", gidMap))
            failure = errno != 0 ? errno : EPERM;
    }
    // Private first: on a shared root the tmpfs would show up in the parent's namespace.
    if (failure == 0
        && (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", mountPoint, "tmpfs", 0, options) != 0))
        failure = errno;
    (void)!::write(ready, &failure, sizeof failure);
    ::close(ready);
    char byte = 0;
    while (failure == 0 && ::read(release, &byte, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
}

} // namespace

FullFolder::FullFolder(int bytes)
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return;
    }
    m_ready = true;
    if (!MountTmpfs(bytes))
        m_way = Way::FileSizeLimit;
}

bool FullFolder::MountTmpfs(int bytes)
{
    const QByteArray mountPoint = QFile::encodeName(m_folder.path());
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    const QByteArray uidMap = "0 " + QByteArray::number(::getuid()) + " 1";
    const QByteArray gidMap = "0 " + QByteArray::number(::getgid()) + " 1";
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return false;
    }
    m_child = ::fork();
    if (m_child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        RunChild(mountPoint.constData(), options.constData(), uidMap.constData(),
                 gidMap.constData(), ready[1], release[0]);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    int failure = -1;
    const bool heard = m_child > 0 && ::read(ready[0], &failure, sizeof failure) == sizeof failure;
    ::close(ready[0]);
    return heard && failure == 0;
}

FullFolder::~FullFolder()
{
    if (m_capped) {
        ::setrlimit(RLIMIT_FSIZE, &m_sizeLimit);
        ::sigaction(SIGXFSZ, &m_sizeSignal, nullptr);
    }
    if (m_release >= 0)
        ::close(m_release);
    if (m_child > 0)
        ::waitpid(m_child, nullptr, 0);
}

QString FullFolder::FilePath(const QString &name) const
{
    const QString path = m_folder.filePath(name);
    if (m_way == Way::FileSizeLimit)
        return path;
    return QStringLiteral("/proc/") + QString::number(m_child) + QStringLiteral("/root") + path;
}

void FullFolder::Fill()
{
    if (m_way == Way::FileSizeLimit) {
        if (m_capped)
            return;
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &m_sizeSignal);
        ::getrlimit(RLIMIT_FSIZE, &m_sizeLimit);
        m_capped = true;
        const rlimit none = {0, m_sizeLimit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
        return;
    }
    QFile filler(FilePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(512, 'f');
    while (filler.write(block) == block.size()) {
    }
    const QByteArray byte(1, 'f');
    while (filler.write(byte) == 1) {
    }
}
