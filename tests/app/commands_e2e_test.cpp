// The scene, EQ and file commands end to end: the real main window offscreen against the
// processor simulator, driven by clicks and keys, prompts and file dialogs answered by the
// responder, what reached the processor read from the simulator's frame log and state.

#include "app/commandtexts.h"
#include "app/filecommands.h"
#include "app/firmwareloader.h"
#include "app/presettext.h"
#include "app/v6dialog.h"
#include "controls/eqplot.h"
#include "controls/slider.h"
#include "link/command.h"
#include "link/connectdlg.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audioreverbdata.h"
#include "model/filter.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "pages/channelpage.h"
#include "platform/dialogtemplate.h"
#include "sim/protocol.h"
#include "tests/app/dialogtest.h"
#include "tests/support/guiharness.h"
#include "tests/support/linktimes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace linktimes;

using sim::CLASS_DSP_WRITE;
using sim::CLASS_MCU;
constexpr int IDC_PERMISSION_EXIT = 603;

/// A microphone 1 master that differs from the factory's: device volume 50 is step 20; the
/// factory's 100 is step 40.
constexpr std::uint16_t MIC1_CODE = 50;
constexpr int MIC1_STEP = 20;
constexpr int FACTORY_MIC1_STEP = 40;

class CommandsEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { g_mode1To6Unlocked = 0; }
    void TearDown() override
    {
        g_mode1To6Unlocked = 0;
        // Every frame the tool wrote reached the processor whole.
        if (m_harness) {
            EXPECT_EQ(m_harness->DiscardedBytes(), 0u);
        }
    }

    /// The window connected to a simulator that holds `state`.
    void StartConnected(sim::ProcessorState state = {})
    {
        GuiHarness::Options options;
        options.simulator = true;
        options.processor = state;
        m_harness.reset(); // one window at a time
        m_harness = std::make_unique<GuiHarness>(options);
        ASSERT_TRUE(m_harness->StartConnected());
        m_harness->Simulator().ClearLog();
    }

    void StartOffline()
    {
        m_harness.reset();
        m_harness = std::make_unique<GuiHarness>();
        m_harness->Start();
    }

    CV6Dialog &Window() const { return m_harness->Window(); }
    ScriptedResponder &Prompts() { return m_harness->Prompts(); }
    int QueueCount() const
    {
        CSceneImageLock lock;
        return Window().QueueCount();
    }
    bool SaveEnabled() const { return GetDlgItem(&Window(), IDC_SAVE)->isEnabled(); }
    QComboBox *SceneCombo() const
    {
        return qobject_cast<QComboBox *>(GetDlgItem(&Window(), IDC_SCENE_COMBO));
    }
    int Mic1Fader() const { return Window().MasterSlider(STRIP_MIC1)->value(); }

    /// The simulator's received frames of one class and command, in order.
    std::vector<sim::Bytes> Received(std::uint8_t frameClass, std::uint8_t command) const
    {
        std::vector<sim::Bytes> found;
        for (const sim::ReceivedFrame &f : m_harness->Frames())
            if (f.bytes.size() > 4 && f.bytes[2] == frameClass && f.bytes[3] == command)
                found.push_back(f.bytes);
        return found;
    }
    bool ReceivedMcu(std::uint8_t command, std::optional<std::uint8_t> argument = {}) const
    {
        for (const sim::Bytes &b : Received(CLASS_MCU, command))
            if (!argument || (b.size() > 5 && b[4] == *argument))
                return true;
        return false;
    }
    std::vector<int> AskedMessages() const
    {
        std::vector<int> ids;
        for (const ScriptedResponder::Record &r : m_harness->Prompts().Asked())
            if (r.kind == ScriptedResponder::Kind::MessageBox)
                ids.push_back(r.message.messageId);
        return ids;
    }

    /// Chooses scene 1..16 in the selector with the keyboard, as a user would.
    void SelectScene(int scene)
    {
        QComboBox *combo = SceneCombo();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int n = 1; n < scene; ++n)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), scene - 1);
    }

    /// Waits until the processor's work, which takes it `work`, is read back: the sync's
    /// progress window is gone.
    bool WaitForReadBack(std::chrono::milliseconds work, const std::function<bool()> &condition)
    {
        return WaitFor([&] { return condition() && Window().ProgressWindow() == nullptr; },
                       WithMargin(work + READ_ALL + PROGRESS_CLOSE));
    }

    std::unique_ptr<GuiHarness> m_harness;
};

