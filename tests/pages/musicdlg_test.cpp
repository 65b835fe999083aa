/*
 * Drives the music-input page through its widgets and checks that each user edit reaches the
 * model, the partner channel when linked, the graph and the outgoing frames. Before each test the
 * fixture loads music left and clears every changed flag, so the frames a test checks are the ones
 * its own actions raise. The cases cover the EQ strip on both band pages, paging, edits still
 * pending when the page changes, clamped display of out-of-range values, the dynamics and
 * virtual-bass sliders, switches, captions per language, source radios, visibility rules and the
 * dialog template. Expected frames are encoded from the model's values after the edit and compared
 * as sorted lists, so the order in which frames are sent does not matter.
 */
#include "pages/musicdlg.h"

#include "controls/doublelabel.h"
#include "controls/numspin.h"
#include "controls/picturebutton.h"
#include "controls/slider.h"
#include "controls/xpbutton.h"
#include "model/audioindata.h"
#include "model/filter.h"
#include "platform/mfcbutton.h"
#include "tests/pages/pagefixture.h"

#include <QGroupBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr unsigned MUSIC_L = 6; // device channel codes of music left and right
constexpr unsigned MUSIC_R = 7;

// Fixture for every test below. Each test starts on music left with no flag raised. Its helpers
// read bands of the two music channels and build the EQ frames those bands should produce.
class MusicPageTest : public PageFixture<CMusicDlg>
{
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // The load itself raises flags: the copies to music right, as a later test shows. Clearing
        // them afterwards means each test starts with nothing pending.
        m_page->LoadChannel(IN_CH_MUSIC_L);
        m_model->SetAllChangedFlags(0);
    }

    // Channel index 0 is treated as music left and 1 as music right, as BandFrames maps them to
    // the device codes.
    CFilter *Band(int channel, int band) const
    {
        return m_model->GetInData(channel)->GetBand(band);
    }

    // Sorting makes the comparison ignore send order while keeping duplicates, so a frame raised
    // twice must be expected twice.
    static std::vector<std::string> Sorted(std::vector<std::string> frames)
    {
        std::sort(frames.begin(), frames.end());
        return frames;
    }

    /// The frames of band b of music left and, when linked, of music right, as the band holds
    /// its values now.
    std::vector<std::string> BandFrames(int band, bool linked) const
    {
        std::vector<std::string> frames;
        for (int ch : {0, 1}) {
            // When the channels are apart, music right is not touched, so only music left's frame
            // is expected.
            if (ch == 1 && !linked)
                break;
            const CFilter *f = Band(ch, band);
            // The band's type indexes this table to get the frame's type code, so only types 0 to
            // 2 are expected here.
            const unsigned codes[] = {0, 6, 7};
            // The encoding reads the band's current gain index, frequency, Q index and enable as
            // stored, so it must be called after the edit.
            frames.push_back(BandFrame(ch == 0 ? MUSIC_L : MUSIC_R, band, f->GetGainIndex(),
                                       f->GetFreq(), f->GetQIndex(), codes[f->GetType()],
                                       unsigned(f->GetEnable())));
        }
        return Sorted(frames);
    }
};

// ---- EQ columns: every kind of user edit, on both band pages, linked and apart ----

enum class Edit {
    // Each value drives one way of changing a band: through a box, a slider, a type button or the
    // graph. The switch in the test gives the exact keys and clicks.
    TypeGainEnter,
    TypeFreqTab,
    QBoxUpKey,
    GainSliderKey,
    GainSliderDrag,
    LowShelfButton,
    CheckedPeqButton,
    GraphDrag,
};

// One row of the strip table: where the edit happens, which edit it is, whether music right is
// linked, and the state expected afterwards.
struct SStripCase
{
    const char *name;
    // 0 is the first band page and 1 the second. The band is page * 6 + column, so page 1, column
    // 2 is band 8.
    int page;
    int column;
    Edit edit;
    bool linked;
    // expected
    int gain; // gain index of the band afterwards (-1: as before)
    int freq; // Hz (-1: as before)
    int q;    // Q index (-1: as before)
    int type; // FilterType (-1: as before)
    // Expected value of the column's gain slider, which every case checks. Across the table it
    // equals 240 minus the gain index: gain 290 gives -50, 300 gives -60 and 241 gives -1.
    int sliderPosition;
    const char *gainText; // nullptr: not checked
    const char *freqText;
    const char *qText;
    // Only the graph drag leaves the selection where the load put it. Every other edit selects the
    // band it changed.
    int graphBand;       // band selected on the graph afterwards
    // A graph drag sets frequency and gain, which are two flags, so its frames are expected twice
    // per channel.
    int flagsRaised = 1; // band flags the edit raises: one frame each, per channel
};

class MusicStripTest : public MusicPageTest, public ::testing::WithParamInterface<SStripCase>
{
};

