// Start-up of the whole tool with the processor simulator attached: from the program's objects
// to the main window's first paint on the offscreen platform (goal at most 0.5 s), and the
// resident memory once it is up (goal at most 80 MB). Each run starts in a fresh working folder
// with no config.ini, as a first run does.
// The whole tool's CPU over 10 s, in % of one core (goal at most 2 %), port watcher and
// system port listing included: connected and polling, and with no processor at all.

#include "app/lumoaudio.h"
#include "app/v6dialog.h"
#include "bench/simulatorprocess.h"
#include "link/portenum.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <sys/resource.h>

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
        state.SkipWithError(simulator.error.c_str());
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
    qunsetenv(LUMO_EXTRA_PORTS);
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int CPU_WINDOW_MS = 10000;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/// state.range(0): 1 with the simulator attached and the window connected, 0 with no processor.
void BM_WholeToolCpu(benchmark::State &state)
{
    const bool connected = state.range(0) != 0;
    std::unique_ptr<SimulatorProcess> simulator;
    if (connected) {
        simulator = std::make_unique<SimulatorProcess>();
        if (simulator->path.isEmpty()) {
            state.SkipWithError(simulator->error.c_str());
            return;
        }
        qputenv(LUMO_EXTRA_PORTS, (simulator->path + QStringLiteral(",usb")).toLocal8Bit());
    } else {
        qunsetenv(LUMO_EXTRA_PORTS);
    }
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (auto _ : state) {
        theApp.InitObjects();
        auto window = std::make_unique<CV6Dialog>();
        window->OnInitDialog();
        window->show();
        QElapsedTimer waited;
        waited.start();
        while (connected && !(g_connected && window->ProgressWindow() == nullptr)
               && waited.elapsed() < 20000)
            RunEventsFor(10);
        if (connected && !g_connected) {
            state.SkipWithError("the window did not connect");
            break;
        }
        RunEventsFor(2500); // past the progress window's close, into plain polling

        const double cpuBefore = CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        RunEventsFor(CPU_WINDOW_MS);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        const double cpu = CpuSeconds() - cpuBefore;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        if (connected && !g_connected)
            state.SkipWithError("the connection ended while polling");
        window->OnExit();
        window.reset();
        QCoreApplication::processEvents();
    }
    QDir::setCurrent(previous);
    qunsetenv(LUMO_EXTRA_PORTS);
}
BENCHMARK(BM_WholeToolCpu)
    ->ArgName("connected")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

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
