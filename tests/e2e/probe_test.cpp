// The probe's pieces end to end: a candidate that stays silent and the processor simulator,
// tried in turn through one scan thread, as the probe timer walks its candidates.

#include "link/command.h"
#include "link/comthreads.h"
#include "link/serialport.h"
#include "link/thread.h"
#include "sim/processorsimulator.h"
#include "tests/support/pty.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t PROBE_FRAME[] = {0xA5, 0x06, 0xF9, 0x03, 0x06, 0x08};

/// Whether the scan thread notes a byte from the open candidate within `wait`.
bool AnswerSeen(const CComThreads &threads, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (threads.IsProbeReplySeen())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return threads.IsProbeReplySeen();
}

TEST(ProbeAgainstTheSimulator, OnlyTheCandidateThatAnswersIsTaken)
{
    // A pseudo-terminal nobody answers on, like a modem port with nothing behind it.
    const Pty silent;
    ASSERT_TRUE(silent.IsValid());
    const QString silentPath = silent.SlavePath();

    sim::ProcessorSimulator processor;
    std::string error;
    ASSERT_TRUE(processor.Start(&error)) << error;
    g_probeReplySeen = 0;

    CSerialPort port;
    CCommand command;
    {
        CComThreads threads(port, command);
        ASSERT_TRUE(threads.OpenProbePort(silentPath));
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(port.Write(PROBE_FRAME, sizeof PROBE_FRAME), int(sizeof PROBE_FRAME));
        EXPECT_FALSE(AnswerSeen(threads, 300ms));
        port.Close();

        ASSERT_TRUE(threads.OpenProbePort(QString::fromStdString(processor.SlavePath())));
        ASSERT_EQ(port.Write(PROBE_FRAME, sizeof PROBE_FRAME), int(sizeof PROBE_FRAME));
        EXPECT_TRUE(AnswerSeen(threads, 5s));
        EXPECT_EQ(command.GetQueueCount(), 0);

        // Taken: the probe closes the candidate and ends the scan before the connection opens.
        port.Close();
        threads.StopScanThread();
        EXPECT_FALSE(threads.HasScanThread());
        ASSERT_TRUE(threads.OpenComPort(QString::fromStdString(processor.SlavePath())));
        EXPECT_TRUE(threads.HasReaderThread());
        port.Close();
    }
    ASSERT_TRUE(processor.WaitForFrames(1, 1s));
    EXPECT_EQ(processor.ReceivedFrames().front().bytes,
              sim::Bytes(std::begin(PROBE_FRAME), std::end(PROBE_FRAME)));
}

} // namespace
