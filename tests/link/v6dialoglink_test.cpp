// The link half of the main dialog, stepped: the test delivers each expiry of the pump timer
// itself, while the real reader thread and the processor simulator answer over a
// pseudo-terminal.

#include "link/v6dialoglink.h"

#include "controls/gradientprogressctrl.h"
#include "globaldefinelib/volumesteps.h"
#include "link/readrequests.h"
#include "link/sceneframes.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "tests/sim/testsupport.h"
#include "tests/support/linkhost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace linktest;

// Only the device's scene and MCU version are set; everything else keeps the defaults of
// sim::ProcessorState, so the read-all's answers are predictable.
sim::ProcessorState DeviceOnScene(int scene)
{
    sim::ProcessorState state;
    state.device.currentScene = std::uint8_t(scene);
    state.device.mcuVersion = 0x0123;
    return state;
}

// Traced case: with the device on scene 9, Open leaves 47 frames queued, matching the link's batch
// count, and shows the window in sync mode with "disable" as its last step. Draining the queue
// then brings the connection flag up and turns the button green.
TEST(LinkReadAll, ConnectQueuesTheReadAllAndItsEndBringsTheConnectionUp)
{
    LinkHarness h(DeviceOnScene(9));
    ASSERT_TRUE(h.started);
    h.Open();
    RecordingLink &link = *h.link;
    EXPECT_EQ(g_portOpen, 1);
    // The queue count and the batch count must agree: both stand for the full read-all list before
    // anything has been written.
    EXPECT_EQ(h.command.GetQueueCount(), 47);
    EXPECT_EQ(link.BatchCount(), 47);
    ASSERT_NE(link.ProgressWindow(), nullptr);
    EXPECT_EQ(link.ProgressWindow()->GetMode(), PROGRESS_MODE_SYNC);
    EXPECT_TRUE(link.ProgressWindow()->isVisible());
    EXPECT_EQ(link.steps.back(), "disable");

    // Clearing here limits the later comparison to the steps produced by the read-all's answers
    // and its end.
    link.steps.clear();
    h.Drain();
    ASSERT_TRUE(WaitFor([] { return g_connected == 1; }));
    EXPECT_TRUE(link.ButtonIsGreen());

    // The frames went out in the read-all's order, each once.
    std::vector<std::unique_ptr<CSendData>> expected =
        BuildReadAllRequests(*h.model, EReadAllKind::Full);
    const std::vector<sim::ReceivedFrame> frames = h.processor.ReceivedFrames();
    // Equal sizes are asserted first so that indexing expected[i] below stays in range for every
    // frame.
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].bytes, sim::Bytes(expected[i]->GetData(),
                                              expected[i]->GetData() + expected[i]->GetLength()));
    }

    // The sync's window-side steps, in order.
    const std::vector<std::string> sync = {
        "enable",
        "green",
        "range " + std::to_string(STRIP_MUSIC) + " " + std::to_string(link.VolLimit(1)),
        "range " + std::to_string(STRIP_MIC1) + " " + std::to_string(link.VolLimit(3)),
        "range " + std::to_string(STRIP_MIC2) + " " + std::to_string(link.VolLimit(3)),
        "range " + std::to_string(STRIP_EFFECT) + " " + std::to_string(link.VolLimit(5)),
        "range " + std::to_string(STRIP_DIRECT) + " " + std::to_string(link.VolLimit(7)),
        "pos " + std::to_string(STRIP_MUSIC) + " " + std::to_string(h.model->GetMusicVolumeL()),
        "ApplyMusicVolume 0",
        "pos " + std::to_string(STRIP_MIC1) + " " + std::to_string(h.model->GetMic1Volume()),
        "ApplyMic1Volume 0",
        "pos " + std::to_string(STRIP_MIC2) + " " + std::to_string(h.model->GetMic2Volume()),
        "ApplyMic2Volume 0",
        "pos " + std::to_string(STRIP_EFFECT) + " " + std::to_string(h.model->GetEffectVolume()),
        "ApplyEffectVolume 0",
        "pos " + std::to_string(STRIP_DIRECT) + " " + std::to_string(h.model->GetDirectVolume()),
        "ApplyDirectVolume 0",
        "music tab",
        "label 552 MCU:V2.91",
        "show 552",
        "scene entry 8",
        "save button 9",
        "link combos",
    };
    // The whole sequence is compared as one vector, so an extra, missing or reordered step fails.
    // Note that the scene entry shows 8 while the save button and the selected scene show 9.
    EXPECT_EQ(link.steps, sync);
    EXPECT_EQ(g_selectedScene, 9);
    EXPECT_EQ(link.CurScene(), 9);
    // The end of the sync leaves the close-progress timer armed and the queue empty, so the
    // window's removal is left to that timer.
    EXPECT_TRUE(IsTimerSet(&h.host, MAIN_TIMER_CLOSE_PROGRESS));
    EXPECT_EQ(h.command.GetQueueCount(), 0);
}

