#!/usr/bin/env bash
# Builds the reply-parser fuzzer with clang and runs it for a bounded time.
#   scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${1:-60}
dir=build/fuzz

# Coverage instrumentation for every library the parser pulls in, sanitizers as in CI.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DLUMO_FUZZ=ON -DLUMO_SANITIZE=ON -DLUMO_BENCH=OFF >/dev/null
cmake --build "$dir" --target parser_fuzz

corpus="$dir/parser_corpus"
mkdir -p "$corpus"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/tests/fuzz/parser_fuzz" "$corpus" -dict=tests/fuzz/parser.dict \
    -max_total_time="$seconds" -max_len=4096 -print_final_stats=1
