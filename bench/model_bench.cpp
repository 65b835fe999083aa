// One drag step on the EQ graph for the heaviest band lists: a band follows the mouse,
// recomputes its response, the channel sums its curve and every handle is laid out again.

#include "model/audiooutdata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <QPoint>
#include <QRect>

#include <benchmark/benchmark.h>

namespace {

void SetUpCrossover(CFilter &section, int hz)
{
    section.SetXoverFreq(hz);
    section.SetXoverFreqValue(hz);
    section.SetXoverGridIndex(FindGridIndex(hz));
    section.SetXoverFamily(XOVER_BUTTERWORTH);
    section.SetXoverSlope(3);
    section.OnHpFreqChanged();
}

/// range(0): filters of the list, crossovers included (12: the main output; 33: the
/// processor's whole main-output table of 31 bands and both crossovers).
void BM_DragStepMainOutput(benchmark::State &state)
{
    FillDefaultEqFreqs();
    CAudioOutData channel;
    channel.InitEq(EQ_OWNER_OUTPUT, OUT_CH_MAIN_L, static_cast<int>(state.range(0)), 0);
    channel.SetChannel(OUT_CH_MAIN_L);
    channel.SetPlotRect(QRect(0, 0, 700, 360));
    SetUpCrossover(*channel.GetCrossoverHp(), 80);
    SetUpCrossover(*channel.GetCrossoverLp(), 16000);

    CFilter *band = channel.GetBand(4);
    band->SetDragOffset(band->GetHandleRect().center());
    int step = 0;
    for (auto _ : state) {
        // Sweep across the plot so that every step lands on a new grid point.
        ++step;
        const QPoint mouse(35 + 20 + (step * 7) % 660, 10 + 20 + (step * 3) % 320);
        benchmark::DoNotOptimize(band->DragHandle(mouse));
        channel.UpdateCurve();
        for (int i = 0; i < channel.GetBandCount(); ++i) {
            CFilter *f = channel.GetBand(i);
            if (f->GetType() == FILTER_XOVER_HP || f->GetType() == FILTER_XOVER_LP) {
                f->LayoutCrossoverHandle();
            } else {
                f->LayoutHandle();
                f->LayoutQHandles();
            }
        }
        benchmark::DoNotOptimize(band->BuildLabel());
        benchmark::DoNotOptimize(channel.GetCurve().data());
    }
}
BENCHMARK(BM_DragStepMainOutput)->Arg(12)->Arg(33)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
