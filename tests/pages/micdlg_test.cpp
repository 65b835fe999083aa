// The microphone pages as a user drives them: both twins from one table, the column strip on
// all three band pages, the feedback-control combo, the volumes and the channel link, with
// distinct values on the two microphones so that every copy shows where it went.

#include "controls/doublelabel.h"
#include "controls/numedit.h"
#include "controls/picturebutton.h"
#include "controls/xpbutton.h"
#include "model/audioindata.h"
#include "model/channeltab.h"
#include "model/filter.h"
#include "model/uilanguage.h"
#include "pages/mic1dlg.h"
#include "pages/mic2dlg.h"
#include "platform/mfcbutton.h"
#include "tests/controls/recordingparent.h"
#include "tests/pages/pagefixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSlider>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Control identifiers on the microphone pages that these tests look up through Item and
// GetDlgItemText; the band columns are reached by adding a column index to the bare numbers used
// further down.
constexpr int IDC_FBC_CAPTION = 703;
constexpr int IDC_FBC_MODE = 704;
constexpr int IDC_LINK_CAPTION = 707;
constexpr int IDC_LINK_GROUP = 708;
constexpr int IDC_EFFECT_LABEL = 710;
constexpr int IDC_EFFECT_VOLUME = 711;
constexpr int IDC_DIRECT_LABEL = 713;
constexpr int IDC_DIRECT_VOLUME = 714;
// Band count of a microphone channel: two full pages of six columns plus three columns on the last
// page.
constexpr int BANDS = 15;

// Device channel codes of the microphones.
constexpr unsigned MIC_CODE[2] = {0, 1};

// Distinct values for microphone mic (0 or 1), every field of the channel different between
// the two.
struct SMicValues
{
    // Each value differs between the microphones, so a copied value can be told from an untouched
    // one. For example, Freq(0, 13) = 100 + 650 = 750 and Freq(1, 13) = 1750; gains differ by 5
    // and Q by 1.
    static int Freq(int mic, int b) { return 100 + 1000 * mic + 50 * b; }
    static int Gain(int mic, int b) { return 100 + 10 * b + 5 * mic; }
    static int Q(int mic, int b) { return 20 + 3 * b + mic; }
    // Shifting by mic makes the two microphones' types differ in every band: band 2 is type 2 on
    // microphone 1 and type 0 on microphone 2.
    static int Type(int mic, int b) { return (b + mic) % 3; }
    // Microphone 2 has band 14 switched off, so a copy of the enables shows.
    static int Enable(int mic, int b) { return mic == 1 && b == 13 ? 0 : 1; }
};

// Writes the SMicValues table into every band of the channel, then sets compressor, gate and
// volume fields from mic. The compressor is on only for mic 1 and the gate only for mic 0, so the
// on-switches also differ.
void SetMicValues(CAudioInData *in, int mic)
{
    for (int b = 0; b < BANDS; ++b) {
        CFilter *band = in->GetBand(b);
        band->SetFreq(SMicValues::Freq(mic, b));
        band->SetGain(SMicValues::Gain(mic, b));
        band->SetQ(SMicValues::Q(mic, b));
        band->SetType(SMicValues::Type(mic, b));
        band->SetEnable(SMicValues::Enable(mic, b));
    }
    in->SetCompOn(mic);
    in->SetCompThreshold(-10 - 20 * mic);
    in->SetCompRatio(3 + mic);
    in->SetCompKnee(5 + mic);
    in->SetCompAttack(100 + 50 * mic);
    in->SetCompRelease(300 + 100 * mic);
    in->SetGateOn(1 - mic);
    in->SetGateStartLevel(-30 - 10 * mic);
    in->SetGateEndLevel(-50 - mic);
    in->SetGateHold(200 + 10 * mic);
    in->SetGateAttack(20 + mic);
    in->SetGateRelease(40 + mic);
    in->SetEffectVolume(30 + 40 * mic);
    in->SetDirectVolume(50 + 20 * mic);
}

/// Every value of the channel that the link copies, in one comparable list.
std::vector<int> LinkedValues(const CAudioInData *in)
{
    // The order of this list must match between the two channels being compared, because the tests
    // compare whole vectors. Gain and Q are read as their index values, the same units SetGain and
    // SetQ were given.
    std::vector<int> v;
    for (int b = 0; b < BANDS; ++b) {
        const CFilter *band = in->GetBand(b);
        v.insert(v.end(), {band->GetFreq(), band->GetGainIndex(), band->GetQIndex(),
                           band->GetType(), band->GetEnable()});
    }
    v.insert(v.end(), {in->GetEqEnable(), in->GetCompOn(), in->GetCompThreshold(),
                       in->GetCompRatio(), in->GetCompKnee(), in->GetCompAttack(),
                       in->GetCompRelease(), in->GetGateOn(), in->GetGateStartLevel(),
                       in->GetGateEndLevel(), in->GetGateHold(), in->GetGateAttack(),
                       in->GetGateRelease(), in->GetEffectVolume(), in->GetDirectVolume()});
    return v;
}

/// The fields of a channel's image record that the link must make equal: every band record,
/// the EQ enable, compressor, gate and volumes (not the name or the channel's own fields).
std::vector<int> ImageValues(int channel)
{
    // Reads the global scene image, not the model. The record's bands are read from index 1
    // through BANDS, and the fields go into the list in a fixed order, so two channels' lists can
    // be compared directly.
    const SInChannelRecord &r = g_sceneImage.in[channel];
    std::vector<int> v;
    for (int b = 1; b <= BANDS; ++b) {
        const SEqBandRecord &band = r.bands[b];
        v.insert(v.end(), {band.enable, band.gain, band.freq, band.q, band.type});
    }
    v.insert(v.end(),
             {r.eq_enable, r.drc_switch, r.drc_attack_time, r.drc_release_time, r.drc_threshold,
              r.drc_ratio, r.drc_knee, r.noise_switch, r.noise_hold_time, r.noise_attack_time,
              r.noise_release_time, r.start_gate, r.end_gate, r.mic_eff_volume, r.mic_dir_volume});
    return v;
}