/// One kind of waiting frame alone at the head, its answer withheld by the simulator.
struct SWaitCase
{
    // Label passed to SCOPED_TRACE so a failure names its case.
    const char *name;
    // Builds the frame under test from the harness's model; it runs after the port is opened and
    // the vbass flag is set.
    std::function<std::unique_ptr<CSendData>(CAudioData &)> build;
    // Command tag the frame is queued under; cases with the same frame but different tags, such as
    // the DRC frame, show that the tag alone changes its fate.
    std::int32_t tag;
    // Request the simulator leaves unanswered, so no answer ever removes the frame. Its command
    // field also selects the extra checks at the end of each case.
    sim::RequestKind silent;
    std::vector<int> writes; // actions (0 = the first) at which the frame is written
    int leavesAt;            // action after which the frame is gone
    bool linkEnds;           // it goes with the connection
    // Only PROGRESS_MODE_LOAD_SCENE has an effect: it starts a load-scene wait before the frame is
    // queued.
    int progressMode = PROGRESS_MODE_IDLE;
    // Stored into g_retryCount before queuing, so a case can begin with resends already spent.
    // With 2 spent, the read request is written at actions 0 and 12 and leaves at 23 instead of
    // 47.
    int retriesSpent = 0;
};

// Inclusive range: Every(0, 64) yields 65 actions, one write per action for the password case. If
// last is below first, the result is empty.
std::vector<int> Every(int first, int last)
{
    std::vector<int> actions;
    for (int a = first; a <= last; ++a)
        actions.push_back(a);
    return actions;
}

