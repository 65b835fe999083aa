// The effect page as a user drives it: the two EQ strips with the graph following each edit,
// the curve buttons, every parameter slider at its ends, the high-pass and low-pass rows, the
// delay range, the effect switch, the drag updates, a load and the texts.

#include "pages/effect1dlg.h"

#include "controls/customerdrawstatic.h"
#include "controls/doublelabel.h"
#include "controls/numedit.h"
#include "controls/xpbutton.h"
#include "link/command.h"
#include "model/audioechodata.h"
#include "model/audioreverbdata.h"
#include "model/filter.h"
#include "platform/mfcbutton.h"
#include "platform/notify.h"
#include "tests/controls/recordingparent.h"
#include "tests/pages/pagefixture.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Control id of the effect on/off button, used for both clicking it and reading its face and text.
constexpr int IDC_EFFECT_SWITCH = 676;
// Effect indexes used across the fixture. The expression 1 - effect gives the other effect, so the
// tests can start on the effect they are not about to edit.
constexpr int ECHO = 0;
constexpr int REVERB = 1;

// Distinct values for every field the page shows.
struct SEffectValues
{
    // Gives each band of each effect a different frequency, gain index, Q index and type. Echo
    // bands get 300/400/500 Hz and reverb bands get 2000/2500/3000 Hz, so a value shown in the
    // wrong box or strip makes a test fail.
    static int Freq(int effect, int b) { return effect == ECHO ? 300 + 100 * b : 2000 + 500 * b; }
    static int Gain(int effect, int b) { return effect == ECHO ? 200 + 10 * b : 150 + 20 * b; }
    static int Q(int effect, int b) { return effect == ECHO ? 15 + b : 30 + b; }
    // Cycles the three button types across bands and effects. Echo band 1 gets type 1 and reverb
    // band 1 gets type 2.
    static int Type(int effect, int b) { return (b + effect) % 3; }
};

// Returns either effect's data through its CEqChannel base so that band code is written once. The
// cast on the echo side gives the conditional operator a common pointer type for both branches.
CEqChannel *Eq(CAudioData &d, int effect)
{
    return effect == ECHO ? static_cast<CEqChannel *>(d.GetEcho()) : d.GetReverb();
}

class EffectPage : public PageFixture<CEffect1Dlg>
{
protected:
    // Seeds every band and effect parameter with distinct values, then clears all change flags so
    // that the seeding itself raises nothing. It then loads channel 0 so that the page shows those
    // values. Tests compare the raised flags against exact lists, so a flag left over from setup
    // would break them.
    void SetUp() override
    {
        PageFixture::SetUp();
        // Registers the recording parent as the main window, with no old messages, so that the
        // switch test can count posted messages.
        m_mainWindow.messages.clear();
        SetMainWnd(&m_mainWindow);
        // With the lock at 0 the echo delay slider tops out at 380. The delay test raises the lock
        // itself.
        g_delayLock = 0;
        for (int effect : {ECHO, REVERB}) {
            for (int b = 0; b < 3; ++b) {
                CFilter *band = Eq(*m_model, effect)->GetBand(b);
                band->SetFreq(SEffectValues::Freq(effect, b));
                band->SetGain(SEffectValues::Gain(effect, b));
                band->SetQ(SEffectValues::Q(effect, b));
                band->SetType(SEffectValues::Type(effect, b));
            }
        }
        CAudioEchoData *echo = m_model->GetEcho();
        echo->SetVolume(44);
        echo->SetDelay(120);
        echo->SetDecay(33);
        echo->SetWet(55);
        echo->SetDry(66);
        echo->GetCrossoverHp()->SetXoverFreq(150);
        echo->GetCrossoverLp()->SetXoverFreq(9000);
        CAudioReverbData *reverb = m_model->GetReverb();
        reverb->SetVolume(77);
        reverb->SetRoomSize(61);
        reverb->SetWidth(82);
        reverb->SetPreDelay(12);
        reverb->SetWet(71);
        reverb->SetDry(68);
        reverb->SetDryWetRatio(23);
        reverb->GetCrossoverHp()->SetXoverFreq(300);
        reverb->GetCrossoverLp()->SetXoverFreq(12000);
        // Must come after the setters and before the load. A load is expected to raise no flags,
        // and edits are expected to raise only their own flag.
        m_model->SetAllChangedFlags(0);
        m_page->LoadChannel(0);
    }
    void TearDown() override
    {
        // Detaches the recording parent before the base fixture tears the page down.
        SetMainWnd(nullptr);
        PageFixture::TearDown();
    }

    // Reads the value half of a two-part label. LabelCaption reads the caption half that carries
    // the language text.
    QString LabelValue(int id) const { return Item<DoubleLabel>(id)->GetValue(); }
    QString LabelCaption(int id) const { return Item<DoubleLabel>(id)->GetCaption(); }
    // Gives the slider focus first so that the key press reaches it as a user's would. QSlider
    // maps Home to its minimum and End to its maximum.
    void Key(int sliderId, Qt::Key key)
    {
        QSlider *slider = Item<QSlider>(sliderId);
        slider->setFocus();
        QTest::keyClick(slider, key);
    }

    RecordingParent m_mainWindow; // the main window, as the page sees it
};

