#pragma once

// A folder on a real, tiny filesystem that can be filled up: a tmpfs mounted in the private
// mount namespace of a helper child process, reached from this process through the child's
// /proc/<pid>/root. Writes into it fail the way they do on a full disk (ENOSPC).

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

class FullFolder
{
public:
    /// Mounts a tmpfs of `bytes` bytes. When the kernel refuses a mount namespace, IsReady is
    /// false and Error says why.
    explicit FullFolder(int bytes);
    ~FullFolder();
    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    bool IsReady() const { return m_ready; }
    QString Error() const { return m_error; }
    QString FilePath(const QString &name) const;
    /// Writes a filler file until the filesystem has no room left.
    void Fill() const;

private:
    QTemporaryDir m_mountPoint;
    pid_t m_child = -1;
    int m_release = -1; // closing it lets the child end, and the tmpfs with it
    bool m_ready = false;
    QString m_error;
};