// Each case queues one frame alone with its answer withheld. The case then acts up to 500 times,
// recording the actions at which the frame reaches the simulator and the first action after which
// the queue is empty. For example, the plain read request is resent every 12 actions (0, 12, 24,
// 36), is gone after action 47, and the connection ends with it.
TEST(LinkPumpWaits, EachKindIsWrittenResentDroppedOrEndsTheLinkAtItsAction)
{
    const SWaitCase cases[] = {
        {"read request",
         [](CAudioData &d) { return d.BuildReadVocFrame(); },
         BT_CONNECT_DEVICE,
         {0xF5, 0x07, -1},
         {0, 12, 24, 36},
         47,
         true},
        {"read request after two resends of another",
         [](CAudioData &d) { return d.BuildReadVocFrame(); },
         BT_CONNECT_DEVICE,
         {0xF5, 0x07, -1},
         {0, 12},
         23,
         true,
         PROGRESS_MODE_IDLE,
         2},
        {"virtual bass read",
         [](CAudioData &d) { return d.BuildReadVBassFrame(); },
         BT_CONNECT_DEVICE,
         {0xF5, 0x01, -1},
         {0},
         11,
         false},
        {"identify",
         [](CAudioData &d) { return d.BuildIdentifyFrame(); },
         BT_CONNECT_DEVICE,
         {0xF9, 0xB9, -1},
         {0},
         11,
         false},
        {"all-scenes read request",
         [](CAudioData &d) { return d.BuildReadVocFrame(); },
         BT_SAVE_SCENE_FILE_ALL,
         {0xF5, 0x07, -1},
         {0, 12, 24, 36},
         47,
         true},
        {"all-scenes load-scene request",
         [](CAudioData &d) { return d.BuildLoadSceneFrame(5); },
         BT_SAVE_SCENE_FILE_ALL,
         {0xF9, 0x06, -1},
         {0},
         1,
         false},
        {"status poll",
         [](CAudioData &d) { return d.BuildPollFrame(); },
         BT_LINK_STATUS,
         {0xF9, 0x03, -1},
         {0, 22, 44},
         65,
         true},
        {"status poll while a scene load waits",
         [](CAudioData &d) { return d.BuildPollFrame(); },
         BT_LINK_STATUS,
         {0xF9, 0x03, -1},
         {0, 127, 254},
         380,
         true,
         PROGRESS_MODE_LOAD_SCENE},
        {"password",
         [](CAudioData &d) {
             // The password is set before the frame is built so the frame carries it. The test
             // later expects this frame's entry in the simulator log to be redacted.
             d.SetPassword(0x12, 0x34, 0x56, 0x78);
             return d.BuildPasswordFrame();
         },
         BT_NORMAL,
         {0xF9, 0xB1, -1},
         Every(0, 64),
         65,
         false},
        {"channel batch frame",
         [](CAudioData &d) { return d.BuildInputDrcFrame(2); },
         BT_LINK_INCH,
         {0xF1, 0x29, -1},
         {0},
         0,
         false},
        {"parameter write",
         [](CAudioData &d) { return d.BuildInputDrcFrame(2); },
         BT_NORMAL,
         {0xF1, 0x29, -1},
         {0},
         0,
         false},
    };
    for (const SWaitCase &c : cases) {
        SCOPED_TRACE(c.name);
        LinkHarness h;
        ASSERT_TRUE(h.started);
        sim::Misbehaviour mis;
        // Silencing the case's request leaves the pump's own timing as the only thing that can
        // write, resend or drop the frame.
        mis.silent.push_back({c.silent, -1});
        h.processor.SetMisbehaviour(mis);
        // The port is opened directly rather than through Open, so no read-all is queued and the
        // case's frame stands alone at the head.
        ASSERT_EQ(h.link->OpenComPort(h.path), 1);
        g_portOpen = 1;
        // Setting the flag to 1 lets the virtual bass case show that dropping its read clears it
        // to 0.
        WriteSceneField(g_sceneImage.header.vbass_flag, 1);
        if (c.progressMode == PROGRESS_MODE_LOAD_SCENE)
            h.link->StartSceneWait(ESceneWait::Load);
        g_retryCount = std::uint8_t(c.retriesSpent);
        std::unique_ptr<CSendData> frame = c.build(*h.model);
        frame->SetCommandTag(c.tag);
        h.command.AddSendData(std::move(frame));

        std::vector<int> writes;
        int leftAt = -1;
        // The 500-action bound covers the longest case, which leaves at 380.
        for (int action = 0; action < 500 && leftAt < 0; ++action) {
            // Sampled before Act, because Act may write the head or drop it.
            const bool pending = h.HeadPending();
            h.Act();
            // A pending head is written, unless the action drops it instead. The wait only
            // runs out at a drop, so it may be long enough for a loaded machine.
            if (pending && h.processor.WaitForFrames(writes.size() + 1, 1s))
                writes.push_back(action);
            if (h.command.GetQueueCount() == 0)
                leftAt = action;
        }
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(leftAt, c.leavesAt);
        // The end of the link must show both in the port flag and in a red button; a frame that is
        // merely dropped changes neither.
        EXPECT_EQ(g_portOpen == 0, c.linkEnds);
        EXPECT_EQ(h.link->ButtonIsRed(), c.linkEnds);
        // Waits out any write still in flight, then checks that no frame arrived beyond those
        // counted as writes.
        EXPECT_TRUE(h.processor.WaitForFrames(writes.size(), 2s));
        EXPECT_EQ(h.processor.ReceivedCount(), writes.size());
        // Only the password case raises a notice, exactly one; every other case must leave the
        // notices empty.
        if (c.tag == BT_NORMAL && c.silent.command == 0xB1) {
            EXPECT_EQ(h.link->notices, std::vector<ELinkNotice>{ELinkNotice::PasswordNotAnswered});
            EXPECT_TRUE(h.processor.ReceivedFrames().front().redacted);
        } else {
            EXPECT_TRUE(h.link->notices.empty());
        }
        if (c.silent.command == 0x01) {
            EXPECT_EQ(g_sceneImage.header.vbass_flag, 0);
        }
        // A dropped load-scene request still leaves the export slot at the scene it asked for, 5.
        if (c.silent.command == 0x06) {
            EXPECT_EQ(g_exportSceneSlot, 5);
        }
    }
}