/// Names of the raised change flags of the echo, the reverb and the effect master.
std::vector<std::string> RaisedFlags(CAudioData &d)
{
    // Collects the name of every raised flag in a fixed order: band flags of the echo, then band
    // flags of the reverb, then the effect-level flags. Because tests compare whole vectors, any
    // extra flag and any missing flag both show up in the failure message.
    std::vector<std::string> raised;
    for (int effect : {ECHO, REVERB}) {
        CEqChannel *eq = Eq(d, effect);
        // Loops to GetBandCount rather than 3, so the crossover bands at indexes 3 and 4 are
        // checked too.
        for (int b = 0; b < eq->GetBandCount(); ++b) {
            const CFilter *f = eq->GetBand(b);
            // The name is built as effect.bandN.field, for example "echo.band2.q".
            const std::string n =
                std::string(effect == ECHO ? "echo" : "reverb") + ".band" + std::to_string(b) + ".";
            for (auto [name, on] :
                 {std::pair{"freq", f->GetFreqChanged()}, std::pair{"gain", f->GetGainChanged()},
                  std::pair{"q", f->GetQChanged()}, std::pair{"type", f->GetTypeChanged()},
                  std::pair{"enable", f->GetEnableChanged()},
                  std::pair{"xoverFreq", f->GetXoverFreqChanged()}}) {
                if (on)
                    raised.push_back(n + name);
            }
        }
    }
    const CAudioEchoData *e = d.GetEcho();
    const CAudioReverbData *r = d.GetReverb();
    // Effect-level flags, including the master effect volume that the switch changes.
    for (auto [name, on] :
         {std::pair{"echo.volume", e->GetVolumeChanged()},
          std::pair{"echo.delay", e->GetDelayChanged()},
          std::pair{"echo.decay", e->GetDecayChanged()}, std::pair{"echo.wet", e->GetWetChanged()},
          std::pair{"echo.dry", e->GetDryChanged()}, std::pair{"echo.hp", e->GetHpFreqChanged()},
          std::pair{"echo.lp", e->GetLpFreqChanged()},
          std::pair{"reverb.volume", r->GetVolumeChanged()},
          std::pair{"reverb.roomSize", r->GetRoomSizeChanged()},
          std::pair{"reverb.width", r->GetWidthChanged()},
          std::pair{"reverb.preDelay", r->GetPreDelayChanged()},
          std::pair{"reverb.wet", r->GetWetChanged()}, std::pair{"reverb.dry", r->GetDryChanged()},
          std::pair{"reverb.ratio", r->GetDryWetRatioChanged()},
          std::pair{"reverb.hp", r->GetHpFreqChanged()},
          std::pair{"reverb.lp", r->GetLpFreqChanged()},
          std::pair{"effectMaster", d.GetEffectVolumeChanged()}}) {
        if (on)
            raised.push_back(name);
    }
    return raised;
}

// ---- Band operations of the two strips.

enum class BandAction { TypeGain, GainSliderKey, FreqUpKey, TypeQ, HighShelfClick };

// One band edit: which effect's strip, which of its three bands, and which user action.
struct SBandCase
{
    int effect;
    int band;
    BandAction action;
};

class EffectBands : public EffectPage, public ::testing::WithParamInterface<SBandCase>
{
};

