// The pages end to end: the real main window, connected to the processor simulator over a
// pseudo-terminal, edited with real mouse and key events. What a page changes reaches the
// processor as the exact frames of the protocol, in the simulator's frame log.

#include "app/lumoaudio.h"
#include "app/v6dialog.h"
#include "controls/numedit.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/channeltab.h"
#include "model/filter.h"
#include "model/sharedglobals.h"
#include "pages/pageglobals.h"
#include "platform/dialogtemplate.h"
#include "sim/processorsimulator.h"
#include "tests/pages/pagefixture.h"
#include "tests/support/guiharness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Device channel codes of the protocol.
constexpr unsigned MUSIC_L = 6;
constexpr unsigned MUSIC_R = 7;
constexpr unsigned MIC_CODE[2] = {0, 1};
constexpr unsigned OUT_CODE[5] = {9, 10, 11, 16, 17};

constexpr std::uint8_t WRITE_CLASS = 0xF1;
constexpr const char *STATUS_POLL = "A5 06 F9 03 06 08";

std::string Hex(const sim::Bytes &bytes)
{
    std::string text;
    static const char digits[] = "0123456789ABCDEF";
    for (std::uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

/// The write of band b of a channel as the band holds its values now (block 0x0A).
std::string BandWrite(unsigned code, const CFilter *band, int b)
{
    static const unsigned TYPE_CODES[] = {0, 6, 7};
    return BandFrame(code, b, band->GetGainIndex(), band->GetFreq(), band->GetQIndex(),
                     TYPE_CODES[band->GetType()], unsigned(band->GetEnable()));
}

// One connection for the whole suite: the read-all alone takes seconds. Each test starts
// from a quiet link with an empty frame log and leaves the link groups as it found them.
class PagesEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        GuiHarness::Options options;
        options.simulator = true;
        s_harness = new GuiHarness(options);
        s_connected = s_harness->StartConnected();
    }

    static void TearDownTestSuite()
    {
        delete s_harness;
        s_harness = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_connected);
        m_harness = s_harness;
    }

    // Every frame the tool wrote reached the processor whole.
    void TearDown() override { EXPECT_EQ(s_harness->DiscardedBytes(), 0u); }

    /// Clicks a tab and lets the link send what the page's load copied to partners; the frame
    /// log is then emptied.
    void ShowPage(ChannelTab tab)
    {
        m_harness->ClickTab(tab);
        m_harness->Simulator().ClearLog();
        Settle();
        m_harness->Simulator().ClearLog();
    }

    /// Waits until the link has sent everything the model had marked changed when the log was
    /// last cleared. The link polls only when no change is left, and one poll at a time: of
    /// two polls in the log, the second was built after the log was cleared.
    void Settle()
    {
        WaitFor(
            [this] {
                int polls = 0;
                for (const sim::ReceivedFrame &frame : m_harness->Frames())
                    polls += Hex(frame.bytes) == STATUS_POLL ? 1 : 0;
                return polls >= 2;
            },
            20s);
    }

    /// The writes the simulator received since the log was last cleared, as hex.
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> writes;
        for (const sim::ReceivedFrame &frame : m_harness->Frames()) {
            if (frame.bytes.size() > 2 && frame.bytes[2] == WRITE_CLASS)
                writes.push_back(Hex(frame.bytes));
        }
        return writes;
    }

    /// The writes since the log was last cleared, once the link has sent them all.
    std::vector<std::string> AwaitWrites()
    {
        Settle();
        return Writes();
    }

    QWidget *Page(ChannelTab tab) const { return m_harness->Window().Page(tab)->Window(); }

    template <class T = QWidget> T *Item(ChannelTab tab, int id) const
    {
        return qobject_cast<T *>(GetDlgItem(Page(tab), id));
    }

    /// Picks an item of a combo box in its drop-down list with the mouse.
    void PickItem(QComboBox *combo, int index)
    {
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        const QRect item = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        WaitFor([view] { return !view->isVisible(); });
    }

    /// The main window made the active window again. The offscreen platform can leave a closed
    /// drop-down list active, where a desktop gives the activation back; a box commits on the
    /// focus change that needs it.
    void Activate()
    {
        QApplication::setActiveWindow(&m_harness->Window());
        WaitFor([this] { return QApplication::activeWindow() == &m_harness->Window(); });
    }

    /// Types text into a box of a page and presses Enter, as a user commits it.
    void Type(ChannelTab tab, int boxId, const QString &text)
    {
        CNumEdit *box = Item<CNumEdit>(tab, boxId);
        ASSERT_NE(box, nullptr);
        Activate();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    void Key(ChannelTab tab, int sliderId, Qt::Key key)
    {
        QSlider *slider = Item<QSlider>(tab, sliderId);
        ASSERT_NE(slider, nullptr);
        Activate();
        slider->setFocus();
        QTest::keyClick(slider, key);
    }

    CAudioData &Model() const { return *theApp.m_pAudioData; }

    static inline GuiHarness *s_harness = nullptr;
    static inline bool s_connected = false;
    GuiHarness *m_harness = nullptr;
};

