#!/usr/bin/env bash
# Installs what is missing, builds the tool (and lumo-hashcode, for the codes of config.ini)
# and runs it in the repository's folder, where it keeps config.ini.
#
# With no USB serial adapter attached and LUMO_EXTRA_PORTS unset, the processor simulator
# stands in for the processor: it runs on a pseudo-terminal for as long as the tool does.
# LUMO_NO_SIMULATOR=1 leaves it out.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/deps.sh
bash scripts/build.sh build/plain --target lumoaudio lumo-sim lumo-hashcode

usb_adapter_attached() {
    compgen -G '/dev/ttyUSB*' >/dev/null || compgen -G '/dev/ttyACM*' >/dev/null
}

sim_pid=
sim_out=
stop_simulator() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    [ -z "$sim_out" ] || rm -f "$sim_out"
}
trap stop_simulator EXIT
# Ctrl+C reaches the tool, which closes its window; the script then stops the simulator.
trap ':' INT TERM

if [ -z "${LUMO_EXTRA_PORTS:-}" ] && [ -z "${LUMO_NO_SIMULATOR:-}" ] && ! usb_adapter_attached; then
    sim_out=$(mktemp)
    build/plain/sim/lumo-sim >"$sim_out" &
    sim_pid=$!
    # It prints its path as soon as the line is open, within a few milliseconds.
    for _ in $(seq 500); do
        [ -s "$sim_out" ] && break
        sleep 0.01
    done
    sim_path=$(head -n 1 "$sim_out")
    if [ -z "$sim_path" ]; then
        echo "run.sh: the processor simulator did not start" >&2
        exit 1
    fi
    echo "No processor attached: the simulator answers on $sim_path."
    export LUMO_EXTRA_PORTS="$sim_path,usb"
fi

status=0
build/plain/app/lumoaudio || status=$?
exit "$status"
