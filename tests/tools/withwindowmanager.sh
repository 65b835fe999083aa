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

# Xvfb picks a free display itself and writes its number once it accepts connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
if ! read -r -t 60 number <"$work/display"; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$number QT_QPA_PLATFORM=xcb

openbox 2>"$work/openbox.log" &
pids+=($!)
for ((tries = 0; tries < 600; ++tries)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    echo "openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

"$@"