/// Names of the raised flags of a channel, bands included, for readable failures.
std::vector<std::string> RaisedFlags(const CAudioInData *in)
{
    // Bands come first in band order, then the channel flags in table order. Tests compare this
    // list against fixed vectors such as SLIDER_COPIES, so that order is part of what they check.
    std::vector<std::string> raised;
    for (int b = 0; b < BANDS; ++b) {
        const CFilter *band = in->GetBand(b);
        const std::string n = "band" + std::to_string(b) + ".";
        if (band->GetFreqChanged())
            raised.push_back(n + "freq");
        if (band->GetGainChanged())
            raised.push_back(n + "gain");
        if (band->GetQChanged())
            raised.push_back(n + "q");
        if (band->GetTypeChanged())
            raised.push_back(n + "type");
        if (band->GetEnableChanged())
            raised.push_back(n + "enable");
    }
    // Flag names and their changed state, in the order the channel flags are reported.
    const std::pair<const char *, int> flags[] = {
        {"eqEnable", in->GetEqEnableChanged()},
        {"compOn", in->GetCompOnChanged()},
        {"compThreshold", in->GetCompThresholdChanged()},
        {"compRatio", in->GetCompRatioChanged()},
        {"compKnee", in->GetCompKneeChanged()},
        {"compAttack", in->GetCompAttackChanged()},
        {"compRelease", in->GetCompReleaseChanged()},
        {"gateOn", in->GetGateOnChanged()},
        {"gateStart", in->GetGateStartLevelChanged()},
        {"gateEnd", in->GetGateEndLevelChanged()},
        {"gateHold", in->GetGateHoldChanged()},
        {"gateAttack", in->GetGateAttackChanged()},
        {"gateRelease", in->GetGateReleaseChanged()},
        {"effectVolume", in->GetEffectVolumeChanged()},
        {"directVolume", in->GetDirectVolumeChanged()},
    };
    for (const auto &[name, raisedFlag] : flags) {
        if (raisedFlag)
            raised.push_back(name);
    }
    return raised;
}

// Names the flags raised on the partner microphone when the page's slider refreshes copy values
// across. These are the twelve slider-backed fields, listed in RaisedFlags order; the switches,
// the EQ enable and the bands are not in the list.
const std::vector<std::string> SLIDER_COPIES = {
    "compThreshold", "compRatio", "compKnee",   "compAttack",  "compRelease",  "gateStart",
    "gateEnd",       "gateHold",  "gateAttack", "gateRelease", "effectVolume", "directVolume"};

/// Row 0 and 1: a microphone's direct volume; row 2: both effect volumes.
std::string MixFrame(unsigned row, int byte3, int byte4)
{
    // The seven leading values hold the row and the two volume bytes, followed by ten values of
    // 100; FrameHex turns the body into the frame text that Frames() reports. In the tests, row 0
    // carries microphone 1's direct volume in byte3, and row 1 carries microphone 2's direct
    // volume in byte4.
    std::vector<unsigned> body = {0xF1, 0x60, 4, row, 3, unsigned(byte3), unsigned(byte4)};
    body.insert(body.end(), 10, 100);
    return FrameHex(body);
}

std::string FbcFrame(int mode, int code)
{
    // The fourth value is 1 for any mode other than 0, matching the header's switch field the
    // feedback test checks, and the last value is the mode itself.
    return FrameHex({0xF1, 0x21, 3, mode != 0 ? 1u : 0u, 100, unsigned(code), 0, unsigned(mode)});
}

/// Opens the combo's list and clicks an item, as a user picks it (also the item already
/// selected).
void PickItem(QComboBox *combo, int index)
{
    // The popup must be open so that the view has laid out its items; the click then lands at the
    // centre of the item's rectangle.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    // Delivers the events queued by the click, so the page's handlers have run before the test
    // checks the result.
    QCoreApplication::processEvents();
}

template <class TPage> class MicPageFixture : public PageFixture<TPage>
{
protected:
    // The order matters. The main window is installed before any handler can post to it, and the
    // distinct values are written before the flags are cleared, so the setup itself leaves no
    // raised flag. The load then puts the values on the controls.
    void SetUp() override
    {
        PageFixture<TPage>::SetUp();
        m_mainWindow.messages.clear();
        SetMainWnd(&m_mainWindow);
        SetMicValues(Mic(0), 0);
        SetMicValues(Mic(1), 1);
        this->m_model->SetAllChangedFlags(0);
        this->m_page->LoadChannel(this->m_page->Twin().channel);
    }
    void TearDown() override
    {
        // Removes the recording window before the base teardown, so nothing posts to it after it
        // is gone.
        SetMainWnd(nullptr);
        PageFixture<TPage>::TearDown();
    }

    // Microphone index 0 or 1 mapped onto the model's input channels.
    CAudioInData *Mic(int mic) const { return this->m_model->GetInData(IN_CH_MIC1 + mic); }
    // 0 on the microphone 1 page and 1 on the microphone 2 page.
    int OwnMic() const { return this->m_page->Twin().channel - IN_CH_MIC1; }
    QString LabelValue(int id) const { return this->template Item<DoubleLabel>(id)->GetValue(); }

    RecordingParent m_mainWindow; // the main window, as the pages see it
};

// ---- What differs between the twins, and what they share, run on both.

struct STwinCase
{
    // What each twin page is expected to show: its object name, its bound channel, the link item
    // it starts selected on, whether the feedback row is visible, and the plot id it sets on load.
    const char *name;
    int channel;
    int linkSelection;
    bool fbcShown;
    int plotId;
};

template <class TPage> const STwinCase &TwinCase()
{
    // Indexed by page type: CMIC2Dlg takes the second entry and every other type the first. Only
    // microphone 1 shows the feedback row.
    static const STwinCase cases[] = {
        {"CMIC1Dlg", IN_CH_MIC1, 0, true, 2},
        {"CMIC2Dlg", IN_CH_MIC2, 1, false, 3},
    };
    return cases[std::is_same_v<TPage, CMIC2Dlg> ? 1 : 0];
}