// Runs one strip case end to end: edit, model, partner, widgets, graph selection and frames.
TEST_P(MusicStripTest, EditReachesItsBandThePartnerAndTheGraph)
{
    const SStripCase &c = GetParam();
    // Linking is decided by whether the two music entries of g_musicLinkGroup are equal. Apart,
    // music right gets a group one above music left's.
    g_musicLinkGroup[1] = c.linked ? g_musicLinkGroup[0] : g_musicLinkGroup[0] + 1;
    // Button 730 turns to the second band page before the edit, so the column then addresses bands
    // from 6 on.
    if (c.page == 1)
        QTest::mouseClick(Item(730), Qt::LeftButton);
    // For example, page 1, column 3 gives band 9.
    const int band = c.page * 6 + c.column;
    struct SBand
    {
        int gain, freq, q, type;
    };
    const auto values = [](const CFilter *f) {
        return SBand{f->GetGainIndex(), f->GetFreq(), f->GetQIndex(), f->GetType()};
    };
    // Snapshots taken before the edit let -1 in a case mean "unchanged", and let the unlinked
    // partner be checked against its own earlier values.
    const SBand before = values(Band(0, band));
    const SBand partnerBefore = values(Band(1, band));

    switch (c.edit) {
    case Edit::TypeGainEnter:
        // Typing 5 and pressing Return commits it. The cases expect gain index 290 and the text
        // 5.0, which is 240 plus 50 tenths of a dB.
        Type(612 + c.column, QStringLiteral("5"), Qt::Key_Return);
        break;
    case Edit::TypeFreqTab:
        // Tab moves the focus away, and that commits the typed frequency.
        Type(633 + c.column, QStringLiteral("1234"), Qt::Key_Tab);
        break;
    case Edit::QBoxUpKey:
        // The box needs the focus for the key to reach it. One Up step takes the cases from Q
        // index 10 to 11, shown as 1.1.
        Item(647 + c.column)->setFocus();
        QTest::keyClick(Item(647 + c.column), Qt::Key_Up);
        break;
    case Edit::GainSliderKey:
        Item(626 + c.column)->setFocus();
        QTest::keyClick(Item(626 + c.column), Qt::Key_Up); // toward the top: +0.1 dB
        break;
    case Edit::GainSliderDrag: {
        auto *slider = Item<Slider>(626 + c.column);
        // Holding the slider down across two positions models a drag. The case expects a single
        // frame per channel, so the intermediate -30 leaves no frame of its own.
        slider->setSliderDown(true);
        slider->setSliderPosition(-30);
        slider->setSliderPosition(-60);
        slider->setSliderDown(false);
        break;
    }
    case Edit::LowShelfButton:
        QTest::mouseClick(Item(668 + c.column), Qt::LeftButton);
        break;
    case Edit::CheckedPeqButton: // already checked: the setter runs again all the same
        QTest::mouseClick(Item(661 + c.column), Qt::LeftButton);
        break;
    case Edit::GraphDrag:
        // The graph has already written the dragged values through the band's setters.
        Band(0, band)->SetFreq(2500);
        Band(0, band)->SetGain(300);
        // UpdateBandFromPlot refreshes the column from the band and copies it to a linked partner.
        // It does not resend per intermediate position.
        m_page->UpdateBandFromPlot(band);
        break;
    }

    const CFilter *after = Band(0, band);
    // A negative expectation means the field must keep the value it had before the edit.
    EXPECT_EQ(after->GetGainIndex(), c.gain < 0 ? before.gain : c.gain);
    EXPECT_EQ(after->GetFreq(), c.freq < 0 ? before.freq : c.freq);
    EXPECT_EQ(after->GetQIndex(), c.q < 0 ? before.q : c.q);
    EXPECT_EQ(after->GetType(), c.type < 0 ? before.type : c.type);
    const CFilter *partner = Band(1, band);
    // Linked, all four fields of music right must match music left's new values. Apart, the
    // partner's gain and frequency must be untouched.
    if (c.linked) {
        EXPECT_EQ(partner->GetGainIndex(), after->GetGainIndex());
        EXPECT_EQ(partner->GetFreq(), after->GetFreq());
        EXPECT_EQ(partner->GetQIndex(), after->GetQIndex());
        EXPECT_EQ(partner->GetType(), after->GetType());
    } else {
        EXPECT_EQ(partner->GetGainIndex(), partnerBefore.gain);
        EXPECT_EQ(partner->GetFreq(), partnerBefore.freq);
    }
    // This is checked in every case. Edits that leave gain alone expect 0, the position of gain
    // index 240.
    EXPECT_EQ(Item<Slider>(626 + c.column)->value(), c.sliderPosition);
    // Box ids are the column-0 ids of the gain, frequency and Q boxes. A null text skips that box.
    const std::pair<int, const char *> texts[] = {
        {612, c.gainText}, {633, c.freqText}, {647, c.qText}};
    for (const auto &[boxId, text] : texts) {
        if (text != nullptr) {
            EXPECT_EQ(Item<CNumEdit>(boxId + c.column)->text(), QString::fromUtf8(text));
        }
    }
    EXPECT_EQ(m_plot->GetSelectedBand(), c.graphBand);
    std::vector<std::string> expected;
    // Each raised flag sends the band's whole frame again, so the expected list holds flagsRaised
    // copies for each channel sent.
    for (int i = 0; i < c.flagsRaised; ++i) {
        const std::vector<std::string> once = BandFrames(band, c.linked);
        expected.insert(expected.end(), once.begin(), once.end());
    }
    EXPECT_EQ(Sorted(Frames()), Sorted(expected));
    // None of the keys used, Return included, may close the page.
    EXPECT_TRUE(m_page->isVisible());
}