/// A connection that is up, without its read-all: the pump's idle state.
void Connect(LinkHarness &h)
{
    // Opening without Open skips the read-all, so the pump starts idle.
    ASSERT_EQ(h.link->OpenComPort(h.path), 1);
    g_portOpen = 1;
    g_connected = 1;
    // With every change flag cleared, the pump has nothing to queue until the test changes a
    // value.
    h.model->SetAllChangedFlags(0);
}

// Copies a frame's bytes so queued and expected frames compare as plain vectors.
sim::Bytes BytesOf(const CSendData &frame)
{
    return sim::Bytes(frame.GetData(), frame.GetData() + frame.GetLength());
}

// The idle pump queues nothing for four actions and queues the poll and the usage query together
// on the fifth. After a volume change is queued and written, the count of five starts over.
TEST(LinkPumpPacing, OnlyEveryFifthIdlePollGoesOutWithAUsageQueryAndAChangeStartsTheCountAgain)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    Connect(h);
    std::vector<int> queued;
    for (int action = 0; action < 5; ++action) {
        h.ActAndSettle();
        queued.push_back(h.command.GetQueueCount());
    }
    // Idle actions 0 to 3 leave the queue empty; action 4 queues two frames.
    EXPECT_EQ(queued, (std::vector<int>{0, 0, 0, 0, 2}));
    h.ActAndSettle(); // the poll; its answer removes it
    EXPECT_EQ(h.command.GetQueueCount(), 1);
    h.ActAndSettle(); // the usage query
    EXPECT_EQ(h.command.GetQueueCount(), 0);

    // Two idle actions come before the change. The next five results show the count restarted,
    // rather than running on from these two.
    h.ActAndSettle();
    h.ActAndSettle();
    h.model->SetMic1Volume(40);
    h.ActAndSettle(); // queues the change
    h.ActAndSettle(); // writes it
    queued.clear();
    for (int action = 0; action < 5; ++action) {
        h.ActAndSettle();
        queued.push_back(h.command.GetQueueCount());
    }
    EXPECT_EQ(queued, (std::vector<int>{0, 0, 0, 0, 2}));

    const std::vector<sim::ReceivedFrame> log = h.processor.ReceivedFrames();
    // Only three frames reached the simulator. The second poll and usage pair was queued by the
    // last loop but never acted on.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].bytes, simtest::Vector("request_poll"));
    EXPECT_EQ(log[1].bytes, simtest::Vector("request_usage"));
    EXPECT_EQ(log[2].bytes, simtest::Vector("write_mic1_master_step40"));
    // The answers came back through the parser.
    EXPECT_EQ(h.link->Count("label 541 23%"), 1);
    EXPECT_EQ(h.link->Count("label 543 41%"), 1);
}

