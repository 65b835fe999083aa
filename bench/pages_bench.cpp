// A channel tab click shows its page and reloads it whole from the model; the page must be on
// screen within one display frame (16 ms). Measured from the show through LoadChannel to the
// end of the paint that follows, offscreen, with the page in a window of the main window's
// size beside the EQ graph that the load redraws.

#include "bench/runbenchmarks.h"
#include "controls/eqplot.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "pages/bassoutdlg.h"
#include "pages/effect1dlg.h"
#include "pages/mainout1dlg.h"
#include "pages/mainout2dlg.h"
#include "pages/mic1dlg.h"
#include "pages/mic2dlg.h"
#include "pages/musicdlg.h"
#include "pages/otgdlg.h"
#include "pages/pageglobals.h"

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
        music = Place(new CMusicDlg(model.get()));
        mic1 = Place(new CMIC1Dlg(model.get()));
        mic2 = Place(new CMIC2Dlg(model.get()));
        effect = Place(new CEffect1Dlg(model.get()));
        mainOut1 = Place(new CMainOut1Dlg(model.get()));
        mainOut2 = Place(new CMainOut2Dlg(model.get()));
        bassOut = Place(new CBassOutDlg(model.get()));
        otg = Place(new COTGDlg(model.get()));
        window.show();
        QCoreApplication::processEvents();
    }

    /// Creates a page hidden in the page area, as the main window does.
    template <class TPage> TPage *Place(TPage *page)
    {
        page->Create(&window);
        page->setGeometry(5, 70, 1260, 275);
        return page;
    }

    std::unique_ptr<CAudioData> model;
    QWidget window;
    CEQPlot *plot = nullptr;
    CMusicDlg *music = nullptr;
    CMIC1Dlg *mic1 = nullptr;
    CMIC2Dlg *mic2 = nullptr;
    CEffect1Dlg *effect = nullptr;
    CMainOut1Dlg *mainOut1 = nullptr;
    CMainOut2Dlg *mainOut2 = nullptr;
    CBassOutDlg *bassOut = nullptr;
    COTGDlg *otg = nullptr;
};

SPageWindow *theWindow = nullptr;

/// A tab click: the page shown, loaded with its tab's channel and painted.
void BM_PageSwitch(benchmark::State &state, CPageDialog *(*page)(), int channel)
{
    CPageDialog *shown = page();
    for (auto _ : state) {
        state.PauseTiming();
        shown->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        shown->show();
        shown->LoadChannel(channel);
        QCoreApplication::processEvents();
    }
    // The main window shows one page at a time.
    shown->hide();
    QCoreApplication::processEvents();
}
BENCHMARK_CAPTURE(
    BM_PageSwitch, music, []() -> CPageDialog * { return theWindow->music; }, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    BM_PageSwitch, mic1, []() -> CPageDialog * { return theWindow->mic1; }, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    BM_PageSwitch, mic2, []() -> CPageDialog * { return theWindow->mic2; }, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    BM_PageSwitch, effect, []() -> CPageDialog * { return theWindow->effect; }, 0)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(
    BM_PageSwitch, mainOut1, []() -> CPageDialog * { return theWindow->mainOut1; }, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    BM_PageSwitch, mainOut2, []() -> CPageDialog * { return theWindow->mainOut2; }, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    BM_PageSwitch, bassOut, []() -> CPageDialog * { return theWindow->bassOut; }, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    BM_PageSwitch, otg, []() -> CPageDialog * { return theWindow->otg; }, 3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SPageWindow window;
    theWindow = &window;
    return RunBenchmarks(argc, argv);
}
