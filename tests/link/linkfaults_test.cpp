// Every way the simulator can misbehave, during the read-all and while connected. Each run
// must end connected and resynchronised, or cleanly disconnected: no hang, no progress
// window, no thread and no frame left behind.

#include "globaldefinelib/volumesteps.h"
#include "link/v6dialoglink.h"
#include "tests/sim/testsupport.h"
#include "tests/support/linkhost.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using namespace linktest;

// EPhase chooses when the fault is switched on: before the link is opened, so that it hits the
// first read-all, or only after a clean first sync has completed.
enum class EPhase { ReadAll, Connected };
enum class EOutcome { Connected, Disconnected };

// Each SFault pairs a function that configures a sim::Misbehaviour with the outcome expected in
// each phase, so one entry drives two test instances.
struct SFault
{
    const char *name;
    std::function<void(sim::Misbehaviour &)> misbehave;
    EOutcome duringReadAll;
    EOutcome whileConnected;
    bool sendsReport = false; // an unsolicited music-source report arrives on the way
};

// Builds a rule that leaves `count` requests matching this frame class and command unanswered; the
// table uses 1 for the fault named as unanswered once and -1 for the one named as never answered.
sim::SilentRule Silent(std::uint8_t frameClass, std::uint8_t command, int count)
{
    return {{frameClass, command, -1}, count};
}

// The first test parameter indexes this table, so adding an entry adds one test per phase; names
// become test names after conversion and must stay distinct in their letters and digits.
const SFault FAULTS[] = {
    {"a request unanswered once",
     [](sim::Misbehaviour &m) {
         m.silent = {Silent(0xF5, 0x07, 1), Silent(0xF9, 0x03, 1)};
     },
     EOutcome::Connected, EOutcome::Connected},
    {"a request never answered",
     [](sim::Misbehaviour &m) {
         m.silent = {Silent(0xF5, 0x07, -1), Silent(0xF9, 0x03, -1)};
     },
     EOutcome::Disconnected, EOutcome::Disconnected},
    {"bad checksums", [](sim::Misbehaviour &m) { m.corruptChecksums = 3; }, EOutcome::Connected,
     EOutcome::Connected},
    {"replies a byte at a time", [](sim::Misbehaviour &m) { m.chunkSize = 1; }, EOutcome::Connected,
     EOutcome::Connected},
    {"replies in pieces with pauses",
     [](sim::Misbehaviour &m) {
         m.chunkSize = 7;
         m.chunkPauseMs = 1;
     },
     EOutcome::Connected, EOutcome::Connected},
    {"garbage glued to a reply",
     [](sim::Misbehaviour &m) {
         m.glueToNextReply = {0x00, 0x13, 0xA5, 0x02, 0xFF};
     },
     EOutcome::Connected, EOutcome::Connected},
    {"a second reply glued to a reply",
     [](sim::Misbehaviour &m) { m.glueToNextReply = simtest::Vector("reply_poll"); },
     EOutcome::Connected, EOutcome::Connected},
    {"no virtual bass", [](sim::Misbehaviour &m) { m.omitVirtualBass = true; }, EOutcome::Connected,
     EOutcome::Connected},
    {"route-locked identity", [](sim::Misbehaviour &m) { m.routeLockIdentity = true; },
     EOutcome::Connected, EOutcome::Connected},
    {"slow replies", [](sim::Misbehaviour &m) { m.replyDelayMs = 30; }, EOutcome::Connected,
     EOutcome::Connected},
    {"unsolicited reports", [](sim::Misbehaviour &) {}, EOutcome::Connected, EOutcome::Connected,
     true},
    {"hang-up", [](sim::Misbehaviour &m) { m.hangUpAfterFrames = 6; }, EOutcome::Disconnected,
     EOutcome::Disconnected},
};

class LinkFaults : public ::testing::TestWithParam<std::tuple<int, EPhase>>
{
};

/// Acts `actions` times or until the link is down, sending the report on the way. With
/// `untilSynced`, stops once a read-all has completed and left the queue empty.
void Pump(LinkHarness &h, int actions, bool sendReport, bool untilSynced)
{
    // The green count is taken at entry, so with `untilSynced` only a sync completed during this
    // call ends the loop, not one from an earlier pump.
    const int syncs = h.link->Count("green");
    for (int i = 0; i < actions && g_portOpen; ++i) {
        // The check runs before each action, so a completed sync with an empty queue returns
        // without acting again; the loop also ends as soon as g_portOpen drops to 0.
        if (untilSynced && h.link->Count("green") > syncs && h.command.GetQueueCount() == 0)
            return;
        // The report goes out only on the fourth iteration and only while the processor runs, so
        // it lands among exchanges already in flight rather than before the first request.
        if (sendReport && i == 3 && h.processor.IsRunning())
            h.processor.SendMusicSourceReport();
        h.ActAndSettle();
    }
}