// Each batch runs on a fresh harness. Its queued list is compared with an independently built list
// for sequence number, tag and bytes, and then the window's mode, bar length and activation step
// are checked.
TEST(LinkBatches, EachBatchQueuesItsListUnderItsTagAndShowsTheWindowItsWay)
{
    struct SBatch
    {
        const char *name;
        std::function<void(CV6DialogLink &)> run;
        std::function<std::vector<std::unique_ptr<CSendData>>(CAudioData &)> expected;
        std::int32_t tag;
        int mode; // the window's mode afterwards; -1: as it was
        bool activates;
    };
    // Adapts a builder that calls add for each frame into a function returning the frames as a
    // vector. This lets a channel's expected list be written as a sequence of add calls.
    const auto channel = [](auto build) {
        return [build](CAudioData &d) {
            std::vector<std::unique_ptr<CSendData>> frames;
            build(d, [&frames](std::unique_ptr<CSendData> f) { frames.push_back(std::move(f)); });
            return frames;
        };
    };
    const SBatch batches[] = {
        {"full read-all", [](CV6DialogLink &l) { l.QueueReadAll(0); },
         [](CAudioData &d) { return BuildReadAllRequests(d, EReadAllKind::Full); },
         BT_CONNECT_DEVICE, PROGRESS_MODE_SYNC, true},
        {"short read-all", [](CV6DialogLink &l) { l.QueueReadAll(4); },
         [](CAudioData &d) { return BuildReadAllRequests(d, EReadAllKind::Short); },
         BT_CONNECT_DEVICE, PROGRESS_MODE_SYNC, true},
        {"microphone 2", [](CV6DialogLink &l) { l.SendInputChannel(1); },
         channel([](CAudioData &d, auto add) {
             for (int b = 0; b < d.GetInData(IN_CH_MIC2)->GetBandCount(); ++b)
                 add(d.BuildInputEqFrame(IN_CH_MIC2, b));
             add(d.BuildInputDrcFrame(IN_CH_MIC2));
             add(d.BuildNoiseGateFrame(IN_CH_MIC2));
         }),
         BT_LINK_INCH, -1, true},
        {"main output right", [](CV6DialogLink &l) { l.SendOutputChannel(1); },
         channel([](CAudioData &d, auto add) {
             // The output EQ frames cover every band except the last two.
             for (int b = 0; b < d.GetOutData(OUT_CH_MAIN_R)->GetBandCount() - 2; ++b)
                 add(d.BuildOutputEqFrame(OUT_CH_MAIN_R, b));
             add(d.BuildOutputPhaseFrame(OUT_CH_MAIN_R));
             add(d.BuildOutputVolumeFrame(OUT_CH_MAIN_R));
             add(d.BuildOutputDrcFrame(OUT_CH_MAIN_R));
             add(d.BuildOutputMixFrame(OUT_CH_MAIN_R));
             add(d.BuildOutputHighPassFrame(OUT_CH_MAIN_R));
             add(d.BuildOutputLowPassFrame(OUT_CH_MAIN_R));
         }),
         BT_LINK_OUTCH, -1, true},
        {"current scene", [](CV6DialogLink &l) { l.SendCurrentScene(); },
         [](CAudioData &d) { return BuildSceneFrames(d, false); }, BT_LOAD_SCENE_FILE,
         PROGRESS_MODE_SYNC, false},
        {"all-scenes read", [](CV6DialogLink &l) { l.ReadAllScenes(); },
         [](CAudioData &d) {
             // The expected all-scenes read: for each of scenes 1 to 16, a load-scene frame
             // followed by the scene-read list.
             std::vector<std::unique_ptr<CSendData>> frames;
             for (int scene = 1; scene <= 16; ++scene) {
                 frames.emplace_back(d.BuildLoadSceneFrame(scene));
                 for (auto &f : BuildReadAllRequests(d, EReadAllKind::SceneRead))
                     frames.push_back(std::move(f));
             }
             return frames;
         },
         BT_SAVE_SCENE_FILE_ALL, PROGRESS_MODE_SYNC, true},
    };
    for (const SBatch &batch : batches) {
        SCOPED_TRACE(batch.name);
        LinkHarness h;
        Connect(h);
        // The flag is set before the batch runs, so the link's lists and the expected lists are
        // built from the same scene image.
        WriteSceneField(g_sceneImage.header.vbass_flag, 1);
        batch.run(*h.link);
        // The expected list is built after the run, from the same model the link used.
        const std::vector<std::unique_ptr<CSendData>> expected = batch.expected(*h.model);
        ASSERT_EQ(h.link->BatchCount(), int(expected.size()));
        CSceneImageLock lock;
        ASSERT_EQ(h.command.GetQueueCount(), int(expected.size()));
        for (int i = 0; i < int(expected.size()); ++i) {
            const CSendData &queued = *h.command.GetHead();
            SCOPED_TRACE(i);
            // Sequence numbers run from 0 in queue order, so i is also the head's position after
            // each pop.
            EXPECT_EQ(queued.GetSequence(), i);
            EXPECT_EQ(queued.GetCommandTag(), batch.tag);
            EXPECT_EQ(BytesOf(queued), BytesOf(*expected[std::size_t(i)]));
            h.command.PopHead();
        }
        const CConnectIndicatorDlg *window = h.link->ProgressWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->GetMode(), batch.mode < 0 ? PROGRESS_MODE_IDLE : batch.mode);
        // The bar's maximum is the frame count minus one, so the 47-frame full read-all gives 46.
        EXPECT_EQ(window->Bar()->maximum(), int(expected.size()) - 1);
        // The "activate" step appears once for every batch except the current scene, which queues
        // without it.
        EXPECT_EQ(h.link->Count("activate"), batch.activates ? 1 : 0);
    }
}