// Each row lists name, page, column, edit, linked, then the expected gain, freq, Q, type, slider
// value, gain, freq and Q texts, graph band and, last, the number of flags raised when it is not
// 1.
const SStripCase STRIP_CASES[] = {
    {"GainTypedEnter", 0, 0, Edit::TypeGainEnter, true, 290, -1, -1, -1, -50, "5.0", nullptr,
     nullptr, 0},
    {"GainTypedEnterApart", 0, 3, Edit::TypeGainEnter, false, 290, -1, -1, -1, -50, "5.0", nullptr,
     nullptr, 3},
    {"GainTypedSecondPage", 1, 2, Edit::TypeGainEnter, true, 290, -1, -1, -1, -50, "5.0", nullptr,
     nullptr, 8},
    {"FreqTypedTab", 0, 1, Edit::TypeFreqTab, true, -1, 1234, -1, -1, 0, nullptr, "1234", nullptr,
     1},
    {"FreqTypedTabApart", 1, 3, Edit::TypeFreqTab, false, -1, 1234, -1, -1, 0, nullptr, "1234",
     nullptr, 9},
    {"QUpKey", 0, 5, Edit::QBoxUpKey, true, -1, -1, 11, -1, 0, nullptr, nullptr, "1.1", 5},
    {"GainSliderKey", 1, 0, Edit::GainSliderKey, true, 241, -1, -1, -1, -1, "0.1", nullptr, nullptr,
     6},
    {"GainSliderDragApart", 0, 4, Edit::GainSliderDrag, false, 300, -1, -1, -1, -60, "6.0", nullptr,
     nullptr, 4},
    {"LowShelf", 0, 2, Edit::LowShelfButton, true, -1, -1, -1, 1, 0, nullptr, nullptr, nullptr, 2},
    {"LowShelfSecondPageApart", 1, 1, Edit::LowShelfButton, false, -1, -1, -1, 1, 0, nullptr,
     nullptr, nullptr, 7},
    {"CheckedPeq", 1, 3, Edit::CheckedPeqButton, true, -1, -1, -1, 0, 0, nullptr, nullptr, nullptr,
     9},
    // A drag leaves the graph's selection (band 0 after the load) alone.
    {"GraphDrag", 0, 2, Edit::GraphDrag, true, 300, 2500, -1, -1, -60, "6.0", "2500", nullptr, 0,
     2},
};

// Test names are taken from each case's name field.
INSTANTIATE_TEST_SUITE_P(Columns, MusicStripTest, ::testing::ValuesIn(STRIP_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The page shows page 0 when the graph reports band 8. It turns to page 1 so that band 8 sits in
// column 2, whose frequency box is 635 and gain slider 628. Gain 200 gives slider 240 - 200 = 40.
TEST_F(MusicPageTest, GraphDragOfABandOnTheOtherPageTurnsThePage)
{
    Band(0, 8)->SetFreq(3000);
    Band(0, 8)->SetGain(200);
    m_page->UpdateBandFromPlot(8);
    EXPECT_EQ(m_page->Strip().m_page, 1);
    EXPECT_EQ(Item<CNumEdit>(635)->text(), QStringLiteral("3000"));
    EXPECT_EQ(Item<Slider>(628)->value(), 40);
    // The column labels are renumbered 7 to 12 on the second page.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetDlgItemText(m_page, 605 + i), QString::number(7 + i));
    // The channels are linked by default, so music right receives the dragged values too.
    EXPECT_EQ(Band(1, 8)->GetFreq(), 3000);
    EXPECT_EQ(Band(1, 8)->GetGainIndex(), 200);
}

TEST_F(MusicPageTest, PagingShowsTheRightColumnsAndButtons)
{
    // On the first page the previous button (729) is disabled. The bitmaps of both buttons change
    // with the page.
    EXPECT_FALSE(Item(729)->isEnabled());
    EXPECT_EQ(GetButtonBitmap(Item(729)), 247);
    EXPECT_EQ(GetButtonBitmap(Item(730)), 246);
    QTest::mouseClick(Item(730), Qt::LeftButton);
    EXPECT_EQ(GetButtonBitmap(Item(729)), 248);
    EXPECT_EQ(GetButtonBitmap(Item(730)), 245);
    EXPECT_FALSE(Item(730)->isEnabled());
    // Page 1 shows only four columns (bands 6 to 9). Columns 4 to 6 hide every widget row, labels
    // included.
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        const bool shown = c < 4;
        for (int id : {605, 612, 626, 633, 647, 661, 668, 675})
            EXPECT_EQ(Item(id + c)->isVisible(), shown);
        EXPECT_FALSE(Item(619 + c)->isVisible()); // spins never show
    }
    // Column 0 of page 1 now shows band 6's frequency.
    EXPECT_EQ(Item<CNumEdit>(633)->text(), QStringLiteral("800"));
    // Label 610 is hidden on page 1 yet still carries the number of the band it would show.
    EXPECT_EQ(GetDlgItemText(m_page, 610), QStringLiteral("12")); // hidden, still relabelled
    QTest::mouseClick(Item(729), Qt::LeftButton);
    for (int c = 0; c < 6; ++c)
        EXPECT_TRUE(Item(612 + c)->isVisible());
    // On page 0 six columns show. Column 6 (ids ending 618 and the like) stays hidden on both
    // pages.
    EXPECT_FALSE(Item(618)->isVisible()); // the seventh column never shows
    // Paging changes only what is shown and raises no flag.
    EXPECT_TRUE(Frames().empty());
}

// ---- fault: an edit still being typed when the band page changes under it ----

TEST_F(MusicPageTest, PendingEditCommitsToTheBandItWasTypedFor)
{
    // Box 634 is column 1's frequency, which is band 1 on page 0. The text is typed but not
    // committed.
    CNumEdit *box = Item<CNumEdit>(633 + 1);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("4321"));
    // The graph reports a drag on the other page before the box lost the focus.
    m_page->UpdateBandFromPlot(9);
    EXPECT_EQ(Band(0, 1)->GetFreq(), 4321);
    EXPECT_EQ(Band(0, 7)->GetFreq(), 1000);
    // Losing the focus afterwards must not commit the text a second time into band 7.
    QApplication::focusWidget()->clearFocus();
    EXPECT_EQ(Band(0, 7)->GetFreq(), 1000);

    // On page 1, column 2 is band 8, and Tab commits there directly.
    Type(633 + 2, QStringLiteral("777"), Qt::Key_Tab); // a plain commit on page 1: band 8
    EXPECT_EQ(Band(0, 8)->GetFreq(), 777);
    box = Item<CNumEdit>(633);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("99"));
    // Box 633 holds 99 for band 6 when PREV turns back to page 0. The edit commits to band 6, and
    // band 0 keeps its 50.
    QTest::mouseClick(Item(729), Qt::LeftButton); // PREV while typing into band 6's box
    EXPECT_EQ(Band(0, 6)->GetFreq(), 99);
    EXPECT_EQ(Band(0, 0)->GetFreq(), 50);
}

