#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: plain; under AddressSanitizer and
# UndefinedBehaviorSanitizer; the threaded suites under ThreadSanitizer; a short fuzz run of
# the reply parser and the text preset reader; the README's commands on a clean clone.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
# Most suites spend their time waiting on the processor's own timing (the pump cadence, the
# scene waits), not on this machine's CPU: two run per core, as many as memory holds (a
# suite under AddressSanitizer takes up to about 300 MB).
by_cpu=$(($(nproc) * 2))
by_memory=$(awk '/^MemAvailable:/ { print int($2 / 400000) }' /proc/meminfo)
jobs=$((by_cpu < by_memory ? by_cpu : by_memory))
((jobs > 0)) || jobs=1

# Each flavour's ctest writes a JUnit report; at the end, whatever ended the run, every skipped
# test is listed with the reason it gave, which ctest itself keeps only in its log.
flavours=(tsan asan plain)
reports=()
for flavour in "${flavours[@]}"; do
    rm -f "build/$flavour/junit.xml"
    reports+=("$flavour=$here/build/$flavour/junit.xml")
done
list_skipped() {
    local skipped
    skipped=$(bash scripts/skipped.sh "${reports[@]}")
    if [ -n "$skipped" ]; then
        echo "== skipped tests and why"
        echo "$skipped"
    fi
}
trap 'status=$?; list_skipped || true; exit "$status"' EXIT
run_tests() {
    ctest --test-dir "build/$1" --output-on-failure -j "$jobs" --output-junit "$here/build/$1/junit.xml"
}

echo "== threaded suites under ThreadSanitizer"
tsan_targets=(link_test sim_test e2e_test app_tsan_test)
bash scripts/build.sh build/tsan -DLUMO_TSAN=ON -DLUMO_BENCH=OFF --target "${tsan_targets[@]}"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan.supp \
    run_tests tsan

if [ -f scripts/fuzz.sh ]; then
    echo "== fuzzing: reply parser, text preset reader"
    bash scripts/fuzz.sh 20
fi

echo "== under AddressSanitizer and UndefinedBehaviorSanitizer"
bash scripts/build.sh build/asan -DLUMO_SANITIZE=ON -DLUMO_BENCH=OFF
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_tests asan

echo "== plain"
bash scripts/build.sh build/plain
run_tests plain

echo "== the README's commands on a clean clone"
bash scripts/readme_check.sh