TEST_F(PagesEndToEnd, AMusicBandEditReachesBothMusicChannels)
{
    ShowPage(TAB_MUSIC);
    Type(TAB_MUSIC, 612, QStringLiteral("6"));
    const CFilter *left = Model().GetInData(IN_CH_MUSIC_L)->GetBand(0);
    const CFilter *right = Model().GetInData(IN_CH_MUSIC_R)->GetBand(0);
    ASSERT_EQ(left->GetGainIndex(), right->GetGainIndex());
    EXPECT_EQ(AwaitWrites(), (std::vector<std::string>{BandWrite(MUSIC_L, left, 0),
                                                       BandWrite(MUSIC_R, right, 0)}));
}

TEST_F(PagesEndToEnd, AMicrophoneLinkSendsTheBatchThenThePartnersCopies)
{
    // Microphone 2 first takes a value of its own, so that the copy shows.
    ShowPage(TAB_MIC2);
    Type(TAB_MIC2, 611, QStringLiteral("-9"));
    ASSERT_EQ(AwaitWrites().size(), 1u);
    m_harness->Simulator().ClearLog();

    ShowPage(TAB_MIC1);
    PickItem(Item<QComboBox>(TAB_MIC1, 708), 1);
    const CAudioInData *mic1 = Model().GetInData(IN_CH_MIC1);
    const CAudioInData *mic2 = Model().GetInData(IN_CH_MIC2);
    ASSERT_EQ(mic1->GetBand(0)->GetGainIndex(), mic2->GetBand(0)->GetGainIndex());

    // The input-channel batch: every band of microphone 1 with the copied values, then its
    // compressor and noise gate.
    std::vector<std::string> batch;
    for (int b = 0; b < mic1->GetBandCount(); ++b)
        batch.push_back(BandWrite(MIC_CODE[0], mic1->GetBand(b), b));
    batch.push_back(DrcFrame(MIC_CODE[0], mic1));
    batch.push_back(GateFrame(MIC_CODE[0], mic1));
    const std::vector<std::string> writes = AwaitWrites();
    ASSERT_GT(writes.size(), batch.size());
    EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + long(batch.size())), batch);
    // Then the change scan: what the page's refreshes copied back into microphone 2.
    for (auto it = writes.begin() + long(batch.size()); it != writes.end(); ++it) {
        const bool partnerDynamics =
            *it == DrcFrame(MIC_CODE[1], mic2) || *it == GateFrame(MIC_CODE[1], mic2);
        const bool mixer = it->rfind("A5 14 F1 60 04", 0) == 0;
        EXPECT_TRUE(partnerDynamics || mixer) << *it;
    }

    // Microphone 1 back in its own group: the microphones are apart again.
    PickItem(Item<QComboBox>(TAB_MIC1, 708), 0);
    EXPECT_EQ(g_micLinkGroup[0], 0);
    EXPECT_EQ(g_micLinkGroup[1], 1);
}

TEST_F(PagesEndToEnd, AnEffectParameterEditSendsItsFrame)
{
    ShowPage(TAB_EFFECT);
    Key(TAB_EFFECT, 694, Qt::Key_End);
    ASSERT_EQ(Model().GetEcho()->GetVolume(), 100);
    // Block 0x06: effect 0 (echo), the volume left and right, eight zero bytes.
    EXPECT_EQ(AwaitWrites(), (std::vector<std::string>{FrameHex(
                                 {0xF1, 0x06, 5, 0, 100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0})}));
}