TEST_F(MusicPageTest, ReloadDropsAPendingEditAndBandsBeyondTheEqAreIgnored)
{
    CNumEdit *box = Item<CNumEdit>(612);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("9"));
    // Reloading while 9 sits uncommitted in the box throws it away. The box shows the model's 0.0
    // again, and losing the focus writes nothing.
    m_page->LoadChannel(IN_CH_MUSIC_L);
    box->clearFocus();
    EXPECT_EQ(Band(0, 0)->GetGainIndex(), 240);
    EXPECT_EQ(box->text(), QStringLiteral("0.0"));
    m_model->SetAllChangedFlags(0);

    // Bands 10, -1 and 31 are all ignored. The page stays on page 0 and nothing is sent.
    m_page->UpdateBandFromPlot(10);
    m_page->UpdateBandFromPlot(-1);
    m_page->UpdateBandFromPlot(31);
    EXPECT_EQ(m_page->Strip().m_page, 0);
    EXPECT_TRUE(Frames().empty());
}

// ---- fault: values out of the boxes' ranges from the device or a file ----

TEST_F(MusicPageTest, OutOfRangeBandValuesShowClampedAndStayInTheModel)
{
    QTest::mouseClick(Item(730), Qt::LeftButton);
    QTest::mouseClick(Item(729), Qt::LeftButton);
    // A scene whose band 1 lies outside every range: the setters store without checking.
    Band(0, 1)->SetFreq(25000);
    Band(0, 1)->SetGain(400);
    Band(0, 1)->SetQ(2000);
    Band(0, 2)->SetFreq(5);
    Band(0, 2)->SetQ(1);
    Band(0, 2)->SetGain(-20);
    // The flags raised by the direct setter calls are cleared before the load, and again after it,
    // so nothing pending is left over.
    m_model->SetAllChangedFlags(0);
    m_page->LoadChannel(IN_CH_MUSIC_L);
    m_model->SetAllChangedFlags(0);

    // Band 1's frequency of 25000 shows as 20000 and gain 400 as 12.0 with the slider at -120.
    // Band 2 shows 20 Hz, -24.0 dB, Q 0.4 and slider 240.
    EXPECT_EQ(Item<CNumEdit>(634)->text(), QStringLiteral("20000"));
    EXPECT_EQ(Item<CNumEdit>(613)->text(), QStringLiteral("12.0"));
    EXPECT_EQ(Item<CNumEdit>(648)->text(), QStringLiteral("128.0"));
    EXPECT_EQ(Item<Slider>(627)->value(), -120);
    EXPECT_EQ(Item<CNumEdit>(635)->text(), QStringLiteral("20"));
    EXPECT_EQ(Item<CNumEdit>(614)->text(), QStringLiteral("-24.0"));
    EXPECT_EQ(Item<CNumEdit>(649)->text(), QStringLiteral("0.4"));
    EXPECT_EQ(Item<Slider>(628)->value(), 240);
    // The display clamps while the model keeps the raw values.
    EXPECT_EQ(Band(0, 1)->GetFreq(), 25000);
    EXPECT_EQ(Band(0, 2)->GetGainIndex(), -20);
    // A step from the shown value starts at the clamped value.
    Item(634)->setFocus();
    // The step starts from the shown 20000, not the stored 25000, so it lands on 19999.
    QTest::keyClick(Item(634), Qt::Key_Down);
    EXPECT_EQ(Band(0, 1)->GetFreq(), 19999);
}

// ---- wire forms of the other groups the page changes, from the protocol's block layouts ----

std::string VBassFrame(const CAudioData &d)
{
    // Both frequencies go out low byte first, so 300 gives 0x2C then 0x01. The pre-gain is offset
    // by 100, so -72 goes out as 28.
    const unsigned low = unsigned(d.GetVBassLowPassFreq());
    const unsigned high = unsigned(d.GetVBassHighPassFreq());
    return FrameHex({0xF1, 0x01, 0x18, unsigned(d.GetVBassSwitch()), low & 0xFF, low >> 8,
                     high & 0xFF, high >> 8, unsigned(d.GetVBassIntensity()),
                     unsigned(d.GetVBassPreGain() + 100)});
}

std::string SourceFrame(unsigned source)
{
    // The source number is the frame's last byte.
    return FrameHex({0xF9, 0x55, source});
}

