#!/usr/bin/env bash
# The run command's start of the processor simulator: it waits for the path of the simulator's
# line, and a simulator that ends or stays silent fails the start with why and with what it
# printed on both of its streams.
#   simulatorstart_test.sh <scripts/simulator.sh> <lumo-sim>
set -euo pipefail
source "$1"
simulator=$2
work=$(mktemp -d)
sim_pid=
finish() {
    [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# A stand-in for the simulator, in the test's folder, running `body`.
#   stand_in <name> <body>
stand_in() {
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/$1"
    chmod +x "$work/$1"
    echo "$work/$1"
}

echo "== the simulator: its line's path, and it runs on"
start_simulator "$simulator" "$work" || fail "the simulator did not start"
[ -c "$sim_path" ] || fail "the path it printed is no character device: $sim_path"
kill -0 "$sim_pid" 2>/dev/null || fail "the simulator ended after it printed its path"
kill "$sim_pid"
wait "$sim_pid" || true
sim_pid=

echo "== a slow start: the path comes after seconds"
# Longer than a start was once given, so that a shorter bound fails here, not on a busy machine.
slow=$(stand_in slow 'sleep 6; echo /dev/null; exec sleep 60')
start_simulator "$slow" "$work" || fail "a start of six seconds was not waited for"
[ "$sim_path" = /dev/null ] || fail "the path is not the line printed: $sim_path"
kill "$sim_pid"
wait "$sim_pid" || true
sim_pid=

echo "== one that ends first: its status and all it printed"
ends=$(stand_in ends 'echo "half a line" >&2; printf "no newline"; exit 3')
status=0
output=$(start_simulator "$ends" "$work" 2>&1) || status=$?
((status != 0)) || fail "a simulator that ended was taken for started"
grep -q "did not start: it ended, with status 3, before it printed its line's path" \
    <<<"$output" || fail "the failure did not say why: $output"
grep -q "no newline" <<<"$output" || fail "the failure hid the standard output: $output"
grep -q "half a line" <<<"$output" || fail "the failure hid the standard error: $output"

echo "== one that stays silent: fails past its time, and is stopped"
silent=$(stand_in silent 'echo "still opening" >&2; exec sleep 60')
# Whole seconds of the shell's clock: the first may be nearly over, and a loaded machine may
# start the stand-in's shell late, so a bound of one second can end before it has printed.
simulator_start_bound=3
status=0
start_simulator "$silent" "$work" 2>"$work/silent.err" || status=$?
output=$(<"$work/silent.err")
((status != 0)) || fail "a silent simulator was taken for started"
[ -z "$sim_pid" ] || fail "the silent simulator was left running"
grep -q "did not start: it printed no line's path within 3 s" <<<"$output" \
    || fail "the failure did not say why: $output"
grep -q "still opening" <<<"$output" || fail "the failure hid the standard error: $output"
! pgrep -f "^sleep 60$" -P $$ >/dev/null || fail "the silent simulator runs on"
