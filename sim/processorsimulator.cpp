// sim/processorsimulator.cpp
#include "sim/processorsimulator.h"

#include "sim/protocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// Upper bound on each wait for input, so the worker checks queued unsolicited frames, the stop
// flag and the partial-frame timeout at least this often.
constexpr int POLL_MS = 10;
// Bounds a reply write when nobody reads the line and its buffer is full.
constexpr auto WRITE_TIMEOUT = std::chrono::milliseconds(2000);
// The log is trimmed from its oldest end, so it never holds more than this many frames.
constexpr std::size_t LOG_LIMIT = 100000;

// The selector is compared only when the frame has a payload (more than FRAME_OVERHEAD bytes); for
// example, a rule with selector 3 never matches a five-byte frame, and a rule with selector -1
// matches on class and command alone.
bool Matches(const RequestKind &kind, const Bytes &frame)
{
    return frame[2] == kind.frameClass && frame[3] == kind.command
           && (kind.selector < 0 || (frame.size() > FRAME_OVERHEAD && frame[4] == kind.selector));
}

std::string ErrnoText(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

ProcessorSimulator::ProcessorSimulator(ProcessorState initial)
    : m_firmware(std::move(initial))
{
}

ProcessorSimulator::~ProcessorSimulator()
{
    Stop();
}

bool ProcessorSimulator::Start(std::string *error)
{
    // A second Start first joins the old worker and closes the old pseudo-terminal, so each Start
    // gives a new path.
    Stop();
    // Closes whichever descriptors were opened before the failing step, leaving both at -1.
    const auto fail = [&](const std::string &text) {
        if (error)
            *error = text;
        CloseFds();
        return false;
    };

    // The master is non-blocking so the worker's read never waits; WriteAll depends on EAGAIN to
    // enforce its deadline.
    m_masterFd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_masterFd < 0)
        return fail(ErrnoText("posix_openpt"));
    if (grantpt(m_masterFd) != 0)
        return fail(ErrnoText("grantpt"));
    if (unlockpt(m_masterFd) != 0)
        return fail(ErrnoText("unlockpt"));
    char name[128] = {};
    if (ptsname_r(m_masterFd, name, sizeof(name)) != 0)
        return fail(ErrnoText("ptsname_r"));

    // Raw before the tool can open it: a cooked line would echo the probe back (and so
    // "answer" it) and rewrite CR and LF bytes inside frames.
    m_slaveFd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveFd < 0)
        return fail(ErrnoText("open slave"));
    termios tio{};
    if (tcgetattr(m_slaveFd, &tio) != 0)
        return fail(ErrnoText("tcgetattr"));
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(m_slaveFd, TCSANOW, &tio) != 0)
        return fail(ErrnoText("tcsetattr"));

    {
        std::lock_guard lock(m_mutex);
        m_slavePath = name;
        m_unsolicited.clear();
    }
    // A new decoder drops any partial frame from the previous session; it is reset before the
    // worker starts because only the worker touches it afterwards.
    m_decoder = FrameDecoder();
    m_run = true;
    m_thread = std::thread(&ProcessorSimulator::ThreadProc, this);
    return true;
}

void ProcessorSimulator::Stop()
{
    // The worker notices the cleared flag within one poll interval, and PauseMs and WriteAll also
    // check it, so a delayed or stalled reply does not hold up the join for long.
    m_run = false;
    if (m_thread.joinable())
        m_thread.join();
    // Closed only after the join, so the worker never uses a closed descriptor.
    CloseFds();
}

void ProcessorSimulator::CloseFds()
{
    if (m_masterFd >= 0)
        ::close(m_masterFd);
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    m_masterFd = -1;
    m_slaveFd = -1;
}

std::string ProcessorSimulator::SlavePath() const
{
    std::lock_guard lock(m_mutex);
    return m_slavePath;
}

ProcessorState ProcessorSimulator::State() const
{
    std::lock_guard lock(m_mutex);
    return m_firmware.State();
}

void ProcessorSimulator::SetState(const ProcessorState &state)
{
    std::lock_guard lock(m_mutex);
    m_firmware.State() = state;
}

void ProcessorSimulator::UpdateState(const std::function<void(ProcessorState &)> &change)
{
    std::lock_guard lock(m_mutex);
    change(m_firmware.State());
}

