/*
 * Opens a pseudo-terminal master, grants and unlocks its slave, and points a PortLink at the
 * slave's node. Send writes to the master and Receive reads from it. If any step fails, the link
 * is left unpointed and IsValid reports false.
 */
#include "tests/support/pty.h"

#include <gtest/gtest.h>

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

Pty::Pty()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
        m_slave.PointAt(::ptsname(m_master));
}

Pty::~Pty()
{
    CloseMaster();
}

void Pty::CloseMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void Pty::Send(const std::vector<std::uint8_t> &bytes) const
{
    // A fatal assertion in a void function: on a short write it fails the test and returns.
    ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

std::vector<std::uint8_t> Pty::Receive(std::size_t count, int timeoutMs) const
{
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{m_master, POLLIN, 0};
        // A timeout or an interrupted poll just loops; the deadline check above ends the wait.
        if (::poll(&ready, 1, int(left.count())) <= 0)
            continue;
        std::uint8_t chunk[256];
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        // End of file or an error ends the read early, and the bytes gathered so far are returned.
        if (n <= 0)
            break;
        // Whole chunks are kept, so the result can exceed `count`: with count 4 and 10 bytes
        // waiting, all 10 come back.
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}
