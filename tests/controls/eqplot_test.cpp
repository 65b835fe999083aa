#include "controls/eqplot.h"

#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/eq.h"
#include "model/filter.h"
#include "res/resources.h"
#include "tests/controls/recordingparent.h"
#include "tests/model/modelfixture.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The main window's side of the graph's notification.
class MainWindowRecorder : public QObject, public MessageTarget
{
public:
    struct Report
    {
        WPARAM band;
        LPARAM plotId;
        bool operator==(const Report &) const = default;
    };

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_EQ_POINT_DRAGGED)
            reports.push_back({wParam, lParam});
        return 0;
    }

    std::vector<Report> reports;
};

QPoint Centre(const CFilter *f)
{
    const QRect r = f->GetHandleRect();
    return QPoint(r.x() + r.width() / 2, r.y() + r.height() / 2);
}

bool Near(QColor a, QColor b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

const QColor GRID(200, 200, 200);
const QColor CURVE(69, 208, 227);
const QColor BAND_FILL(68, 86, 98);

// A graph of 756 x 250 px (plot 711 x 220 at (35, 10)) bound to a factory-default model the
// way the main window binds it, with the music channel shown. The timers are stopped so that
// each test drives the ticks itself.
class EqPlotTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        SetMainWnd(&m_main);
        m_plot = std::make_unique<CEQPlot>();
        m_plot->resize(756, 250);
        m_plot->show();
        m_plot->AttachData(m_model.get());
        m_plot->InitPlot();
        m_plot->SetMode(EQ_OWNER_INPUT);
        m_plot->SetOwnerDlg(&m_main);
        m_plot->SelectInputChannel(IN_CH_MUSIC_L);
        m_plot->SelectBand(0);
        KillTimer(m_plot.get(), EQPLOT_TIMER_BLINK);
        KillTimer(m_plot.get(), EQPLOT_TIMER_NOTIFY);
    }

    void TearDown() override
    {
        // Leaves QTest's record of held buttons clear for the next test.
        QTest::mouseRelease(m_plot.get(), Qt::LeftButton, {}, QPoint(0, 0));
        SetMainWnd(nullptr);
    }

    void ShowOutput(int channel)
    {
        m_plot->SetMode(EQ_OWNER_OUTPUT);
        m_plot->SelectOutputChannel(channel);
        m_plot->SelectBand(0);
    }

    void Hover(QPoint p) { HoverAt(m_plot.get(), p); }

    /// Hovers the band's handle, presses there and moves by delta with the button held.
    void DragBy(const CFilter *f, QPoint delta)
    {
        const QPoint start = Centre(f);
        Hover(start);
        QTest::mousePress(m_plot.get(), Qt::LeftButton, {}, start);
        QTest::mouseMove(m_plot.get(), start + delta / 2);
        QTest::mouseMove(m_plot.get(), start + delta);
    }

    void Release(QPoint p) { QTest::mouseRelease(m_plot.get(), Qt::LeftButton, {}, p); }

    void Tick(UINT id) { SendMessage(m_plot.get(), WM_TIMER, id, 0); }

    QImage Picture() { return m_plot->grab().toImage(); }

    CEQ *MusicEq() { return m_model->GetInData(IN_CH_MUSIC_L)->GetEq(); }
    CEQ *MainOutEq() { return m_model->GetOutData(OUT_CH_MAIN_L)->GetEq(); }

    MainWindowRecorder m_main;
    std::unique_ptr<CEQPlot> m_plot;
};

// ---- Layout and selection ----

TEST_F(EqPlotTest, LaysOutPlotAndGridFromItsClientSize)
{
    EXPECT_EQ(m_plot->GetPlotRect(), QRect(35, 10, 711, 220));
    // 711 px is 237 px per decade: 100 Hz lies at 35 + int(237 x log10(5)) = 200.
    EXPECT_EQ(m_plot->GetGridX(8), 200);
    EXPECT_EQ(m_plot->GetGridX(0), 35);
    EXPECT_EQ(m_plot->GetGridX(17), 35 + 402); // 1 kHz
    EXPECT_EQ(m_plot->GetGridX(26), 35 + 639); // 10 kHz
    // The model's curves and handles are laid out for the same plot.
    EXPECT_EQ(MusicEq()->GetAt(0)->GetPlotWidth(), 711);
    EXPECT_EQ(MainOutEq()->GetAt(0)->GetPlotHeight(), 220);
}