sim::ProcessorState WithMic1InCurrentScene()
{
    sim::ProcessorState state;
    state.device.currentScene = 9;
    state.current.masters[sim::MASTER_MIC1].value = MIC1_CODE;
    return state;
}

TEST_F(CommandsEndToEnd, SelectorSetsTheSceneAndTheSaveButtonByThePermission)
{
    StartOffline();
    const struct
    {
        int scene;
        bool unlocked;
        bool saveEnabled;
    } cases[] = {
        {3, false, false}, {9, false, true}, {6, false, false}, {7, false, true}, {3, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scene);
        g_mode1To6Unlocked = c.unlocked;
        SelectScene(c.scene);
        EXPECT_EQ(Window().CurScene(), c.scene);
        EXPECT_EQ(g_selectedScene, c.scene);
        EXPECT_EQ(SaveEnabled(), c.saveEnabled);
    }
}

TEST_F(CommandsEndToEnd, SaveStoresTheCurrentSceneInTheShownSlotBehindItsOwnWait)
{
    StartConnected(WithMic1InCurrentScene());
    SelectScene(12);
    m_harness->ClickControl(IDC_SAVE);
    ASSERT_NE(Window().ProgressWindow(), nullptr);
    EXPECT_EQ(Window().ProgressWindow()->GetMode(), PROGRESS_MODE_SAVE_SCENE);

    ASSERT_TRUE(WaitFor([&] { return ReceivedMcu(sim::MCU_SAVE_SCENE, 12); }));
    EXPECT_EQ(m_harness->Simulator().State().scenes[11].masters[sim::MASTER_MIC1].value, MIC1_CODE);
    // The window closes itself when its bar is full; nothing is read back.
    ASSERT_TRUE(
        WaitFor([&] { return Window().ProgressWindow() == nullptr; }, WithMargin(SCENE_SAVE)));
    EXPECT_FALSE(ReceivedMcu(sim::MCU_LOAD_SCENE));
    EXPECT_TRUE(AskedMessages().empty());
}

TEST_F(CommandsEndToEnd, LoadSwitchesTheProcessorAndReadsTheLoadedSceneBack)
{
    sim::ProcessorState state;
    state.device.currentScene = 9;
    state.scenes[3].masters[sim::MASTER_MIC1].value = MIC1_CODE;
    StartConnected(state);
    ASSERT_EQ(Mic1Fader(), FACTORY_MIC1_STEP);

    SelectScene(4);
    m_harness->ClickControl(IDC_LOAD);
    ASSERT_NE(Window().ProgressWindow(), nullptr);
    EXPECT_EQ(Window().ProgressWindow()->GetMode(), PROGRESS_MODE_LOAD_SCENE);
    EXPECT_EQ(Window().ProgressWindow()->GetMaximum(), 60);

    ASSERT_TRUE(WaitForReadBack(SCENE_LOAD, [&] { return Mic1Fader() == MIC1_STEP; }));
    EXPECT_TRUE(ReceivedMcu(sim::MCU_LOAD_SCENE, 4));
    EXPECT_EQ(m_harness->Simulator().State().device.currentScene, 4);
    EXPECT_EQ(Window().CurScene(), 4);
    EXPECT_EQ(SceneCombo()->currentIndex(), 3);
}