// For every action the test checks the same things: the new value, that the edited effect becomes
// current, that the graph shows that effect with the edited band selected, and that exactly one
// flag is raised.
TEST_P(EffectBands, EachEditSetsItsBandTheCurrentEffectAndTheGraph)
{
    const SBandCase c = GetParam();
    // Ids of band 0 of this effect's strip.
    const int gainBox = c.effect == ECHO ? 608 : 646;
    // Each id is offset from a base id, 605 for echo and 643 for reverb, and the load test uses
    // the same offsets: gain box +3, gain slider +9, frequency box +12, Q box +18. High-shelf is
    // type 2 of the buttons at base + 24 + 3 * type, which is +30.
    const int gainSlider = c.effect == ECHO ? 614 : 652;
    const int freqBox = c.effect == ECHO ? 617 : 655;
    const int qBox = c.effect == ECHO ? 623 : 661;
    const int highShelf = c.effect == ECHO ? 635 : 673;
    // Start on the other effect's EQ, so that the switch shows.
    if (c.effect == ECHO)
        QTest::mouseClick(Item<QWidget>(729), Qt::LeftButton);
    // Making the other effect current, and for echo also moving the graph to the reverb curve,
    // means the checks below prove that the edit itself switched both. The reverb case needs no
    // click because setup's load leaves the graph on echo.
    m_page->m_curEffect = 1 - c.effect;
    // Clears any flags raised by the curve click so that only the edit under test is counted.
    m_model->SetAllChangedFlags(0);
    const CFilter *band = Eq(*m_model, c.effect)->GetBand(c.band);

    std::string flag;
    switch (c.action) {
    case BandAction::TypeGain:
        // Gain boxes show index * 0.1 - 24 dB. So -3.5 becomes index 205, and the slider, which
        // runs as 240 - index, sits at 35.
        Type(gainBox + c.band, "-3.5", Qt::Key_Return);
        EXPECT_EQ(band->GetGainIndex(), 205);
        EXPECT_EQ(Item<QSlider>(gainSlider + c.band)->value(), 35);
        flag = "gain";
        break;
    case BandAction::GainSliderKey: {
        // Home takes the slider to its minimum, -120. That is index 240 + 120 = 360, shown as 360
        // * 0.1 - 24 = 12.0.
        Key(gainSlider + c.band, Qt::Key_Home);
        EXPECT_EQ(band->GetGainIndex(), 360) << "the top of the slider is +12 dB";
        EXPECT_EQ(Item<CNumEdit>(gainBox + c.band)->text(), "12.0");
        flag = "gain";
        break;
    }
    case BandAction::FreqUpKey: {
        CNumEdit *box = Item<CNumEdit>(freqBox + c.band);
        box->setFocus();
        // The Up arrow steps the frequency by one. For echo band 1 that is 400 to 401.
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(band->GetFreq(), SEffectValues::Freq(c.effect, c.band) + 1);
        flag = "freq";
        break;
    }
    case BandAction::TypeQ:
        // Q boxes hold tenths, so 4.2 becomes Q index 42.
        Type(qBox + c.band, "4.2");
        EXPECT_EQ(band->GetQIndex(), 42);
        flag = "q";
        break;
    case BandAction::HighShelfClick:
        QTest::mouseClick(Item<QWidget>(highShelf + c.band), Qt::LeftButton);
        EXPECT_EQ(band->GetType(), FILTER_HIGH_SHELF);
        EXPECT_TRUE(Item<CXPButton>(highShelf + c.band)->GetChecked());
        // Offset -6 is the type-0 button of the same band, which must be unchecked once high-shelf
        // is chosen.
        EXPECT_FALSE(Item<CXPButton>(highShelf - 6 + c.band)->GetChecked());
        flag = "type";
        break;
    }
    EXPECT_EQ(m_page->m_curEffect, c.effect);
    EXPECT_EQ(m_plot->GetMode(), c.effect == ECHO ? EQ_OWNER_ECHO : EQ_OWNER_REVERB);
    EXPECT_EQ(m_plot->GetPlotId(), c.effect == ECHO ? EQPLOT_ID_ECHO : EQPLOT_ID_REVERB);
    EXPECT_EQ(m_plot->GetSelectedBand(), c.band);
    // Exactly one flag must be raised, for example "reverb.band1.gain".
    EXPECT_EQ(RaisedFlags(*m_model),
              std::vector<std::string>{std::string(c.effect == ECHO ? "echo" : "reverb") + ".band"
                                       + std::to_string(c.band) + "." + flag});
}

// Each of the five actions runs once per effect, on different bands, so that an id offset that
// only works for band 0 or for one strip fails.
const SBandCase BAND_CASES[] = {
    {ECHO, 0, BandAction::TypeGain},        {ECHO, 2, BandAction::GainSliderKey},
    {ECHO, 1, BandAction::FreqUpKey},       {ECHO, 2, BandAction::TypeQ},
    {ECHO, 0, BandAction::HighShelfClick},  {REVERB, 1, BandAction::TypeGain},
    {REVERB, 0, BandAction::GainSliderKey}, {REVERB, 2, BandAction::FreqUpKey},
    {REVERB, 1, BandAction::TypeQ},         {REVERB, 2, BandAction::HighShelfClick},
};

INSTANTIATE_TEST_SUITE_P(BothEffects, EffectBands, ::testing::ValuesIn(BAND_CASES));

// The curve buttons only change what the graph shows and reset its selection to band 0. The
// current effect, which reset and bypass act on, still follows the last edit. Box 618 is echo band
// 1's frequency and 662 is reverb band 1's Q.
TEST_F(EffectPage, CurveButtonsSwitchTheGraphAndLeaveTheCurrentEffect)
{
    Type(618, "777");
    ASSERT_EQ(m_page->m_curEffect, ECHO);
    QTest::mouseClick(Item<QWidget>(729), Qt::LeftButton);
    EXPECT_EQ(m_plot->GetMode(), EQ_OWNER_REVERB);
    EXPECT_EQ(m_plot->GetPlotId(), EQPLOT_ID_REVERB);
    EXPECT_EQ(m_plot->GetSelectedBand(), 0);
    EXPECT_EQ(m_page->m_curEffect, ECHO) << "reset and bypass still act on the echo";

    Type(662, "3.0");
    ASSERT_EQ(m_page->m_curEffect, REVERB);
    QTest::mouseClick(Item<QWidget>(728), Qt::LeftButton);
    EXPECT_EQ(m_plot->GetMode(), EQ_OWNER_ECHO);
    EXPECT_EQ(m_plot->GetPlotId(), EQPLOT_ID_ECHO);
    EXPECT_EQ(m_plot->GetSelectedBand(), 0);
    EXPECT_EQ(m_page->m_curEffect, REVERB);
}