using MicPages = ::testing::Types<CMIC1Dlg, CMIC2Dlg>;

// A twin as the main window leaves it after creation, before its first load.
template <class TPage> class MicTwins : public PageFixture<TPage>
{
};
// Runs each typed test once on the microphone 1 page and once on the microphone 2 page.
TYPED_TEST_SUITE(MicTwins, MicPages);

TYPED_TEST(MicTwins, CreationBindsItsChannelAndSelectsItsOwnLinkItem)
{
    const STwinCase &twin = TwinCase<TypeParam>();
    TypeParam *page = this->m_page;
    EXPECT_EQ(page->objectName(), twin.name);
    // The page's channel pointer is the model's own input object, not a copy.
    EXPECT_EQ(page->m_pChannel, this->m_model->GetInData(twin.channel));
    auto *link = this->template Item<QComboBox>(IDC_LINK_GROUP);
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->count(), 2);
    EXPECT_EQ(link->itemText(0), "MIC1");
    EXPECT_EQ(link->itemText(1), "MIC2");
    EXPECT_EQ(link->currentIndex(), twin.linkSelection);
    EXPECT_EQ(this->template Item<QWidget>(IDC_FBC_MODE)->isVisible(), twin.fbcShown);
    EXPECT_EQ(this->template Item<QWidget>(IDC_FBC_CAPTION)->isVisible(), twin.fbcShown);
    // Before the first load the band columns show the template defaults: 0 dB, PEQ.
    EXPECT_EQ(this->template Item<QSlider>(623)->value(), 0);
    // The first type button of a column is checked, which the comment above reads as PEQ.
    EXPECT_TRUE(this->template Item<CXPButton>(653)->GetChecked());
    // Creation copies nothing: the microphones start apart.
    EXPECT_EQ(this->m_model->GetInData(IN_CH_MIC1)->GetCompThresholdChanged(), 0);
    EXPECT_EQ(this->m_model->GetInData(IN_CH_MIC2)->GetCompThresholdChanged(), 0);
}

TYPED_TEST(MicTwins, LoadPointsTheGraphAtItsMicrophoneAndKeepsItsFeedbackRowAsCreated)
{
    const STwinCase &twin = TwinCase<TypeParam>();
    // Reloading in each of the five languages must not change the plot binding or the feedback
    // row's visibility.
    for (int language = 0; language < 5; ++language) {
        g_language = language;
        this->m_page->LoadChannel(twin.channel);
        EXPECT_EQ(this->m_plot->GetPlotId(), twin.plotId);
        EXPECT_EQ(this->m_plot->GetMode(), EQ_OWNER_INPUT);
        EXPECT_EQ(this->m_plot->GetSelectedBand(), 0);
        EXPECT_EQ(this->template Item<QWidget>(IDC_FBC_MODE)->isVisible(), twin.fbcShown)
            << "language " << language;
    }
}

TYPED_TEST(MicTwins, TemplateHoldsEveryControlInsideThePageArea)
{
    // Every id in this range must exist, even hidden ones. Only visible controls have to lie
    // inside the 1260 by 275 page area.
    for (int id = 600; id <= 716; ++id) {
        QWidget *control = this->template Item<QWidget>(id);
        ASSERT_NE(control, nullptr) << id;
        if (control->isVisible()) {
            EXPECT_TRUE(QRect(0, 0, 1260, 275).contains(control->geometry())) << id;
        }
    }
}

// ---- The column strip on the three band pages, linked and apart.

enum class StripAction { TypeGain, GainSliderKey, FreqUpKey, TypeQ, LowShelfClick };

struct SStripCase
{
    // Band page (0 to 2), column on that page (0 to 5), and the user action performed on that
    // column.
    int page;
    int column;
    StripAction action;
};

class MicStrip : public MicPageFixture<CMIC1Dlg>,
                 public ::testing::WithParamInterface<std::tuple<SStripCase, bool>>
{
};

