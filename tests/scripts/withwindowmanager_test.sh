#!/usr/bin/env bash
# The X11 harness: its server keeps its state when its last client leaves, so that a window
# manager connecting late is never dropped by a reset; an Xvfb or openbox that ends before it is
# ready is reported at once, with what it printed on both of its streams.
#   withwindowmanager_test.sh <tests/tools/withwindowmanager.sh>
set -euo pipefail
harness=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The command runs as the harness's child, beside openbox: it ends openbox, so that no client is
# left, and one short client then sets a property of the root window for the next to read.
# shellcheck disable=SC2016
kept=$(timeout 120 bash "$harness" bash -c '
    openbox_of_the_harness() {
        local stat
        for stat in /proc/[0-9]*/stat; do
            read -r pid comm state ppid _ 2>/dev/null <"$stat" || continue
            [ "$comm" = "(openbox)" ] && [ "$ppid" = "$PPID" ] && [ "$state" != Z ] && echo "$pid"
        done
        return 0
    }
    openbox=$(openbox_of_the_harness)
    [ -n "$openbox" ] || { echo "no openbox beside the command" >&2; exit 1; }
    kill "$openbox"
    while [ -n "$(openbox_of_the_harness)" ]; do sleep 0.1; done
    xprop -root -f LUMO_PROBE 8s -set LUMO_PROBE kept
    xprop -root LUMO_PROBE') || fail "the harness failed: $kept"
[ "$kept" = 'LUMO_PROBE(STRING) = "kept"' ] ||
    fail "the server lost the property when its last client left: $kept"

# Stand-ins that print on both streams and end: the harness says so, with both lines, and not
# that the server did not start within its wait. A loaded machine may take its time over the
# real Xvfb started before the stand-in openbox: the bound only keeps a hang from lasting.
for server in Xvfb openbox; do
    bin="$work/$server-ends"
    mkdir "$bin"
    printf '#!/bin/sh\necho "%s on its standard output"\necho "%s on its standard error" >&2\nexit 3\n' \
        "$server" "$server" >"$bin/$server"
    chmod +x "$bin/$server"
    if said=$(PATH="$bin:$PATH" timeout 150 bash "$harness" true 2>&1); then
        fail "the harness ran its command with an $server that ended"
    fi
    grep -qF "$server ended" <<<"$said" || fail "no word that $server ended in: $said"
    # The report is what follows that word: the stand-in's lines before it are its own output,
    # let through the harness, and report nothing.
    report=$(sed -n "/$server ended/,\$p" <<<"$said" | tail -n +2)
    for stream in output error; do
        grep -qxF "$server on its standard $stream" <<<"$report" ||
            fail "an $server that ended: its standard $stream is not in the report: $said"
    done
done