// Return in a box commits the typed value, and the page stays visible.
TEST_F(EffectPage, EnterInABoxCommitsAndTheGainSliderOfAHiddenPageDoesNothing)
{
    Type(617, "440", Qt::Key_Return);
    EXPECT_EQ(m_model->GetEcho()->GetBand(0)->GetFreq(), 440);
    EXPECT_TRUE(m_page->isVisible());

    // Hidden, the page must ignore a scroll message. The message mimics a slider pushed to its
    // top, -120, with the slider passed as the lParam handle, and must raise no flag.
    m_page->hide();
    m_model->SetAllChangedFlags(0);
    QSlider *slider = Item<QSlider>(614);
    slider->setValue(-120);
    SendMessage(m_page, WM_VSCROLL, TB_TOP,
                reinterpret_cast<LPARAM>(static_cast<QWidget *>(slider)));
    EXPECT_TRUE(RaisedFlags(*m_model).empty());
}

// ---- The parameter sliders.

struct SParamCase
{
    int slider;
    int label;
    int minimum;
    int maximum;
    const char *minText;
    const char *maxText;
    const char *flag;
    // Reads back the model value that the slider should have written.
    std::function<int(CAudioData &)> get;
};

// The high-pass rows show "OFF" at their bottom end of 20 Hz, and the low-pass rows show "OFF" at
// their top end of 20000 Hz. Every other end shows its number and unit.
const SParamCase PARAM_CASES[] = {
    {694, 680, 0, 100, "0%", "100%", "echo.volume",
     [](CAudioData &d) { return d.GetEcho()->GetVolume(); }},
    {695, 681, 0, 380, "0ms", "380ms", "echo.delay",
     [](CAudioData &d) { return d.GetEcho()->GetDelay(); }},
    {696, 682, 0, 90, "0%", "90%", "echo.decay",
     [](CAudioData &d) { return d.GetEcho()->GetDecay(); }},
    {697, 683, 0, 100, "0%", "100%", "echo.wet",
     [](CAudioData &d) { return d.GetEcho()->GetWet(); }},
    {698, 684, 0, 100, "0%", "100%", "echo.dry",
     [](CAudioData &d) { return d.GetEcho()->GetDry(); }},
    {699, 685, 20, 1000, "OFF", "1000Hz", "echo.hp",
     [](CAudioData &d) { return d.GetEcho()->GetHpFreq(); }},
    {700, 686, 5000, 20000, "5000Hz", "OFF", "echo.lp",
     [](CAudioData &d) { return d.GetEcho()->GetLpFreq(); }},
    {719, 701, 0, 100, "0%", "100%", "reverb.volume",
     [](CAudioData &d) { return d.GetReverb()->GetVolume(); }},
    {720, 702, 0, 100, "0ms", "100ms", "reverb.roomSize",
     [](CAudioData &d) { return d.GetReverb()->GetRoomSize(); }},
    {721, 703, 0, 100, "0%", "100%", "reverb.width",
     [](CAudioData &d) { return d.GetReverb()->GetWidth(); }},
    {722, 704, 0, 50, "0ms", "50ms", "reverb.preDelay",
     [](CAudioData &d) { return d.GetReverb()->GetPreDelay(); }},
    {723, 705, 0, 100, "0%", "100%", "reverb.wet",
     [](CAudioData &d) { return d.GetReverb()->GetWet(); }},
    {724, 706, 0, 100, "0%", "100%", "reverb.dry",
     [](CAudioData &d) { return d.GetReverb()->GetDry(); }},
    {725, 707, 0, 100, "0%", "100%", "reverb.ratio",
     [](CAudioData &d) { return d.GetReverb()->GetDryWetRatio(); }},
    {726, 708, 20, 1000, "OFF", "1000Hz", "reverb.hp",
     [](CAudioData &d) { return d.GetReverb()->GetHpFreq(); }},
    {727, 709, 5000, 20000, "5000Hz", "OFF", "reverb.lp",
     [](CAudioData &d) { return d.GetReverb()->GetLpFreq(); }},
};

// Flags are cleared before each key press, so each end of each slider must raise only that
// slider's own flag.
TEST_F(EffectPage, EveryParameterSliderAtBothEndsShowsSetsAndFlagsOnlyItself)
{
    for (const SParamCase &c : PARAM_CASES) {
        for (bool top : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.slider << (top ? " end" : " home"));
            // Without this the End press would also report the flag left by the Home press.
            m_model->SetAllChangedFlags(0);
            Key(c.slider, top ? Qt::Key_End : Qt::Key_Home);
            const int value = top ? c.maximum : c.minimum;
            EXPECT_EQ(Item<QSlider>(c.slider)->value(), value);
            EXPECT_EQ(LabelValue(c.label), QString::fromUtf8(top ? c.maxText : c.minText));
            EXPECT_EQ(c.get(*m_model), value);
            EXPECT_EQ(RaisedFlags(*m_model), std::vector<std::string>{c.flag});
        }
    }
}

// A user move of a high-pass or low-pass row, with the EQ band it should move and the value and
// text it should end at.
struct SFilterCase
{
    int slider;
    int label;
    int effect;
    // These are the EQ channel's crossover band indexes, which are also the band numbers the graph
    // selects.
    int filter;      // 3 high-pass, 4 low-pass
    Qt::Key toEnd;   // Home or End
    Qt::Key andStep; // then one step, or Key_unknown for none
    int value;
    const char *text;
};

