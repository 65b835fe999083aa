// sim/processorsimulator.h
#pragma once

#include "sim/firmware.h"
#include "sim/framecodec.h"
#include "sim/processorstate.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// A kind of request, for the misbehaviour rules. selector -1 matches any payload byte 0.
struct RequestKind
{
    uint8_t frameClass = 0;
    uint8_t command = 0;
    int selector = -1;
};

struct SilentRule
{
    RequestKind kind;
    int count = -1; // requests of this kind left unanswered; -1: all of them
};

// Ways to misbehave, for fault tests. Counters count down as they are used.
struct Misbehaviour
{
    std::vector<SilentRule> silent;
    int corruptChecksums = 0;       // the next N replies go out with their last byte inverted
    std::size_t chunkSize = 0;      // write replies in pieces of this many bytes; 0: whole
    int chunkPauseMs = 0;           // pause after each piece
    Bytes glueToNextReply;          // bytes written in the same write right behind the next reply
    bool omitVirtualBass = false;   // leave the virtual-bass read unanswered, like a box without it
    bool routeLockIdentity = false; // identify as the route-locked kind (22 35)
    int replyDelayMs = 0;           // wait this long before each reply
    int hangUpAfterFrames = 0; // close the line on the Nth frame from now, unanswered; 0: never
};

struct ReceivedFrame
{
    std::chrono::steady_clock::time_point time;
    Bytes bytes;           // the frame as received, except that a password is blanked out
    bool redacted = false; // the four password bytes and the checksum were zeroed
};

// The processor at the far end of a pseudo-terminal: opens the master side, sets the slave
// raw at 115200 baud before anyone opens it and keeps a slave descriptor of its own, so the
// line stays up while the tool closes and reopens its end. A worker thread reads the tool's
// frames, logs them, answers through the firmware and applies the misbehaviour options.
class ProcessorSimulator
{
public:
    explicit ProcessorSimulator(ProcessorState initial = {});
    ~ProcessorSimulator();

    ProcessorSimulator(const ProcessorSimulator &) = delete;
    ProcessorSimulator &operator=(const ProcessorSimulator &) = delete;

    /// Opens a fresh pseudo-terminal and starts answering. On failure returns false with the
    /// reason in `error`.
    bool Start(std::string *error = nullptr);
    /// Stops the worker and closes both ends; the path stops working.
    void Stop();
    /// Closes the line as a pulled cable would: the tool's end sees a hang-up.
    void HangUp() { Stop(); }
    bool IsRunning() const { return m_run.load(); }
    /// The device path the tool opens, e.g. /dev/pts/7; empty before Start.
    std::string SlavePath() const;

    ProcessorState State() const;
    void SetState(const ProcessorState &state);
    /// Changes the state in place under the lock (for one field without a full copy).
    void UpdateState(const std::function<void(ProcessorState &)> &change);

    Misbehaviour GetMisbehaviour() const;
    void SetMisbehaviour(const Misbehaviour &misbehaviour);

    /// Sends FA 55 with the current music source, unasked, as when the source knob turns.
    void SendMusicSourceReport();

    std::vector<ReceivedFrame> ReceivedFrames() const;
    std::size_t ReceivedCount() const;
    void ClearLog();
    /// Waits until at least `count` frames are in the log; false on time-out.
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;
    /// Received bytes that belonged to no good frame.
    std::size_t DiscardedBytes() const;
    /// How long a frame that stops halfway waits for its rest before its bytes are discarded.
    /// The tool writes a frame in paced pieces from its window's thread, so on a loaded
    /// machine a test wants far more than a real line's gaps would need.
    void SetPartialFrameTimeout(std::chrono::milliseconds timeout);
    static constexpr std::chrono::milliseconds DEFAULT_PARTIAL_FRAME_TIMEOUT{100};

private:
    void ThreadProc();
    void HandleFrame(const Bytes &frame);
    void Reply(Bytes reply);
    bool WriteAll(const uint8_t *data, std::size_t size);
    void PauseMs(int ms) const;
    void CloseFds();

    std::atomic<bool> m_run{false};
    std::atomic<bool> m_hangUpRequested{false};
    std::atomic<std::chrono::milliseconds::rep> m_partialFrameTimeoutMs{
        DEFAULT_PARTIAL_FRAME_TIMEOUT.count()};
    std::thread m_thread;
    int m_masterFd = -1;    // used by the worker only while it runs
    int m_slaveFd = -1;     // ours, never read: keeps the master from EIO while the tool is away
    FrameDecoder m_decoder; // worker only

    mutable std::mutex m_mutex; // guards everything below
    mutable std::condition_variable m_logChanged;
    std::string m_slavePath;
    Firmware m_firmware;
    Misbehaviour m_misbehaviour;
    std::deque<ReceivedFrame> m_log;
    std::vector<Bytes> m_unsolicited;
    std::size_t m_discarded = 0;
};

} // namespace sim