TEST_F(MusicPageTest, GoldenWireFormsMatchTheSharedVectors)
{
    // The encoders above against the shared golden vectors, so that they are trusted below.
    CAudioInData *music = m_model->GetInData(IN_CH_MUSIC_L);
    // These gate values give the fixed bytes of the golden gate frame on the next line.
    music->SetGateOn(1);
    music->SetGateHold(200);
    music->SetGateAttack(10);
    music->SetGateRelease(20);
    music->SetGateStartLevel(-40);
    music->SetGateEndLevel(-40);
    EXPECT_EQ(GateFrame(MUSIC_L, music), "A5 0F F1 12 06 01 C8 00 0A 00 14 00 28 28 4F");
    EXPECT_EQ(BandFrame(0, 0, 240, 1000, 10, 0), "A5 10 F1 0A 00 01 01 01 00 64 E8 03 64 00 00 C1");
}

// ---- every labelled slider of the page at both ends of its range ----

enum class Group {
    Comp,
    Gate,
    VBass,
};

struct SRowCase
{
    int sliderId;
    int labelId;
    Group group;
    // Reads the row's value back for a given channel, so the same row can check music right where
    // its group copies.
    int (*model)(const CAudioData &, int channel);
    int minimum;
    const char *minimumText;
    int maximum;
    const char *maximumText;
};

// Ratio 1 is shown as OFF. The virtual-bass switch row (741) is a slider whose ends show OFF and
// ON.
const SRowCase ROW_CASES[] = {
    {704, 699, Group::Comp,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetCompThreshold(); }, -96, "-96db", 0,
     "0db"},
    {705, 700, Group::Comp,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetCompRatio(); }, 1, "OFF", 100,
     "100:1"},
    {706, 701, Group::Comp,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetCompKnee(); }, 0, "0", 30, "30"},
    {707, 702, Group::Comp,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetCompAttack(); }, 1, "1ms", 3000,
     "3000ms"},
    {708, 703, Group::Comp,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetCompRelease(); }, 1, "1ms", 5000,
     "5000ms"},
    {720, 715, Group::Gate,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetGateStartLevel(); }, -80, "-80db",
     0, "0db"},
    {721, 716, Group::Gate,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetGateEndLevel(); }, -80, "-80db", 0,
     "0db"},
    {722, 717, Group::Gate,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetGateHold(); }, 0, "0ms", 5000,
     "5000ms"},
    {723, 718, Group::Gate,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetGateAttack(); }, 0, "0ms", 100,
     "100ms"},
    {724, 719, Group::Gate,
     [](const CAudioData &d, int c) { return d.GetInData(c)->GetGateRelease(); }, 0, "0ms", 100,
     "100ms"},
    {742, 737, Group::VBass, [](const CAudioData &d, int) { return d.GetVBassLowPassFreq(); }, 20,
     "20Hz", 300, "300Hz"},
    {743, 738, Group::VBass, [](const CAudioData &d, int) { return d.GetVBassHighPassFreq(); }, 20,
     "20Hz", 300, "300Hz"},
    {744, 739, Group::VBass, [](const CAudioData &d, int) { return d.GetVBassIntensity(); }, 0,
     "0%", 200, "200%"},
    {745, 740, Group::VBass, [](const CAudioData &d, int) { return d.GetVBassPreGain(); }, -72,
     "-72dB", 18, "18dB"},
    {741, 736, Group::VBass, [](const CAudioData &d, int) { return d.GetVBassSwitch(); }, 0, "OFF",
     1, "ON"},
};

TEST_F(MusicPageTest, EverySliderAppliesAtBothEndsAndCopiesByItsPolicy)
{
    for (const SRowCase &c : ROW_CASES) {
        for (const bool top : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.sliderId << (top ? " maximum" : " minimum"));
            auto *slider = Item<Slider>(c.sliderId);
            // Home and End move the slider to its ends. Each move must raise exactly its group's
            // frames, with no frame left from the previous row.
            QTest::keyClick(slider, top ? Qt::Key_End : Qt::Key_Home);
            const int expected = top ? c.maximum : c.minimum;
            EXPECT_EQ(slider->value(), expected);
            EXPECT_EQ(Item<DoubleLabel>(c.labelId)->GetValue(),
                      QString::fromUtf8(top ? c.maximumText : c.minimumText));
            EXPECT_EQ(c.model(*m_model, IN_CH_MUSIC_L), expected);
            const CAudioInData *left = m_model->GetInData(IN_CH_MUSIC_L);
            std::vector<std::string> frames;
            switch (c.group) {
            // Compressor and gate values copy to music right, so both channels send, and both
            // frames are encoded from music left's values.
            case Group::Comp:
                EXPECT_EQ(c.model(*m_model, IN_CH_MUSIC_R), expected);
                frames = {DrcFrame(MUSIC_L, left), DrcFrame(MUSIC_R, left)};
                break;
            case Group::Gate:
                EXPECT_EQ(c.model(*m_model, IN_CH_MUSIC_R), expected);
                frames = {GateFrame(MUSIC_L, left), GateFrame(MUSIC_R, left)};
                break;
            // Virtual bass is a single setting of the model, not one per channel, so it produces
            // one frame.
            case Group::VBass:
                frames = {VBassFrame(*m_model)};
                break;
            }
            EXPECT_EQ(Sorted(Frames()), Sorted(frames));
        }
    }
}

TEST_F(MusicPageTest, ApartTheMusicChannelsKeepTheirOwnDynamics)
{
    // Giving music right its own group separates the channels.
    g_musicLinkGroup[1] = 1;
    QTest::keyClick(Item(704), Qt::Key_Home);
    QTest::mouseClick(Item(709), Qt::LeftButton);
    EXPECT_EQ(m_model->GetInData(IN_CH_MUSIC_L)->GetCompThreshold(), -96);
    EXPECT_NE(m_model->GetInData(IN_CH_MUSIC_R)->GetCompThreshold(), -96);
    // The gate switch flipped music left only, so music right now holds the opposite state.
    EXPECT_EQ(m_model->GetInData(IN_CH_MUSIC_R)->GetGateOn(),
              1 - m_model->GetInData(IN_CH_MUSIC_L)->GetGateOn());
    const CAudioInData *left = m_model->GetInData(IN_CH_MUSIC_L);
    // Only music left's frames go out, one for the threshold and one for the switch.
    EXPECT_EQ(Sorted(Frames()), Sorted({DrcFrame(MUSIC_L, left), GateFrame(MUSIC_L, left)}));
}