TEST_F(CommandsEndToEnd, ResetFactoryReadsTheFactoryBackAndScenesOneToSixStayLocked)
{
    StartConnected(WithMic1InCurrentScene());
    ASSERT_EQ(Mic1Fader(), MIC1_STEP);
    ASSERT_TRUE(SaveEnabled()); // scene 9

    Prompts().AnswerMessageBox(IDOK);
    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_RESET_FACTORY));
    ASSERT_TRUE(WaitFor([&] { return SceneCombo()->currentIndex() == 0; }));
    EXPECT_EQ(Window().ProgressWindow()->GetMaximum(), 80);
    // The selector shows scene 1: Save goes grey with it, and the handler refuses the scene
    // whatever the button shows.
    EXPECT_FALSE(SaveEnabled());
    // A wrong factory code leaves Save as the shown scene has it, not as the scene chosen
    // before the reset had it.
    ScriptDialog(Prompts(), [](QDialog *d) {
        TypeInto(d, 601, QStringLiteral("000000"));
        Click(d, 602);
    });
    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_FACTORY_PERMISSION));
    ASSERT_EQ(SceneCombo()->currentIndex(), 0);
    EXPECT_FALSE(SaveEnabled());
    Prompts().AnswerMessageBox(IDOK);
    Window().OnBnClickedSave();
    EXPECT_EQ(AskedMessages().back(), int(ECommandMessage::ScenesLocked));
    EXPECT_EQ(Window().AudioData().GetSaveSceneChanged(), 0);

    ASSERT_TRUE(WaitForReadBack(FACTORY_RESET, [&] { return Mic1Fader() == FACTORY_MIC1_STEP; }));
    EXPECT_TRUE(ReceivedMcu(sim::MCU_LOAD_FACTORY));
    EXPECT_FALSE(ReceivedMcu(sim::MCU_SAVE_SCENE));
    // The scene shown afterwards is the processor's.
    EXPECT_EQ(Window().CurScene(), 9);
    EXPECT_EQ(SceneCombo()->currentIndex(), 8);
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(Prompts().Unexpected(), 0);
}

TEST_F(CommandsEndToEnd, LoadPressedOfflineGoesOutWithTheNextConnection)
{
    sim::ProcessorState state;
    state.device.currentScene = 9;
    StartConnected(state);
    m_harness->ClickControl(CV6DialogLink::IDC_BTN_CONNECT);
    ASSERT_TRUE(WaitFor([] { return g_connected == 0 && g_portOpen == 0; }));

    SelectScene(4);
    m_harness->ClickControl(IDC_LOAD);
    EXPECT_EQ(Window().ProgressWindow(), nullptr);
    EXPECT_EQ(Window().AudioData().GetLoadSceneChanged(), 1);

    m_harness->ClickControl(CV6DialogLink::IDC_BTN_CONNECT);
    ASSERT_TRUE(WaitFor([&] { return m_harness->Simulator().State().device.currentScene == 4; },
                        WithMargin(Connect() + SCENE_LOAD)));
    EXPECT_TRUE(ReceivedMcu(sim::MCU_LOAD_SCENE, 4));
}

TEST_F(CommandsEndToEnd, EqResetAndBypassSendTheirBatchesPerTab)
{
    StartConnected();
    // Input channel i has the code 6, 7, 0, 1; output channel a, a + 9 or (OTG) a + 13.
    const auto codes = [](std::initializer_list<std::pair<int, int>> runs) {
        std::vector<int> all;
        for (const auto &[code, count] : runs)
            all.insert(all.end(), count, code);
        return all;
    };
    const struct
    {
        const char *name;
        ChannelTab tab;
        bool reset;
        bool linked;
        std::uint8_t command;
        std::vector<int> codes; // empty: the effect EQ frames, which carry no channel
        int count;
    } cases[] = {
        {"music reset", TAB_MUSIC, true, false, sim::BLOCK_EQ, codes({{6, 7}, {7, 7}}), 14},
        {"mic 1 reset", TAB_MIC1, true, false, sim::BLOCK_EQ, codes({{0, 12}}), 12},
        {"mic 1 reset, linked", TAB_MIC1, true, true, sim::BLOCK_EQ, codes({{0, 12}, {1, 12}}), 24},
        {"mic 2 bypass, linked", TAB_MIC2, false, true, sim::BLOCK_EQ, codes({{1, 12}, {0, 12}}),
         24},
        {"echo reset", TAB_EFFECT, true, false, sim::BLOCK_EFFECT_EQ, {}, 3},
        {"main right reset, linked", TAB_MAIN_OUT2, true, true, sim::BLOCK_EQ,
         codes({{10, 10}, {9, 10}}), 20},
        {"main left bypass", TAB_MAIN_OUT1, false, false, sim::BLOCK_EQ, codes({{9, 10}}), 10},
        {"sub bypass", TAB_BASS_OUT, false, false, sim::BLOCK_EQ, codes({{11, 5}}), 5},
        {"OTG reset", TAB_OTG, true, false, sim::BLOCK_EQ, codes({{16, 7}, {17, 7}}), 14},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Window().AudioData().InitLinkGroups();
        if (c.linked) {
            g_micLinkGroup[1] = g_micLinkGroup[0];
            g_outLinkGroup[1] = g_outLinkGroup[0];
        }
        m_harness->ClickTab(c.tab);
        m_harness->Simulator().ClearLog();
        if (c.reset)
            Prompts().AnswerMessageBox(IDOK);
        m_harness->ClickControl(c.reset ? IDC_EQ_RESET : IDC_EQ_BYPASS);
        // The bypass is posted: handled now, before any pump tick.
        QCoreApplication::sendPostedEvents(&Window(), QEvent::MetaCall);
        EXPECT_EQ(Window().BatchCount(), c.count);
        ASSERT_NE(Window().ProgressWindow(), nullptr);
        EXPECT_EQ(Window().ProgressWindow()->GetMode(), PROGRESS_MODE_BATCH);

        // The batch leaves first, in its order; the window goes after its last frame.
        ASSERT_TRUE(
            WaitFor([&] { return int(Received(CLASS_DSP_WRITE, c.command).size()) >= c.count; }));
        const std::vector<sim::Bytes> frames = Received(CLASS_DSP_WRITE, c.command);
        if (!c.codes.empty()) {
            std::vector<int> sent;
            for (int i = 0; i < c.count; ++i)
                sent.push_back(frames[i][4]);
            EXPECT_EQ(sent, c.codes);
        }
        ASSERT_TRUE(WaitFor([&] { return Window().ProgressWindow() == nullptr; }));
        // What the model marked besides goes by the change scan; not this test's business.
        {
            CSceneImageLock lock;
            Window().AudioData().SetAllChangedFlags(0);
        }
        ASSERT_TRUE(WaitFor([&] { return QueueCount() == 0; }));
    }
    Window().AudioData().InitLinkGroups();
    EXPECT_EQ(Prompts().Unexpected(), 0);
}

