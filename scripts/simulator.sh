# Starts the processor simulator for the run command and waits for the path of its line.
# Sourced.

# How long lumo-sim has to print its line's path, in seconds: it does so within milliseconds,
# and a loaded two-core machine may hold its start up many times that.
simulator_start_bound=30

# Starts `program` (lumo-sim) in the background with its streams kept in files of `folder`;
# sets `sim_pid` to its process and `sim_path` to the path it printed first. Fails when it does
# not print one within simulator_start_bound seconds, saying why and what it printed on both
# streams; a simulator that is still running is stopped then.
#   start_simulator <program> <folder>
start_simulator() {
    local program=$1 folder=$2 why= status
    local out=$folder/simulator.out errors=$folder/simulator.err
    local deadline=$((SECONDS + simulator_start_bound))
    sim_path=
    # Emptied before the start: the simulator's shell opens them only some time after.
    : >"$out"
    : >"$errors"
    "$program" >"$out" 2>"$errors" &
    sim_pid=$!
    # A whole line: the path is written at once, but may be read while it is being written.
    until [ "$(wc -l <"$out")" -gt 0 ]; do
        if ! kill -0 "$sim_pid" 2>/dev/null; then
            [ "$(wc -l <"$out")" -gt 0 ] && break
            status=0
            wait "$sim_pid" || status=$?
            sim_pid=
            why="it ended, with status $status, before it printed its line's path"
            break
        fi
        if ((SECONDS >= deadline)); then
            why="it printed no line's path within $simulator_start_bound s"
            kill "$sim_pid" 2>/dev/null || true
            wait "$sim_pid" 2>/dev/null || true
            sim_pid=
            break
        fi
        sleep 0.01
    done
    if [ -z "$why" ]; then
        sim_path=$(head -n 1 "$out")
        return 0
    fi
    {
        echo "run.sh: the processor simulator did not start: $why."
        echo "It printed on its standard output:"
        cat "$out"
        echo "and on its standard error:"
        cat "$errors"
    } >&2
    return 1
}