// ---- switches ----

TEST_F(MusicPageTest, SwitchClickSetsTheOppositeOfTheModelNotOfItsLook)
{
    CAudioInData *left = m_model->GetInData(IN_CH_MUSIC_L);
    // Setting the gate off and reloading makes the face start from the model's off state.
    left->SetGateOn(0);
    m_page->LoadChannel(IN_CH_MUSIC_L);
    m_model->SetAllChangedFlags(0);
    auto *gate = Item<CMFCButton>(709);
    EXPECT_EQ(gate->GetFaceColor(), SWITCH_FACE_OFF);

    QTest::mouseClick(gate, Qt::LeftButton);
    EXPECT_EQ(left->GetGateOn(), 1);
    EXPECT_EQ(m_model->GetInData(IN_CH_MUSIC_R)->GetGateOn(), 1);
    EXPECT_EQ(gate->GetFaceColor(), SWITCH_FACE_ON);
    // The pixel check shows that the face colour is actually painted, not just stored.
    EXPECT_EQ(gate->grab().toImage().pixelColor(4, gate->height() / 2), QColor(0x99, 0xD9, 0xEA));
    EXPECT_EQ(gate->text(), QStringLiteral("打开"));
    EXPECT_EQ(Sorted(Frames()), Sorted({GateFrame(MUSIC_L, left), GateFrame(MUSIC_R, left)}));
    QTest::mouseClick(gate, Qt::LeftButton);
    EXPECT_EQ(left->GetGateOn(), 0);
    EXPECT_EQ(gate->GetFaceColor(), SWITCH_FACE_OFF);
    EXPECT_EQ(gate->text(), QStringLiteral("关闭"));

    // A copy from the partner's page turned the gate on behind this page's back: the click
    // turns it off, so the face keeps its colour.
    left->SetGateOn(1);
    QTest::mouseClick(gate, Qt::LeftButton);
    EXPECT_EQ(left->GetGateOn(), 0);
    EXPECT_EQ(gate->GetFaceColor(), SWITCH_FACE_OFF);

    // The virtual-bass switch (747) follows the same rule on the shared setting.
    auto *vbass = Item<CMFCButton>(747);
    QTest::mouseClick(vbass, Qt::LeftButton);
    EXPECT_EQ(m_model->GetVBassSwitch(), 1);
    EXPECT_EQ(vbass->GetFaceColor(), SWITCH_FACE_ON);
}

TEST_F(MusicPageTest, LoudnessAndBassEnhanceExcludeEachOtherAndEveryLoadHidesThem)
{
    m_model->SetLoudness(0);
    m_model->SetBassEnhance(0);
    // The load hides both buttons, so the handler is called directly rather than by a click.
    m_page->LoadChannel(IN_CH_MUSIC_L);
    auto *loudness = Item<CMFCButton>(725);
    auto *enhance = Item<CMFCButton>(726);
    EXPECT_FALSE(loudness->isVisible());
    EXPECT_FALSE(enhance->isVisible());
    // Turning loudness on disables bass enhance. Turning it off again enables it.
    m_page->OnBnClickedLoudness();
    EXPECT_EQ(m_model->GetLoudness(), 1);
    EXPECT_EQ(loudness->text(), QStringLiteral("等响:开"));
    EXPECT_TRUE(loudness->isEnabled());
    EXPECT_FALSE(enhance->isEnabled());
    m_page->OnBnClickedLoudness();
    EXPECT_TRUE(enhance->isEnabled());
    m_model->SetBassEnhance(255); // the processor has no bass enhance: enables stay
    m_page->OnBnClickedLoudness();
    EXPECT_TRUE(enhance->isEnabled());
}

// ---- a load shows every field and raises only the partner copies ----

