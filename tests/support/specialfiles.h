#pragma once

// Special files for tests that put one where the tool reads or saves a regular file: device
// nodes of the test's own, and what a node is, to tell afterwards that nothing replaced it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <iosfwd>
#include <memory>
#include <thread>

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

/// For a test that puts a named pipe where the tool must not read: should the tool open it for
/// reading after all, it would wait for a writer for ever. From a few seconds on, a writer comes
/// by every 50 ms and lets it go, so that the test fails instead of hanging. Until the object
/// goes.
class PipeReleaser
{
public:
    explicit PipeReleaser(const QString &pipe);
    ~PipeReleaser();
    PipeReleaser(const PipeReleaser &) = delete;
    PipeReleaser &operator=(const PipeReleaser &) = delete;

private:
    std::atomic<bool> m_done{false};
    std::thread m_writer;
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
