// The shared page components on other rows of the instance tables than the music page's: a
// seven-column strip without paging (the OTG page's), an effect strip that switches the graph
// to its own EQ, the output compressor (ratio as a double) and the link policies of labelled
// sliders, hosted in a small page of their own.

#include "controls/doublelabel.h"
#include "controls/slider.h"
#include "model/audiodata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "pages/dynamicssection.h"
#include "pages/eqcolumnstrip.h"
#include "pages/linkdomain.h"
#include "pages/otgdlg.h"
#include "pages/pagedialog.h"
#include "pages/sliderrow.h"
#include "platform/mfcbutton.h"
#include "tests/pages/pagefixture.h"

#include <gtest/gtest.h>

namespace {

// Builds the test page's dialog items: two EQ strips laid out column by column, the output
// compressor's toggle, caption, five sliders and five labels, and three slider-row items.
std::vector<DlgItem> TestItems()
{
    std::vector<DlgItem> items;
    auto column = [&items](int label, int box, int spin, int slider, int freq, int freqSpin, int q,
                           int qSpin, int peq, int count) {
        for (int c = 0; c < count; ++c) {
            // Each column holds a label, a gain box and spin, a vertical gain slider, frequency
            // and Q boxes with spins, and three custom markers. The effect strip's ids start at
            // 800, so it is shifted 250 units right of the OTG strip.
            const int x = 26 + 28 * c + (label >= 800 ? 250 : 0);
            items.push_back({label + c, DlgKind::Static, "", x + 5, 6, 16, 8, SS_CENTER});
            items.push_back({box + c, DlgKind::Edit, "", x, 20, 26, 12, ES_CENTER});
            items.push_back({spin + c, DlgKind::UpDown, "", x, 20, 11, 14, 0});
            items.push_back({slider + c, DlgKind::TrackBar, "", x + 8, 33, 18, 79, TBS_VERT});
            items.push_back({freq + c, DlgKind::Edit, "", x, 116, 26, 12, ES_CENTER});
            items.push_back({freqSpin + c, DlgKind::UpDown, "", x, 116, 11, 14, 0});
            items.push_back({q + c, DlgKind::Edit, "", x, 133, 26, 12, ES_CENTER});
            items.push_back({qSpin + c, DlgKind::UpDown, "", x, 133, 11, 14, 0});
            // The three markers of a column get ids peq + count * t + c, grouped by row. For the
            // seven-column strip, row 1 of column 2 is 661 + 7 + 2 = 670, the item the link test
            // clicks.
            for (int t = 0; t < 3; ++t)
                items.push_back({peq + count * t + c, DlgKind::Custom, "", x, 79 + 9 * t, 8, 8, 0});
        }
    };
    column(605, 612, 619, 626, 633, 640, 647, 654, 661, 7); // the OTG page's ids
    column(800, 803, 806, 809, 812, 815, 818, 821, 824, 3); // an effect EQ's
    items.push_back({673, DlgKind::PushButton, "关闭", 500, 3, 40, 14, 0});
    items.push_back({740, DlgKind::Static, "压限开关:", 420, 7, 75, 8, 0});
    for (int i = 0; i < 5; ++i) {
        items.push_back({679 + i, DlgKind::Static, "", 420, 22 + 20 * i, 116, 8, 0});
        items.push_back({684 + i, DlgKind::TrackBar, "", 420, 31 + 20 * i, 116, 10, TBS_NOTICKS});
    }
    // The route row's slider; the row names label 899, which the template lacks.
    items.push_back({900, DlgKind::TrackBar, "", 600, 31, 116, 10, TBS_NOTICKS}); // no label
    items.push_back({901, DlgKind::Static, "", 600, 50, 116, 8, 0});
    items.push_back({902, DlgKind::TrackBar, "", 600, 61, 116, 10, TBS_NOTICKS});
    return items;
}

const std::vector<DlgItem> TEST_ITEMS = TestItems();
const DlgTemplate TEST_TEMPLATE = {756, 212, "", "Arial", 9, TEST_ITEMS};

// Ids given to CPageDialog as its labels; the tests read 680 and 901 back as DoubleLabel.
constexpr int LABELS[] = {679, 680, 681, 682, 683, 901};

// Three columns from id 800, with a stride of 3 between id groups, bound to the echo EQ; an edit
// selects that EQ on the graph.
const SEqStripConfig ECHO_STRIP = {
    .firstId = 800,
    .idStride = 3,
    .templateColumns = 3,
    .shownColumns = 3,
    .bandCount = 3,
    .graphMode = EQ_OWNER_ECHO,
    .graphTarget = EqGraphTarget::Echo,
    .selectEqOnEdit = true,
    .bandLabels = BandLabels::Never,
    .boxHeight = 20,
};

class CTestPage : public CPageDialog
{
public:
    // The echo strip's context always reports channel 0, and its callback counts the strip's edits
    // in m_echoEdits. The compressor is bound to main output left whatever channel the page loads:
    // toggle 673, caption 740, sliders 684 to 688 and labels 679 to 683.
    explicit CTestPage(CAudioData *model)
        : CPageDialog(model, LABELS)
        , m_otg(Context(), OTG_STRIP, &OTG_LINK_DOMAIN)
        , m_echo(SPageContext{this, m_pAudioData, [] { return 0; }}, ECHO_STRIP, nullptr,
                 [this] { ++m_echoEdits; })
    {
        AddEqStrip(m_otg);
        AddEqStrip(m_echo);
        m_dynamics = CDynamicsSection::ForOutput(
            SPageContext{this, m_pAudioData, [] { return int(OUT_CH_MAIN_L); }},
            &MAIN_OUT_LINK_DOMAIN, {673, 740, {684, 685, 686, 687, 688}, {679, 680, 681, 682, 683}},
            m_rows);
        // The OTG volume and microphone-1 route of the page's output, copied to OTG right.
        using Out = CAudioOutData;
        const SSliderRow volume = {
            .sliderId = 902,
            .labelId = 901,
            .maximum = 100,
            .format = FormatNumber,
            .get = GetChannelValue<Out, &Out::GetVolume>,
            .set = SetChannelValue<Out, &Out::SetVolume>,
        };
        // WhenApplying copies the volume to the linked OTG output only when applying, not on a
        // load. The route row below copies in both cases.
        m_applying = &m_rows.Add(volume, Context(), &OTG_LINK_DOMAIN, LinkPolicy::WhenApplying);
        const SSliderRow route = {
            .sliderId = 900,
            .labelId = 899,
            .maximum = 100,
            .format = FormatNumber,
            .get = GetChannelValue<Out, &Out::GetRouteMic1>,
            .set = SetChannelValue<Out, &Out::SetRouteMic1>,
        };
        m_unlabelled = &m_rows.Add(route, Context(), &OTG_LINK_DOMAIN, LinkPolicy::Always);
    }