TEST_F(EqPlotTest, InitPlotStartsTheBlinkAndNotifyTimers)
{
    CEQPlot plot;
    plot.resize(400, 200);
    plot.AttachData(m_model.get());
    plot.InitPlot();
    EXPECT_TRUE(IsTimerSet(&plot, EQPLOT_TIMER_BLINK));
    EXPECT_TRUE(IsTimerSet(&plot, EQPLOT_TIMER_NOTIFY));
    plot.StopNotifyTimer();
    EXPECT_FALSE(IsTimerSet(&plot, EQPLOT_TIMER_NOTIFY));
}

TEST_F(EqPlotTest, EachSelectionSetsTheNotifyId)
{
    struct Case
    {
        const char *name;
        void (CEQPlot::*select)(int);
        int argument;
        int plotId;
    };
    const Case cases[] = {
        {"input 3", &CEQPlot::SelectInputChannel, 3, 3},
        {"input 0", &CEQPlot::SelectInputChannel, 0, 0},
        {"output 2", &CEQPlot::SelectOutputChannel, 2, 8},
        {"output 0", &CEQPlot::SelectOutputChannel, 0, 6},
        {"echo from its band handlers", &CEQPlot::SelectEcho, 4, EQPLOT_ID_ECHO},
        {"echo on load", &CEQPlot::SelectEcho, 0, EQPLOT_ID_ECHO},
        {"reverb", &CEQPlot::SelectReverb, 5, EQPLOT_ID_REVERB},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (m_plot.get()->*c.select)(c.argument);
        EXPECT_EQ(m_plot->GetPlotId(), c.plotId);
    }
}

TEST_F(EqPlotTest, BlinkCounterRunsUpAndDownOnEveryTick)
{
    const int expected[] = {-1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2};
    EXPECT_EQ(m_plot->GetBlinkCounter(), 0);
    for (int value : expected) {
        Tick(EQPLOT_TIMER_BLINK);
        EXPECT_EQ(m_plot->GetBlinkCounter(), value);
    }
}