/// The first band of `eq` (not a crossover section), whose handle a user drags.
const CFilter *FirstBand(const CEqChannel &channel)
{
    for (int i = 0; i < channel.GetBandCount(); ++i) {
        const CFilter *f = channel.GetBand(i);
        if (f->GetType() >= FILTER_PEQ && f->GetType() <= FILTER_HIGH_SHELF)
            return f;
    }
    return nullptr;
}

QPoint HandleCentre(const CFilter &f)
{
    const QRect r = f.GetHandleRect();
    return QPoint(r.x() + r.width() / 2, r.y() + r.height() / 2);
}

/// The processor's bands of the shown EQ as the wire carries them: gain 25600 + 100 x dB.
bool ProcessorHolds(const std::vector<sim::EqBand> &bands, const CFilter &f)
{
    const int gain = 25600 + int(std::lround(f.GetGainDb() * 100));
    return std::any_of(bands.begin(), bands.end(), [&](const sim::EqBand &b) {
        return b.freq == f.GetFreq() && b.gain == gain;
    });
}

// The pages whose EQ the graph shows, each with the first band's gain and frequency boxes.
struct SGraphEq
{
    const char *name;
    ChannelTab tab;
    int curveButton; // clicked on the page first to show this EQ; 0: none
    CEqChannel *(*channel)(CAudioData &);
    std::vector<sim::EqBand> (*processor)(const sim::ProcessorState &);
    int gainBox;
    int freqBox;
};

const SGraphEq GRAPH_EQS[] = {
    {"music", TAB_MUSIC, 0,
     [](CAudioData &m) -> CEqChannel * { return m.GetInData(IN_CH_MUSIC_L); },
     [](const sim::ProcessorState &s) { return s.current.inputs[sim::INPUT_MUSIC_L].bands; }, 612,
     633},
    {"echo", TAB_EFFECT, 0, [](CAudioData &m) -> CEqChannel * { return m.GetEcho(); },
     [](const sim::ProcessorState &s) {
         const auto &eq = s.current.effects[sim::EFFECT_ECHO].eq;
         return std::vector<sim::EqBand>(eq.begin(), eq.end());
     },
     608, 617},
    {"reverb", TAB_EFFECT, 729, [](CAudioData &m) -> CEqChannel * { return m.GetReverb(); },
     [](const sim::ProcessorState &s) {
         const auto &eq = s.current.effects[sim::EFFECT_REVERB].eq;
         return std::vector<sim::EqBand>(eq.begin(), eq.end());
     },
     646, 655},
};

