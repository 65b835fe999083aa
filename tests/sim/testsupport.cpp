// tests/sim/testsupport.cpp
#include "tests/sim/testsupport.h"

#include "testpaths.h"

#include <gtest/gtest.h>

#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace simtest {

namespace {

// Each line other than an empty one or one starting with '#' is a name, a colon, then hex. A line
// with no colon, hex that ParseHex rejects, or hex that yields no bytes adds a test failure and is
// left out. A later line with the same name replaces an earlier one. If the file is missing, the
// expectation fails and the map comes back empty.
std::map<std::string, sim::Bytes> LoadVectors()
{
    std::map<std::string, sim::Bytes> vectors;
    std::ifstream file(std::string(LUMO_FIXTURES_DIR) + "/protocol_vectors.txt");
    EXPECT_TRUE(file.is_open()) << "protocol_vectors.txt missing";
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto colon = line.find(':');
        sim::Bytes bytes;
        if (colon == std::string::npos || !sim::ParseHex(line.substr(colon + 1), bytes)
            || bytes.empty()) {
            ADD_FAILURE() << "bad vector line: " << line;
            continue;
        }
        vectors[line.substr(0, colon)] = bytes;
    }
    return vectors;
}

int Remaining(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Clamps to zero so poll never gets a negative time-out, which would make it wait without end.
    // A deadline 1500 ms ahead gives 1500; one already past gives 0.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

const std::map<std::string, sim::Bytes> &Vectors()
{
    // The file is read on the first call only, and every later call in the process sees the same
    // map. Its failures are reported in whichever test asks first.
    static const std::map<std::string, sim::Bytes> vectors = LoadVectors();
    return vectors;
}

const sim::Bytes &Vector(const std::string &name)
{
    // Returned for a missing name so the caller still gets a valid reference; it is empty, so a
    // test that sends it sends nothing.
    static const sim::Bytes none;
    const auto it = Vectors().find(name);
    if (it == Vectors().end()) {
        ADD_FAILURE() << "no vector " << name;
        return none;
    }
    return it->second;
}

PtyClient::PtyClient(const std::string &path)
{
    // Non-blocking so Write and the reads can wait with poll against their own deadlines. On
    // failure m_fd stays negative, IsOpen reports false, and no terminal setting is attempted.
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return;
    termios tio{};
    tcgetattr(m_fd, &tio);
    // Raw mode turns off echo, line editing and byte translation so frames pass through unchanged.
    // VMIN and VTIME of zero make a read return at once with whatever is there.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    tcsetattr(m_fd, TCSANOW, &tio);
    // Drops anything already queued in either direction, so each client starts from an empty line.
    tcflush(m_fd, TCIOFLUSH);
}

PtyClient::~PtyClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// A non-blocking write may take only part of the bytes, so it loops; on EAGAIN, EINTR or a zero
// write it waits for room with poll. All of it shares one two-second deadline: a poll time-out or
// failure, or any other write error, returns false.
bool PtyClient::Write(const sim::Bytes &bytes)
{
    std::size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd pfd{m_fd, POLLOUT, 0};
        if (::poll(&pfd, 1, Remaining(deadline)) <= 0)
            return false;
    }
    return true;
}

// Each pass waits for input until the shared deadline, then reads at most what is still wanted, up
// to 4096 bytes. A time-out, a poll error, readiness without POLLIN, or a read of zero or less
// ends the loop and returns what arrived, so callers compare the size with count.
sim::Bytes PtyClient::ReadExactly(std::size_t count, std::chrono::milliseconds timeout)
{
    sim::Bytes out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    uint8_t buffer[4096];
    while (out.size() < count) {
        pollfd pfd{m_fd, POLLIN, 0};
        if (::poll(&pfd, 1, Remaining(deadline)) <= 0 || !(pfd.revents & POLLIN))
            break;
        const ssize_t n = ::read(m_fd, buffer, std::min(sizeof(buffer), count - out.size()));
        if (n <= 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

sim::Bytes PtyClient::ReadFor(std::chrono::milliseconds window)
{
    // The largest size_t as count is never reached, so the loop ends only when the window passes
    // or the line fails.
    return ReadExactly(static_cast<std::size_t>(-1), window);
}

sim::Bytes PtyClient::ReadOnce(std::chrono::milliseconds timeout)
{
    pollfd pfd{m_fd, POLLIN, 0};
    // A single poll and read: whatever one read gives is returned, so a frame may come split or
    // joined to the next one.
    if (::poll(&pfd, 1, static_cast<int>(timeout.count())) <= 0 || !(pfd.revents & POLLIN))
        return {};
    uint8_t buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof(buffer));
    return n > 0 ? sim::Bytes(buffer, buffer + n) : sim::Bytes{};
}

sim::Bytes PtyClient::Exchange(const sim::Bytes &request, std::size_t replySize)
{
    if (!Write(request))
        return {};
    // A failed write returns an empty reply without reading; a reply shorter than replySize means
    // the three seconds passed first.
    return ReadExactly(replySize, std::chrono::seconds(3));
}

// Reads one byte at a time so waiting data is consumed instead of keeping poll busy. A poll error,
// POLLHUP, POLLERR, end of file, or a read error other than EAGAIN counts as a hang-up; data alone
// never does.
bool PtyClient::SeesHangUp(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Remaining(deadline) > 0) {
        pollfd pfd{m_fd, POLLIN, 0};
        if (::poll(&pfd, 1, Remaining(deadline)) < 0)
            return true;
        if (pfd.revents & (POLLHUP | POLLERR))
            return true;
        if (pfd.revents & POLLIN) {
            uint8_t byte = 0;
            const ssize_t n = ::read(m_fd, &byte, 1);
            if (n == 0 || (n < 0 && errno != EAGAIN))
                return true;
        }
    }
    return false;
}

} // namespace simtest
