#pragma once

// A folder where, once filled, writes fail as they do on a full disk. Where the kernel grants a
// private mount namespace (directly, or inside a user namespace of our own), the folder is a
// tiny tmpfs mounted in the namespace of a helper child process, reached from this process
// through the child's /proc/<pid>/root, and writes fail with ENOSPC. Where it grants neither (a
// container's seccomp profile refuses unshare), the folder is a plain temporary one and
// filling it caps the size of every file this process writes at zero bytes (RLIMIT_FSIZE, with
// SIGXFSZ ignored): no file grows any more, and writes fail with EFBIG. The cap holds for the
// whole process until the object goes.

#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/resource.h>

class PrivateTmpfs;

class FullFolder
{
public:
    /// Mounts a tmpfs of `bytes` bytes, or falls back on the file size limit. IsReady is false
    /// only when no temporary folder can be made; Error says why.
    explicit FullFolder(int bytes);
    ~FullFolder();
    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    bool IsReady() const { return m_ready; }
    QString Error() const { return m_error; }
    QString FilePath(const QString &name) const;
    /// Leaves no room for another byte: writes a filler file until the tmpfs has no room left,
    /// or caps the size of this process's files.
    void Fill();

private:
    QTemporaryDir m_folder;
    // A tmpfs of its own, filled to the last byte; none: a plain folder, and this process may
    // grow no file.
    std::unique_ptr<PrivateTmpfs> m_tmpfs;
    bool m_ready = false;
    QString m_error;
    bool m_capped = false; // the two below bring back what was before the cap
    rlimit m_sizeLimit = {};
    struct sigaction m_sizeSignal = {};
};