// Only the exact end value shows "OFF". One arrow step away, 21 or 19999, shows in Hz. The
// crossover band and the scene record, at slot 0 for high-pass and slot 4 for low-pass, both
// follow the slider. Only the effect's hp or lp flag is raised, never the band's own crossover
// flag.
TEST_F(EffectPage, FilterRowsMoveTheFilterAndTheBandRecordAndSendOnlyTheEffectsValue)
{
    const SFilterCase cases[] = {
        {699, 685, ECHO, 3, Qt::Key_Home, Qt::Key_unknown, 20, "OFF"},
        {699, 685, ECHO, 3, Qt::Key_Home, Qt::Key_Right, 21, "21Hz"},
        {700, 686, ECHO, 4, Qt::Key_End, Qt::Key_unknown, 20000, "OFF"},
        {700, 686, ECHO, 4, Qt::Key_End, Qt::Key_Left, 19999, "19999Hz"},
        {726, 708, REVERB, 3, Qt::Key_End, Qt::Key_unknown, 1000, "1000Hz"},
        {727, 709, REVERB, 4, Qt::Key_Home, Qt::Key_unknown, 5000, "5000Hz"},
    };
    for (const SFilterCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.slider << " at " << c.value);
        // Starting on the other effect shows that moving a filter row makes its effect current.
        m_page->m_curEffect = 1 - c.effect;
        m_model->SetAllChangedFlags(0);
        Key(c.slider, c.toEnd);
        if (c.andStep != Qt::Key_unknown)
            Key(c.slider, c.andStep);
        const CFilter *f = Eq(*m_model, c.effect)->GetBand(c.filter);
        const SEqBandRecord &record = c.effect == ECHO
                                          ? g_sceneImage.echo.bands[c.filter == 3 ? 0 : 4]
                                          : g_sceneImage.reverb.bands[c.filter == 3 ? 0 : 4];
        EXPECT_EQ(LabelValue(c.label), QString::fromUtf8(c.text));
        EXPECT_EQ(record.freq, c.value);
        EXPECT_EQ(f->GetXoverFreq(), c.value);
        // The band's grid index must be the one FindGridIndex gives for the new frequency.
        EXPECT_EQ(f->GetXoverGridIndex(), FindGridIndex(c.value));
        EXPECT_EQ(f->GetXoverFreqChanged(), 0) << "the filter itself is not sent";
        const int effectValue = c.filter == 3
                                    ? (c.effect == ECHO ? m_model->GetEcho()->GetHpFreq()
                                                        : m_model->GetReverb()->GetHpFreq())
                                    : (c.effect == ECHO ? m_model->GetEcho()->GetLpFreq()
                                                        : m_model->GetReverb()->GetLpFreq());
        EXPECT_EQ(effectValue, c.value);
        EXPECT_EQ(RaisedFlags(*m_model),
                  std::vector<std::string>{std::string(c.effect == ECHO ? "echo." : "reverb.")
                                           + (c.filter == 3 ? "hp" : "lp")});
        EXPECT_EQ(m_page->m_curEffect, c.effect);
        EXPECT_EQ(m_plot->GetMode(), c.effect == ECHO ? EQ_OWNER_ECHO : EQ_OWNER_REVERB);
        EXPECT_EQ(m_plot->GetSelectedBand(), c.filter);
    }
}

// The filters are changed directly, then loaded. The load must update the scene record, the label
// and the grid index, yet leave the effect's own hp value untouched and raise no flag.
TEST_F(EffectPage, ALoadMovesTheFiltersWithoutCallingTheEffectsSetters)
{
    m_model->GetEcho()->GetCrossoverHp()->SetXoverFreq(640);
    m_model->GetReverb()->GetCrossoverLp()->SetXoverFreq(7000);
    // Captured before the load, so that the check below shows that the load did not write it.
    const int echoHp = m_model->GetEcho()->GetHpFreq();
    m_model->SetAllChangedFlags(0);
    m_page->LoadChannel(0);
    EXPECT_EQ(g_sceneImage.echo.bands[0].freq, 640);
    EXPECT_EQ(g_sceneImage.reverb.bands[4].freq, 7000);
    EXPECT_EQ(LabelValue(685), "640Hz");
    EXPECT_EQ(m_model->GetEcho()->GetCrossoverHp()->GetXoverGridIndex(), FindGridIndex(640));
    EXPECT_EQ(m_model->GetEcho()->GetHpFreq(), echoHp);
    EXPECT_TRUE(RaisedFlags(*m_model).empty());
}

// The model holds 450 ms. With lock 0 the slider range ends at 380, so the slider and label show
// 380 while the model keeps 450. With lock 1 the range ends at 500 and 450 shows as it is.
TEST_F(EffectPage, TheEchoDelayRangeFollowsTheDelayLock)
{
    m_model->GetEcho()->SetDelay(450);
    m_model->SetAllChangedFlags(0);
    for (auto [lock, maximum, position] : {std::tuple{0, 380, 380}, std::tuple{1, 500, 450}}) {
        SCOPED_TRACE(lock);
        g_delayLock = lock;
        m_page->LoadChannel(0);
        QSlider *delay = Item<QSlider>(695);
        EXPECT_EQ(delay->maximum(), maximum);
        EXPECT_EQ(delay->value(), position);
        EXPECT_EQ(LabelValue(681), QString::number(position) + "ms");
        EXPECT_EQ(m_model->GetEcho()->GetDelay(), 450) << "a load sets nothing";
        EXPECT_TRUE(RaisedFlags(*m_model).empty());
    }
    // The loop leaves lock 1 in force, so End reaches the 500 maximum.
    Key(695, Qt::Key_End);
    EXPECT_EQ(m_model->GetEcho()->GetDelay(), 500);
}