TEST_P(MicStrip, AnEditChangesItsBandAndThePartnerOnlyWhileLinked)
{
    const auto [c, linked] = GetParam();
    // Puts microphone 2 in group 0, the group microphone 1 keeps, so the two are linked.
    if (linked)
        g_micLinkGroup[1] = 0;
    // Clicks the next-page button once per page to reach the case's page.
    for (int i = 0; i < c.page; ++i)
        QTest::mouseClick(Item<QWidget>(706), Qt::LeftButton);
    ASSERT_EQ(m_page->Strip().m_page, c.page);
    // Clears the flags only after paging, so that only the edit itself can raise one.
    m_model->SetAllChangedFlags(0);
    // The model band behind a column. For example, page 2 column 2 is band 14, and page 1 column 4
    // is band 10.
    const int band = c.page * 6 + c.column;
    const CFilter *own = Mic(0)->GetBand(band);
    const CFilter *partner = Mic(1)->GetBand(band);
    const std::vector<int> partnerBefore = LinkedValues(Mic(1));

    std::string flag;
    int expected = 0;
    switch (c.action) {
    case StripAction::TypeGain:
        // Typing 5 into the gain box and pressing Return gives gain index 290, since the box shows
        // index * 0.1 - 24, and 290 * 0.1 - 24 = 5.0. The slider runs inverted, so it shows 240 -
        // 290 = -50.
        Type(611 + c.column, "5", Qt::Key_Return);
        flag = "gain";
        expected = 290;
        EXPECT_EQ(own->GetGainIndex(), expected);
        EXPECT_EQ(Item<QSlider>(623 + c.column)->value(), 240 - expected);
        break;
    case StripAction::GainSliderKey: {
        QSlider *slider = Item<QSlider>(623 + c.column);
        slider->setFocus();
        const int before = slider->value();
        QTest::keyClick(slider, Qt::Key_Down);
        // The slider value is inverted back to a gain index, and the gain box must show the same
        // index as text with one decimal.
        expected = 240 - slider->value();
        ASSERT_NE(slider->value(), before);
        flag = "gain";
        EXPECT_EQ(own->GetGainIndex(), expected);
        EXPECT_EQ(Item<CNumEdit>(611 + c.column)->text(),
                  QString::number(expected * 0.1 - 24, 'f', 1));
        break;
    }
    case StripAction::FreqUpKey: {
        CNumEdit *box = Item<CNumEdit>(629 + c.column);
        box->setFocus();
        // The Up arrow in the frequency box raises the band's frequency by exactly one.
        expected = own->GetFreq() + 1;
        QTest::keyClick(box, Qt::Key_Up);
        flag = "freq";
        EXPECT_EQ(own->GetFreq(), expected);
        break;
    }
    case StripAction::TypeQ:
        // Q is entered in tenths, so 2.5 is stored as index 25.
        Type(641 + c.column, "2.5");
        flag = "q";
        expected = 25;
        EXPECT_EQ(own->GetQIndex(), expected);
        break;
    case StripAction::LowShelfClick:
        QTest::mouseClick(Item<QWidget>(659 + c.column), Qt::LeftButton);
        flag = "type";
        expected = FILTER_LOW_SHELF;
        EXPECT_EQ(own->GetType(), expected);
        break;
    }
    // Any edit in a column selects that column's band on the plot.
    EXPECT_EQ(m_plot->GetSelectedBand(), band);
    const std::string name = "band" + std::to_string(band) + "." + flag;
    // Only the edited field's flag is raised on the own microphone.
    EXPECT_EQ(RaisedFlags(Mic(0)), std::vector<std::string>{name});
    if (linked) {
        EXPECT_EQ(RaisedFlags(Mic(1)), std::vector<std::string>{name});
        // Reads from the partner the same field that the action changed; the last branch covers
        // the type click.
        const int copied = flag == "gain"   ? partner->GetGainIndex()
                           : flag == "freq" ? partner->GetFreq()
                           : flag == "q"    ? partner->GetQIndex()
                                            : partner->GetType();
        EXPECT_EQ(copied, expected);
    } else {
        // Apart, the partner keeps every value and raises no flag.
        EXPECT_TRUE(RaisedFlags(Mic(1)).empty());
        EXPECT_EQ(LinkedValues(Mic(1)), partnerBefore);
    }
}

// Covers all three pages, both ends of a full page and the columns of the short last page.
// Combined with the link state, this gives sixteen instances.
const SStripCase STRIP_CASES[] = {
    {0, 0, StripAction::TypeGain},      {0, 5, StripAction::GainSliderKey},
    {1, 2, StripAction::FreqUpKey},     {1, 4, StripAction::TypeQ},
    {2, 0, StripAction::LowShelfClick}, {2, 2, StripAction::TypeGain},
    {2, 1, StripAction::GainSliderKey}, {2, 2, StripAction::FreqUpKey},
};

INSTANTIATE_TEST_SUITE_P(Pages, MicStrip,
                         ::testing::Combine(::testing::ValuesIn(STRIP_CASES), ::testing::Bool()));

using MicPaging = MicPageFixture<CMIC1Dlg>;

TEST_F(MicPaging, TheLastBandPageHidesItsEmptyColumnsAndIgnoresThem)
{
    // The third click on the next-page button lands on the last page and leaves it there.
    QTest::mouseClick(Item<QWidget>(706), Qt::LeftButton);
    QTest::mouseClick(Item<QWidget>(706), Qt::LeftButton);
    QTest::mouseClick(Item<QWidget>(706), Qt::LeftButton); // NEXT on the last page keeps it
    ASSERT_EQ(m_page->Strip().m_page, 2);
    // On the last page the next button is disabled and the previous button is enabled, each with
    // its own bitmap number.
    EXPECT_FALSE(Item<QWidget>(706)->isEnabled());
    EXPECT_EQ(GetButtonBitmap(Item<QWidget>(706)), 245);
    EXPECT_TRUE(Item<QWidget>(705)->isEnabled());
    EXPECT_EQ(GetButtonBitmap(Item<QWidget>(705)), 248);
    // The last page holds bands 12 to 14, so only columns 0 to 2 of each of the eight column
    // controls stay visible.
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        for (int first : {605, 611, 623, 629, 641, 653, 659, 665})
            EXPECT_EQ(Item<QWidget>(first + c)->isVisible(), c < 3);
    }
    // The band-number labels read 13 to 18 even though the last three columns are hidden, while
    // the frequency box of column 0 shows band 12.
    EXPECT_EQ(GetDlgItemText(m_page, 605), "13");
    EXPECT_EQ(GetDlgItemText(m_page, 610), "18");
    EXPECT_EQ(Item<CNumEdit>(629)->text(), QString::number(SMicValues::Freq(0, 12)));

    // Messages from a hidden column (a stale box or spin) reach no band.
    m_model->SetAllChangedFlags(0);
    // Clicks on hidden column controls, and plot updates for band 15 and band -1 (both outside 0
    // to 14), must change no band on either microphone.
    for (int id : {614, 620, 626, 632, 638, 644, 650, 656, 662, 668})
        SendMessage(m_page, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0);
    m_page->UpdateBandFromPlot(15);
    m_page->UpdateBandFromPlot(-1);
    EXPECT_TRUE(RaisedFlags(Mic(0)).empty());
    EXPECT_TRUE(RaisedFlags(Mic(1)).empty());
}