TEST_F(MusicPageTest, LoadShowsEveryFieldAndRaisesOnlyThePartnerCopies)
{
    CAudioInData *left = m_model->GetInData(IN_CH_MUSIC_L);
    left->SetCompOn(1);
    left->SetCompThreshold(-31);
    left->SetCompRatio(7);
    left->SetCompKnee(5);
    left->SetCompAttack(55);
    left->SetCompRelease(666);
    left->SetGateOn(0);
    left->SetGateStartLevel(-51);
    left->SetGateEndLevel(-62);
    left->SetGateHold(333);
    left->SetGateAttack(44);
    left->SetGateRelease(77);
    m_model->SetVBassLowPassFreq(120);
    m_model->SetVBassHighPassFreq(150);
    m_model->SetVBassIntensity(80);
    m_model->SetVBassPreGain(-10);
    m_model->SetVBassSwitch(1);
    left->GetBand(3)->SetGain(123);
    left->GetBand(3)->SetFreq(4567);
    left->GetBand(3)->SetQ(25);
    left->GetBand(3)->SetType(FILTER_HIGH_SHELF);
    m_model->SetAllChangedFlags(0);
    // The virtual-bass change flags are cleared one by one through member pointers after
    // SetAllChangedFlags, so none of them is still raised at the load.
    for (void (CAudioData::*clear)(int) :
         {&CAudioData::SetVBassSwitchChanged, &CAudioData::SetVBassLowPassFreqChanged,
          &CAudioData::SetVBassHighPassFreqChanged, &CAudioData::SetVBassIntensityChanged,
          &CAudioData::SetVBassPreGainChanged})
        (m_model.get()->*clear)(0);
    m_page->LoadChannel(IN_CH_MUSIC_L);

    // Slider 629 is column 3's gain: gain index 123 gives 240 - 123 = 117.
    const std::pair<int, int> positions[] = {{704, -31}, {705, 7},   {706, 5},   {707, 55},
                                             {708, 666}, {720, -51}, {721, -62}, {722, 333},
                                             {723, 44},  {724, 77},  {742, 120}, {743, 150},
                                             {744, 80},  {745, -10}, {629, 117}};
    for (const auto &[id, position] : positions)
        EXPECT_EQ(Item<Slider>(id)->value(), position) << id;
    EXPECT_EQ(Item<DoubleLabel>(700)->GetValue(), QStringLiteral("7:1"));
    EXPECT_EQ(Item<DoubleLabel>(740)->GetValue(), QStringLiteral("-10dB"));
    // Gain 123 shows as -11.7 dB, and Q index 25 as 2.5.
    EXPECT_EQ(Item<CNumEdit>(615)->text(), QStringLiteral("-11.7"));
    EXPECT_EQ(Item<CNumEdit>(636)->text(), QStringLiteral("4567"));
    EXPECT_EQ(Item<CNumEdit>(650)->text(), QStringLiteral("2.5"));
    // The high-shelf type checks column 3's button in the third type row (678) and unchecks its
    // button in the first row (664).
    EXPECT_TRUE(Item<CXPButton>(678)->GetChecked());
    EXPECT_FALSE(Item<CXPButton>(664)->GetChecked());
    // 693 follows the compressor's on value, 709 the gate's and 747 the virtual-bass switch.
    EXPECT_EQ(Item<CMFCButton>(693)->GetFaceColor(), SWITCH_FACE_ON);
    EXPECT_EQ(Item<CMFCButton>(709)->GetFaceColor(), SWITCH_FACE_OFF);
    EXPECT_EQ(Item<CMFCButton>(747)->GetFaceColor(), SWITCH_FACE_ON);
    EXPECT_EQ(m_plot->GetSelectedBand(), 0);
    // Only the copies to music right: the five compressor and five gate values (each its own
    // flag, so its own frame), nothing of music left and no switch.
    std::vector<std::string> copies;
    for (int i = 0; i < 5; ++i) {
        copies.push_back(DrcFrame(MUSIC_R, left));
        copies.push_back(GateFrame(MUSIC_R, left));
    }
    EXPECT_EQ(Sorted(Frames()), Sorted(copies));
}

// ---- texts in every language ----

struct SCaptionCase
{
    // Value written to g_language before the reload.
    int language;
    int id;
    bool label; // a DoubleLabel's caption rather than the control's text
    const char *text;
};

// The tricky ones, typed here from the texts the users know: colons full-width or not,
// captions without a colon, the Thai sara am written as two characters, trailing words.
const SCaptionCase CAPTION_CASES[] = {
    {0, 601, false, "增益"},
    {0, 699, true, "压限启动电平："},
    {0, 715, true, "噪声门进入电平:"},
    {0, 727, false, "压限开关:"},
    {0, 682, false, "音乐输入:"},
    {0, 693, false, "关闭"},
    {1, 604, false, "Q"},
    {1, 699, true, "Limit:"},
    {1, 737, true, "VBass low cutoff frequency:"},
    {1, 739, true, "Vbass intensity:"},
    {1, 728, false, "Noisegate switch:"},
    {1, 693, false, "close"},
    {2, 727, false, "สวิตช์จํากัด:"},
    {2, 740, true, "กำไรเบสเสมือน:"},
    {3, 693, false, "Đóng cửa"},
    {3, 682, false, "Ngõ vào:"},
    {3, 604, false, "Độ nhọn"},
    {4, 699, true, "Terbatas"},
    {4, 703, true, "Waktu Lepaskan:"},
    {4, 717, true, "Saktu Tunggu:"},
    {4, 746, false, "虚拟低音开关:"},
};

// Each case sets the language and reloads, because captions are set by LoadChannel.
TEST_F(MusicPageTest, CaptionsFollowTheLanguageAtEachLoad)
{
    // With the compressor off, 693 shows its off caption in each language.
    m_model->GetInData(IN_CH_MUSIC_L)->SetCompOn(0);
    for (const SCaptionCase &c : CAPTION_CASES) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " id " << c.id);
        g_language = c.language;
        m_page->LoadChannel(IN_CH_MUSIC_L);
        const QString shown =
            c.label ? Item<DoubleLabel>(c.id)->GetCaption() : GetDlgItemText(m_page, c.id);
        EXPECT_EQ(shown, QString::fromUtf8(c.text));
    }
}

// ---- input source ----

