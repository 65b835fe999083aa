// The link half of the main dialog, stepped: pump actions are called directly, while the real
// reader thread and the processor simulator answer over a pseudo-terminal.

#include "link/v6dialoglink.h"

#include "globaldefinelib/volumesteps.h"
#include "link/readrequests.h"
#include "tests/support/linkhost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace linktest;

sim::ProcessorState DeviceOnScene(int scene)
{
    sim::ProcessorState state;
    state.device.currentScene = std::uint8_t(scene);
    state.device.mcuVersion = 0x0123;
    return state;
}

TEST(LinkReadAll, ConnectQueuesTheReadAllAndItsEndBringsTheConnectionUp)
{
    LinkHarness h(DeviceOnScene(9));
    ASSERT_TRUE(h.started);
    h.Open();
    RecordingLink &link = *h.link;
    EXPECT_EQ(g_portOpen, 1);
    EXPECT_EQ(h.command.GetQueueCount(), 47);
    EXPECT_EQ(link.m_batchCount, 47);
    ASSERT_NE(link.m_pProgressDlg, nullptr);
    EXPECT_EQ(link.m_pProgressDlg->GetMode(), PROGRESS_MODE_SYNC);
    EXPECT_TRUE(link.m_pProgressDlg->isVisible());
    EXPECT_EQ(link.steps.back(), "disable");

    link.steps.clear();
    h.Drain();
    EXPECT_EQ(g_connected, 1);
    EXPECT_TRUE(link.ButtonIsGreen());

    // The frames went out in the read-all's order, each once.
    std::vector<std::unique_ptr<CSendData>> expected =
        BuildReadAllRequests(*h.model, EReadAllKind::Full);
    const std::vector<sim::ReceivedFrame> frames = h.processor.ReceivedFrames();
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
        "range 519 " + std::to_string(link.m_volLimits[1]),
        "range 522 " + std::to_string(link.m_volLimits[3]),
        "range 525 " + std::to_string(link.m_volLimits[3]),
        "range 528 " + std::to_string(link.m_volLimits[5]),
        "range 531 " + std::to_string(link.m_volLimits[7]),
        "pos 519 " + std::to_string(h.model->GetMusicVolumeL()),
        "ApplyMusicVolume 0",
        "pos 522 " + std::to_string(h.model->GetMic1Volume()),
        "ApplyMic1Volume 0",
        "pos 525 " + std::to_string(h.model->GetMic2Volume()),
        "ApplyMic2Volume 0",
        "pos 528 " + std::to_string(h.model->GetEffectVolume()),
        "ApplyEffectVolume 0",
        "pos 531 " + std::to_string(h.model->GetDirectVolume()),
        "ApplyDirectVolume 0",
        "music tab",
        "label 552 MCU:V2.91",
        "show 552",
        "scene entry 8",
        "save button 9",
        "link combos",
    };
    EXPECT_EQ(link.steps, sync);
    EXPECT_EQ(g_selectedScene, 9);
    EXPECT_EQ(link.m_curScene, 9);
    EXPECT_TRUE(IsTimerSet(&h.host, MAIN_TIMER_CLOSE_PROGRESS));
    EXPECT_EQ(h.command.GetQueueCount(), 0);
}


/// One kind of waiting frame alone at the head, its answer withheld by the simulator.
struct SWaitCase
{
    const char *name;
    std::function<CSendData *(CAudioData &)> build;
    std::int32_t tag;
    sim::RequestKind silent;
    std::vector<int> writes; // actions (0 = the first) at which the frame is written
    int leavesAt;            // action after which the frame is gone
    bool linkEnds;           // it goes with the connection
    int progressMode = PROGRESS_MODE_IDLE;
    int retriesSpent = 0;
};

std::vector<int> Every(int first, int last)
{
    std::vector<int> actions;
    for (int a = first; a <= last; ++a)
        actions.push_back(a);
    return actions;
}