    // The echo strip always loads channel 0 and the compressor its own fixed channel; only the OTG
    // strip follows the argument.
    void LoadChannel(int channel) override
    {
        m_channel = channel;
        m_echo.Load(0);
        m_otg.Load(channel);
        m_dynamics.Load();
    }

    CEqColumnStrip m_otg;
    CEqColumnStrip m_echo;
    CDynamicsSection m_dynamics;
    const SBoundSliderRow *m_applying = nullptr;
    const SBoundSliderRow *m_unlabelled = nullptr;
    int m_echoEdits = 0;

protected:
    const DlgTemplate &Template() const override { return TEST_TEMPLATE; }
    bool OnInitDialog() override
    {
        m_otg.SetUp();
        m_echo.SetUp();
        m_dynamics.SetUp();
        for (const SBoundSliderRow *row : {m_applying, m_unlabelled})
            SetUpSliderRow(*row);
        return true;
    }
    // Only clicks are routed: first to each strip, then to the compressor, stopping at the first
    // strip that claims the id.
    void OnCommand(int id, unsigned code) override
    {
        if (code == BN_CLICKED && !m_otg.OnCommand(id) && !m_echo.OnCommand(id))
            m_dynamics.OnCommand(id);
    }
};

class ComponentsTest : public PageFixture<CTestPage>
{
protected:
    // Loads OTG left and clears every changed flag, so each test sees only the flags and frames
    // that its own actions cause.
    void SetUp() override
    {
        PageFixture::SetUp();
        m_page->LoadChannel(OUT_CH_OTG_L);
        m_model->SetAllChangedFlags(0);
    }