TEST_F(MicPaging, ADragOnAnotherBandPageSwitchesToItAndShowsFrequencyAndGain)
{
    // Links microphone 2 to microphone 1, so the drag's copy to the partner can be checked.
    g_micLinkGroup[1] = 0;
    CFilter *band = Mic(0)->GetBand(13);
    band->SetFreq(7000);
    band->SetGain(300);
    band->SetQ(77);
    m_model->SetAllChangedFlags(0);
    // Band 13 lies on page 2 (13 / 6 = 2) in column 1 (13 - 12), so the page switches and the
    // controls of column 1 are read below.
    m_page->UpdateBandFromPlot(13);
    EXPECT_EQ(m_page->Strip().m_page, 2);
    EXPECT_EQ(Item<CNumEdit>(630)->text(), "7000");
    EXPECT_EQ(Item<QSlider>(624)->value(), 240 - 300);
    // Q index 77 shows as 7.7. Q was not part of the drag, so its text proves that the switch
    // reloaded the whole column.
    EXPECT_EQ(Item<CNumEdit>(642)->text(), "7.7") << "the page switch loads the whole column";
    EXPECT_EQ(GetDlgItemText(m_page, 605), "13");
    // The partner gets the dragged frequency and gain but keeps its own Q, so a drag copies only
    // those two fields.
    EXPECT_EQ(Mic(1)->GetBand(13)->GetFreq(), 7000);
    EXPECT_EQ(Mic(1)->GetBand(13)->GetGainIndex(), 300);
    EXPECT_EQ(Mic(1)->GetBand(13)->GetQIndex(), SMicValues::Q(1, 13));
}

// ---- Feedback control.

class MicFeedback : public MicPageFixture<CMIC1Dlg>
{
};

TEST_F(MicFeedback, APickWritesTheHeaderBlockOfTheBaseFlagsFamilyAndItsFrame)
{
    struct SCase
    {
        int item;
        int baseFlag;
        int code;
    };
    // For base 0 the codes fall by 30 per item (200, 170, 140, 110); for base 1 they fall from 200
    // to 70, 40 and 10. Item 0 gives 200 under both bases.
    const SCase cases[] = {{0, 0, 200}, {1, 0, 170}, {2, 0, 140}, {3, 0, 110},
                           {0, 1, 200}, {1, 1, 70},  {2, 1, 40},  {3, 1, 10}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " base " << c.baseFlag);
        g_fbcBaseFlag = c.baseFlag;
        // Starts from a different item, so the pick is a real change of selection.
        m_page->SetFbcSelection(c.item == 0 ? 1 : 0);
        m_model->SetAllChangedFlags(0);
        PickItem(Item<QComboBox>(IDC_FBC_MODE), c.item);
        EXPECT_EQ(m_model->GetFbcMode(), c.item);
        const SSceneHeader &h = g_sceneImage.header;
        // The header's switch is off only for item 0; gain and phase are fixed at 100 and 0, and
        // the level holds the item number.
        EXPECT_EQ(h.ffs_switch, c.item != 0 ? 1 : 0);
        EXPECT_EQ(h.ffs_gain, 100);
        EXPECT_EQ(h.ffs_fc, c.code);
        EXPECT_EQ(h.ffs_phase, 0);
        EXPECT_EQ(h.ffs_level, c.item);
        EXPECT_EQ(Frames(), std::vector<std::string>{FbcFrame(c.item, c.code)});
        // The next load shows the mode again from the header's code.
        m_page->LoadChannel(IN_CH_MIC1);
        EXPECT_EQ(Item<QComboBox>(IDC_FBC_MODE)->currentIndex(), c.item);
    }
}

TEST_F(MicFeedback, ALoadSelectsTheItemOfTheHeadersCodeNotOfTheModelsMode)
{
    // Pairs of header code and expected combo item. Codes from both base families map to the same
    // item, and codes that no item produces, such as 0 and 55, fall to item 0. Code 30 still
    // selects item 2.
    const std::pair<int, int> codes[] = {{200, 0}, {170, 1}, {70, 1}, {140, 2}, {40, 2},
                                         {30, 2},  {110, 3}, {10, 3}, {0, 0},   {55, 0}};
    // The model's mode is set to 3 so that any load picking item 3 for another code would show
    // that it read the model instead of the header.
    m_model->SetFbcMode(3);
    for (auto [code, item] : codes) {
        g_sceneImage.header.ffs_fc = code;
        m_page->LoadChannel(IN_CH_MIC1);
        EXPECT_EQ(Item<QComboBox>(IDC_FBC_MODE)->currentIndex(), item) << "code " << code;
    }
    EXPECT_EQ(m_model->GetFbcMode(), 3) << "a load sets no mode";
}

// ---- Effect and direct volume rows.

template <class TPage> class MicVolumes : public MicPageFixture<TPage>
{
};
TYPED_TEST_SUITE(MicVolumes, MicPages);

TYPED_TEST(MicVolumes, TheSlidersSetTheirMicrophoneAndItsLinkedPartnerAtBothEnds)
{
    const int own = this->OwnMic();
    const int other = 1 - own;
    // Runs each slider move once apart and once linked; microphone 1 stays in group 0 and
    // microphone 2 joins it only when linked.
    for (bool linked : {false, true}) {
        g_micLinkGroup[0] = 0;
        g_micLinkGroup[1] = linked ? 0 : 1;
        // End drives a slider to 100 and Home to 0, which the label, the own microphone and a
        // linked partner must all show.
        for (auto [slider, label, key, value] :
             {std::tuple{IDC_EFFECT_VOLUME, IDC_EFFECT_LABEL, Qt::Key_End, 100},
              std::tuple{IDC_EFFECT_VOLUME, IDC_EFFECT_LABEL, Qt::Key_Home, 0},
              std::tuple{IDC_DIRECT_VOLUME, IDC_DIRECT_LABEL, Qt::Key_End, 100},
              std::tuple{IDC_DIRECT_VOLUME, IDC_DIRECT_LABEL, Qt::Key_Home, 0}}) {
            SCOPED_TRACE(testing::Message() << slider << " to " << value << " linked " << linked);
            this->m_model->SetAllChangedFlags(0);
            // Taken after the flags are cleared, so the unlinked branch can prove that the partner
            // was left exactly as it was.
            const std::vector<int> otherBefore = LinkedValues(this->Mic(other));
            QSlider *s = this->template Item<QSlider>(slider);
            s->setFocus();
            QTest::keyClick(s, key);
            EXPECT_EQ(this->LabelValue(label), QString::number(value));
            const bool effect = slider == IDC_EFFECT_VOLUME;
            const std::string flag = effect ? "effectVolume" : "directVolume";
            auto get = [effect](const CAudioInData *in) {
                return effect ? in->GetEffectVolume() : in->GetDirectVolume();
            };
            EXPECT_EQ(get(this->Mic(own)), value);
            EXPECT_EQ(RaisedFlags(this->Mic(own)), std::vector<std::string>{flag});
            if (linked) {
                EXPECT_EQ(get(this->Mic(other)), value);
                EXPECT_EQ(RaisedFlags(this->Mic(other)), std::vector<std::string>{flag});
            } else {
                EXPECT_EQ(LinkedValues(this->Mic(other)), otherBefore);
                EXPECT_TRUE(RaisedFlags(this->Mic(other)).empty());
            }
        }
    }
}