TEST_F(CommandsEndToEnd, ABandDraggedOnTheGraphReachesItsBoxesAndTheProcessor)
{
    StartConnected();
    for (const SGraphEq &c : GRAPH_EQS) {
        SCOPED_TRACE(c.name);
        m_harness->ClickTab(c.tab);
        QWidget *page = Window().Page(c.tab)->Window();
        if (c.curveButton != 0)
            QTest::mouseClick(GetDlgItem(page, c.curveButton), Qt::LeftButton);
        const CFilter *band = FirstBand(*c.channel(Window().AudioData()));
        ASSERT_NE(band, nullptr);
        ASSERT_EQ(band->GetBandIndex(), 0);
        const QString gainBefore = GetDlgItemText(page, c.gainBox);
        const double dbBefore = band->GetGainDb();

        // Up and to the right: more gain at a higher frequency.
        const QPoint from = HandleCentre(*band);
        m_harness->DragOnEqGraph(from, from + QPoint(30, -40));
        EXPECT_GT(band->GetGainDb(), dbBefore);

        // The graph reports the drag to the window, which shows the band in its boxes.
        ASSERT_TRUE(WaitFor([&] { return GetDlgItemText(page, c.gainBox) != gainBefore; }));
        EXPECT_NEAR(GetDlgItemText(page, c.gainBox).toDouble(), band->GetGainDb(), 0.05);
        EXPECT_EQ(GetDlgItemText(page, c.freqBox).toInt(), band->GetFreq());
        ASSERT_TRUE(WaitFor(
            [&] { return ProcessorHolds(c.processor(m_harness->Simulator().State()), *band); }));
    }
}

// EQ RESET and EQ BYPASS on the effect tab act on the EQ last worked: echo after the page is
// shown, reverb after a reverb band was dragged on the graph.
TEST_F(CommandsEndToEnd, EffectEqResetAndBypassActOnTheEchoOrTheReverbLastWorked)
{
    const struct
    {
        const char *name;
        bool reverb;
        bool reset;
    } cases[] = {
        {"echo reset", false, true},
        {"echo bypass", false, false},
        {"reverb reset", true, true},
        {"reverb bypass", true, false},
    };
    sim::ProcessorState raised;
    for (sim::Effect &effect : raised.current.effects) {
        for (int record = 1; record <= 3; ++record)
            effect.eq[record].gain = 25600 + 300;
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartConnected(raised);
        m_harness->ClickTab(TAB_EFFECT);
        QWidget *page = Window().Page(TAB_EFFECT)->Window();
        const SGraphEq &shown = GRAPH_EQS[c.reverb ? 2 : 1];
        if (c.reverb) {
            QTest::mouseClick(GetDlgItem(page, shown.curveButton), Qt::LeftButton);
            const QPoint from = HandleCentre(*FirstBand(*shown.channel(Window().AudioData())));
            const QString gainBefore = GetDlgItemText(page, shown.gainBox);
            m_harness->DragOnEqGraph(from, from + QPoint(0, -20));
            // The graph tells the page of a drag at its next report, up to 300 ms later, and
            // only then is the reverb the EQ last worked; the processor may hold the band before
            // that. A user sees the page's boxes follow the drag.
            ASSERT_TRUE(WaitFor([&] { return GetDlgItemText(page, shown.gainBox) != gainBefore; }));
            ASSERT_TRUE(WaitFor([&] {
                return ProcessorHolds(shown.processor(m_harness->Simulator().State()),
                                      *FirstBand(*shown.channel(Window().AudioData())));
            }));
            ASSERT_TRUE(WaitFor([&] { return QueueCount() == 0; }));
        }
        const int worked = c.reverb ? sim::EFFECT_REVERB : sim::EFFECT_ECHO;
        const int other = c.reverb ? sim::EFFECT_ECHO : sim::EFFECT_REVERB;
        const sim::ProcessorState before = m_harness->Simulator().State();
        const QImage graphBefore = Window().EqPlot()->grab().toImage();
        m_harness->Simulator().ClearLog();

        if (c.reset)
            Prompts().AnswerMessageBox(IDOK);
        m_harness->ClickControl(c.reset ? IDC_EQ_RESET : IDC_EQ_BYPASS);
        ASSERT_TRUE(WaitFor(
            [&] { return Received(sim::CLASS_DSP_WRITE, sim::BLOCK_EFFECT_EQ).size() >= 3u; }));
        ASSERT_TRUE(
            WaitFor([&] { return Window().ProgressWindow() == nullptr && QueueCount() == 0; }));

        const sim::ProcessorState after = m_harness->Simulator().State();
        EXPECT_EQ(after.current.effects[other], before.current.effects[other]);
        for (int record = 1; record <= 3; ++record) {
            SCOPED_TRACE(record);
            const sim::EqBand &was = before.current.effects[worked].eq[record];
            const sim::EqBand &now = after.current.effects[worked].eq[record];
            if (c.reset) {
                EXPECT_EQ(now.gain, 25600);
            } else {
                EXPECT_EQ(now.gain, was.gain);
                EXPECT_NE(now.enable, was.enable);
            }
        }
        if (c.reset) {
            for (int b = 0; b < 3; ++b)
                EXPECT_EQ(GetDlgItemText(page, shown.gainBox + b).toDouble(), 0.0) << b;
        }
        EXPECT_NE(Window().EqPlot()->grab().toImage(), graphBefore);
        EXPECT_EQ(Prompts().Unexpected(), 0);
    }
}