    CFilter *OtgBand(int channel, int band) const
    {
        return m_model->GetOutData(channel)->GetBand(band);
    }
};

// Typing -6 into gain box 618 (column 6) sets band 6 on outputs 3 and 4, moves gain slider 632 and
// selects band 6 on the graph. One band frame is sent per output.
TEST_F(ComponentsTest, UnpagedStripShowsAllSevenColumnsAndCopiesToTheLinkedOutput)
{
    for (int c = 0; c < 7; ++c) {
        EXPECT_TRUE(Item(612 + c)->isVisible());
        EXPECT_EQ(GetDlgItemText(m_page, 605 + c), QString::number(c + 1));
        EXPECT_EQ(Item(612 + c)->height(), 20);
    }
    EXPECT_EQ(m_plot->GetMode(), EQ_OWNER_OUTPUT);
    EXPECT_EQ(m_plot->GetPlotId(), 9);

    Type(618, QStringLiteral("-6"), Qt::Key_Return);
    EXPECT_EQ(OtgBand(3, 6)->GetGainIndex(), 180);
    EXPECT_EQ(OtgBand(4, 6)->GetGainIndex(), 180);
    EXPECT_EQ(Item<Slider>(632)->value(), 60);
    EXPECT_EQ(m_plot->GetSelectedBand(), 6);
    const CFilter *f = OtgBand(3, 6);
    // Frame codes indexed by the band's filter type.
    const unsigned codes[] = {0, 6, 7};
    std::vector<std::string> expected = {
        BandFrame(16, 6, 180, f->GetFreq(), f->GetQIndex(), codes[f->GetType()]),
        BandFrame(17, 6, 180, f->GetFreq(), f->GetQIndex(), codes[f->GetType()])};
    EXPECT_EQ(Frames(), expected);

    OtgBand(3, 2)->SetFreq(700);
    m_page->m_otg.UpdateBandFromPlot(2);
    // Index 7 is past bands 0 to 6 and must be ignored.
    m_page->m_otg.UpdateBandFromPlot(7); // the OTG EQ has seven bands
    EXPECT_EQ(Item<CNumEdit>(635)->text(), QStringLiteral("700"));
    EXPECT_EQ(OtgBand(4, 2)->GetFreq(), 700);

    // Group 2 separates output 4 from output 3, so clicking marker 670 (row 1 of column 2) changes
    // band 2 on output 3 only. The group is set back to 1 afterwards.
    g_outLinkGroup[4] = 2; // apart
    QTest::mouseClick(Item(670), Qt::LeftButton);
    EXPECT_EQ(OtgBand(3, 2)->GetType(), FILTER_LOW_SHELF);
    EXPECT_EQ(OtgBand(4, 2)->GetType(), FILTER_PEQ);
    g_outLinkGroup[4] = 1;
}

TEST_F(ComponentsTest, EffectStripSwitchesTheGraphToItsEqOnEveryEdit)
{
    // The graph starts on output 3 so that the switch shows. Typing 900 into frequency box 813
    // (column 1) sets echo band 1, selects it and runs the edit callback once.
    m_plot->SetMode(EQ_OWNER_OUTPUT);
    m_plot->SelectOutputChannel(3);
    Type(813, QStringLiteral("900"), Qt::Key_Tab);
    EXPECT_EQ(m_model->GetEcho()->GetBand(1)->GetFreq(), 900);
    EXPECT_EQ(m_plot->GetMode(), EQ_OWNER_ECHO);
    EXPECT_EQ(m_plot->GetPlotId(), EQPLOT_ID_ECHO);
    EXPECT_EQ(m_plot->GetSelectedBand(), 1);
    EXPECT_EQ(m_page->m_echoEdits, 1);
    auto *slider = Item<Slider>(811);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Home); // the top: +12 dB
    EXPECT_EQ(m_model->GetEcho()->GetBand(2)->GetGainIndex(), 360);
    EXPECT_EQ(Item<CNumEdit>(805)->text(), QStringLiteral("12.0"));
    // GE rather than EQ, because one key on a slider may report more than one change.
    EXPECT_GE(m_page->m_echoEdits, 2);