TYPED_TEST(MicVolumes, EditsYieldTheMixerFramesOfTheProcessor)
{
    const int own = this->OwnMic();
    this->m_model->SetAllChangedFlags(0);
    QSlider *effect = this->template Item<QSlider>(IDC_EFFECT_VOLUME);
    effect->setFocus();
    QTest::keyClick(effect, Qt::Key_End);
    QSlider *direct = this->template Item<QSlider>(IDC_DIRECT_VOLUME);
    direct->setFocus();
    QTest::keyClick(direct, Qt::Key_Home);
    // Only the own effect volume moves to 100; the other microphone keeps its SetMicValues effect
    // volume (30 for microphone 1, 70 for microphone 2), because the fixture leaves them apart.
    const int effect1 = own == 0 ? 100 : 30;
    const int effect2 = own == 1 ? 100 : 70;
    // Both effect volumes travel together in row 2, sent first; the own direct volume, moved to 0,
    // is sent second in its own row.
    const std::string directFrame = own == 0 ? MixFrame(0, 0, 0) : MixFrame(1, 0, 0);
    EXPECT_EQ(this->Frames(),
              (std::vector<std::string>{MixFrame(2, effect1, effect2), directFrame}));
}

// ---- The channel link.

enum class Connection { Offline, Connected };

struct SLinkCase
{
    bool mic2Page;
    int item;
    // True when the case first puts both microphones in the group numbered by the other
    // microphone.
    bool startJoined; // both microphones in the other's starting group already
    Connection connection;
};

// Builds a readable case name for the failure trace, for example Mic1PageItem1ApartOffline.
std::string Describe(const SLinkCase &c)
{
    return std::string(c.mic2Page ? "Mic2Page" : "Mic1Page") + "Item" + std::to_string(c.item)
           + (c.startJoined ? "Joined" : "Apart")
           + (c.connection == Connection::Connected ? "Connected" : "Offline");
}

// Every combination of item, starting link and connection for one page: 2 × 2 × 2 = 8 cases.
std::vector<SLinkCase> LinkCases(bool mic2Page)
{
    std::vector<SLinkCase> cases;
    for (int item : {0, 1})
        for (bool joined : {false, true})
            for (Connection connection : {Connection::Offline, Connection::Connected})
                cases.push_back({mic2Page, item, joined, connection});
    return cases;
}

template <class TPage> class MicLink : public MicPageFixture<TPage>
{
protected:
    void Run(const SLinkCase &c)
    {
        const int own = this->OwnMic();
        const int other = 1 - own;
        if (c.startJoined) {
            // Both groups are set to the other microphone's index, and the page is reloaded so
            // that its combo shows the new group.
            g_micLinkGroup[0] = other == 0 ? 0 : 1;
            g_micLinkGroup[1] = g_micLinkGroup[0];
            this->m_page->LoadChannel(this->m_page->Twin().channel);
        }
        g_connected = c.connection == Connection::Connected ? 1 : 0;
        this->m_model->SetAllChangedFlags(0);
        // Snapshots of both channels and both image records, taken before the pick, for comparison
        // after it.
        const std::vector<int> ownBefore = LinkedValues(this->Mic(own));
        const std::vector<int> otherValues = LinkedValues(this->Mic(other));
        const std::vector<int> ownImageBefore = ImageValues(own + IN_CH_MIC1);
        const std::vector<int> otherImage = ImageValues(other + IN_CH_MIC1);

        PickItem(this->template Item<QComboBox>(IDC_LINK_GROUP), c.item);

        EXPECT_EQ(g_micLinkGroup[own], c.item);
        // The link runs only if the other microphone already sits in the picked group. For
        // example, on the microphone 1 page with the groups apart (0 and 1), picking item 1 joins
        // and picking item 0 does not.
        const bool joined = g_micLinkGroup[other] == c.item;
        // Apart, the pick only changes the own group: no value, image field, flag, message or
        // frame may change.
        if (!joined) {
            EXPECT_EQ(LinkedValues(this->Mic(own)), ownBefore);
            EXPECT_EQ(ImageValues(own + IN_CH_MIC1), ownImageBefore);
            EXPECT_TRUE(RaisedFlags(this->Mic(own)).empty());
            EXPECT_TRUE(RaisedFlags(this->Mic(other)).empty());
            EXPECT_TRUE(this->m_mainWindow.messages.empty());
            EXPECT_TRUE(this->Frames().empty());
            return;
        }
        // The model, the image (bands 13 to 15 and the enables included) and the page
        // follow the other microphone.
        EXPECT_EQ(LinkedValues(this->Mic(own)), otherValues);
        EXPECT_EQ(LinkedValues(this->Mic(other)), otherValues);
        EXPECT_EQ(ImageValues(own + IN_CH_MIC1), otherImage);
        // The page shows the copied values: the frequency box of column 0 and the effect volume
        // label.
        EXPECT_EQ(this->template Item<CNumEdit>(629)->text(),
                  QString::number(SMicValues::Freq(other, 0)));
        EXPECT_EQ(this->LabelValue(IDC_EFFECT_LABEL),
                  QString::number(this->Mic(other)->GetEffectVolume()));
        // Own: only the volumes stay raised, the batch carries the rest. Other: the slider
        // refreshes copied their values back.
        EXPECT_EQ(RaisedFlags(this->Mic(own)),
                  (std::vector<std::string>{"effectVolume", "directVolume"}));
        EXPECT_EQ(RaisedFlags(this->Mic(other)), SLIDER_COPIES);
        // Connected, exactly one message goes to the main window, carrying the own microphone
        // index (0 or 1) in lParam and 0 in wParam. Offline, no message is sent.
        if (c.connection == Connection::Connected) {
            ASSERT_EQ(this->m_mainWindow.messages.size(), 1u);
            const auto &m = this->m_mainWindow.messages[0];
            EXPECT_EQ(m.msg, WM_SEND_INPUT_CHANNEL);
            EXPECT_EQ(m.wParam, 0u);
            EXPECT_EQ(m.lParam, own);
        } else {
            EXPECT_TRUE(this->m_mainWindow.messages.empty());
        }
        // What the change scan sends afterwards: the inputs in order, microphone 1 first.
        const std::string effects =
            MixFrame(2, this->Mic(0)->GetEffectVolume(), this->Mic(1)->GetEffectVolume());
        std::vector<std::string> expected;
        for (int mic : {0, 1}) {
            const CAudioInData *in = this->Mic(mic);
            if (mic == other) {
                // The other microphone, whose slider flags were raised, is expected to send five
                // compressor frames and five gate frames before its volume frames.
                expected.insert(expected.end(), 5, DrcFrame(MIC_CODE[mic], in));
                expected.insert(expected.end(), 5, GateFrame(MIC_CODE[mic], in));
            }
            expected.push_back(effects);
            expected.push_back(mic == 0 ? MixFrame(0, in->GetDirectVolume(), 0)
                                        : MixFrame(1, 0, in->GetDirectVolume()));
        }
        EXPECT_EQ(this->Frames(), expected);
    }
};
TYPED_TEST_SUITE(MicLink, MicPages);