// A blink step draws only the selected handle and its label again; what it leaves is what a
// whole redraw shows at the same step, the swelling and the shrinking handle alike.
TEST_F(EqPlotTest, ABlinkStepShowsWhatAWholeRedrawShows)
{
    struct Case
    {
        const char *name;
        int outputChannel; // -1: the music channel
        int band;
    };
    const Case cases[] = {
        {"music band 1", -1, 0}, {"music band 6", -1, 5}, {"main output band 3", OUT_CH_MAIN_L, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.outputChannel >= 0)
            ShowOutput(c.outputChannel);
        m_plot->SelectBand(c.band);
        const CEQ *eq = c.outputChannel >= 0 ? MainOutEq() : MusicEq();
        for (int step = 0; step < 9; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            Tick(EQPLOT_TIMER_BLINK);
            const QImage stepped = Picture();
            // The label bobs at every draw, the whole redraw's too: its stretch is left out.
            const QRect label = eq->GetAt(c.band)->GetLabelRect().adjusted(-60, -12, 60, 30);
            m_plot->SelectBand(c.band);
            const QImage whole = Picture();
            int differing = 0;
            for (int y = 0; y < whole.height(); ++y) {
                for (int x = 0; x < whole.width(); ++x) {
                    if (!label.contains(x, y) && stepped.pixel(x, y) != whole.pixel(x, y))
                        ++differing;
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST_F(EqPlotTest, ClearSelectionDropsTheBandAndStopsTheBlink)
{
    SetTimer(m_plot.get(), EQPLOT_TIMER_BLINK, EQPLOT_BLINK_MS);
    m_plot->SelectBand(4);
    m_plot->ClearSelection();
    EXPECT_EQ(m_plot->GetSelectedBand(), -1);
    EXPECT_FALSE(IsTimerSet(m_plot.get(), EQPLOT_TIMER_BLINK));
}

// ---- Hover ----

TEST_F(EqPlotTest, HoveringAHandleSelectsItsBandWithoutNotifying)
{
    Hover(Centre(MusicEq()->GetAt(3)));
    EXPECT_EQ(m_plot->GetSelectedBand(), 3);
    EXPECT_EQ(m_plot->cursor().shape(), Qt::SizeAllCursor);
    Tick(EQPLOT_TIMER_NOTIFY);
    EXPECT_TRUE(m_main.reports.empty());

    // Off the handle onto empty plot: the band stays selected, the cursor is the arrow, and
    // a press there drags nothing.
    const QPoint empty(m_plot->GetGridX(24) + 5, 200);
    Hover(empty);
    EXPECT_EQ(m_plot->GetSelectedBand(), 3);
    EXPECT_EQ(m_plot->cursor().shape(), Qt::ArrowCursor);
    const int freq = MusicEq()->GetAt(3)->GetFreq();
    QTest::mousePress(m_plot.get(), Qt::LeftButton, {}, empty);
    QTest::mouseMove(m_plot.get(), empty + QPoint(-40, -40));
    Release(empty + QPoint(-40, -40));
    EXPECT_EQ(MusicEq()->GetAt(3)->GetFreq(), freq);
    EXPECT_EQ(MusicEq()->GetAt(3)->GetFreqChanged(), 0);
}

TEST_F(EqPlotTest, HandleHitTestIsHalfOpen)
{
    const QRect box = MusicEq()->GetAt(5)->GetHandleRect();
    const int right = box.x() + box.width(); // first column outside
    const int bottom = box.y() + box.height();
    struct Case
    {
        const char *name;
        QPoint point;
        bool hits;
    };
    const Case cases[] = {
        {"top-left corner", QPoint(box.x(), box.y()), true},
        {"last pixel inside", QPoint(right - 1, bottom - 1), true},
        {"right edge", QPoint(right, box.y()), false},
        {"bottom edge", QPoint(box.x(), bottom), false},
        {"left of the box", QPoint(box.x() - 1, box.y()), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_plot->SelectInputChannel(IN_CH_MUSIC_L); // forgets the hovered band
        m_plot->SelectBand(0);
        Hover(c.point);
        EXPECT_EQ(m_plot->GetSelectedBand(), c.hits ? 5 : 0);
    }
}

TEST_F(EqPlotTest, OverlappingHandlesGoToTheLowerBand)
{
    CFilter *band1 = MusicEq()->GetAt(1);
    CFilter *band2 = MusicEq()->GetAt(2);
    band2->SetFreq(band1->GetFreq());
    band2->SetFreqValue(band1->GetFreq());
    band2->OnFreqChanged();
    ASSERT_EQ(band2->GetHandleRect(), band1->GetHandleRect());
    Hover(Centre(band2));
    EXPECT_EQ(m_plot->GetSelectedBand(), 1);
}

TEST_F(EqPlotTest, OtherModesIgnoreTheMouse)
{
    m_plot->SetMode(3);
    CFilter *band = MusicEq()->GetAt(4);
    const int freq = band->GetFreq();
    DragBy(band, QPoint(60, -40));
    Release(Centre(band) + QPoint(60, -40));
    EXPECT_EQ(m_plot->GetSelectedBand(), 0);
    EXPECT_EQ(band->GetFreq(), freq);
    Tick(EQPLOT_TIMER_NOTIFY);
    EXPECT_TRUE(m_main.reports.empty());
}

// ---- Dragging and its notification ----

TEST_F(EqPlotTest, DraggingABandMovesItThroughTheModelAndReportsOnce)
{
    CFilter *band = MusicEq()->GetAt(5);
    const int freq = band->GetFreq();
    const int gain = band->GetGainIndex();
    DragBy(band, QPoint(40, -30));
    QTest::mouseMove(m_plot.get(), Centre(band) + QPoint(3, 0));
    EXPECT_GT(band->GetFreq(), freq);
    EXPECT_GT(band->GetGainIndex(), gain);
    EXPECT_EQ(band->GetFreqChanged(), 1);
    EXPECT_EQ(band->GetGainChanged(), 1);
    EXPECT_EQ(m_plot->GetSelectedBand(), 5);

    // Several steps inside one notify period give one report, at the tick.
    EXPECT_TRUE(m_main.reports.empty());
    Tick(EQPLOT_TIMER_NOTIFY);
    ASSERT_EQ(m_main.reports.size(), 1u);
    EXPECT_EQ(m_main.reports[0], (MainWindowRecorder::Report{5, IN_CH_MUSIC_L}));
    Tick(EQPLOT_TIMER_NOTIFY);
    EXPECT_EQ(m_main.reports.size(), 1u);

    Release(Centre(band));
    EXPECT_EQ(band->GetDragging(), 0);
}

TEST_F(EqPlotTest, ReportNamesTheDraggedBandAndItsGraph)
{
    // Dragged band 5, then hovered band 2 before the tick.
    CFilter *band = MusicEq()->GetAt(5);
    DragBy(band, QPoint(30, 20));
    Release(Centre(band));
    Hover(Centre(MusicEq()->GetAt(2)));
    ASSERT_EQ(m_plot->GetSelectedBand(), 2);
    Tick(EQPLOT_TIMER_NOTIFY);
    ASSERT_EQ(m_main.reports.size(), 1u);
    EXPECT_EQ(m_main.reports[0], (MainWindowRecorder::Report{5, IN_CH_MUSIC_L}));

    // Dragged on the main output, then the page switched back to music before the tick.
    m_main.reports.clear();
    ShowOutput(OUT_CH_MAIN_L);
    CFilter *outBand = MainOutEq()->GetAt(1);
    DragBy(outBand, QPoint(20, 20));
    Release(Centre(outBand));
    m_plot->SetMode(EQ_OWNER_INPUT);
    m_plot->SelectInputChannel(IN_CH_MUSIC_L);
    m_plot->SelectBand(0);
    Tick(EQPLOT_TIMER_NOTIFY);
    ASSERT_EQ(m_main.reports.size(), 1u);
    EXPECT_EQ(m_main.reports[0], (MainWindowRecorder::Report{1, EQPLOT_ID_OUTPUT_BASE}));
}

TEST_F(EqPlotTest, TwoBandsDraggedInOnePeriodAreBothReported)
{
    CFilter *first = MusicEq()->GetAt(2);
    CFilter *second = MusicEq()->GetAt(6);
    DragBy(first, QPoint(0, -30));
    Release(Centre(first));
    DragBy(second, QPoint(0, 30));
    Release(Centre(second));
    Tick(EQPLOT_TIMER_NOTIFY);
    const std::vector<MainWindowRecorder::Report> expected = {{2, 0}, {6, 0}};
    EXPECT_EQ(m_main.reports, expected);
}

TEST_F(EqPlotTest, ChangesWaitForAnOwner)
{
    m_plot->SetOwnerDlg(nullptr);
    CFilter *band = MusicEq()->GetAt(4);
    DragBy(band, QPoint(25, 25));
    Release(Centre(band));
    Tick(EQPLOT_TIMER_NOTIFY);
    EXPECT_TRUE(m_main.reports.empty());
    m_plot->SetOwnerDlg(&m_main);
    Tick(EQPLOT_TIMER_NOTIFY);
    ASSERT_EQ(m_main.reports.size(), 1u);
    EXPECT_EQ(m_main.reports[0].band, 4u);
}

TEST_F(EqPlotTest, ReportsArriveAtMostOncePerNotifyPeriod)
{
    CFilter *band = MusicEq()->GetAt(5);
    DragBy(band, QPoint(10, 10));
    for (int i = 1; i <= 20; ++i)
        QTest::mouseMove(m_plot.get(), Centre(band) + QPoint(i % 3, 0));
    Release(Centre(band));
    Tick(EQPLOT_TIMER_NOTIFY);
    ASSERT_EQ(m_main.reports.size(), 1u);
    // Nothing more was dragged, so later periods stay silent.
    Tick(EQPLOT_TIMER_NOTIFY);
    Tick(EQPLOT_TIMER_NOTIFY);
    EXPECT_EQ(m_main.reports.size(), 1u);
}

TEST_F(EqPlotTest, BandFollowsThePointerPastItsBoxAndBeyondTheWindow)
{
    CFilter *band = MusicEq()->GetAt(5);
    const QPoint start = Centre(band);
    Hover(start);
    QTest::mousePress(m_plot.get(), Qt::LeftButton, {}, start);
    // Far right of the window: the band snaps to the top of the range.
    QTest::mouseMove(m_plot.get(), QPoint(m_plot->width() + 100, start.y()));
    EXPECT_EQ(band->GetFreq(), 20000);
    EXPECT_EQ(m_plot->cursor().shape(), Qt::ArrowCursor);
    Release(QPoint(m_plot->width() + 100, start.y()));
    EXPECT_EQ(band->GetDragging(), 0);

    // Released outside: a later plain move over the band no longer drags it.
    Hover(Centre(band) + QPoint(-2, 3));
    EXPECT_EQ(band->GetFreq(), 20000);
    EXPECT_EQ(band->GetGainIndex(), 240);
}

TEST_F(EqPlotTest, DragEndsWhenTheReleaseNeverArrives)
{
    CFilter *band = MusicEq()->GetAt(5);
    DragBy(band, QPoint(30, 0));
    const int freq = band->GetFreq();
    // The button came up elsewhere: the next move arrives with no button held.
    Hover(Centre(band) + QPoint(4, 5));
    EXPECT_EQ(band->GetDragging(), 0);
    EXPECT_EQ(band->GetFreq(), freq);
    EXPECT_EQ(band->GetGainIndex(), 240);
}

TEST_F(EqPlotTest, DragEndsWhenTheWindowLosesActivation)
{
    m_plot->activateWindow();
    QApplication::setActiveWindow(m_plot.get());
    CFilter *band = MusicEq()->GetAt(5);
    DragBy(band, QPoint(30, 0));
    ASSERT_EQ(band->GetDragging(), 1);

    QWidget modal;
    modal.show();
    QApplication::setActiveWindow(&modal);
    EXPECT_EQ(band->GetDragging(), 0);
}

TEST_F(EqPlotTest, SwitchingChannelsMidDragEndsTheDrag)
{
    CFilter *band = MusicEq()->GetAt(5);
    DragBy(band, QPoint(20, 0));
    m_plot->SelectInputChannel(IN_CH_MUSIC_L);
    m_plot->SelectBand(0);
    Release(Centre(band));
    EXPECT_EQ(band->GetDragging(), 0);

    // Hovered again later, the band must not follow a pointer with no button held.
    const int freq = band->GetFreq();
    Hover(Centre(band));
    Hover(Centre(band) + QPoint(3, 4));
    EXPECT_EQ(band->GetFreq(), freq);
    EXPECT_EQ(band->GetGainIndex(), 240);
}

TEST_F(EqPlotTest, CrossoversDragSidewaysAndReportTheirIndex)
{
    ShowOutput(OUT_CH_MAIN_L);
    const int n = MainOutEq()->GetSize();
    CFilter *hp = MainOutEq()->GetAt(n - 2);
    ASSERT_EQ(hp->GetType(), FILTER_XOVER_HP);
    ASSERT_EQ(hp->GetXoverFreq(), 20);

    Hover(Centre(hp));
    EXPECT_EQ(m_plot->GetSelectedBand(), n - 2);
    EXPECT_EQ(m_plot->cursor().shape(), Qt::SizeHorCursor);
    DragBy(hp, QPoint(150, 40));
    Release(Centre(hp));
    EXPECT_GT(hp->GetXoverFreq(), 50);
    EXPECT_EQ(hp->GetXoverFreqChanged(), 1);
    Tick(EQPLOT_TIMER_NOTIFY);
    ASSERT_EQ(m_main.reports.size(), 1u);
    EXPECT_EQ(m_main.reports[0],
              (MainWindowRecorder::Report{WPARAM(n - 2), EQPLOT_ID_OUTPUT_BASE + OUT_CH_MAIN_L}));

    // Leaving a crossover without a press forgets it at once.
    Hover(Centre(hp) + QPoint(0, 60));
    EXPECT_EQ(m_plot->cursor().shape(), Qt::ArrowCursor);
}

// ---- Drawing ----

TEST_F(EqPlotTest, DrawsGridLinesAndTheCurve)
{
    const QImage image = Picture();
    const QRect plot = m_plot->GetPlotRect();
    const int x4k = m_plot->GetGridX(20);
    EXPECT_EQ(image.pixelColor(x4k, plot.bottom() - 5), GRID);
    EXPECT_EQ(image.pixelColor(x4k + 2, plot.bottom() - 5), QColor(Qt::black));
    // The 20 Hz position is the plot's white border, not a grid line.
    EXPECT_EQ(image.pixelColor(m_plot->GetGridX(0), plot.bottom() - 5), QColor(Qt::white));
    // The lowest of the eight horizontal lines, 8/9 down the plot.
    const int y8 = plot.top() + int(8 * (plot.height() / 9.0));
    const int xBetween = (m_plot->GetGridX(22) + m_plot->GetGridX(23)) / 2;
    EXPECT_EQ(image.pixelColor(xBetween, y8), GRID);
    EXPECT_EQ(image.pixelColor(xBetween, y8 + 1), QColor(Qt::black));

    // A flat EQ: the 2 px curve lies on the 0 dB row, above the grid line there.
    const CurvePoints &curve = m_model->GetInData(IN_CH_MUSIC_L)->GetCurve();
    const QPointF point = curve[210];
    EXPECT_TRUE(Near(image.pixelColor(int(point.x()), int(point.y()) - 1), CURVE))
        << qPrintable(image.pixelColor(int(point.x()), int(point.y()) - 1).name());
    EXPECT_EQ(image.pixelColor(int(point.x()), int(point.y()) + 20), QColor(Qt::black));
}

TEST_F(EqPlotTest, FillsTheSelectedBandsResponse)
{
    CFilter *band = MusicEq()->GetAt(7); // 1000 Hz
    band->SetGain(360);                  // +12 dB
    band->OnGainChanged();
    m_plot->SelectBand(7);
    const QImage image = Picture();
    const int x = m_plot->GetGridX(17) + 3;
    EXPECT_EQ(image.pixelColor(x, 70), BAND_FILL);
    // The curve follows the band up: at 0 dB there is fill or curve now, not a flat line.
    const QPointF peak = m_model->GetInData(IN_CH_MUSIC_L)->GetCurve()[136];
    EXPECT_LT(peak.y(), 20.0);
}

TEST_F(EqPlotTest, LastThreeInputBandsShowTheSpeakerPicture)
{
    // A spot on the speaker picture's ring, left of the handle's text box, where three
    // pixels in a column are solid red: whichever way the picture's half-pixel position
    // rounds, one of two graph columns shows it.
    const QImage speaker = ResourcePng(EQPLOT_HANDLE_PNG_SPEAKER).toImage();
    auto solidRed = [&](int x, int y) { return speaker.pixelColor(x, y) == QColor(255, 0, 0); };
    QPoint spot(-1, -1);
    for (int x = 0; x < 4 && spot.x() < 0; ++x)
        for (int y = 1; y + 1 < speaker.height() && spot.x() < 0; ++y)
            if (solidRed(x, y - 1) && solidRed(x, y) && solidRed(x, y + 1))
                spot = QPoint(x, y);
    ASSERT_GE(spot.x(), 0);

    struct Case
    {
        const char *name;
        int channel;
        int band;
        bool speakerPicture;
    };
    const Case cases[] = {
        {"music band 8", IN_CH_MUSIC_L, 7, true},
        {"music band 7", IN_CH_MUSIC_L, 6, false},
        {"microphone band 13", IN_CH_MIC1, 12, true},
        {"microphone band 12", IN_CH_MIC1, 11, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_plot->SelectInputChannel(c.channel);
        m_plot->SelectBand(0);
        const QRect box = m_model->GetInData(c.channel)->GetEq()->GetAt(c.band)->GetHandleRect();
        const QPoint probe = box.topLeft() + QPoint(-5, -4) + spot;
        const QImage image = Picture();
        const bool red = image.pixelColor(probe) == QColor(255, 0, 0)
                         || image.pixelColor(probe + QPoint(1, 0)) == QColor(255, 0, 0);
        EXPECT_EQ(red, c.speakerPicture);
    }
}

TEST_F(EqPlotTest, CrossoverPicturesMoveOffTheEdgesUnlessSelected)
{
    ShowOutput(OUT_CH_MAIN_L);
    const int n = MainOutEq()->GetSize();
    // Switched off, the high-pass sits at 20 Hz and its picture (26 px wide, centred on the
    // 16 px box) moves 3 px right; the low-pass sits at 20 kHz and moves 3 px left. Each
    // probe lies inside the moved picture and just outside the centred one.
    struct Case
    {
        const char *name;
        int band;
        int probeFromBoxLeft;
    };
    const Case cases[] = {
        {"high-pass at 20 Hz", n - 2, -5 + 3 + 23},
        {"low-pass at 20 kHz", n - 1, -5 - 3 + 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect box = MainOutEq()->GetAt(c.band)->GetHandleRect();
        const QPoint probe(box.x() + c.probeFromBoxLeft, box.y() + box.height() / 2);
        m_plot->SelectBand(0);
        EXPECT_GT(Picture().pixelColor(probe).green(), 60);
        m_plot->SelectBand(c.band);
        EXPECT_EQ(Picture().pixelColor(probe), QColor(Qt::black));
    }
}

TEST_F(EqPlotTest, SelectedLabelBobsAndTheHoveredOneStandsInForAnUnknownBand)
{
    auto whitePixels = [&](const QRect &r) {
        const QImage image = Picture();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        return n;
    };
    CFilter *selected = MusicEq()->GetAt(3);
    m_plot->SelectBand(3);
    EXPECT_GT(whitePixels(selected->GetLabelRect()), 20);
    // Every paint while the blink falls lifts the label's top by 2 px.
    const int top = selected->GetLabelRect().top();
    m_plot->SelectBand(3);
    EXPECT_EQ(selected->GetLabelRect().top(), top - 2);

    CFilter *hovered = MusicEq()->GetAt(5);
    Hover(Centre(hovered));
    m_plot->SelectBand(40);
    const QRect box = hovered->GetLabelRect();
    m_plot->SelectBand(40);
    EXPECT_EQ(hovered->GetLabelRect(), box);
    EXPECT_GT(whitePixels(box), 20);
}

TEST_F(EqPlotTest, BypassNoticeInTheModesColour)
{
    struct Case
    {
        const char *name;
        int mode;
        QColor color;
    };
    const Case cases[] = {
        {"music", EQ_OWNER_INPUT, GRID},
        {"echo", EQ_OWNER_ECHO, QColor(0, 255, 0)},
        {"reverb", EQ_OWNER_REVERB, QColor(255, 255, 0)},
    };
    const QRect plot = m_plot->GetPlotRect();
    const int cx = (plot.left() + plot.x() + plot.width()) / 2;
    const int cy = (plot.top() + plot.y() + plot.height()) / 2;
    // The lower half of the notice's capitals, below the curves and the band handles.
    const QRect probe(cx - 150, cy - 20, 300, 25);
    auto count = [&](const QImage &image, QColor color) {
        int n = 0;
        for (int y = probe.top(); y <= probe.bottom(); ++y)
            for (int x = probe.left(); x <= probe.right(); ++x)
                n += image.pixelColor(x, y) == color ? 1 : 0;
        return n;
    };
    auto setEnable = [&](int mode, int on) {
        if (mode == EQ_OWNER_INPUT)
            m_model->GetInData(IN_CH_MUSIC_L)->SetEqEnable(on);
        else if (mode == EQ_OWNER_ECHO)
            m_model->GetEcho()->SetEqEnable(on);
        else
            m_model->GetReverb()->SetEqEnable(on);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_plot->SetMode(c.mode);
        if (c.mode == EQ_OWNER_ECHO)
            m_plot->SelectEcho(0);
        else if (c.mode == EQ_OWNER_REVERB)
            m_plot->SelectReverb(5);
        m_plot->SelectBand(0);
        const int plain = count(Picture(), c.color);
        setEnable(c.mode, 0);
        m_plot->SelectBand(0);
        const int bypassed = count(Picture(), c.color);
        setEnable(c.mode, 1);
        EXPECT_GT(bypassed, plain + 150) << plain << " " << bypassed;
    }
}

TEST_F(EqPlotTest, EffectModesDrawBothCurvesWithTheShownOneOnTop)
{
    const QColor green(0, 255, 0);
    const QColor yellow(255, 255, 0);
    // Both effect EQs flat: the curves coincide on the 0 dB row, so only the top one shows.
    const QPointF point = m_model->GetEcho()->GetCurve()[210];
    const QPoint probe(int(point.x()), int(point.y()) - 1);
    m_plot->SetMode(EQ_OWNER_ECHO);
    m_plot->SelectEcho(0);
    m_plot->SelectBand(0);
    EXPECT_TRUE(Near(Picture().pixelColor(probe), green));
    m_plot->SetMode(EQ_OWNER_REVERB);
    m_plot->SelectReverb(5);
    m_plot->SelectBand(0);
    EXPECT_TRUE(Near(Picture().pixelColor(probe), yellow));
}

TEST_F(EqPlotTest, NegativeIndexDrawsNoCurve)
{
    m_plot->SelectInputChannel(IN_CH_MUSIC_L);
    const QPointF point = m_model->GetInData(IN_CH_MUSIC_L)->GetCurve()[210];
    const QPoint probe(int(point.x()), int(point.y()) - 1);
    m_plot->SetMode(EQ_OWNER_ECHO);
    m_plot->SelectEcho(-1);
    m_plot->SelectBand(0);
    EXPECT_EQ(Picture().pixelColor(probe), QColor(Qt::black));
}

} // namespace