TEST(LinkBatches, SceneListsCountAndCarryTheVirtualBassFrameOnlyWhereTheDeviceHasNoneOfItsOwn)
{
    LinkHarness h;
    Connect(h);
    // One virtual bass frame is the only difference between the two lists: 128 frames without it
    // and 129 with it.
    EXPECT_EQ(BuildSceneFrames(*h.model, false).size(), 128u);
    EXPECT_EQ(BuildSceneFrames(*h.model, true).size(), 129u);

    for (SSceneImage &slot : g_scenes)
        slot.header.vbass_flag = 1;
    g_scenes[2].header.vbass_flag = 0;
    h.link->SendAllScenes();
    // This is one frame more than sixteen blocks of 129, and only slot index 2 has its flag at 0.
    // The import also switches the pump to fast mode.
    EXPECT_EQ(h.link->BatchCount(), 16 * 129 + 1);
    EXPECT_EQ(g_fastPump, 1);
    // Each scene's block ends in its save request; block 3 starts with the virtual bass.
    CSceneImageLock lock;
    // Scenes count from 1, and blockStart starts true so the very first frame is checked as the
    // start of block 1.
    int scene = 1;
    bool blockStart = true;
    while (h.command.GetQueueCount() > 0) {
        const CSendData &frame = *h.command.GetHead();
        const std::uint8_t *b = frame.GetData();
        EXPECT_EQ(frame.GetCommandTag(), BT_LOAD_SCENE_FILE_ALL);
        if (blockStart) {
            EXPECT_EQ(b[2] == 0xF1 && b[3] == 0x01, scene == 3) << scene;
        }
        // Set from the current frame, blockStart marks the next frame as a block start whenever
        // this one is a save request.
        blockStart = b[2] == 0xF9 && b[3] == 0x05;
        if (blockStart) {
            // A save request's byte 4 must carry the number of the block's scene.
            EXPECT_EQ(b[4], scene);
            ++scene;
        }
        h.command.PopHead();
    }
    // Sixteen save requests move the count from 1 to 17.
    EXPECT_EQ(scene, 17);
}

TEST(LinkBatches, ImportGoesOutOneFramePerTickThenLoadsSceneOneBack)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    Connect(h);
    for (SSceneImage &slot : g_scenes)
        slot.header.vbass_flag = 1;
    // Only the last two scenes, to keep it short; the chain is the same.
    h.link->SendAllScenes(0xC000);
    // Two scenes of 129 frames each.
    const int frames = h.link->BatchCount();
    ASSERT_EQ(frames, 2 * 129);
    int ticks = 0;
    // The limit of ten ticks per frame only guards against a stall. The expectation below requires
    // exactly one tick per frame.
    while (h.command.GetQueueCount() > 0 && ticks < 10 * frames) {
        h.Act();
        ++ticks;
    }
    EXPECT_EQ(ticks, frames);
    // At the end of the import, fast pumping is off and the window is gone.
    EXPECT_EQ(g_fastPump, 0);
    EXPECT_EQ(h.link->ProgressWindow(), nullptr);
    ASSERT_GE(h.link->steps.size(), 2u);
    // The last two steps select scene entry 0 and then load it.
    EXPECT_EQ(h.link->steps[h.link->steps.size() - 2], "scene entry 0");
    EXPECT_EQ(h.link->steps.back(), "load");
    ASSERT_TRUE(h.processor.WaitForFrames(std::size_t(frames), 20s));
    EXPECT_EQ(h.processor.ReceivedFrames().back().bytes,
              (sim::Bytes{0xA5, 0x06, 0xF9, 0x05, 0x10, 0x14}));
    // Back at one action per ten ticks (the timer's cadence is timed in pumpcadence_test).
    h.model->SetMic1Volume(40);
    h.Act();
    // A single action after a change queues it, so the pump is back to its normal pace.
    EXPECT_EQ(h.command.GetQueueCount(), 1);
}

