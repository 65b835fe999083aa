// Reply parser throughput on a recorded read-all: the simulator's replies to every read of a
// read-all, fed in the reader thread's chunks of at most 1024 bytes. The line brings 11,520
// bytes per second; parsing must stay three orders of magnitude ahead of it.

#include "link/command.h"
#include "sim/firmware.h"
#include "sim/framecodec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

/// The replies of one read-all, one entry per reply, as the processor sends them.
std::vector<Bytes> RecordReadAll()
{
    struct SRead
    {
        std::uint8_t frameClass, command, selector;
    };
    const SRead reads[] = {
        {0xF5, 0x01, 0x18}, {0xF5, 0x07, 0x14}, {0xF5, 0x21, 3},    {0xF5, 0x0F, 6},
        {0xF5, 0x0F, 0},    {0xF5, 0x0F, 1},    {0xF5, 0x0F, 5},    {0xF5, 0x0A, 6},
        {0xF5, 0x0A, 0},    {0xF5, 0x0A, 1},    {0xF5, 0x29, 6},    {0xF5, 0x29, 0},
        {0xF5, 0x29, 1},    {0xF5, 0x12, 6},    {0xF5, 0x12, 0},    {0xF5, 0x12, 1},
        {0xF5, 0x05, 5},    {0xF5, 0x04, 5},    {0xF5, 0x06, 5},    {0xF5, 0x0A, 9},
        {0xF5, 0x0A, 10},   {0xF5, 0x0A, 11},   {0xF5, 0x0A, 16},   {0xF5, 0x1A, 9},
        {0xF5, 0x1A, 10},   {0xF5, 0x1A, 11},   {0xF5, 0x0F, 9},    {0xF5, 0x0F, 10},
        {0xF5, 0x0F, 11},   {0xF5, 0x10, 9},    {0xF5, 0x10, 10},   {0xF5, 0x10, 11},
        {0xF5, 0x29, 9},    {0xF5, 0x29, 10},   {0xF5, 0x29, 11},   {0xF5, 0x1B, 9},
        {0xF5, 0x1B, 10},   {0xF5, 0x1B, 11},   {0xF5, 0x1C, 9},    {0xF5, 0x1C, 10},
        {0xF5, 0x1C, 11},   {0xF9, 0xB2, 0},    {0xF9, 0x2C, 0xFF}, {0xF5, 0x60, 4},
        {0xF5, 0x60, 8},
    };
    sim::Firmware firmware;
    std::vector<Bytes> replies;
    for (const SRead &read : reads) {
        Bytes payload{read.selector};
        if (read.command == 0x2C)
            payload = {0xFF, 0xFF, 9, 9, 9, 9, 9, 9};
        const sim::Bytes reply =
            firmware.Handle(sim::EncodeFrame(read.frameClass, read.command, payload));
        if (!reply.empty())
            replies.emplace_back(reply.begin(), reply.end());
    }
    return replies;
}

void BM_ParseReadAll(benchmark::State &state)
{
    const std::vector<Bytes> replies = RecordReadAll();
    std::int64_t bytesPerReadAll = 0;
    for (const Bytes &reply : replies)
        bytesPerReadAll += std::int64_t(reply.size());
    g_exportAllMode = 1; // no completion message: the bench has no window
    CCommand command;
    for (auto _ : state) {
        for (const Bytes &reply : replies) {
            for (std::size_t at = 0; at < reply.size(); at += 1024) {
                const std::size_t length = std::min<std::size_t>(1024, reply.size() - at);
                command.ParseReceived(reply.data() + at, int(length));
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * bytesPerReadAll);
    state.counters["replies"] = double(replies.size());
    state.counters["line_rate_multiple"] = benchmark::Counter(
        double(state.iterations() * bytesPerReadAll) / 11520.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseReadAll);

} // namespace

BENCHMARK_MAIN();
