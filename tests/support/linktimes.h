#pragma once

// The link's own times, from which the tests that drive it size their waits. A wait allows
// WithMargin of what the link needs: the bound only decides how soon a hang is reported, so it
// is wide enough that a loaded machine never runs into it.

#include "link/connectdlg.h"
#include "link/sceneframes.h"
#include "link/v6dialoglink.h"

#include <chrono>

namespace linktimes {

using std::chrono::milliseconds;

/// How many times its own time a step of the link may take when the test command runs the
/// ThreadSanitizer suites two per core with another copy of itself beside it (a 15 s wait for
/// a 5 s connect ran out there), and how long the machine may hold the whole process up at
/// once on top of that.
inline constexpr int LOAD_FACTOR = 8;
inline constexpr milliseconds LOAD_STALL{5000};

constexpr milliseconds WithMargin(milliseconds needed)
{
    return LOAD_FACTOR * needed + LOAD_STALL;
}

/// One action of the send pump: every tenth tick.
inline constexpr milliseconds PUMP_ACTION{10 * MAIN_TIMER_PUMP_MS};
/// The full read-all: one request per action.
inline constexpr int READ_ALL_REQUESTS = 47;
inline constexpr milliseconds READ_ALL = READ_ALL_REQUESTS * PUMP_ACTION;
/// One unanswered write of a read request: ten actions of waiting for its reply, and the
/// next write an action later. A request never answered is written four times.
inline constexpr milliseconds READ_REPLY_WAIT = (10 + 2) * PUMP_ACTION;
inline constexpr milliseconds UNANSWERED_READ = 4 * READ_REPLY_WAIT;
/// A status poll never answered: three writes, each waiting twenty actions.
inline constexpr milliseconds UNANSWERED_POLL = (3 * (20 + 2) - 1) * PUMP_ACTION;
/// The port watcher's look at the ports.
inline constexpr milliseconds WATCHER_PERIOD{1000};

inline constexpr milliseconds PROBE_STEP{MAIN_TIMER_PROBE_MS};
/// From Connect to connected, with `silentPorts` silent candidates listed before the
/// processor: each silent one is opened, probed PROBES_PER_PORT times a step apart and left on
/// the next step; the processor's answer is seen a step after its probe; the connect timer
/// opens it; the read-all follows.
constexpr milliseconds Connect(int silentPorts = 0)
{
    const milliseconds probe =
        silentPorts == 0 ? milliseconds(0)
                         : silentPorts * (PROBES_PER_PORT + 1) * PROBE_STEP + 2 * PROBE_STEP;
    return probe + milliseconds(MAIN_TIMER_CONNECT_MS) + READ_ALL;
}
/// The sync's progress window goes on the second tick of its close timer.
inline constexpr milliseconds PROGRESS_CLOSE = 2 * milliseconds(MAIN_TIMER_CLOSE_PROGRESS_MS);

/// A scene of an Import All: its frames and its save request, one a tick.
inline constexpr milliseconds IMPORTED_SCENE =
    (SCENE_FRAME_COUNT + 1) * milliseconds(MAIN_TIMER_PUMP_MS);

/// The progress window's waits for the processor to store, load, or reset to its factory scene
/// (100, 60 and 80 steps of the bar); a read-back follows the last two.
inline constexpr milliseconds SCENE_SAVE = 100 * milliseconds(PROGRESS_TIMER_STEP_MS);
inline constexpr milliseconds SCENE_LOAD = 60 * milliseconds(PROGRESS_TIMER_STEP_MS);
inline constexpr milliseconds FACTORY_RESET = 80 * milliseconds(PROGRESS_TIMER_STEP_MS);

} // namespace linktimes