// Each wait kind opens a visible window with its own mode and length. Factory shares the
// load-scene mode but runs to 80 instead of 60. The window is deleted between cases so each case
// starts fresh, and the trace is keyed on the maximum because it differs in every case.
TEST(LinkSceneWaits, SetTheirModeAndLength)
{
    LinkHarness h;
    const struct
    {
        ESceneWait wait;
        int mode;
        int maximum;
    } cases[] = {
        {ESceneWait::Save, PROGRESS_MODE_SAVE_SCENE, 100},
        {ESceneWait::Load, PROGRESS_MODE_LOAD_SCENE, 60},
        {ESceneWait::Factory, PROGRESS_MODE_LOAD_SCENE, 80},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.maximum);
        h.link->StartSceneWait(c.wait);
        ASSERT_NE(h.link->ProgressWindow(), nullptr);
        EXPECT_TRUE(h.link->ProgressWindow()->isVisible());
        EXPECT_EQ(h.link->ProgressWindow()->GetMode(), c.mode);
        EXPECT_EQ(h.link->ProgressWindow()->GetMaximum(), c.maximum);
        h.link->DeleteProgressWindow();
    }
}

/// A processor whose 16 stored scenes differ in their microphone 1 master, with the current
/// scene apart from all of them.
sim::ProcessorState SixteenScenes()
{
    // Slot i holds 10 + i in its microphone 1 master, and the current scene holds 99, so every
    // slot can be told apart from the others and from the shown scene.
    sim::ProcessorState state;
    for (int i = 0; i < 16; ++i)
        state.scenes[std::size_t(i)].masters[sim::MASTER_MIC1].value = std::uint16_t(10 + i);
    state.current.masters[sim::MASTER_MIC1].value = 99;
    state.device.currentScene = 2;
    return state;
}

/// Connects through the read-all, stepped.
void ConnectBySync(LinkHarness &h)
{
    // Open queues the read-all, Drain lets all of it go out, and the wait ends once the connection
    // flag is up.
    h.Open();
    h.Drain();
    ASSERT_TRUE(WaitFor([] { return g_connected == 1; }));
}