// ---- The effect switch.

TEST_F(EffectPage, TheSwitchZeroesOrRestoresTheEffectVolumeAndTellsTheMainWindow)
{
    struct SCase
    {
        int volume;
        int saved;
        int after;
        bool on;
    };
    // Each row is volume, saved volume, volume after the click, and whether the switch shows on. A
    // non-zero volume is zeroed. A zero volume is restored from the saved value, and stays 0 when
    // that saved value is also 0. The saved value itself is never changed by the click.
    const SCase cases[] = {
        {30, 30, 0, false}, {0, 30, 30, true}, {0, 0, 0, false}, {55, 0, 0, false}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " saved " << c.saved);
        g_savedEffectVolume = c.saved;
        m_model->SetEffectVolume(c.volume);
        // Brings the button into line with the volume before the click, so the click toggles from
        // a known face.
        m_page->UpdateEffectSwitch();
        m_model->SetAllChangedFlags(0);
        m_mainWindow.messages.clear();
        QTest::mouseClick(Item<QWidget>(IDC_EFFECT_SWITCH), Qt::LeftButton);
        EXPECT_EQ(m_model->GetEffectVolume(), c.after);
        EXPECT_EQ(RaisedFlags(*m_model), std::vector<std::string>{"effectMaster"});
        auto *button = Item<CMFCButton>(IDC_EFFECT_SWITCH);
        EXPECT_EQ(button->GetFaceColor(), c.on ? 0xEAD999u : 0xF3F3F3u);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.on ? "效果开" : "效果关"));
        EXPECT_EQ(g_savedEffectVolume, c.saved);
        // Nothing arrives until the event loop runs. After that, exactly one
        // WM_EFFECT_VOLUME_CHANGED arrives, carrying the new volume.
        EXPECT_TRUE(m_mainWindow.messages.empty()) << "the message is posted, not sent";
        QCoreApplication::processEvents();
        ASSERT_EQ(m_mainWindow.messages.size(), 1u);
        EXPECT_EQ(m_mainWindow.messages[0].msg, WM_EFFECT_VOLUME_CHANGED);
        EXPECT_EQ(m_mainWindow.messages[0].wParam, WPARAM(c.after));
    }
}

// ---- Drags on the graph.

TEST_F(EffectPage, ABandDragShowsFrequencyAndGainAndMakesItsEffectCurrent)
{
    // A graph drag only shows values. The band's boxes and slider follow the model, the effect
    // becomes current, and nothing is flagged. Gain 330 shows as 330 * 0.1 - 24 = 9.0 and puts the
    // slider at 240 - 330 = -90.
    m_page->m_curEffect = REVERB;
    CFilter *band = m_model->GetEcho()->GetBand(1);
    band->SetFreq(1500);
    band->SetGain(330);
    band->SetQ(90);
    m_model->SetAllChangedFlags(0);
    m_page->UpdateEchoBandFromPlot(1);
    EXPECT_EQ(m_page->m_curEffect, ECHO);
    EXPECT_EQ(Item<CNumEdit>(618)->text(), "1500");
    EXPECT_EQ(Item<CNumEdit>(609)->text(), "9.0");
    EXPECT_EQ(Item<QSlider>(615)->value(), 240 - 330);
    // The model's Q is 90, but the box still shows the seeded 1.6.
    EXPECT_EQ(Item<CNumEdit>(624)->text(), QString::number(SEffectValues::Q(ECHO, 1) * 0.1, 'f', 1))
        << "the Q box keeps its text";
    EXPECT_TRUE(RaisedFlags(*m_model).empty());

    // For a type outside 0..2 the frequency box still updates, but the gain box keeps its earlier
    // text.
    CFilter *odd = m_model->GetReverb()->GetBand(2);
    odd->SetType(FILTER_NOTCH);
    odd->SetFreq(4100);
    const QString gainBefore = Item<CNumEdit>(648)->text();
    m_page->UpdateReverbBandFromPlot(2);
    EXPECT_EQ(m_page->m_curEffect, REVERB);
    EXPECT_EQ(Item<CNumEdit>(657)->text(), "4100");
    EXPECT_EQ(Item<CNumEdit>(648)->text(), gainBefore) << "a type outside 0..2 shows no gain";
}