TYPED_TEST(MicLink, EveryItemJoinedOrApartConnectedOrNot)
{
    // Each case needs fresh state, so the fixture is torn down and set up again before it runs.
    // The framework's own teardown closes the last case.
    for (const SLinkCase &c : LinkCases(this->OwnMic() == 1)) {
        SCOPED_TRACE(Describe(c));
        this->TearDown();
        this->SetUp();
        this->Run(c);
    }
}

using MicLinkSelection = MicPageFixture<CMIC1Dlg>;

TEST_F(MicLinkSelection, TheMainWindowsSelectionByIndexRunsNoLink)
{
    // As after a sync, a disconnect or an import: groups reset, then the combo is selected.
    g_micLinkGroup[0] = 1;
    g_micLinkGroup[1] = 1;
    // Resets the groups after they are both set to 1; the checks below expect microphone 1 in
    // group 0 and microphone 2 in group 1.
    m_model->InitLinkGroups();
    // A programmatic selection, unlike PickItem, is not a user pick and must run no link and raise
    // no flag.
    Item<QComboBox>(IDC_LINK_GROUP)->setCurrentIndex(1);
    Item<QComboBox>(IDC_LINK_GROUP)->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_micLinkGroup[0], 0);
    EXPECT_EQ(g_micLinkGroup[1], 1);
    EXPECT_TRUE(RaisedFlags(Mic(0)).empty());
    EXPECT_TRUE(RaisedFlags(Mic(1)).empty());
}

TEST_F(MicLinkSelection, RePickingTheSelectedItemLinksAgain)
{
    // The first pick joins microphone 1 to microphone 2's group and makes their values equal.
    PickItem(Item<QComboBox>(IDC_LINK_GROUP), 1);
    ASSERT_EQ(LinkedValues(Mic(0)), LinkedValues(Mic(1)));
    Mic(1)->SetCompKnee(29);
    m_model->SetAllChangedFlags(0);
    // Picking the item that is already selected links again and copies the partner's changed knee.
    PickItem(Item<QComboBox>(IDC_LINK_GROUP), 1);
    EXPECT_EQ(Mic(0)->GetCompKnee(), 29);
}

TEST_F(MicLinkSelection, TheComboListsTheMicrophoneNamesFromTheFirstLoad)
{
    const QComboBox *combo = Item<QComboBox>(IDC_LINK_GROUP);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    // The user's names, plain text: no format placeholder or markup is interpreted.
    g_channelNames[TAB_MIC1][0] = QStringLiteral("人声%1");
    g_channelNames[TAB_MIC2][0] = QStringLiteral("<b>Guest</b>");
    g_channelNames[TAB_MIC1][3] = QStringLiteral("Giọng");
    g_channelNames[TAB_MIC2][3] = QStringLiteral("Khách %s");
    g_micLinkGroup[0] = 1;
    // A load takes the current index from the own group, which is now 1, and takes the item texts
    // from the names of the current language.
    m_page->LoadChannel(IN_CH_MIC1);
    EXPECT_EQ(combo->currentIndex(), 1) << "the selection shows the page's own group";
    EXPECT_EQ(combo->itemText(0), QStringLiteral("人声%1"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("<b>Guest</b>"));
    g_language = 3;
    m_page->LoadChannel(IN_CH_MIC1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Giọng"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Khách %s"));
    EXPECT_EQ(g_micLinkGroup[0], 1) << "a load runs no link";
    // Clears the global names so that later tests start with no names.
    for (auto &names : g_channelNames)
        for (QString &name : names)
            name.clear();
}

// ---- A load of a scene with a distinct value in every field.

template <class TPage> class MicLoad : public MicPageFixture<TPage>
{
};
TYPED_TEST_SUITE(MicLoad, MicPages);