    // A gain slider of a hidden page is not applied.
    m_page->hide();
    const int before = m_model->GetEcho()->GetBand(0)->GetGainIndex();
    Item<Slider>(809)->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(m_model->GetEcho()->GetBand(0)->GetGainIndex(), before);
}

TEST_F(ComponentsTest, OutputCompressorTakesTheRatioAndCopiesToTheLinkedMainOutput)
{
    CAudioOutData *left = m_model->GetOutData(OUT_CH_MAIN_L);
    CAudioOutData *right = m_model->GetOutData(OUT_CH_MAIN_R);
    // End on ratio slider 685 gives main output left a ratio of 100 and sends one compressor
    // frame.
    QTest::keyClick(Item(685), Qt::Key_End);
    EXPECT_EQ(left->GetCompRatio(), 100);
    EXPECT_EQ(Item<DoubleLabel>(680)->GetValue(), QStringLiteral("100:1"));
    EXPECT_NE(right->GetCompRatio(), 100); // apart by default
    // The compressor frame of main output left: ratio x 10 in bytes 8-9.
    const std::vector<std::string> frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].substr(0, 14), "A5 10 F1 29 09");
    // E8 03 is 1000, the ratio 100 times 10, low byte first.
    EXPECT_EQ(frames[0].substr(36, 5), "E8 03");

    // Group 0 joins main right to main left for the rest of the test. The lowest ratio shows as
    // OFF and reaches the right output, and toggle 673 copies the on state.
    g_outLinkGroup[1] = 0;
    QTest::keyClick(Item(685), Qt::Key_Home);
    EXPECT_EQ(Item<DoubleLabel>(680)->GetValue(), QStringLiteral("OFF"));
    EXPECT_EQ(right->GetCompRatio(), 1);
    QTest::mouseClick(Item(673), Qt::LeftButton);
    EXPECT_EQ(right->GetCompOn(), left->GetCompOn());
    g_outLinkGroup[1] = 1;
}

TEST_F(ComponentsTest, SliderRowsCopyByPolicyAndSkipWhatThePageLacks)
{
    CAudioOutData *left = m_model->GetOutData(OUT_CH_OTG_L);
    CAudioOutData *right = m_model->GetOutData(OUT_CH_OTG_R);
    left->SetVolume(30);
    right->SetVolume(20);
    // The slider is moved to 40 but a load with false applies nothing; a later End key applies 100
    // to both outputs.
    Item<Slider>(902)->setValue(40);
    ApplySliderRow(*m_page->m_applying, false); // a load: no copy, no setter
    EXPECT_EQ(left->GetVolume(), 30);
    EXPECT_EQ(right->GetVolume(), 20);
    QTest::keyClick(Item(902), Qt::Key_End);
    EXPECT_EQ(left->GetVolume(), 100);
    EXPECT_EQ(right->GetVolume(), 100);
    EXPECT_EQ(Item<DoubleLabel>(901)->GetValue(), QStringLiteral("100"));

    right->SetRouteMic1(0);
    QTest::keyClick(Item(900), Qt::Key_End); // no label: setter and copy still run
    EXPECT_EQ(left->GetRouteMic1(), 100);
    EXPECT_EQ(right->GetRouteMic1(), 100);

    // A copy of the volume row pointing at slider 999, which the page lacks, must change neither
    // output when applied.
    SBoundSliderRow missing = *m_page->m_applying;
    missing.sliderId = 999;
    right->SetVolume(20);
    ApplySliderRow(missing, true);
    EXPECT_EQ(left->GetVolume(), 100);
    EXPECT_EQ(right->GetVolume(), 20);
}

} // namespace
