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

source scripts/simulator.sh
sim_pid=
sim_folder=
stop_simulator() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    [ -z "$sim_folder" ] || rm -rf "$sim_folder"
}
trap stop_simulator EXIT
# Ctrl+C reaches the tool, which closes its window; the script then stops the simulator.
trap ':' INT TERM

if [ -z "${LUMO_EXTRA_PORTS:-}" ] && [ -z "${LUMO_NO_SIMULATOR:-}" ] && ! usb_adapter_attached; then
    sim_folder=$(mktemp -d)
    start_simulator build/plain/sim/lumo-sim "$sim_folder"
    echo "No processor attached: the simulator answers on $sim_path."
    export LUMO_EXTRA_PORTS="$sim_path,usb"
fi

status=0
build/plain/app/lumoaudio || status=$?
exit "$status"
