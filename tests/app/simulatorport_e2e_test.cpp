// The simulator's port as the tool finds it listed. Once the simulator's line is gone, the
// machine gives its number to the next pseudo-terminal opened, another program's (another
// test's, run beside this one): the tool, still watching the port it was given, must never
// open that line.

#include "link/linkstate.h"
#include "tests/support/guiharness.h"
#include "tests/support/linktimes.h"
#include "tests/support/pty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <poll.h>

namespace {

using namespace linktimes;

/// Enough new lines to take the lowest numbers free, the gone line's among them.
constexpr int OTHER_LINES = 16;

/// Whether the far end of `line` has bytes waiting.
bool HasBytes(const Pty &line)
{
    pollfd ready{line.Master(), POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0;
}

TEST(SimulatorPortEndToEnd, ALineOpenedAfterTheSimulatorHungUpIsNeverProbed)
{
    GuiHarness::Options options;
    options.simulator = true;
    GuiHarness harness(options);
    ASSERT_TRUE(harness.StartConnected());
    harness.Simulator().HangUp();
    ASSERT_TRUE(WaitFor([] { return g_portOpen == 0; }, WithMargin(WATCHER_PERIOD)));

    std::vector<std::unique_ptr<Pty>> others;
    for (int i = 0; i < OTHER_LINES; ++i) {
        others.push_back(std::make_unique<Pty>());
        ASSERT_TRUE(others.back()->IsValid());
    }
    const auto probed = [&] {
        return std::any_of(others.begin(), others.end(),
                           [](const auto &line) { return HasBytes(*line); });
    };
    // The watcher looks again, and would have the tool probe a port it saw come back.
    EXPECT_FALSE(WaitFor(probed, 2 * WATCHER_PERIOD + 2 * PROBE_STEP));
    EXPECT_EQ(g_portOpen, 0);
}

} // namespace
