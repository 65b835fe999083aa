#!/usr/bin/env bash
# The install script's wait for the package manager, on a lock file of its own that another
# process holds: it waits for the holder to let go, and past its time it fails naming the holder.
#   packagelock_test.sh <scripts/packagelock.sh>
set -euo pipefail
source "$1"
work=$(mktemp -d)
holder=
waiter=
finish() {
    if [ -n "$holder" ]; then
        pkill -P "$holder" 2>/dev/null || true
        kill "$holder" 2>/dev/null || true
    fi
    [ -z "$waiter" ] || kill "$waiter" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

lock=$work/lock-frontend
touch "$lock"
package_locks=("$work/absent" "$lock")

# flock takes a free lock within milliseconds; a loaded machine may start it seconds late. The
# bound keeps a lock that is never seen (a holder /proc/locks does not list) from running into
# ctest's time-out of 60 s, which would say nothing of why: two holds and the 30 s wait between
# them end within it.
hold_bound=10

# Holds the lock for `seconds` in a process of its own; sets `holder` to that process.
hold() {
    local deadline=$((SECONDS + hold_bound))
    flock --close "$lock" sleep "$1" >/dev/null 2>&1 &
    holder=$!
    until [ -n "$(package_lock_holder)" ]; do
        kill -0 "$holder" 2>/dev/null || fail "the holder ended before it held the lock"
        ((SECONDS < deadline)) || fail "the holder was not seen holding $lock within" \
            "$hold_bound s; /proc/locks lists: $(</proc/locks)"
        sleep 0.05
    done
}

# Lets go of the lock before the holder's time is up: ends its sleep, and the holder with it.
release() {
    until pkill -P "$holder" -x sleep; do
        kill -0 "$holder" 2>/dev/null || break
        sleep 0.05
    done
    wait "$holder" || true
    holder=
}

echo "== free: no wait, no word"
[ -z "$(package_lock_holder)" ] || fail "a free lock has a holder: $(package_lock_holder)"
SECONDS=0
output=$(wait_for_package_manager $((SECONDS + 5)) 2>&1) || fail "a free lock was not taken"
[ -z "$output" ] || fail "a free lock was waited for: $output"

echo "== held for a moment: waits, names the holder, goes on when it lets go"
# The holder lets go once the wait has said that it waits, however long this machine takes to
# get there: a holder that let go on a clock could be gone before the wait looked.
hold 300
package_lock_wait=30
wait_for_package_manager $((SECONDS + package_lock_wait)) >"$work/waited" 2>&1 &
waiter=$!
until grep -q '^Waiting' "$work/waited"; do
    kill -0 "$waiter" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$waiter" 2>/dev/null || fail "the wait ended while the lock was still held: $(<"$work/waited")"
release
status=0
wait "$waiter" || status=$?
waiter=
output=$(<"$work/waited")
((status == 0)) || fail "gave up before the holder let go: $output"
grep -q "Waiting up to 30 s for the package manager: process [0-9]* (flock --close $lock sleep 300) holds $lock" \
    <<<"$output" || fail "the wait did not say who holds the lock: $output"

echo "== held past the time: fails and says who holds it"
hold 60
package_lock_wait=1
status=0
output=$(wait_for_package_manager $((SECONDS + package_lock_wait)) 2>&1) || status=$?
((status != 0)) || fail "took a lock that another process holds"
grep -q "still busy after 1 s: process $holder (flock --close $lock sleep 60) holds $lock" <<<"$output" \
    || fail "the failure did not say who holds the lock: $output"
