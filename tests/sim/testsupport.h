// tests/sim/testsupport.h
#pragma once

#include "sim/framecodec.h"

#include <chrono>
#include <map>
#include <string>

namespace simtest {

/// The simulator's partial-frame time-out in every test that is not about it: the tool (or a
/// test) writes a frame in paced pieces, which a loaded machine (or a sanitizer) can hold up
/// far beyond a real line's gaps.
constexpr std::chrono::milliseconds PARTIAL_FRAME_TIMEOUT{2000};

/// The named vectors of tests/fixtures/protocol_vectors.txt; fails the test on a bad line.
const std::map<std::string, sim::Bytes> &Vectors();
/// One vector by name; fails the test when it is missing.
const sim::Bytes &Vector(const std::string &name);

// The tool's end of the line, opened with plain POSIX calls the way a serial port is.
class PtyClient
{
public:
    explicit PtyClient(const std::string &path);
    ~PtyClient();
    PtyClient(const PtyClient &) = delete;
    PtyClient &operator=(const PtyClient &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    bool Write(const sim::Bytes &bytes);
    /// Reads until `count` bytes have arrived or `timeout` passes; returns what arrived.
    sim::Bytes ReadExactly(std::size_t count, std::chrono::milliseconds timeout);
    /// Reads whatever arrives within `window`.
    sim::Bytes ReadFor(std::chrono::milliseconds window);
    /// One read() as soon as anything is readable; empty on time-out.
    sim::Bytes ReadOnce(std::chrono::milliseconds timeout);
    /// Sends a request and collects its reply of `replySize` bytes.
    sim::Bytes Exchange(const sim::Bytes &request, std::size_t replySize);
    /// True when the far end has hung up (poll reports POLLHUP or read fails).
    bool SeesHangUp(std::chrono::milliseconds timeout);

private:
    int m_fd = -1;
};

} // namespace simtest
