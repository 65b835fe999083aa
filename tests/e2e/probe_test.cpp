// The probe's pieces end to end: a candidate that stays silent and the processor simulator,
// tried in turn through one scan thread, as the probe timer walks its candidates.

#include "link/command.h"
#include "link/comthreads.h"
#include "link/portenum.h"
#include "link/serialport.h"
#include "link/thread.h"
#include "link/v6dialoglink.h"
#include "platform/portwatcher.h"
#include "sim/processorsimulator.h"
#include "tests/support/linkhost.h"
#include "tests/support/linktimes.h"
#include "tests/support/portlink.h"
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
    const PortLink processorPort(processor.SlavePath());
    ASSERT_TRUE(processorPort.IsPointing());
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

        ASSERT_TRUE(threads.OpenProbePort(processorPort.Path()));
        ASSERT_EQ(port.Write(PROBE_FRAME, sizeof PROBE_FRAME), int(sizeof PROBE_FRAME));
        // The link looks for the answer one probe step later.
        EXPECT_TRUE(AnswerSeen(threads, linktimes::WithMargin(linktimes::PROBE_STEP)));
        EXPECT_EQ(command.GetQueueCount(), 0);

        // Taken: the probe closes the candidate and ends the scan before the connection opens.
        port.Close();
        threads.StopScanThread();
        EXPECT_FALSE(threads.HasScanThread());
        ASSERT_TRUE(threads.OpenComPort(processorPort.Path()));
        EXPECT_TRUE(threads.HasReaderThread());
        port.Close();
    }
    ASSERT_TRUE(processor.WaitForFrames(1, linktimes::WithMargin(linktimes::PROBE_STEP)));
    EXPECT_EQ(processor.ReceivedFrames().front().bytes,
              sim::Bytes(std::begin(PROBE_FRAME), std::end(PROBE_FRAME)));
}

/// The probe stepped tick by tick over candidates the test plays, with the machine's own
/// ports left out of the listing.
class SteppedProbe : public ::testing::Test
{
protected:
    void SetUp() override { SetSystemPortLister(linktest::NoSystemPorts); }
    void TearDown() override
    {
        qunsetenv(LUMO_EXTRA_PORTS);
        SetSystemPortLister(nullptr);
    }

    static void ListPorts(const std::vector<const Pty *> &candidates)
    {
        QStringList entries;
        for (const Pty *pty : candidates)
            entries.append(pty->SlavePath() + QStringLiteral(",usb"));
        qputenv(LUMO_EXTRA_PORTS, entries.join(QLatin1Char(':')).toLocal8Bit());
    }

    static bool Probing(const linktest::LinkHarness &h)
    {
        return IsTimerSet(&h.host, MAIN_TIMER_PROBE);
    }

    /// Ticks the probe until it stops or `maxTicks` have passed.
    static void RunProbe(linktest::LinkHarness &h, int maxTicks = 40)
    {
        for (int i = 0; i < maxTicks && Probing(h); ++i)
            h.Timer(MAIN_TIMER_PROBE);
    }

    static DEV_BROADCAST_PORT PortEvent(const Pty &pty)
    {
        DEV_BROADCAST_PORT port;
        port.dbch_devicetype = DBT_DEVTYP_PORT;
        port.dbcp_name = pty.SlavePath();
        return port;
    }
};

TEST_F(SteppedProbe, SilentCandidatesEndTheProbeAsIfNoneOpenedAndConnectProbesAfresh)
{
    const Pty first;
    const Pty second;
    ASSERT_TRUE(first.IsValid() && second.IsValid());
    linktest::LinkHarness h;
    ListPorts({&first, &second});

    h.ClickConnect();
    ASSERT_TRUE(Probing(h));
    h.Timer(MAIN_TIMER_PROBE);
    ASSERT_EQ(g_portOpen, 1);
    EXPECT_TRUE(h.link->ComThreads().HasScanThread());
    // A port arriving while the probe runs changes nothing.
    const DEV_BROADCAST_PORT arrival = PortEvent(second);
    h.DeviceChange(DBT_DEVICEARRIVAL, arrival);
    EXPECT_EQ(h.link->ProbeIndex(), 0);
    EXPECT_FALSE(IsTimerSet(&h.host, MAIN_TIMER_CONNECT));

    RunProbe(h);
    EXPECT_FALSE(Probing(h));
    EXPECT_FALSE(IsTimerSet(&h.host, MAIN_TIMER_CONNECT));
    EXPECT_EQ(h.link->ProbeIndex(), 0);
    EXPECT_EQ(h.link->ProbesSent(), 0);
    EXPECT_EQ(g_portOpen, 0);
    EXPECT_FALSE(h.link->ComThreads().HasScanThread());
    EXPECT_FALSE(h.port.IsOpen());
    // Each candidate had its two probes.
    EXPECT_EQ(first.Receive(12, 1000).size(), 12u);
    EXPECT_EQ(second.Receive(12, 1000).size(), 12u);

    // Idle again: Connect, and so a port arrival, start a new probe from the first candidate.
    h.ClickConnect();
    EXPECT_TRUE(Probing(h));
    EXPECT_EQ(h.link->ProbeIndex(), 0);
    RunProbe(h);
    ASSERT_FALSE(Probing(h));
    h.DeviceChange(DBT_DEVICEARRIVAL, arrival);
    EXPECT_TRUE(Probing(h));
    RunProbe(h);
}

TEST_F(SteppedProbe, ACandidateThatCannotBeWrittenIsSkipped)
{
    Pty gone;
    const Pty next;
    ASSERT_TRUE(gone.IsValid() && next.IsValid());
    linktest::LinkHarness h;
    ListPorts({&gone, &next});

    h.ClickConnect();
    h.Timer(MAIN_TIMER_PROBE); // opens the first candidate
    ASSERT_EQ(h.link->ProbeIndex(), 0);
    ASSERT_EQ(g_portOpen, 1);
    gone.CloseMaster(); // unplugged: the probe's write fails
    h.Timer(MAIN_TIMER_PROBE);
    EXPECT_EQ(h.link->ProbeIndex(), 1);
    EXPECT_EQ(h.link->ProbesSent(), 0);
    h.Timer(MAIN_TIMER_PROBE); // opens the next one with its first probe
    h.Timer(MAIN_TIMER_PROBE); // and its second
    EXPECT_EQ(next.Receive(12, 1000).size(), 12u);
    RunProbe(h);
    EXPECT_FALSE(h.link->ComThreads().HasScanThread());
}

} // namespace