// A crossover drag moves that row's slider, label and scene record, and raises the effect's hp or
// lp flag. Unlike a slider move, it keeps the current effect and the graph's mode.
TEST_F(EffectPage, ACrossoverDragMovesItsSliderAndSetsTheEffectsValue)
{
    struct SCase
    {
        int effect;
        int index;
        int frequency;
        int slider;
        int label;
        const char *text;
    };
    const SCase cases[] = {{ECHO, 3, 500, 699, 685, "500Hz"},
                           {ECHO, 4, 6000, 700, 686, "6000Hz"},
                           {REVERB, 3, 800, 726, 708, "800Hz"},
                           {REVERB, 4, 20000, 727, 709, "OFF"}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.slider);
        m_page->m_curEffect = 1 - c.effect;
        // The mode is set to something neither effect uses, so that a drag that switched the graph
        // would be caught.
        m_plot->SetMode(EQ_OWNER_INPUT);
        Eq(*m_model, c.effect)->GetBand(c.index)->SetXoverFreq(c.frequency);
        m_model->SetAllChangedFlags(0);
        if (c.effect == ECHO)
            m_page->UpdateEchoCrossoverFromPlot(c.index);
        else
            m_page->UpdateReverbCrossoverFromPlot(c.index);
        EXPECT_EQ(Item<QSlider>(c.slider)->value(), c.frequency);
        EXPECT_EQ(LabelValue(c.label), c.text);
        const SEqBandRecord &record = c.effect == ECHO
                                          ? g_sceneImage.echo.bands[c.index == 3 ? 0 : 4]
                                          : g_sceneImage.reverb.bands[c.index == 3 ? 0 : 4];
        EXPECT_EQ(record.freq, c.frequency);
        EXPECT_EQ(RaisedFlags(*m_model),
                  std::vector<std::string>{std::string(c.effect == ECHO ? "echo." : "reverb.")
                                           + (c.index == 3 ? "hp" : "lp")});
        EXPECT_EQ(m_page->m_curEffect, 1 - c.effect) << "a drag keeps the current effect";
        EXPECT_EQ(m_plot->GetMode(), EQ_OWNER_INPUT) << "and the graph";
    }
    // Band indexes other than 3 and 4 are not crossovers, and passing them changes nothing.
    m_model->SetAllChangedFlags(0);
    m_page->UpdateEchoCrossoverFromPlot(2);
    m_page->UpdateReverbCrossoverFromPlot(5);
    EXPECT_TRUE(RaisedFlags(*m_model).empty());
}

// ---- A load.

TEST_F(EffectPage, ALoadShowsEveryValueRaisesNothingAndPutsTheGraphOnEchoBand0)
{
    // Leaves the page in a mixed state first: reverb current, graph on reverb, a notch band. A
    // load must undo all of it, and loading twice must not differ from loading once.
    m_page->m_curEffect = REVERB;
    m_model->GetReverb()->GetBand(1)->SetType(FILTER_NOTCH);
    m_model->SetAllChangedFlags(0);
    QTest::mouseClick(Item<QWidget>(729), Qt::LeftButton);
    m_page->LoadChannel(0);
    m_page->LoadChannel(0);
    for (int effect : {ECHO, REVERB}) {
        const int base = effect == ECHO ? 605 : 643;
        for (int b = 0; b < 3; ++b) {
            SCOPED_TRACE(testing::Message() << effect << " band " << b);
            // The offsets are the same as in the band test. With base 605, echo band 2's frequency
            // box is 619 and shows 500, and its gain 220 shows -2.0 with the slider at 20.
            EXPECT_EQ(Item<CNumEdit>(base + 12 + b)->text(),
                      QString::number(SEffectValues::Freq(effect, b)));
            EXPECT_EQ(Item<CNumEdit>(base + 3 + b)->text(),
                      QString::number(SEffectValues::Gain(effect, b) * 0.1 - 24, 'f', 1));
            EXPECT_EQ(Item<QSlider>(base + 9 + b)->value(), 240 - SEffectValues::Gain(effect, b));
            EXPECT_EQ(Item<CNumEdit>(base + 18 + b)->text(),
                      QString::number(SEffectValues::Q(effect, b) * 0.1, 'f', 1));
            // The notch type is not one of the three buttons, so that band's buttons are not
            // checked.
            if (effect == REVERB && b == 1)
                continue; // a notch keeps the buttons as they were
            // Exactly one of the three type buttons must be checked, the one for the seeded type.
            for (int t = 0; t < 3; ++t)
                EXPECT_EQ(Item<CXPButton>(base + 24 + 3 * t + b)->GetChecked(),
                          t == SEffectValues::Type(effect, b));
        }
    }
    const std::pair<int, const char *> labels[] = {
        {680, "44%"},  {681, "120ms"}, {682, "33%"},    {683, "55%"},
        {684, "66%"},  {685, "150Hz"}, {686, "9000Hz"}, {701, "77%"},
        {702, "61ms"}, {703, "82%"},   {704, "12ms"},   {705, "71%"},
        {706, "68%"},  {707, "23%"},   {708, "300Hz"},  {709, "12000Hz"}};
    // Each label must show the value seeded in SetUp, with its unit.
    for (auto [label, text] : labels)
        EXPECT_EQ(LabelValue(label), text) << label;
    EXPECT_TRUE(RaisedFlags(*m_model).empty());
    EXPECT_EQ(m_page->m_curEffect, ECHO);
    EXPECT_EQ(m_plot->GetMode(), EQ_OWNER_ECHO);
    EXPECT_EQ(m_plot->GetSelectedBand(), 0);
    // The switch face follows whatever volume the model holds: non-zero shows on.
    EXPECT_EQ(Item<CMFCButton>(IDC_EFFECT_SWITCH)->GetFaceColor(),
              m_model->GetEffectVolume() != 0 ? 0xEAD999u : 0xF3F3F3u);
}

// ---- Frames of the change scan after user edits.