TEST(LinkPumpWaits, EachKindIsWrittenResentDroppedOrEndsTheLinkAtItsAction)
{
    const SWaitCase cases[] = {
        {"read request", [](CAudioData &d) { return d.BuildReadVocFrame(); }, BT_CONNECT_DEVICE,
         {0xF5, 0x07, -1}, {0, 12, 24, 36}, 47, true},
        {"read request after two resends of another", [](CAudioData &d) {
             return d.BuildReadVocFrame(); }, BT_CONNECT_DEVICE, {0xF5, 0x07, -1}, {0, 12}, 23,
         true, PROGRESS_MODE_IDLE, 2},
        {"virtual bass read", [](CAudioData &d) { return d.BuildReadVBassFrame(); },
         BT_CONNECT_DEVICE, {0xF5, 0x01, -1}, {0}, 11, false},
        {"identify", [](CAudioData &d) { return d.BuildIdentifyFrame(); }, BT_CONNECT_DEVICE,
         {0xF9, 0xB9, -1}, {0}, 11, false},
        {"all-scenes read request", [](CAudioData &d) { return d.BuildReadVocFrame(); },
         BT_SAVE_SCENE_FILE_ALL, {0xF5, 0x07, -1}, {0, 12, 24, 36}, 47, true},
        {"all-scenes load-scene request", [](CAudioData &d) { return d.BuildLoadSceneFrame(5); },
         BT_SAVE_SCENE_FILE_ALL, {0xF9, 0x06, -1}, {0}, 1, false},
        {"status poll", [](CAudioData &d) { return d.BuildPollFrame(); }, BT_LINK_STATUS,
         {0xF9, 0x03, -1}, {0, 22, 44}, 65, true},
        {"status poll while a scene load waits", [](CAudioData &d) { return d.BuildPollFrame(); },
         BT_LINK_STATUS, {0xF9, 0x03, -1}, {0, 127, 254}, 380, true, PROGRESS_MODE_LOAD_SCENE},
        {"password", [](CAudioData &d) {
             d.SetPassword(0x12, 0x34, 0x56, 0x78);
             return d.BuildPasswordFrame();
         }, BT_NORMAL, {0xF9, 0xB1, -1}, Every(0, 64), 65, false},
        {"channel batch frame", [](CAudioData &d) { return d.BuildInputDrcFrame(2); },
         BT_LINK_INCH, {0xF1, 0x29, -1}, {0}, 0, false},
        {"parameter write", [](CAudioData &d) { return d.BuildInputDrcFrame(2); }, BT_NORMAL,
         {0xF1, 0x29, -1}, {0}, 0, false},
    };
    for (const SWaitCase &c : cases) {
        SCOPED_TRACE(c.name);
        LinkHarness h;
        ASSERT_TRUE(h.started);
        sim::Misbehaviour mis;
        mis.silent.push_back({c.silent, -1});
        h.processor.SetMisbehaviour(mis);
        ASSERT_EQ(h.link->OpenComPort(h.path), 1);
        g_portOpen = 1;
        WriteSceneField(g_sceneImage.header.vbass_flag, 1);
        if (c.progressMode != PROGRESS_MODE_IDLE)
            h.link->TakeProgressWindow()->SetMode(c.progressMode);
        g_retryCount = std::uint8_t(c.retriesSpent);
        std::unique_ptr<CSendData> frame(c.build(*h.model));
        frame->SetCommandTag(c.tag);
        h.command.AddSendData(frame.release());

        std::vector<int> writes;
        int leftAt = -1;
        for (int action = 0; action < 500 && leftAt < 0; ++action) {
            const bool pending = h.HeadPending();
            h.Act();
            // A pending head is written, unless the action drops it instead.
            if (pending && h.processor.WaitForFrames(writes.size() + 1, 100ms))
                writes.push_back(action);
            if (h.command.GetQueueCount() == 0)
                leftAt = action;
        }
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(leftAt, c.leavesAt);
        EXPECT_EQ(g_portOpen == 0, c.linkEnds);
        EXPECT_EQ(h.link->ButtonIsRed(), c.linkEnds);
        EXPECT_TRUE(h.processor.WaitForFrames(writes.size(), 2s));
        EXPECT_EQ(h.processor.ReceivedCount(), writes.size());
        if (c.tag == BT_NORMAL && c.silent.command == 0xB1) {
            EXPECT_EQ(h.link->notices, std::vector<ELinkNotice>{ELinkNotice::PasswordNotAnswered});
            EXPECT_TRUE(h.processor.ReceivedFrames().front().redacted);
        } else {
            EXPECT_TRUE(h.link->notices.empty());
        }
        if (c.silent.command == 0x01) {
            EXPECT_EQ(g_sceneImage.header.vbass_flag, 0);
        }
        if (c.silent.command == 0x06) {
            EXPECT_EQ(g_exportSceneSlot, 5);
        }
    }
}

} // namespace
