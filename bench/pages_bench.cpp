// A channel tab click shows its page and reloads it whole from the model; the page must be on
// screen within one display frame (16 ms). Measured from the show through LoadChannel to the
// end of the paint that follows, offscreen, with the page in a window of the main window's
// size beside the EQ graph that the load redraws.

#include "app/v6dialog.h"
#include "controls/eqplot.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "pages/musicdlg.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct SPageWindow
{
    SPageWindow()
    {
        FillDefaultEqFreqs();
        model = std::make_unique<CAudioData>();
        model->InitLinkGroups();
        model->LoadFactoryDefaults();
        model->LoadFromScene(&g_sceneImage);
        model->SetAllChangedFlags(0);
        window.resize(1280, 726);
        plot = new CEQPlot(&window);
        plot->setGeometry(5, 350, 1257, 286);
        plot->AttachData(model.get());
        plot->InitPlot();
        KillTimer(plot, EQPLOT_TIMER_BLINK);
        KillTimer(plot, EQPLOT_TIMER_NOTIFY);
        g_eqPlot = plot;
        music = new CMusicDlg(model.get());
        music->Create(&window);
        music->setGeometry(5, 70, 1260, 275);
        window.show();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<CAudioData> model;
    QWidget window;
    CEQPlot *plot = nullptr;
    CMusicDlg *music = nullptr;
};

SPageWindow *theWindow = nullptr;

void BM_MusicPageSwitch(benchmark::State &state)
{
    SPageWindow &w = *theWindow;
    for (auto _ : state) {
        state.PauseTiming();
        w.music->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w.music->show();
        w.music->LoadChannel(0);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MusicPageSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SPageWindow window;
    theWindow = &window;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