Misbehaviour ProcessorSimulator::GetMisbehaviour() const
{
    std::lock_guard lock(m_mutex);
    return m_misbehaviour;
}

void ProcessorSimulator::SetMisbehaviour(const Misbehaviour &misbehaviour)
{
    std::lock_guard lock(m_mutex);
    m_misbehaviour = misbehaviour;
}

void ProcessorSimulator::SendMusicSourceReport()
{
    std::lock_guard lock(m_mutex);
    m_unsolicited.push_back(m_firmware.MusicSourceReport());
}

std::vector<ReceivedFrame> ProcessorSimulator::ReceivedFrames() const
{
    std::lock_guard lock(m_mutex);
    return {m_log.begin(), m_log.end()};
}

std::size_t ProcessorSimulator::ReceivedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_log.size();
}

void ProcessorSimulator::SetPartialFrameTimeout(std::chrono::milliseconds timeout)
{
    // Atomic rather than guarded by the mutex; the worker reads it on every idle poll, so a change
    // applies to the partial frame already pending.
    m_partialFrameTimeoutMs = timeout.count();
}

void ProcessorSimulator::ClearLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

bool ProcessorSimulator::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Returns true at once when the log already holds `count` frames; otherwise it is woken by
    // HandleFrame's notify_all. ClearLog does not notify.
    return m_logChanged.wait_for(lock, timeout, [&] { return m_log.size() >= count; });
}

std::size_t ProcessorSimulator::DiscardedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_discarded;
}

void ProcessorSimulator::ThreadProc()
{
    // Time of the last received byte, the reference for the partial-frame timeout.
    auto lastByte = std::chrono::steady_clock::now();
    uint8_t buffer[4096];
    while (m_run) {
        std::vector<Bytes> outgoing;
        {
            std::lock_guard lock(m_mutex);
            // The queue is taken under the lock but written outside it, so a write that waits for
            // the tool (up to WRITE_TIMEOUT) never blocks the test thread's calls.
            outgoing.swap(m_unsolicited);
        }
        for (const Bytes &frame : outgoing)
            WriteAll(frame.data(), frame.size());

        pollfd pfd{m_masterFd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, POLL_MS);
        if (ready < 0 && errno != EINTR)
            break;
        std::vector<Bytes> frames;
        if (ready > 0 && (pfd.revents & POLLIN)) {
            const ssize_t got = ::read(m_masterFd, buffer, sizeof(buffer));
            if (got > 0) {
                lastByte = std::chrono::steady_clock::now();
                frames = m_decoder.Push(std::span(buffer, static_cast<std::size_t>(got)));
            } else {
                PauseMs(POLL_MS); // an error state would otherwise spin
            }
        } else if (ready > 0) {
            PauseMs(POLL_MS); // hang-up or error flags without data
        } else if (m_decoder.HasPending()
                   && std::chrono::steady_clock::now() - lastByte
                          > std::chrono::milliseconds(m_partialFrameTimeoutMs.load())) {
            frames = m_decoder.DropPartial();
        }
        {
            std::lock_guard lock(m_mutex);
            // Copied under the lock because the decoder belongs to the worker; DiscardedBytes
            // reads this copy.
            m_discarded = m_decoder.DiscardedBytes();
        }
        for (const Bytes &frame : frames) {
            // A frame that triggers the hang-up clears m_run, so the frames decoded behind it in
            // the same read are neither logged nor answered.
            if (!m_run)
                break;
            HandleFrame(frame);
        }
    }
    // A hang-up requested by a frame closes both ends from the worker, so the tool sees the line
    // drop without anyone calling Stop; the thread stays joinable until Stop or Start.
    if (m_hangUpRequested.exchange(false))
        CloseFds();
}