TEST_F(PagesEndToEnd, ABandEditOnEachOutputPageReachesItsOutputs)
{
    struct SCase
    {
        ChannelTab tab;
        int gainBox;
        std::vector<int> outputs; // the page's output, then the outputs the edit is copied to
    };
    const SCase cases[] = {
        {TAB_MAIN_OUT1, 611, {OUT_CH_MAIN_L}},
        {TAB_MAIN_OUT2, 611, {OUT_CH_MAIN_R}},
        {TAB_BASS_OUT, 611, {OUT_CH_SUB}},
        {TAB_OTG, 612, {OUT_CH_OTG_L, OUT_CH_OTG_R}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(int(c.tab));
        ShowPage(c.tab);
        Type(c.tab, c.gainBox, QStringLiteral("-4"));
        std::vector<std::string> expected;
        for (int out : c.outputs) {
            const CFilter *band = Model().GetOutData(out)->GetBand(0);
            EXPECT_EQ(band->GetGainIndex(),
                      Model().GetOutData(c.outputs[0])->GetBand(0)->GetGainIndex());
            expected.push_back(BandWrite(OUT_CODE[out], band, 0));
        }
        EXPECT_EQ(AwaitWrites(), expected);
    }
}

TEST_F(PagesEndToEnd, ATypedCrossoverFrequencyIsAppliedByEnterOrEsc)
{
    // High-pass box 718 and slider 717, low-pass box 730 and slider 725; the window's own key rule
    // must leave the focus in the box until the page has read it.
    struct SCase
    {
        ChannelTab tab;
        int output;
        int box;
        const char *typed;
        Qt::Key key;
        int freq;
    };
    const SCase cases[] = {
        {TAB_MAIN_OUT1, OUT_CH_MAIN_L, 718, "150", Qt::Key_Return, 150},
        {TAB_MAIN_OUT1, OUT_CH_MAIN_L, 730, "9000", Qt::Key_Escape, 9000},
        {TAB_MAIN_OUT2, OUT_CH_MAIN_R, 718, "5", Qt::Key_Enter, 20},
        {TAB_MAIN_OUT2, OUT_CH_MAIN_R, 730, "12000", Qt::Key_Return, 12000},
        {TAB_BASS_OUT, OUT_CH_SUB, 718, "35", Qt::Key_Escape, 35},
        {TAB_BASS_OUT, OUT_CH_SUB, 730, "180", Qt::Key_Return, 180},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.tab)) + " box " + std::to_string(c.box) + " " + c.typed);
        ShowPage(c.tab);
        auto *box = Item<QLineEdit>(c.tab, c.box);
        ASSERT_NE(box, nullptr);
        Activate();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, c.key);
        const CAudioOutData *out = Model().GetOutData(c.output);
        const CFilter *section = c.box == 718 ? out->GetCrossoverHp() : out->GetCrossoverLp();
        EXPECT_EQ(section->GetXoverFreq(), c.freq);
        EXPECT_EQ(Item<QSlider>(c.tab, c.box == 718 ? 717 : 725)->value(), c.freq);
        EXPECT_TRUE(m_harness->Window().isVisible());
        EXPECT_EQ(AwaitWrites().size(), 1u) << "the section's frame";
    }
}

TEST_F(PagesEndToEnd, AMainOutputLinkSendsTheOutputBatch)
{
    ShowPage(TAB_MAIN_OUT1);
    Type(TAB_MAIN_OUT1, 611, QStringLiteral("5"));
    ASSERT_EQ(AwaitWrites().size(), 1u);
    m_harness->Simulator().ClearLog();

    ShowPage(TAB_MAIN_OUT2);
    PickItem(Item<QComboBox>(TAB_MAIN_OUT2, 732), 0);
    const CAudioOutData *out1 = Model().GetOutData(OUT_CH_MAIN_L);
    const CAudioOutData *out2 = Model().GetOutData(OUT_CH_MAIN_R);
    ASSERT_EQ(out2->GetBand(0)->GetGainIndex(), out1->GetBand(0)->GetGainIndex());

    // The output-channel batch: the ten bands of output 2 with the copied values first, then
    // phase, volume, compressor, mixer row, high-pass and low-pass: sixteen frames.
    const int bands = out2->GetBandCount() - 2;
    const std::vector<std::string> writes = AwaitWrites();
    ASSERT_GE(writes.size(), std::size_t(bands) + 6);
    for (int b = 0; b < bands; ++b)
        EXPECT_EQ(writes[std::size_t(b)], BandWrite(OUT_CODE[1], out2->GetBand(b), b)) << b;
    // Each of the six other frames by its block and its channel code (the mixer row by its
    // selector).
    const std::vector<std::string> blocks = {"F1 1A 0A", "F1 0F 0A", "F1 29 0A",
                                             "F1 60 08", "F1 1B 0A", "F1 1C 0A"};
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(writes[std::size_t(bands) + i].substr(6, 8), blocks[i]) << i;

    // Output 2 back in its own group: the outputs are apart again, nothing is copied.
    PickItem(Item<QComboBox>(TAB_MAIN_OUT2, 732), 1);
    EXPECT_EQ(g_outLinkGroup[0], 0);
    EXPECT_EQ(g_outLinkGroup[1], 1);
}

} // namespace
