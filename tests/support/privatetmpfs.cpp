/*
 * Keeps a tmpfs mounted in a forked child's private mount namespace for as long as the object
 * lives. The constructor makes two pipes and forks. The child unshares, mounts, reports the
 * outcome on the ready pipe, then blocks reading the release pipe. The parent reads that outcome
 * into m_failure. The destructor closes the release end, which ends the child and the mount with
 * it, and reaps the child.
 */
#include "tests/support/privatetmpfs.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Opens without O_CREAT, so it only writes into a file that already exists, such as the /proc/self
// maps; it is false if the open fails or the write comes up short.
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
    // Stays 0 while every step succeeds; otherwise it holds the errno of the first step that
    // failed, with EPERM standing in when a failed write left errno at 0.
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
    // Retries only on EINTR. It returns when the parent closes its release end (read sees end of
    // file), and is skipped when mounting failed so the child exits at once.
    while (failure == 0 && ::read(release, &byte, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
}

} // namespace

PrivateTmpfs::PrivateTmpfs(const QString &mountPoint, const QByteArray &options)
{
    const QByteArray point = QFile::encodeName(mountPoint);
    // Maps root in the new user namespace to the caller, e.g. uid 1000 gives "0 1000 1"; the
    // setgroups "deny" written before it lets an unprivileged process write gid_map.
    const QByteArray uidMap = "0 " + QByteArray::number(::getuid()) + " 1";
    const QByteArray gidMap = "0 " + QByteArray::number(::getgid()) + " 1";
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        m_failure = errno;
        return;
    }
    if (::pipe2(release, O_CLOEXEC) != 0) {
        m_failure = errno;
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_child = ::fork();
    // Each side closes the pipe ends it does not use, so that a child dying before it writes
    // leaves the parent's read at end of file rather than blocking.
    if (m_child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        RunChild(point.constData(), options.constData(), uidMap.constData(), gidMap.constData(),
                 ready[1], release[0]);
    }
    // Taken at once, before the close calls below can overwrite errno.
    const int forkError = errno;
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    int failure = -1;
    if (m_child < 0)
        failure = forkError;
    else if (::read(ready[0], &failure, sizeof failure) != sizeof failure)
        failure = EPIPE;
    ::close(ready[0]);
    m_failure = failure;
}

PrivateTmpfs::~PrivateTmpfs()
{
    if (m_release >= 0)
        ::close(m_release);
    // Runs after the release end is closed; otherwise the child would never leave its read and
    // waitpid would not return.
    if (m_child > 0)
        ::waitpid(m_child, nullptr, 0);
}

QString PrivateTmpfs::Reach(const QString &path) const
{
    // For child pid 4321 and "/tmp/x/null" this gives "/proc/4321/root/tmp/x/null".
    return QStringLiteral("/proc/") + QString::number(m_child) + QStringLiteral("/root") + path;
}