TEST_P(LinkFaults, EndConnectedAndResynchronisedOrCleanlyDown)
{
    const SFault &fault = FAULTS[std::get<0>(GetParam())];
    const EPhase phase = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(fault.name)
                 + (phase == EPhase::ReadAll ? " during the read-all" : " while connected"));
    sim::ProcessorState state;
    state.device.mcuVersion = 0x0155;
    state.current.masters[sim::MASTER_EFFECT].value = 77;
    LinkHarness h(state);
    ASSERT_TRUE(h.started);
    // Counted after the harness starts but before Open, so a connected run expects exactly one
    // extra thread (the reader) and a disconnected run none.
    const int baseThreads = ThreadCount();
    sim::Misbehaviour mis;
    fault.misbehave(mis);
    const EOutcome expected = phase == EPhase::ReadAll ? fault.duringReadAll : fault.whileConnected;

    // In this phase the link first syncs without faults, then the fault acts on a volume change, a
    // channel batch and the idle polls.
    if (phase == EPhase::Connected) {
        h.Open();
        Pump(h, 200, false, true);
        ASSERT_EQ(g_connected, 1);
        h.processor.SetMisbehaviour(mis);
        // A change, a channel batch and the idle polls.
        h.model->SetMic1Volume(33);
        h.link->SendInputChannel(0);
        Pump(h, 120, fault.sendsReport, false);
        if (g_portOpen) {
            // Read back: the processor's state must come through whole.
            h.processor.SetMisbehaviour({});
            h.link->QueueReadAll(g_selectedScene);
            Pump(h, 200, false, true);
        }
    } else {
        // The misbehaviour is installed before Open so the initial read-all meets it, with a
        // larger budget of 400 actions for that whole sync.
        h.processor.SetMisbehaviour(mis);
        h.Open();
        Pump(h, 400, fault.sendsReport, true);
    }
    // Pending events run first, then the close-progress timer is fired twice, before the
    // progress-window count is checked.
    QCoreApplication::processEvents();
    h.Timer(MAIN_TIMER_CLOSE_PROGRESS);
    h.Timer(MAIN_TIMER_CLOSE_PROGRESS);

    EXPECT_EQ(ProgressWindows(h.host), 0);
    EXPECT_EQ(h.command.GetQueueCount(), 0);
    if (expected == EOutcome::Connected) {
        EXPECT_EQ(g_connected, 1);
        EXPECT_TRUE(h.link->ButtonIsGreen());
        // These values come from the simulator state set at the start, so they prove the read-all
        // carried the processor's header and effect volume through to the scene image and the
        // model.
        EXPECT_EQ(g_sceneImage.header.mcu_version, 0x0155);
        EXPECT_EQ(g_sceneImage.header.eff_volume, 77);
        EXPECT_EQ(h.model->GetEffectVolume(), EffectVolToStep(77));
        EXPECT_EQ(ThreadCountSettledAt(baseThreads + 1), baseThreads + 1); // the reader
    } else {
        EXPECT_EQ(g_connected, 0);
        EXPECT_EQ(g_portOpen, 0);
        EXPECT_TRUE(h.link->ButtonIsRed());
        // Exactly one red means the disconnect was reported once, not repeatedly by several
        // failing paths.
        EXPECT_EQ(h.link->Count("red"), 1);
        EXPECT_LE(ThreadCount(), baseThreads);
    }
}

// Test names join a CamelCase form of the fault name with the phase, e.g. "bad checksums" in the
// read-all phase becomes "BadChecksumsDuringReadAll".
INSTANTIATE_TEST_SUITE_P(EverySimulatorFault, LinkFaults,
                         ::testing::Combine(::testing::Range(0, int(std::size(FAULTS))),
                                            ::testing::Values(EPhase::ReadAll, EPhase::Connected)),
                         [](const ::testing::TestParamInfo<std::tuple<int, EPhase>> &info) {
                             std::string name = FAULTS[std::get<0>(info.param)].name;
                             std::string id;
                             bool upper = true;
                             // Any non-alphanumeric character is dropped and capitalises the next
                             // kept one: "hang-up" gives H, a, n, g, then '-' sets upper, then U,
                             // p, so "HangUp".
                             for (const char c : name) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     id += upper ? char(std::toupper(static_cast<unsigned char>(c)))
                                                 : c;
                                     upper = false;
                                 } else {
                                     upper = true;
                                 }
                             }
                             return id
                                    + (std::get<1>(info.param) == EPhase::ReadAll
                                           ? "DuringReadAll"
                                           : "WhileConnected");
                         });

} // namespace