TEST_F(MusicPageTest, SourceRadiosSetTheModelAndFollowTheDeviceReport)
{
    auto *bt = Item<QRadioButton>(684);
    // The click lands on the radio's indicator, at x 6 and half the height.
    const QPoint indicator(6, bt->height() / 2);
    QTest::mouseClick(bt, Qt::LeftButton, {}, indicator);
    EXPECT_EQ(m_model->GetMusicSource(), 1);
    EXPECT_EQ(Frames(), std::vector<std::string>{SourceFrame(1)});
    QTest::mouseClick(bt, Qt::LeftButton, {}, indicator); // the checked radio: sent again
    EXPECT_EQ(Frames(), std::vector<std::string>{SourceFrame(1)});

    m_model->SetMusicSource(5); // an import changed the model: the radios keep the click
    m_page->LoadChannel(IN_CH_MUSIC_L);
    EXPECT_TRUE(bt->isChecked());
    m_model->SetAllChangedFlags(0);

    // Source 8 checks radio 691, which is 683 + 8, and clears every other radio.
    m_page->SetInputSource(8);
    EXPECT_TRUE(Item<QRadioButton>(691)->isChecked());
    for (int id = 683; id <= 692; ++id) {
        if (id != 691) {
            EXPECT_FALSE(Item<QRadioButton>(id)->isChecked()) << id;
        }
    }
    // Sources 10 and -1 lie outside 0 to 9 and leave radio 691 checked. No frame is sent.
    m_page->SetInputSource(10);
    m_page->SetInputSource(-1);
    EXPECT_TRUE(Item<QRadioButton>(691)->isChecked());
    // Radio 691 stays hidden even while it is checked.
    EXPECT_FALSE(Item(691)->isVisible());
    EXPECT_TRUE(Frames().empty());
}

// ---- virtual bass visibility ----

TEST_F(MusicPageTest, VirtualBassShowsOnlyWhenTheProcessorAnsweredItsRead)
{
    const int shownIds[] = {746, 747, 732, 735, 737, 740, 742, 745};
    struct
    {
        int connected;
        int answered;
        bool shown;
    } cases[] = {{1, 0, false}, {1, 1, true}, {0, 0, true}, {1, 0, false}, {0, 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.connected << c.answered);
        g_connected = c.connected;
        g_sceneImage.header.vbass_flag = c.answered;
        m_page->LoadChannel(IN_CH_MUSIC_L);
        for (int id : shownIds)
            EXPECT_EQ(Item(id)->isVisible(), c.shown) << id;
        // 731, 736 and 741 are hidden in every case.
        for (int id : {731, 736, 741})
            EXPECT_FALSE(Item(id)->isVisible()) << id;
    }
}

// ---- keys ----

TEST_F(MusicPageTest, EnterAndEscCommitTheBoxAndCloseNothing)
{
    // Escape in a box commits as Return does: -3 dB becomes gain index 210.
    Type(613, QStringLiteral("-3"), Qt::Key_Escape);
    EXPECT_EQ(m_model->GetInData(IN_CH_MUSIC_L)->GetBand(1)->GetGainIndex(), 210);
    for (int id : {633, 647, 704, 626}) {
        Item(id)->setFocus();
        QTest::keyClick(Item(id), Qt::Key_Return);
        QTest::keyClick(Item(id), Qt::Key_Escape);
    }
    // Escape on the page itself closes nothing, and the host's result stays 0.
    QTest::keyClick(m_page, Qt::Key_Escape);
    EXPECT_TRUE(m_host->isVisible());
    EXPECT_TRUE(m_page->isVisible());
    EXPECT_EQ(m_host->result(), 0);
}

// ---- the template ----

TEST_F(MusicPageTest, TemplateHoldsEveryControlInsideThePage)
{
    struct
    {
        int first;
        int count;
        const char *className;
        // Loudness and bass enhance keep their place below the page's area: every load
        // hides them.
        bool insideArea = true;
    } groups[] = {
        {612, 7, "CNumEdit"},      {619, 7, "CNumSpin"},   {626, 7, "Slider"},
        {633, 7, "CNumEdit"},      {640, 7, "CNumSpin"},   {647, 7, "CNumEdit"},
        {654, 7, "CNumSpin"},      {661, 21, "CXPButton"}, {693, 1, "CMFCButton"},
        {699, 5, "DoubleLabel"},   {704, 5, "Slider"},     {709, 1, "CMFCButton"},
        {715, 5, "DoubleLabel"},   {720, 5, "Slider"},     {725, 2, "CMFCButton", false},
        {736, 5, "DoubleLabel"},   {741, 5, "Slider"},     {747, 1, "CMFCButton"},
        {683, 10, "QRadioButton"}, {682, 1, "QGroupBox"},
    };
    // Every control must lie inside this rectangle of the page, except the groups marked
    // otherwise.
    const QRect area(0, 0, 1260, 275);
    for (const auto &g : groups) {
        for (int id = g.first; id < g.first + g.count; ++id) {
            QWidget *control = Item(id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_STREQ(control->metaObject()->className(), g.className) << id;
            if (g.insideArea) {
                EXPECT_TRUE(area.contains(control->geometry())) << id;
            }
        }
    }
    const char *sources[] = {"AUX",   "BT",   "USB", "SD", "USBAUDIO",
                             "SPDIF", "HDMI", "COA", "FM", "LINEIN"};
    // The radio captions come from the template in source order, starting at 683.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(GetDlgItemText(m_page, 683 + k), QString::fromUtf8(sources[k]));
    for (int id : {600, 601, 602, 603, 604, 605, 727, 728, 746, 729, 730, 731, 735}) {
        ASSERT_NE(Item(id), nullptr) << id;
        EXPECT_TRUE(area.contains(Item(id)->geometry())) << id;
    }
    // +12 dB sits at the top of a gain slider.
    auto *gain = Item<Slider>(626);
    // With a minimum of -120 and inverted appearance, slider value equals 240 minus the gain
    // index, as the strip cases use.
    EXPECT_EQ(gain->minimum(), -120);
    EXPECT_TRUE(gain->invertedAppearance());
}

} // namespace
