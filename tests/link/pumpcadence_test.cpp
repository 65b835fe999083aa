// The send pump on its real timer against the simulator, timed by the simulator's clock. Each
// frame is written in 15-byte pieces with a pause after each, a few milliseconds a frame: the
// pump's ticks must keep their 8 ms schedule whatever an action costs, not start counting
// again when the write is done. The figures are medians, so a late tick on a busy machine does
// not decide them; the suite runs alone all the same.

#include "link/v6dialoglink.h"
#include "sim/protocol.h"
#include "tests/support/linkhost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace linktest;
using Clock = std::chrono::steady_clock;

/// The middle of the gaps between the frames of `log` that `keep` picks.
template <typename Keep>
Clock::duration MedianGap(const std::vector<sim::ReceivedFrame> &log, Keep keep)
{
    std::vector<Clock::time_point> times;
    for (const sim::ReceivedFrame &f : log)
        if (keep(f.bytes))
            times.push_back(f.time);
    std::vector<Clock::duration> gaps;
    for (std::size_t i = 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    if (gaps.empty())
        return Clock::duration::max();
    std::nth_element(gaps.begin(), gaps.begin() + std::ptrdiff_t(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

bool IsStatusPoll(const sim::Bytes &b)
{
    return b.size() > 4 && b[2] == sim::CLASS_MCU && b[3] == sim::MCU_POLL;
}

TEST(PumpCadence, AnImportGoesOutOneFramePerTickAndThenThePumpActsEveryTenthTick)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    SetSystemPortLister(NoSystemPorts);
    qputenv(LUMO_EXTRA_PORTS, (h.path + QStringLiteral(",usb")).toLocal8Bit());
    h.ClickConnect();
    const bool synced = WaitFor([] { return g_connected == 1; }, 20s);
    qunsetenv(LUMO_EXTRA_PORTS);
    SetSystemPortLister(nullptr);
    ASSERT_TRUE(synced);

    for (SSceneImage &slot : g_scenes)
        slot.header.vbass_flag = 1;
    h.processor.ClearLog();
    h.link->SendAllScenes(0xC000); // two scenes, 258 frames: about two seconds at the tick
    const Clock::time_point queued = Clock::now();
    const std::size_t frames = std::size_t(h.link->BatchCount());
    ASSERT_TRUE(WaitFor([&] { return h.processor.ReceivedCount() >= frames; }, 30s));
    std::vector<sim::ReceivedFrame> log = h.processor.ReceivedFrames();
    log.resize(frames);
    // The first frame a tick after the batch was queued: building it took many ticks, and
    // those are no ticks the pump missed and makes up at once.
    EXPECT_GE(log.front().time - queued, 7ms);
    // 8 ms on the schedule; counted from the end of each write it would be 13 ms or more, and
    // a pump faster than the tick would go under it.
    const Clock::duration gap = MedianGap(log, [](const sim::Bytes &) { return true; });
    EXPECT_LT(gap, 10500us);
    EXPECT_GT(gap, 7500us);

    // Back between batches: an action every ten ticks.
    h.processor.ClearLog();
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::vector<sim::ReceivedFrame> now = h.processor.ReceivedFrames();
            return std::count_if(now.begin(), now.end(),
                                 [](const sim::ReceivedFrame &f) { return IsStatusPoll(f.bytes); })
                   >= 4;
        },
        10s));
    // Seven actions from poll to poll: queued with its usage query, written, the query
    // written, then four polls built and dropped.
    const Clock::duration action = MedianGap(h.processor.ReceivedFrames(), IsStatusPoll) / 7;
    EXPECT_GT(action, 70ms);
    EXPECT_LT(action, 90ms);
}

} // namespace