TEST_F(EffectPage, EditsYieldTheEffectFramesOfTheProcessor)
{
    // Frames() is read after each edit, so each expectation holds only the frames from that one
    // edit. Each edit produces a single frame. The echo frame takes one value from the model's
    // GetExtra.
    m_model->SetAllChangedFlags(0);
    Key(694, Qt::Key_End);
    EXPECT_EQ(Frames(), std::vector<std::string>{
                            FrameHex({0xF1, 0x06, 5, 0, 100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
    Key(720, Qt::Key_Home);
    const CAudioEchoData *e = m_model->GetEcho();
    EXPECT_EQ(
        Frames(),
        std::vector<std::string>{FrameHex(
            {0xF1, 0x04, 5, unsigned(e->GetExtra()), 23, 0, 82, 0, 0, 120, 0, 0, 10, 33, 66, 55, 68,
             71,   12,   0})});
    Key(726, Qt::Key_Home);
    EXPECT_EQ(Frames(), std::vector<std::string>{
                            FrameHex({0xF1, 0x05, 5, 1, 0, 1, 20, 0, 0x00, 0x64, 100, 0, 5})});
    Key(700, Qt::Key_End);
    EXPECT_EQ(Frames(),
              std::vector<std::string>{"A5 10 F1 05 05 01 04 00 20 4E 00 64 64 00 04 4A"});
}

// ---- Texts.

TEST_F(EffectPage, TextsFollowTheLanguageExactly)
{
    struct SExpected
    {
        const char *echoCurve;
        const char *reverbCurve;
        const char *delay;
        const char *highPass;
        const char *preDelay;
        const char *switchOff;
        const char *gainHeading;
    };
    const SExpected expected[5] = {
        {"回声", "混响", "回声延时时间:", "回声高通：", "混响预延时：", "效果关", "增益"},
        {"Echo", "Reverb", "Echo delay:", "Echo High Pass:", "REVERB PreDelay:", "Effect close",
         "Gain"},
        {"เสียงสะท้อน", "เสียงสะท้อน",
         "หน่วงเวลา  เอคโค่:", "เอคโค่  ตัดเสียงต่ำ:", "เสียงก้อง ก่อนหน่วงเวลา:", "ผลกระทบปิด", "เกน"},
        {"Tiếng vọng", "Comment",
         "Độ trễ:", "Cắt tần số thấp:", "Độ trễ trước reverb:", "Tắt hiệu ứng", "Biên độ"},
        {"Echoes", "reverberation", "Memperlambat Gema:", "Menggema Tingkat Tinggi:",
         "Memperlambat Sebelum Berkumandang:", "Efek Matikan", "Gain"},
    };
    // A zero volume makes the switch show its off text in every language.
    m_model->SetEffectVolume(0);
    for (int language = 0; language < 5; ++language) {
        SCOPED_TRACE(language);
        // Languages 0 to 4 are selected through the global index, and a reload applies the texts.
        g_language = language;
        m_page->LoadChannel(0);
        const SExpected &e = expected[language];
        EXPECT_EQ(GetDlgItemText(m_page, 728), QString::fromUtf8(e.echoCurve));
        EXPECT_EQ(GetDlgItemText(m_page, 729), QString::fromUtf8(e.reverbCurve));
        EXPECT_EQ(LabelCaption(681), QString::fromUtf8(e.delay));
        EXPECT_EQ(LabelCaption(685), QString::fromUtf8(e.highPass));
        EXPECT_EQ(LabelCaption(704), QString::fromUtf8(e.preDelay));
        EXPECT_EQ(GetDlgItemText(m_page, IDC_EFFECT_SWITCH), QString::fromUtf8(e.switchOff));
        // Both EQ strips carry the same gain heading, at 601 for echo and 639 for reverb.
        EXPECT_EQ(GetDlgItemText(m_page, 601), QString::fromUtf8(e.gainHeading));
        EXPECT_EQ(GetDlgItemText(m_page, 639), QString::fromUtf8(e.gainHeading));
    }
}

// The face colours are COLORREF values, laid out 0x00BBGGRR. So 0x00FF00 is green and 0x00FFFF is
// red plus green, which is yellow. A pixel 4 px inside each button's left edge, at its vertical
// centre, must show that colour on the drawn page. The legend static at 638 draws in the same
// yellow.
TEST_F(EffectPage, LegendsAndCurveButtonsWearTheCurveColours)
{
    EXPECT_EQ(Item<CMFCButton>(728)->GetFaceColor(), 0x00FF00u);
    EXPECT_EQ(Item<CMFCButton>(729)->GetFaceColor(), 0x00FFFFu);
    const QImage page = m_page->grab().toImage();
    const QRect echo = Item<QWidget>(728)->geometry();
    const QRect reverb = Item<QWidget>(729)->geometry();
    EXPECT_EQ(page.pixelColor(echo.left() + 4, echo.center().y()), QColor(0, 255, 0));
    EXPECT_EQ(page.pixelColor(reverb.left() + 4, reverb.center().y()), QColor(255, 255, 0))
        << "COLORREF 0x00FFFF is yellow";
    auto *legend = Item<CCustomerDrawStatic>(638);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->CtlColor().color(), QColor(255, 255, 0));
}

} // namespace
