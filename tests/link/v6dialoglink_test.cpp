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

} // namespace