TEST_F(CommandsEndToEnd, SingleImportSendsTheSceneWhileConnectedAndNothingOffline)
{
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        if (connected)
            StartConnected();
        else
            StartOffline();
        SSceneImage image;
        {
            CSceneImageLock lock;
            CopySceneImage(image, g_sceneImage);
        }
        image.in[IN_CH_MIC1].bands[3].gain = 26000; // +4 dB on microphone 1, band 2
        const QString path = m_harness->Folder().FilePath(QStringLiteral("scene.inarray"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PresetTextToFileBytes(BuildPresetText(image)));
        file.close();

        m_harness->ClickTab(TAB_MIC1);
        Prompts().AnswerFileDialog(path);
        ASSERT_TRUE(m_harness->ClickMenu(ID_FILE_SINGLE_IMPORT));
        ASSERT_TRUE(WaitFor([&] { return Window().CurTab() == TAB_MUSIC; }));
        EXPECT_EQ(Window().AudioData().GetInData(IN_CH_MIC1)->GetBand(2)->GetGainIndex(), 280);
        if (connected) {
            EXPECT_GT(QueueCount(), 100); // the whole scene
            ASSERT_TRUE(WaitFor([&] { return !Received(CLASS_DSP_WRITE, sim::BLOCK_EQ).empty(); }));
        } else {
            EXPECT_EQ(QueueCount(), 0);
        }
        EXPECT_TRUE(AskedMessages().empty());
    }
}

// The menu commands of the scene archive, wired through the window on their first scenes; what
// the whole of a read or an import leaves is checked on the link half (commandflows_test).

TEST_F(CommandsEndToEnd, LockedImportAllOffersThePermissionAndWithoutItStartsAtSceneSeven)
{
    StartConnected();
    const QString path = m_harness->Folder().FilePath(QStringLiteral("all.Data"));
    ASSERT_TRUE(ExportArchiveFile(Window().AudioData(), path, true).done);

    Prompts().AnswerFileDialog(path);
    Prompts().DriveDialog([](QDialog *dialog) {
        QTest::mouseClick(GetDlgItem(dialog, IDC_PERMISSION_EXIT), Qt::LeftButton);
    });
    Prompts().AnswerMessageBox(IDOK);
    ASSERT_TRUE(m_harness->ClickMenu(ID_FILE_IMPORT_ALL));
    ASSERT_TRUE(WaitFor([&] { return Prompts().ScriptDone(); }));
    EXPECT_EQ(AskedMessages(), std::vector<int>{int(ECommandMessage::ScenesSkipped)});
    EXPECT_EQ(g_mode1To6Unlocked, 0);
    // The notice shows while the scenes are on their way, and says so.
    EXPECT_TRUE(Received(CLASS_MCU, sim::MCU_SAVE_SCENE).empty());
    EXPECT_EQ(Prompts().Asked().back().message.text,
              QStringLiteral("场景1-6已锁定，已跳过；正在写入场景7-16"));

    // The first scene stored is scene 7.
    ASSERT_TRUE(WaitFor([&] { return !Received(CLASS_MCU, sim::MCU_SAVE_SCENE).empty(); },
                        WithMargin(IMPORTED_SCENE)));
    EXPECT_EQ(Received(CLASS_MCU, sim::MCU_SAVE_SCENE).front()[4], 7);

    // Connect ends the connection and the import with it; the user hears which scenes did
    // not reach the processor: the last one among them, the first one stored not.
    Prompts().AnswerMessageBox(IDOK);
    m_harness->ClickControl(CV6DialogLink::IDC_BTN_CONNECT);
    EXPECT_EQ(g_connected, 0);
    EXPECT_EQ(AskedMessages(), (std::vector<int>{int(ECommandMessage::ScenesSkipped),
                                                 int(ECommandMessage::ImportAborted)}));
    const MessageBoxRequest &told = Prompts().Asked().back().message;
    const QString heading = CommandMessage(ECommandMessage::ImportAborted, told.language);
    ASSERT_TRUE(told.text.startsWith(heading));
    const QStringList notWritten = told.text.mid(heading.size()).split(QStringLiteral(", "));
    EXPECT_FALSE(notWritten.contains(QStringLiteral("7")));
    EXPECT_EQ(notWritten.back(), QStringLiteral("16"));
    EXPECT_EQ(Prompts().Unexpected(), 0);
}

