// The link half of the main dialog on its real timers, against the simulator in a process of
// its own (lumo-sim on a pseudo-terminal):
// - connect and read-all: from the tick of the connect timer to the handled WM_DEVICE_SYNCED,
//   as a ratio to the pump's cadence floor of 47 actions x 80 ms = 3.76 s;
// - an Import All of the 16 scenes: from the batch queued to its last frame written, as a
//   ratio to the import's floor of one frame per 8 ms tick; with the time the command takes to
//   build the batch, and the whole command as a ratio to the same floor;
// - the tool's CPU while connected and polling, from getrusage over 10 s, in % of one core.

#include "bench/runbenchmarks.h"
#include "bench/simulatorprocess.h"
#include "link/command.h"
#include "link/portenum.h"
#include "link/serialport.h"
#include "link/v6dialoglink.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr double CADENCE_FLOOR_S = 47 * 0.080;
constexpr int CPU_WINDOW_MS = 10000;

/// The main window's stand-in: carries the timers and hands the link its messages.
class Host : public QWidget, public MessageTarget
{
public:
    CV6DialogLink *link = nullptr;
    QEventLoop *loop = nullptr; // quit when the sync has been handled

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (link != nullptr)
            link->OnLinkMessage(msg, wParam, lParam, result);
        if (msg == WM_DEVICE_SYNCED && loop != nullptr)
            loop->quit();
        return result;
    }
};

/// The link, with the end of an Import All (the Load of scene 1 that follows its last frame)
/// ending an event loop. The loop returns once the pump's action, the last write, is done.
class ImportLink : public CV6DialogLink
{
public:
    using CV6DialogLink::CV6DialogLink;
    QEventLoop *importDone = nullptr;
    void OnBnClickedLoad() override
    {
        if (importDone != nullptr)
            importDone->quit();
    }
};

/// Everything the link needs, connected to the simulator by the connect timer's tick.
struct SConnection
{
    Host host;
    CAudioData model;
    CSerialPort port;
    CCommand command;
    ImportLink link{model, port, command};

    SConnection()
    {
        model.LoadFactoryDefaults();
        SetMainWnd(&host);
        host.link = &link;
    }
    ~SConnection()
    {
        link.OnCloseComConnect();
        host.link = nullptr;
        SetMainWnd(nullptr);
    }

    /// Seconds from the connect tick to the handled sync, or a negative value on failure.
    double Connect(const QString &path)
    {
        QEventLoop loop;
        host.loop = &loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // The connect tick opens the port the listing chose: only the simulator's here.
        qputenv(LUMO_EXTRA_PORTS, (path + QStringLiteral(",usb")).toLocal8Bit());
        SetSystemPortLister([] { return std::vector<SSerInfo>{}; });
        link.ListCandidatePorts();
        SetSystemPortLister(nullptr);
        qunsetenv(LUMO_EXTRA_PORTS);
        QElapsedTimer clock;
        clock.start();
        SendMessage(&host, WM_TIMER, MAIN_TIMER_CONNECT, 0);
        loop.exec();
        host.loop = nullptr;
        return g_connected ? double(clock.nsecsElapsed()) / 1e9 : -1.0;
    }
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Connects to the simulator; on failure skips the benchmark with the reason.
bool ConnectTo(const SimulatorProcess &simulator, SConnection &connection, benchmark::State &state)
{
    if (simulator.path.isEmpty()) {
        state.SkipWithError(simulator.error.c_str());
        return false;
    }
    if (connection.Connect(simulator.path) < 0) {
        state.SkipWithError("the read-all did not complete");
        return false;
    }
    return true;
}

void BM_ConnectAndReadAll(benchmark::State &state)
{
    SimulatorProcess simulator;
    if (simulator.path.isEmpty()) {
        state.SkipWithError(simulator.error.c_str());
        return;
    }
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        SConnection connection;
        const double seconds = connection.Connect(simulator.path);
        if (seconds < 0) {
            state.SkipWithError("the read-all did not complete");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        worst = std::max(worst, seconds / CADENCE_FLOOR_S);
    }
    state.counters["ratio"] = total / double(state.iterations()) / CADENCE_FLOOR_S;
    state.counters["worst_ratio"] = worst;
}

void BM_ImportAllScenes(benchmark::State &state)
{
    SimulatorProcess simulator;
    for (auto _ : state) {
        SConnection connection;
        if (!ConnectTo(simulator, connection, state))
            return;
        {
            // The scene the processor holds, in every slot.
            CSceneImageLock lock;
            std::fill(std::begin(g_scenes), std::end(g_scenes), g_sceneImage);
        }
        QEventLoop loop;
        connection.link.importDone = &loop;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        connection.link.SendAllScenes();
        const double queued = double(clock.nsecsElapsed()) / 1e9;
        const int frames = connection.link.BatchCount();
        loop.exec();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        connection.link.importDone = nullptr;
        if (connection.link.QueueCount() != 0 || !g_connected) {
            state.SkipWithError("the import did not complete");
            return;
        }
        const double floor = frames * MAIN_TIMER_PUMP_MS / 1000.0;
        state.SetIterationTime(seconds);
        state.counters["frames"] = frames;
        // The pump's part, from the batch queued to its last frame written; then the command's
        // whole, with the scenes loaded into the model and their frames built before that.
        state.counters["ratio"] = (seconds - queued) / floor;
        state.counters["build_s"] = queued;
        state.counters["whole_ratio"] = seconds / floor;
    }
}

void BM_CpuWhileConnected(benchmark::State &state)
{
    SimulatorProcess simulator;
    for (auto _ : state) {
        SConnection connection;
        if (!ConnectTo(simulator, connection, state))
            return;
        // Past the progress window's close, into plain polling.
        QEventLoop settle;
        QTimer::singleShot(2500, &settle, &QEventLoop::quit);
        settle.exec();

        const double cpuBefore = CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        QEventLoop polling;
        QTimer::singleShot(CPU_WINDOW_MS, &polling, &QEventLoop::quit);
        polling.exec();
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        const double cpu = CpuSeconds() - cpuBefore;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        if (!g_connected)
            state.SkipWithError("the connection ended while polling");
    }
}

} // namespace

BENCHMARK(BM_ConnectAndReadAll)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ImportAllScenes)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_CpuWhileConnected)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    FillDefaultEqFreqs();
    return RunBenchmarks(argc, argv);
}
