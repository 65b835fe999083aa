#pragma once

// The end of every benchmark program's main, once it has set up what its benchmarks need.

#include <benchmark/benchmark.h>

/// Runs the benchmarks the command line asks for, as BENCHMARK_MAIN does; 1 for an option it
/// does not know.
inline int RunBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
