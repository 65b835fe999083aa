// Start-up of the whole tool with the processor simulator attached: from the program's objects
// to the main window's first paint on the offscreen platform (goal at most 0.5 s), and the
// resident memory once it is up (goal at most 80 MB). Each run starts in a fresh working folder
// with no config.ini, as a first run does.

#include "app/lumoaudio.h"
#include "app/v6dialog.h"
#include "bench/simulatorprocess.h"
#include "link/portenum.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Notes the window's first paint.
class PaintSpy : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

/// VmRSS of this process in MB, from /proc/self/status.
double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return 0;
}

void BM_StartToFirstPaint(benchmark::State &state)
{
    SimulatorProcess simulator;
    if (simulator.path.isEmpty()) {
        state.SkipWithError("lumo-sim did not start");
        return;
    }
    qputenv(LUMO_EXTRA_PORTS, (simulator.path + QStringLiteral(",usb")).toLocal8Bit());
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    double resident = 0;
    for (auto _ : state) {
        QFile::remove(QStringLiteral("config.ini"));
        theApp.InitObjects();
        auto window = std::make_unique<CV6Dialog>();
        PaintSpy spy;
        window->installEventFilter(&spy);
        window->OnInitDialog();
        window->show();
        while (!spy.painted)
            QCoreApplication::processEvents();
        state.PauseTiming();
        resident = ResidentMegabytes();
        window->OnExit();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["VmRSS_MB"] = resident;
    QDir::setCurrent(previous);
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
