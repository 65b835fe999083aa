// The reply parser on a real line: requests go to the processor simulator over a
// pseudo-terminal and its replies come back in whatever pieces the tty delivers, while the
// simulator splits, glues, corrupts or interjects as told.

#include "link/command.h"
#include "link/senddata.h"
#include "link/serialport.h"
#include "model/sceneimage.h"
#include "platform/messages.h"
#include "sim/framecodec.h"
#include "sim/processorsimulator.h"
#include "tests/support/portlink.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

class TestWindow : public QObject, public MessageTarget
{
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM) override
    {
        if (msg == WM_MUSIC_SOURCE)
            sources.push_back(int(wParam));
        return 0;
    }
    std::vector<int> sources;
};

Bytes Request(std::uint8_t frameClass, std::uint8_t command, Bytes payload)
{
    const sim::Bytes frame = sim::EncodeFrame(frameClass, command, payload);
    return Bytes(frame.begin(), frame.end());
}

class CommandOverPtyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const SSceneImage zero{};
        CopySceneImage(g_sceneImage, zero);
        g_exportAllMode = -1;
        std::string error;
        ASSERT_TRUE(m_sim.Start(&error)) << error;
        ASSERT_TRUE(m_simPort.PointAt(m_sim.SlavePath()));
        ASSERT_TRUE(m_port.Open(m_simPort.Path()));
        ASSERT_TRUE(m_port.Configure(115200, 8, ONESTOPBIT, NOPARITY));
        SetMainWnd(&m_window);
    }
    void TearDown() override
    {
        SetMainWnd(nullptr);
        m_port.Close();
        m_sim.Stop();
    }

    /// Queues the request as the read-all does: written at the next pump action.
    void Queue(const Bytes &request, int tag = BT_CONNECT_DEVICE)
    {
        auto data = std::make_unique<CSendData>();
        data->SetData(CFrameBytes(request));
        data->SetLength(int(request.size()));
        data->SetCommandTag(tag);
        m_command.AddSendData(std::move(data));
    }

    /// One pump action: the head is written when it is marked for sending.
    void WriteHeadIfPending()
    {
        CSceneImageLock lock; // the pump's use of the head
        CSendData *head = m_command.GetHead();
        if (head != nullptr && head->GetSendPending() == 1) {
            head->SetSendPending(0);
            m_port.Write(head->GetData(), head->GetLength());
        }
    }

    /// Pumps and reads the line in chunks of at most 1024 bytes, as the reader thread does,
    /// until `done`; false when it did not come within the wait.
    template <typename Done> bool RunUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        std::uint8_t chunk[1024];
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            WriteHeadIfPending();
            if (const int n = m_port.Read(chunk, sizeof chunk); n > 0)
                m_command.ParseReceived(chunk, n);
            else
                std::this_thread::sleep_for(1ms);
            QCoreApplication::processEvents();
        }
        return true;
    }

    bool Exchange(const Bytes &request, int tag = BT_CONNECT_DEVICE)
    {
        Queue(request, tag);
        return RunUntil([this] { return m_command.GetQueueCount() == 0; });
    }

    sim::ProcessorSimulator m_sim;
    PortLink m_simPort;
    CSerialPort m_port;
    CCommand m_command;
    TestWindow m_window;
};

TEST_F(CommandOverPtyTest, RepliesCutIntoSmallPiecesAreReassembled)
{
    m_sim.UpdateState([](sim::ProcessorState &s) {
        s.current.outputs[sim::OUTPUT_MAIN_L].bands[20].freq = 4321;
        s.current.inputs[sim::INPUT_MIC1].drc.attack = 77;
    });
    sim::Misbehaviour m;
    m.chunkSize = 7;
    m.chunkPauseMs = 1;
    m_sim.SetMisbehaviour(m);
    ASSERT_TRUE(Exchange(Request(0xF5, 0x0A, {9})));
    ASSERT_TRUE(Exchange(Request(0xF5, 0x29, {0})));
    EXPECT_EQ(g_sceneImage.out[0].bands[20].freq, 4321);
    EXPECT_EQ(g_sceneImage.in[2].drc_attack_time, 77);
}

TEST_F(CommandOverPtyTest, CorruptReplyIsAskedForAgain)
{
    m_sim.UpdateState([](sim::ProcessorState &s) {
        s.current.masters[sim::MASTER_MIC2] = {0, 99};
    });
    sim::Misbehaviour m;
    m.corruptChecksums = 1;
    m_sim.SetMisbehaviour(m);
    ASSERT_TRUE(Exchange(Request(0xF5, 0x0F, {1})));
    EXPECT_EQ(g_sceneImage.header.mic2_volume, 99);
    EXPECT_EQ(m_sim.ReceivedCount(), 2u);
}

TEST_F(CommandOverPtyTest, ReportGluedBehindAReplyGoesWithIt)
{
    sim::Misbehaviour m;
    const sim::Bytes report = sim::EncodeFrame(0xFA, 0x55, Bytes{4});
    m.glueToNextReply = report;
    m_sim.SetMisbehaviour(m);
    ASSERT_TRUE(Exchange(Request(0xF9, 0xB2, {0})));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_window.sources.empty());
    // The line is clean again for the next exchange.
    ASSERT_TRUE(Exchange(Request(0xF9, 0xAA, {0xFF}), BT_LINK_STATUS));
    EXPECT_EQ(g_sceneImage.header.device_scene, 1);
}

TEST_F(CommandOverPtyTest, UnsolicitedReportWhileARequestWaitsLeavesItWaiting)
{
    m_sim.UpdateState([](sim::ProcessorState &s) {
        s.device.musicSource = 6;
        s.current.outputs[sim::OUTPUT_SUB].delay = 42;
    });
    sim::Misbehaviour m;
    m.silent.push_back({{0xF5, 0x10, 11}, 1}); // the first delay read goes unanswered
    m_sim.SetMisbehaviour(m);

    const Bytes read = Request(0xF5, 0x10, {11});
    Queue(read);
    WriteHeadIfPending();
    ASSERT_TRUE(m_sim.WaitForFrames(1, 2s));
    m_sim.SendMusicSourceReport();
    ASSERT_TRUE(RunUntil([this] { return !m_window.sources.empty(); }));
    EXPECT_EQ(m_window.sources, std::vector<int>{6});
    EXPECT_EQ(m_command.GetQueueCount(), 1) << "the report answers no read";

    m_command.MarkHeadForResend(); // as the pump's time-out does
    ASSERT_TRUE(RunUntil([this] { return m_command.GetQueueCount() == 0; }));
    EXPECT_EQ(g_sceneImage.out[2].delay_time, 42);
}

} // namespace