TYPED_TEST(MicLoad, ShowsEveryValueAndRaisesOnlyThePartnerCopiesWhileLinked)
{
    const int own = this->OwnMic();
    const int other = 1 - own;
    const CAudioInData *in = this->Mic(own);
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "apart");
        g_micLinkGroup[0] = 0;
        g_micLinkGroup[1] = linked ? 0 : 1;
        // Restores the partner's own values before the linked load, so that copied values can be
        // told apart from its original ones.
        if (linked)
            SetMicValues(this->Mic(other), other); // the link copy of an earlier load undone
        this->m_model->SetAllChangedFlags(0);
        this->m_page->LoadChannel(this->m_page->Twin().channel);
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(this->template Item<CNumEdit>(629 + c)->text(),
                      QString::number(SMicValues::Freq(own, c)));
            EXPECT_EQ(this->template Item<CNumEdit>(611 + c)->text(),
                      QString::number(SMicValues::Gain(own, c) * 0.1 - 24, 'f', 1));
            EXPECT_EQ(this->template Item<QSlider>(623 + c)->value(),
                      240 - SMicValues::Gain(own, c));
            EXPECT_EQ(this->template Item<CNumEdit>(641 + c)->text(),
                      QString::number(SMicValues::Q(own, c) * 0.1, 'f', 1));
            const int type = SMicValues::Type(own, c);
            // Each column has three type buttons, six ids apart, and only the button for the
            // band's type is checked.
            for (int t = 0; t < 3; ++t)
                EXPECT_EQ(this->template Item<CXPButton>(653 + 6 * t + c)->GetChecked(), t == type);
        }
        // The compressor, gate and volume sliders, in the same order as the values read from the
        // channel below.
        const int sliders[] = {682, 683, 684, 685, 686, 698, 699, 700, 701, 702, 711, 714};
        const int values[] = {
            in->GetCompThreshold(), in->GetCompRatio(),    in->GetCompKnee(),
            in->GetCompAttack(),    in->GetCompRelease(),  in->GetGateStartLevel(),
            in->GetGateEndLevel(),  in->GetGateHold(),     in->GetGateAttack(),
            in->GetGateRelease(),   in->GetEffectVolume(), in->GetDirectVolume()};
        for (std::size_t i = 0; i < std::size(sliders); ++i)
            EXPECT_EQ(this->template Item<QSlider>(sliders[i])->value(), values[i]) << sliders[i];
        // The switch buttons' face colour shows the on state: one colour when the function is on
        // and the other when it is off.
        EXPECT_EQ(this->template Item<CMFCButton>(671)->GetFaceColor(),
                  in->GetCompOn() ? 0xEAD999u : 0xF3F3F3u);
        EXPECT_EQ(this->template Item<CMFCButton>(687)->GetFaceColor(),
                  in->GetGateOn() ? 0xEAD999u : 0xF3F3F3u);
        EXPECT_TRUE(RaisedFlags(this->Mic(own)).empty());
        if (linked) {
            // A linked load raises only the slider copies on the partner and copies their values,
            // for example the knee, while the partner's bands keep their own values.
            EXPECT_EQ(RaisedFlags(this->Mic(other)), SLIDER_COPIES);
            EXPECT_EQ(this->Mic(other)->GetCompKnee(), in->GetCompKnee());
            EXPECT_EQ(this->Mic(other)->GetBand(0)->GetFreq(), SMicValues::Freq(other, 0))
                << "a load copies no band";
        } else {
            EXPECT_TRUE(RaisedFlags(this->Mic(other)).empty());
        }
    }
}

// ---- Texts in the five languages.

template <class TPage> class MicTexts : public MicPageFixture<TPage>
{
};
TYPED_TEST_SUITE(MicTexts, MicPages);

TYPED_TEST(MicTexts, CaptionsFollowTheLanguageExactly)
{
    struct SExpected
    {
        const char *effect;
        const char *direct;
        const char *link;
        const char *fbcCaption;
        const char *fbcOff;
        const char *fbcMode3;
    };
    // Expected texts for language indexes 0 to 4, compared exactly after each reload.
    const SExpected expected[5] = {
        {"麦克风效果音量：", "麦克风直达声音量：", "通道联调", "FBC模式:", "关闭", "模式3"},
        {"Mic effect volume:", "Mic direct volume:", "Channel Link", "FBC Mode:", "OFF", "Mode3"},
        {"เสียงไมโครโฟนผล:", "ไมโครโฟนตรงระดับเสียง:", "การเชื่อมต่อ", "ฟีดแบค ตัวเลือก:", "ปิด", "ตัวเลือก3"},
        {"Âm lượng hiệu ứng microphone:", "Micro trực tiếp âm thanh:", "Liên điều",
         "Chế độ chống hú:", "Tắt", "Chế độ 3"},
        {"Volum efek mikrofon:", "Volum suara langsung mikrofon:", "Debugging kongsi",
         "Mode FBE:", "Mati", "Mode3"},
    };
    for (int language = 0; language < 5; ++language) {
        SCOPED_TRACE(language);
        g_language = language;
        this->m_page->LoadChannel(this->m_page->Twin().channel);
        const SExpected &e = expected[language];
        EXPECT_EQ(this->template Item<DoubleLabel>(IDC_EFFECT_LABEL)->GetCaption(),
                  QString::fromUtf8(e.effect));
        EXPECT_EQ(this->template Item<DoubleLabel>(IDC_DIRECT_LABEL)->GetCaption(),
                  QString::fromUtf8(e.direct));
        EXPECT_EQ(GetDlgItemText(this->m_page, IDC_LINK_CAPTION), QString::fromUtf8(e.link));
        EXPECT_EQ(GetDlgItemText(this->m_page, IDC_FBC_CAPTION), QString::fromUtf8(e.fbcCaption));
        const QComboBox *fbc = this->template Item<QComboBox>(IDC_FBC_MODE);
        // The feedback combo holds four items in every language; only the first and the last are
        // checked.
        ASSERT_EQ(fbc->count(), 4);
        EXPECT_EQ(fbc->itemText(0), QString::fromUtf8(e.fbcOff));
        EXPECT_EQ(fbc->itemText(3), QString::fromUtf8(e.fbcMode3));
        // The volume value text is the bare number.
        EXPECT_EQ(this->LabelValue(IDC_EFFECT_LABEL),
                  QString::number(this->Mic(this->OwnMic())->GetEffectVolume()));
    }
}

} // namespace