bool SameImage(const SSceneImage &a, const SSceneImage &b)
{
    // memcmp compares every byte of the structs, padding included, so equal images must match byte
    // for byte.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(LinkAllScenes, ReadFillsEverySlotAndGivesTheShownSceneBack)
{
    LinkHarness h(SixteenScenes());
    ASSERT_TRUE(h.started);
    ConnectBySync(h);
    const SSceneImage shown = g_sceneImage;
    for (SSceneImage &slot : g_scenes)
        slot = SSceneImage{};
    h.link->ReadAllScenes();
    // 704 frames: 44 for each of the 16 scenes.
    EXPECT_EQ(h.link->BatchCount(), 704);
    h.Drain();
    // The read signals its end to the host with exactly one WM_ALL_SCENES_READ message.
    ASSERT_TRUE(WaitFor([&h] {
        return std::count(h.host.others.begin(), h.host.others.end(), WM_ALL_SCENES_READ) == 1;
    }));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(g_scenes[i].header.mic1_volume, 10 + i) << i;
    // After the read, the shown scene is restored byte for byte.
    EXPECT_TRUE(SameImage(g_sceneImage, shown));
    // The simulator's device ends on scene 16, the last scene the read loaded.
    EXPECT_EQ(h.processor.State().device.currentScene, 16);
    EXPECT_TRUE(h.link->notices.empty());
}

TEST(LinkAllScenes, AnythingThatEmptiesTheQueueEndsAReadAndGivesTheShownSceneBack)
{
    const std::pair<const char *, std::function<void(CV6DialogLink &)>> interruptions[] = {
        {"a cleared queue", [](CV6DialogLink &l) { l.ClearQueue(); }},
        {"a resynchronisation", [](CV6DialogLink &l) { l.QueueReadAll(2); }},
        {"a new read of all scenes", [](CV6DialogLink &l) { l.ReadAllScenes(); }},
        {"the end of the connection", [](CV6DialogLink &l) { l.OnCloseComConnect(); }},
    };
    for (const auto &[name, interrupt] : interruptions) {
        SCOPED_TRACE(name);
        LinkHarness h(SixteenScenes());
        ASSERT_TRUE(h.started);
        ConnectBySync(h);
        const SSceneImage shown = g_sceneImage;
        for (SSceneImage &slot : g_scenes)
            slot = SSceneImage{};
        h.link->ReadAllScenes();
        // Through scene 2: its slot is filled when the load request of scene 3 goes.
        for (int i = 0; i < 400 && g_exportSceneSlot != 3; ++i)
            h.ActAndSettle();
        ASSERT_EQ(g_exportSceneSlot, 3);
        interrupt(*h.link);
        // Every kind of interruption produces exactly one ExportAborted notice.
        EXPECT_EQ(h.link->notices, std::vector<ELinkNotice>{ELinkNotice::ExportAborted});
        SSceneImage expected = shown;
        if (std::string(name) == "the end of the connection")
            expected.header.vbass_flag = 0; // as every disconnect leaves it
        EXPECT_TRUE(SameImage(g_sceneImage, expected));
        // Slots 1 and 2 keep what was read (10 and 11), while slot 3 still holds the 0 from the
        // emptying above.
        EXPECT_EQ(g_scenes[0].header.mic1_volume, 10);
        EXPECT_EQ(g_scenes[1].header.mic1_volume, 11);
        EXPECT_EQ(g_scenes[2].header.mic1_volume, 0);
        if (std::string(name) == "a new read of all scenes") {
            // Only a new read leaves the export mode at 0. Every other interruption resets the
            // mode to -1 and the slot to 0.
            EXPECT_EQ(g_exportAllMode, 0); // the new read runs
        } else {
            EXPECT_EQ(g_exportAllMode, -1);
            EXPECT_EQ(g_exportSceneSlot, 0);
        }
    }
}

TEST(LinkAllScenes, ImportStoresEachArchivedSceneInItsSlot)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    ConnectBySync(h);
    for (int i = 0; i < 16; ++i) {
        // Each slot starts as a copy of the shown image, with the flag at 1 and its own microphone
        // values.
        g_scenes[i] = g_sceneImage;
        g_scenes[i].header.vbass_flag = 1;
        // Microphone table values, so the step conversion gives them back unchanged.
        g_scenes[i].header.mic1_volume = (5 * (20 + i) + 1) / 2;
        g_scenes[i].header.mic2_volume = (5 * (40 - i) + 1) / 2;
    }
    h.link->SendAllScenes();
    ASSERT_EQ(g_fastPump, 1);
    const int frames = h.link->BatchCount();
    // The import goes out at one frame per tick, so one action per frame is enough to empty the
    // queue.
    for (int tick = 0; tick < frames && h.command.GetQueueCount() > 0; ++tick)
        h.Act();
    ASSERT_TRUE(h.processor.WaitForFrames(std::size_t(frames), 10s));
    // The import ends with exactly one load step.
    EXPECT_EQ(h.link->Count("load"), 1);
    // The simulator logs a frame before it acts on it: the last save may still be under way.
    EXPECT_TRUE(WaitFor([&h] {
        return h.processor.State().scenes[15].masters[sim::MASTER_MIC1].value
               == g_scenes[15].header.mic1_volume;
    }));
    const sim::ProcessorState state = h.processor.State();
    // Each of the 16 stored scenes on the processor must hold the microphone masters of its
    // archived slot.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(state.scenes[std::size_t(i)].masters[sim::MASTER_MIC1].value,
                  g_scenes[i].header.mic1_volume);
        EXPECT_EQ(state.scenes[std::size_t(i)].masters[sim::MASTER_MIC2].value,
                  g_scenes[i].header.mic2_volume);
    }
}

} // namespace
