#pragma once

// A tmpfs mounted over a folder in the private mount namespace of a helper child process, and
// reached from this process through the child's /proc/<pid>/root: nothing of it shows in any
// other namespace, and it goes with the child when the object goes. The child unshares its
// mount namespace directly where the kernel lets it (real root); otherwise inside a user
// namespace of its own, whose mounts never honour device nodes.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class PrivateTmpfs
{
public:
    /// Mounts a tmpfs with mount `options` ("size=...,mode=...") over the folder mountPoint.
    PrivateTmpfs(const QString &mountPoint, const QByteArray &options);
    ~PrivateTmpfs();
    PrivateTmpfs(const PrivateTmpfs &) = delete;
    PrivateTmpfs &operator=(const PrivateTmpfs &) = delete;

    bool IsMounted() const { return m_failure == 0; }
    /// The errno of the step that failed; 0 when mounted.
    int Failure() const { return m_failure; }
    /// `path`, in or under the mount point, as this process reaches it in the child's
    /// namespace.
    QString Reach(const QString &path) const;

private:
    pid_t m_child = -1;
    int m_release = -1; // closing it lets the child end, and the tmpfs with it
    int m_failure = -1;
};
