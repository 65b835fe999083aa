// The read-all as the link runs it: the processor simulator on a pseudo-terminal, the serial
// port, the reader thread and the reply parser. Each request is written as soon as the reply
// to the one before has been handled. A pseudo-terminal moves bytes at memory speed, so what
// is measured is the link's own latency (write pieces and their pauses, the reader's polling);
// the "floor_ms" counter is what the same bytes need on the real line at 115200 baud, 8N1.

#include "link/command.h"
#include "link/comthreads.h"
#include "link/readrequests.h"
#include "link/senddata.h"
#include "link/serialport.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "sim/firmware.h"
#include "sim/processorsimulator.h"
#include "tests/support/portlink.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;

constexpr double BITS_PER_BYTE = 10; // start bit, 8 data bits, stop bit
constexpr double LINE_BAUD = 115200;

Frames ReadAllRequests()
{
    FillDefaultEqFreqs();
    CAudioData model;
    model.InitLinkGroups();
    model.LoadFactoryDefaults();
    Frames frames;
    for (const std::unique_ptr<CSendData> &request :
         BuildReadAllRequests(model, EReadAllKind::Full))
        frames.emplace_back(request->GetData(), request->GetData() + request->GetLength());
    return frames;
}

/// Bytes on the line for one read-all: the requests and the processor's replies.
std::size_t LineBytes(const Frames &requests)
{
    sim::Firmware firmware;
    std::size_t bytes = 0;
    for (const std::vector<std::uint8_t> &request : requests)
        bytes += request.size() + firmware.Handle(std::span(request)).size();
    return bytes;
}

/// Queues one request, writes it and waits until the parser has taken it off the queue.
bool Exchange(CSerialPort &port, CCommand &command, const std::vector<std::uint8_t> &frame)
{
    auto data = std::make_unique<CSendData>();
    data->SetData(CFrameBytes(frame));
    data->SetLength(std::int32_t(frame.size()));
    data->SetCommandTag(BT_CONNECT_DEVICE);
    command.AddSendData(std::move(data));
    if (port.Write(frame.data(), int(frame.size())) != int(frame.size()))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (command.GetQueueCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

void BM_ReadAllOverPseudoTerminal(benchmark::State &state)
{
    const Frames requests = ReadAllRequests();
    sim::ProcessorSimulator processor;
    std::string error;
    if (!processor.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CSerialPort port;
    CCommand command;
    CComThreads threads(port, command);
    const PortLink processorPort(processor.SlavePath());
    if (!threads.OpenComPort(processorPort.Path())) {
        state.SkipWithError("the simulator's port did not open");
        return;
    }
    for (auto _ : state) {
        for (const std::vector<std::uint8_t> &request : requests) {
            if (!Exchange(port, command, request)) {
                state.SkipWithError("a request went unanswered");
                break;
            }
        }
    }
    // The reader must be gone before its port closes.
    threads.StopReaderThread();
    port.Close();

    const std::size_t bytes = LineBytes(requests);
    state.counters["requests"] = double(requests.size());
    state.counters["line_bytes"] = double(bytes);
    state.counters["floor_ms"] = double(bytes) * BITS_PER_BYTE / LINE_BAUD * 1000.0;
}

} // namespace

BENCHMARK(BM_ReadAllOverPseudoTerminal)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

BENCHMARK_MAIN();