void ProcessorSimulator::HandleFrame(const Bytes &frame)
{
    Bytes reply;
    {
        std::lock_guard lock(m_mutex);
        // Every decoded frame is logged, with its receive time, before any misbehaviour decides
        // whether it is answered.
        ReceivedFrame entry{std::chrono::steady_clock::now(), frame, false};
        // The password never lands in the log in the clear; its checksum would betray
        // the sum of the four bytes, so it goes too.
        if (frame[2] == CLASS_MCU && frame[3] == MCU_SET_PASSWORD) {
            // Index 4 onward covers the payload and the trailing checksum, while start, length,
            // class and command stay readable.
            std::fill(entry.bytes.begin() + 4, entry.bytes.end(), uint8_t{0});
            entry.redacted = true;
        }
        m_log.push_back(std::move(entry));
        if (m_log.size() > LOG_LIMIT)
            m_log.pop_front();
        m_logChanged.notify_all();

        Misbehaviour &mis = m_misbehaviour;
        // The frame is logged before this check. For example, with 2 the first frame counts down
        // to 1 and is answered, and the second reaches 0, goes unanswered and ends the worker.
        if (mis.hangUpAfterFrames > 0 && --mis.hangUpAfterFrames == 0) {
            m_hangUpRequested = true;
            m_run = false;
            return;
        }
        // The firmware handles the frame even when a rule below then withholds the reply.
        reply = m_firmware.Handle(frame);
        if (reply.empty())
            return;
        if (mis.omitVirtualBass && frame[2] == CLASS_DSP_READ && frame[3] == BLOCK_VBASS)
            return;
        if (mis.routeLockIdentity && frame[2] == CLASS_MCU && frame[3] == MCU_IDENTIFY)
            reply = EncodeFrame(CLASS_MCU, MCU_IDENTIFY, IDENTITY_ROUTE_LOCKED);
        // The first rule that matches with a nonzero count wins. A count of -1 is never
        // decremented, so it silences for good; a positive count silences that many requests (2
        // leaves two unanswered, the third is answered); 0 marks a spent rule.
        for (SilentRule &rule : mis.silent) {
            if (rule.count != 0 && Matches(rule.kind, frame)) {
                if (rule.count > 0)
                    --rule.count;
                return;
            }
        }
    }
    // Sent outside the lock because Reply may pause and wait on the line.
    Reply(std::move(reply));
}

void ProcessorSimulator::Reply(Bytes reply)
{
    Misbehaviour mis;
    {
        std::lock_guard lock(m_mutex);
        if (m_misbehaviour.corruptChecksums > 0) {
            --m_misbehaviour.corruptChecksums;
            // Inverting the last byte, the checksum, makes it wrong for any reply; for example
            // 0x12 becomes 0xED.
            reply.back() ^= 0xFF;
        }
        // The snapshot keeps delay and chunking fixed for this reply even if SetMisbehaviour runs
        // during the pauses.
        mis = m_misbehaviour;
        // Glued bytes are appended to this reply and cleared, so they go out once, in the same
        // writes as the reply.
        if (!m_misbehaviour.glueToNextReply.empty()) {
            reply.insert(reply.end(), m_misbehaviour.glueToNextReply.begin(),
                         m_misbehaviour.glueToNextReply.end());
            m_misbehaviour.glueToNextReply.clear();
        }
    }
    PauseMs(mis.replyDelayMs);
    // For example, a 12-byte reply with chunkSize 5 goes out as writes of 5, 5 and 2 bytes, with
    // chunkPauseMs after each, the last included.
    const std::size_t chunk = mis.chunkSize > 0 ? mis.chunkSize : reply.size();
    for (std::size_t pos = 0; pos < reply.size() && m_run; pos += chunk) {
        if (!WriteAll(reply.data() + pos, std::min(chunk, reply.size() - pos)))
            return;
        if (mis.chunkSize > 0)
            PauseMs(mis.chunkPauseMs);
    }
}

bool ProcessorSimulator::WriteAll(const uint8_t *data, std::size_t size)
{
    // One deadline covers the whole buffer: partial writes advance the pointer, a full line waits
    // up to POLL_MS for room and retries, and the write gives up with false on a hard error, on
    // stop or once the deadline passes.
    const auto deadline = std::chrono::steady_clock::now() + WRITE_TIMEOUT;
    while (size > 0) {
        const ssize_t done = ::write(m_masterFd, data, size);
        if (done > 0) {
            data += done;
            size -= static_cast<std::size_t>(done);
            continue;
        }
        if (done < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (!m_run || std::chrono::steady_clock::now() > deadline)
            return false;
        pollfd pfd{m_masterFd, POLLOUT, 0};
        ::poll(&pfd, 1, POLL_MS);
    }
    return true;
}

void ProcessorSimulator::PauseMs(int ms) const
{
    // Sleeps in slices of at most 5 ms so that clearing m_run cuts a long pause short; zero or
    // negative ms returns at once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (m_run && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(5), until - std::chrono::steady_clock::now()));
}

} // namespace sim
