#pragma once

// Special files for tests that put one where the tool reads or saves a regular file: device
// nodes of the test's own, and what a node is, to tell afterwards that nothing replaced it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <iosfwd>
#include <memory>

#include <sys/types.h>

class PrivateTmpfs;

/// A null (1, 3) and a zero (1, 5) character device in a private tmpfs, so that a test may
/// point the tool at a device and whatever the tool does to it happens nowhere else. Making
/// them takes CAP_MKNOD and a mount that honours device nodes, which a tmpfs of a user
/// namespace never is: where the machine refuses, IsReady is false and Error says why.
class PrivateDevices
{
public:
    PrivateDevices();
    ~PrivateDevices();
    PrivateDevices(const PrivateDevices &) = delete;
    PrivateDevices &operator=(const PrivateDevices &) = delete;

    bool IsReady() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }
    /// The devices' paths, once IsReady.
    QString NullPath() const;
    QString ZeroPath() const;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<PrivateTmpfs> m_tmpfs;
    QString m_error;
};

/// A node as lstat and readlink see it, without following a link. Two states are equal when
/// the node is the same one, of the same type, standing for the same device or pointing where
/// it pointed.
struct SNodeState
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t type = 0;   // the S_IFMT bits
    dev_t rdev = 0;    // the device a device node stands for
    QByteArray target; // where a link points

    bool operator==(const SNodeState &) const = default;
};

SNodeState NodeState(const QString &path);

/// For GoogleTest's messages: "fifo", "char device 1,3", "link to pipe", "regular file"...
void PrintTo(const SNodeState &state, std::ostream *os);
