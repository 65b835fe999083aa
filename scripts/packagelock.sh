# The package manager's locks, for scripts that install packages: another program (the system's
# own upgrades, which often run at a machine's first boot) may hold them for minutes. Sourced.

# The locks apt and dpkg take: dpkg's front end and its database, apt's lists and downloads.
package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
    /var/cache/apt/archives/lock)
# How long to wait for another program's hold, in seconds.
package_lock_wait=600

# "PID (command line) holds LOCK" for the first of the locks that a process holds; nothing when
# none is held. apt and dpkg take POSIX record locks, which /proc/locks lists by inode.
package_lock_holder() {
    local lock inode pid
    for lock in "${package_locks[@]}"; do
        inode=$(stat -c %i "$lock" 2>/dev/null) || continue
        # A holder's line: "1: POSIX  ADVISORY  WRITE 1234 fe:00:408225 0 EOF"; a waiter's line
        # has "->" after the number and is left out.
        pid=$(awk -v inode="$inode" '$2 != "->" { split($6, id, ":"); if (id[3] == inode) { print $5; exit } }' \
            /proc/locks)
        if [ -n "$pid" ]; then
            local command
            command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) || command=
            echo "process $pid (${command% }) holds $lock"
            return
        fi
    done
}

# Returns once no process holds the package manager, or fails when none freed it by `deadline`
# (in SECONDS), saying which holds it.
wait_for_package_manager() {
    local deadline=$1 holder told=
    while holder=$(package_lock_holder) && [ -n "$holder" ]; do
        if ((SECONDS >= deadline)); then
            echo "The package manager is still busy after ${package_lock_wait} s: $holder." >&2
            echo "Let it finish (or end it), then run this again." >&2
            return 1
        fi
        if [ -z "$told" ]; then
            echo "Waiting up to ${package_lock_wait} s for the package manager: $holder." >&2
            told=1
        fi
        sleep 1
    done
}

# Runs apt-get with its arguments (through `as_root` when it is defined) once the package manager
# is free, waiting at most package_lock_wait seconds in all. apt-get itself waits for dpkg's lock
# but not for the lists' lock of an update, and another program may take a lock between the
# look and apt-get's own: a failure for a lock is tried again until then.
apt_get_when_free() {
    local deadline=$((SECONDS + package_lock_wait)) status errors left
    local run=()
    declare -F as_root >/dev/null && run=(as_root)
    errors=$(mktemp)
    while :; do
        wait_for_package_manager "$deadline" || { rm -f "$errors"; return 1; }
        status=0
        left=$((deadline > SECONDS ? deadline - SECONDS : 0))
        "${run[@]}" apt-get -o DPkg::Lock::Timeout="$left" "$@" 2>"$errors" || status=$?
        cat "$errors" >&2
        if ((status == 0)) || ! grep -q 'lock' "$errors" || ((SECONDS >= deadline)); then
            rm -f "$errors"
            return "$status"
        fi
        sleep 1
    done
}