TEST_F(CommandsEndToEnd, ConnectedExportAllReadsBehindTheProgressWindowAndAsksNothingMeanwhile)
{
    sim::ProcessorState state;
    state.scenes[0].masters[sim::MASTER_MIC1].value = MIC1_CODE;
    StartConnected(state);
    ASSERT_TRUE(m_harness->ClickMenu(ID_FILE_EXPORT_ALL));
    ASSERT_TRUE(WaitFor([&] { return g_exportAllMode == 0; }));

    // Scene 1 is in once the load request of scene 2 has gone.
    // A scene is read with one request an action.
    ASSERT_TRUE(WaitFor([&] { return g_exportSceneSlot >= 2; }, WithMargin(READ_ALL)));
    EXPECT_EQ(g_scenes[0].header.mic1_volume, MIC1_CODE);
    ASSERT_NE(Window().ProgressWindow(), nullptr);
    EXPECT_EQ(Window().ProgressWindow()->GetMode(), PROGRESS_MODE_SYNC);
    EXPECT_TRUE(Prompts().Asked().empty());

    // Connect ends the connection and the read with it; the user is told.
    Prompts().AnswerMessageBox(IDOK);
    m_harness->ClickControl(CV6DialogLink::IDC_BTN_CONNECT);
    EXPECT_EQ(AskedMessages(), std::vector<int>{int(ECommandMessage::ExportAborted)});
    EXPECT_EQ(g_exportAllMode, -1);
    EXPECT_EQ(Prompts().Unexpected(), 0);
}

TEST_F(CommandsEndToEnd, FirmwareUpdateTakesTheLinkDownAndStartsTheConfiguredLoader)
{
    StartConnected();
    WorkingFolder &folder = m_harness->Folder();
    const QString loader = folder.FilePath(QLatin1String(FIRMWARE_LOADER_NAME));
    QFile script(loader);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran.txt\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    folder.WriteConfig("[Config]\nFirmwareLoader=" + loader.toUtf8() + "\n");

    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_DSP_UPDATE));
    EXPECT_EQ(g_connected, 0);
    EXPECT_EQ(g_portOpen, 0);
    QFile ran(folder.FilePath(QStringLiteral("ran.txt")));
    ASSERT_TRUE(WaitFor([&] { return ran.exists() && ran.size() > 0; }));
    EXPECT_TRUE(Prompts().Asked().empty());

    const QString missing = folder.FilePath(QStringLiteral("gone.exe"));
    folder.WriteConfig("[Config]\nFirmwareLoader=" + missing.toUtf8() + "\n");
    Prompts().AnswerMessageBox(IDOK);
    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_DSP_UPDATE));
    ASSERT_TRUE(WaitFor([&] { return !Prompts().Asked().empty(); }));
    EXPECT_EQ(AskedMessages(), std::vector<int>{int(ECommandMessage::LoaderMissing)});
    EXPECT_TRUE(Prompts().Asked()[0].message.text.endsWith(missing));
}

} // namespace
