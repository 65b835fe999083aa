#pragma once

// A pseudo-terminal standing in for a serial port the system does not list, such as the
// processor's USB serial adapter: the test plays the far end on the master side, the code
// under test opens the slave side under a name of the test's own.

#include "tests/support/portlink.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class Pty
{
public:
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    bool IsValid() const { return m_master >= 0 && m_slave.IsPointing(); }
    /// The slave side's path: a link to its node (see PortLink), so that the number of a line
    /// gone cannot lead to another.
    const QString &SlavePath() const { return m_slave.Path(); }
    int Master() const { return m_master; }
    /// Hangs up the far end, as an unplugged adapter does: the slave's node goes.
    void CloseMaster();

    /// Writes all of `bytes` to the master side; a short write fails the test.
    void Send(const std::vector<std::uint8_t> &bytes) const;
    /// What arrives on the master until `count` bytes came or `timeoutMs` passed.
    std::vector<std::uint8_t> Receive(std::size_t count, int timeoutMs = 5000) const;

private:
    int m_master = -1;
    PortLink m_slave;
};
