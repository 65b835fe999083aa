#!/usr/bin/env bash
# Builds the fuzzers (reply parser, text preset reader) with clang and runs each for a
# bounded time.
#   scripts/fuzz.sh [seconds per fuzzer]   (default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${1:-60}
dir=build/fuzz

# Coverage instrumentation for every library the fuzzers pull in, sanitizers as in CI.
bash scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DLUMO_FUZZ=ON -DLUMO_SANITIZE=ON -DLUMO_BENCH=OFF --target parser_fuzz preset_fuzz

# name, dictionary, longest input, seed folders...
run() {
    local corpus="$dir/$1_corpus"
    mkdir -p "$corpus"
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/tests/fuzz/$1" "$corpus" "${@:4}" -dict="tests/fuzz/$2" \
        -max_total_time="$seconds" -max_len="$3" -print_final_stats=1
}
run parser_fuzz parser.dict 4096
# A real preset to start from, in the file's own encoding (UTF-16LE, no byte-order mark), so
# that a short run already mutates whole files.
seeds="$dir/preset_seeds"
mkdir -p "$seeds"
iconv -f UTF-8 -t UTF-16LE tests/fixtures/preset_golden.txt >"$seeds/golden.inarray"
run preset_fuzz preset.dict 32768 "$seeds"
