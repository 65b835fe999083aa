#!/usr/bin/env bash
# Runs a command on the X11 platform as a user's desktop gives it: a fresh Xvfb with openbox
# managing its windows. Fails where Xvfb or openbox is missing: the test command installs them,
# and a run meant for X11 must not pass, or be skipped, for want of them.
#   withwindowmanager.sh <command> [arguments...]
set -euo pipefail
for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing (scripts/deps.sh installs it)" >&2
        exit 1
    fi
done
work=$(mktemp -d)
pids=()
cleanup() {
    ((${#pids[@]})) && kill "${pids[@]}" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Fails for a server that is not there, saying why and what it printed on both of its streams.
#   not_started <server> <why>
not_started() {
    echo "$1 $2; it printed:" >&2
    cat "$work/$1.log" >&2
    exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts connections. Without
# -noreset it resets whenever its last client leaves, dropping a window manager that is still
# connecting as the last poll below ends.
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" \
    >"$work/Xvfb.log" 2>&1 &
pids+=($!)
status=0
read -r -t 60 number <"$work/display" || status=$?
if ((status)); then
    # Within the time, the end of the pipe without a number: Xvfb has ended.
    ((status > 128)) || not_started Xvfb ended
    not_started Xvfb "did not start within a minute"
fi
export DISPLAY=:$number QT_QPA_PLATFORM=xcb

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
managed() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
for ((tries = 0; tries < 600; ++tries)); do
    managed && break
    kill -0 "${pids[1]}" 2>/dev/null || not_started openbox ended
    sleep 0.1
done
managed || not_started openbox "did not start within a minute"

"$@"
