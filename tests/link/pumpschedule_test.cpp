// The send pump's 8 ms schedule on a clock the test sets on the link: each expiry of the pump
// timer is delivered at a time the test chooses, and the interval the pump armed next is read
// from its timer. A late expiry (the window held up by a stall) must stand for the tick it ran
// at, so the next action comes ten ticks later, or one tick later during an import; never at
// once. Ticks that pass while an action is held up count as one.

#include "link/v6dialoglink.h"
#include "tests/support/linkhost.h"

#include <gtest/gtest.h>

namespace {

using namespace linktest;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds TICK{MAIN_TIMER_PUMP_MS};
constexpr milliseconds ACTION = PUMP_TICKS_PER_ACTION * TICK;

class PumpScheduleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_h.link->SetPumpClock([this] { return m_now; });
    }

    /// Opens the simulator's port, runs the read-all with every expiry on time and handles the
    /// sync: connected, the queue empty.
    void Connect()
    {
        ASSERT_TRUE(m_h.started);
        m_h.Open();
        m_due = m_now + Armed();
        while (m_h.command.GetQueueCount() > 0 && g_portOpen)
            Fire(milliseconds(0));
        ASSERT_TRUE(WaitFor([] { return g_connected == 1; }));
    }

    /// The interval the pump armed its timer with last.
    milliseconds Armed() const { return milliseconds(TimerInterval(&m_h.host, MAIN_TIMER_PUMP)); }

    /// Delivers the pump timer's expiry `late` after the time it was armed for, with the clock
    /// at that moment, and settles the frame it writes. Returns the interval armed next, from
    /// the clock as the action left it.
    milliseconds Fire(milliseconds late)
    {
        m_now = m_due + late;
        m_h.ActAndSettle();
        m_due = m_now + Armed();
        return Armed();
    }

    LinkHarness m_h;
    Clock::time_point m_now = Clock::now(); // the pump's clock: still unless the test moves it
    Clock::time_point m_due;                // when the pump's timer is to expire
};

TEST_F(PumpScheduleTest, ALateExpiryStandsForTheTickItRanAtAndTheNextActionComesTenTicksLater)
{
    Connect();
    // A channel batch at the normal pace: a frame at every action.
    for (const milliseconds late : {0ms, 5ms, 40ms, 75ms, 88ms, 300ms}) {
        SCOPED_TRACE(late.count());
        if (m_h.command.GetQueueCount() < 2)
            m_h.link->SendInputChannel(0);
        const std::size_t before = m_h.processor.ReceivedCount();
        // The late expiry writes one frame and counts as the tick of the schedule it ran at.
        EXPECT_EQ(Fire(late), ACTION - late % TICK);
        EXPECT_EQ(m_h.processor.ReceivedCount(), before + 1);
        EXPECT_GE(Armed(), ACTION - TICK); // at least nine ticks to the next action
        // Back on the schedule: the next action ten ticks later again.
        EXPECT_EQ(Fire(0ms), ACTION);
        EXPECT_EQ(m_h.processor.ReceivedCount(), before + 2);
    }
}

TEST_F(PumpScheduleTest, AnImportSendsOneFramePerTickAndALateTickIsNotMadeUp)
{
    Connect();
    for (SSceneImage &slot : g_scenes)
        slot.header.vbass_flag = 1;
    m_h.link->SendAllScenes(0x8000);
    const std::size_t before = m_h.processor.ReceivedCount();
    for (int frame = 1; frame <= 20; ++frame) {
        SCOPED_TRACE(frame);
        // No faster than a frame per tick.
        EXPECT_EQ(Fire(0ms), TICK);
    }
    EXPECT_EQ(m_h.processor.ReceivedCount(), before + 20);
    // Held up: the expiry writes one frame, and the next comes at the schedule's next tick.
    for (const milliseconds late : {3ms, 11ms, 300ms}) {
        SCOPED_TRACE(late.count());
        EXPECT_EQ(Fire(late), TICK - late % TICK);
    }
    EXPECT_EQ(m_h.processor.ReceivedCount(), before + 23);
}

TEST_F(PumpScheduleTest, TicksThatPassWhileAnActionIsHeldUpCountAsOneAndTheNextActionWaits)
{
    Connect();
    for (SSceneImage &slot : g_scenes)
        slot.header.vbass_flag = 1;
    // The import's last frame hands over to the window's Load, within the action that writes
    // it; the clock moves while the window holds the pump there. The import's pace ends with
    // that frame: ten ticks to the next action, the ticks that passed counting as the first.
    struct Case
    {
        milliseconds held;
        milliseconds armed; // to the next action, from the end of the held action
    };
    const Case cases[] = {
        {3ms, 77ms},   // no tick passed: ten ticks from the action's own
        {8ms, 72ms},   // the next tick reached as the action ends
        {20ms, 68ms},  // two ticks passed: as one, the last of them at 16 ms
        {300ms, 68ms}, // far past the next action's time: still nine ticks to go, not at once
    };
    int loads = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.held.count());
        m_h.link->onLoad = [&] { m_now += c.held; };
        m_h.link->SendAllScenes(0x8000);
        while (m_h.command.GetQueueCount() > 1 && g_portOpen)
            EXPECT_EQ(Fire(0ms), TICK);
        const std::size_t before = m_h.processor.ReceivedCount();
        EXPECT_EQ(Fire(0ms), c.armed);
        EXPECT_EQ(m_h.link->Count("load"), ++loads);
        EXPECT_EQ(m_h.processor.ReceivedCount(), before + 1);
        EXPECT_EQ(m_h.command.GetQueueCount(), 0);
        // Back on the schedule from there.
        EXPECT_EQ(Fire(0ms), ACTION);
    }
}

} // namespace
