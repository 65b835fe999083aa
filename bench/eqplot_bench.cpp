// The EQ graph repaints its plot 20 times a second for the blink and once more for every
// drag step, so a paint and a whole drag step (hit test, model update, curve, repaint) must
// each stay far below the 50 ms tick; the drag step's budget is 1 ms.
//
// The graph has the main window's size: 722 x 156 dialog units at Arial 9's base units
// (7 x 15 px), less its 3-px client and static edges.

#include "bench/runbenchmarks.h"
#include "controls/eqplot.h"
#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/eq.h"
#include "model/filter.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int GRAPH_WIDTH = 1257;
constexpr int GRAPH_HEIGHT = 286;

// A model as start-up leaves it and the graph bound to it as the main window binds it.
struct SBoundGraph
{
    SBoundGraph()
    {
        FillDefaultEqFreqs();
        model = std::make_unique<CAudioData>();
        model->InitLinkGroups();
        model->LoadFactoryDefaults();
        model->LoadFromScene(&g_sceneImage);
        model->SetAllChangedFlags(0);
        plot.resize(GRAPH_WIDTH, GRAPH_HEIGHT);
        plot.show();
        plot.AttachData(model.get());
        plot.InitPlot();
        // The benchmarks drive every paint themselves.
        KillTimer(&plot, EQPLOT_TIMER_BLINK);
        KillTimer(&plot, EQPLOT_TIMER_NOTIFY);
        QCoreApplication::processEvents();
    }

    /// Shows a channel with every band off 0 dB, so that curve, fill and labels all have
    /// work to do.
    void Show(int mode, int channel)
    {
        plot.SetMode(mode);
        CEQ *eq = nullptr;
        if (mode == EQ_OWNER_OUTPUT) {
            plot.SelectOutputChannel(channel);
            eq = model->GetOutData(channel)->GetEq();
        } else {
            plot.SelectInputChannel(channel);
            eq = model->GetInData(channel)->GetEq();
        }
        for (int i = 0; i < eq->GetSize(); ++i) {
            CFilter *f = eq->GetAt(i);
            if (f->GetType() != FILTER_PEQ)
                continue;
            f->SetGain(i % 2 == 0 ? 300 : 180);
            f->OnGainChanged();
        }
        plot.SelectBand(0);
        QCoreApplication::processEvents();
    }

    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, p, plot.mapToGlobal(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(&plot, &event);
    }

    std::unique_ptr<CAudioData> model;
    CEQPlot plot;
};

// Lives in main, between the application's construction and its end.
SBoundGraph *theGraph = nullptr;

SBoundGraph &Graph()
{
    return *theGraph;
}

QPoint Centre(const QRect &r)
{
    return QPoint(r.x() + r.width() / 2, r.y() + r.height() / 2);
}

/// One plot paint as a blink tick or a page's SelectBand does it, shown on the window.
/// Arg 0: main output left (10 bands and two crossovers); arg 1: microphone 2 (15 bands).
void BM_EqPlotPaint(benchmark::State &state)
{
    SBoundGraph &g = Graph();
    if (state.range(0) == 0)
        g.Show(EQ_OWNER_OUTPUT, OUT_CH_MAIN_L);
    else
        g.Show(EQ_OWNER_INPUT, IN_CH_MIC2);
    for (auto _ : state) {
        g.plot.SelectBand(3);
        g.plot.repaint();
    }
}
BENCHMARK(BM_EqPlotPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// One drag step of a band of the main output: the pointer moves with the button held, the
/// band and the curve follow through the model, and the window shows the new plot.
void BM_EqPlotDragStep(benchmark::State &state)
{
    SBoundGraph &g = Graph();
    g.Show(EQ_OWNER_OUTPUT, OUT_CH_MAIN_L);
    CFilter *band = g.model->GetOutData(OUT_CH_MAIN_L)->GetEq()->GetAt(4);
    const QPoint start = Centre(band->GetHandleRect());
    g.Send(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    g.Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth across two grid points, so that every step changes the band.
        const QPoint to = start + (++step % 2 == 0 ? QPoint(12, -9) : QPoint(-12, 9));
        g.Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    g.Send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    if (band->GetFreqChanged() == 0)
        state.SkipWithError("the drag never moved the band");
}
BENCHMARK(BM_EqPlotDragStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SBoundGraph graph;
    theGraph = &graph;
    return RunBenchmarks(argc, argv);
}
