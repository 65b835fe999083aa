#!/usr/bin/env bash
# Runs the README's commands as written on a clean clone of the committed tree: the run command,
# with the processor simulator standing in, until the tool is up (then it is closed as Ctrl+C
# closes it), and then every lumo-hashcode command of the README, each of which must print the
# setting line it promises. The clone's build takes its objects from ccache.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
run_pid=
finish() {
    if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
        # A tool that hangs may not hear Ctrl+C: ten seconds on, the whole session is killed.
        kill -INT -- "-$run_pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$run_pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -KILL -- "-$run_pid" 2>/dev/null || true
        wait "$run_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "readme_check: $*" >&2
    exit 1
}

git clone -q "$here" "$work/clone"
cd "$work/clone"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
unset LUMO_EXTRA_PORTS LUMO_NO_SIMULATOR

# The run command in a session of its own, so that Ctrl+C can be sent to it as a terminal does.
setsid bash scripts/run.sh </dev/null >"$work/run.out" 2>&1 &
run_pid=$!
# Fails saying why, after what the run command printed on both of its streams.
run_failed() {
    cat "$work/run.out" >&2
    fail "$1"
}
# Waits while the run command runs, until `check...` holds or `seconds` have passed.
#   await <seconds> <what the check waits for> <check...>
await() {
    local deadline=$(($1 + SECONDS)) seconds=$1 what=$2
    shift 2
    until "$@"; do
        kill -0 "$run_pid" 2>/dev/null || run_failed "the run command ended before $what"
        ((SECONDS < deadline)) || run_failed "$what did not come within $seconds s"
        sleep 0.2
    done
}
# The tool's process in the run command's session, or the file it writes (it may have ended
# between two looks).
tool_started() {
    [ -f config.ini ] || pgrep -s "$run_pid" -x lumoaudio >/dev/null
}
# Before the tool starts, the run command installs what is missing and builds the clone. The
# build takes its objects from ccache, which the test command's plain build has just filled (a
# few minutes on two cores); from an empty cache it compiles the whole tree, and a wait for
# another program's hold on the package manager may take ten minutes: half an hour holds both.
await 1800 "the tool's start" tool_started
# The tool is up once its first start has written config.ini. It does so within a second, and
# within a few on a loaded two-core machine: two minutes mean that it hangs.
await 120 "the tool's config.ini" test -f config.ini
# Ctrl+C closes the tool's window and the run command then stops the simulator, within a
# second: after a minute, one of them did not hear it.
kill -INT -- "-$run_pid"
deadline=$((SECONDS + 60))
while kill -0 "$run_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || run_failed "the run command did not end within 60 s of Ctrl+C"
    sleep 0.2
done
status=0
wait "$run_pid" || status=$?
run_pid=
((status == 0)) || run_failed "the run command ended with status $status"

# The README's lumo-hashcode commands as written; one that reads the code from the keyboard is
# given it on standard input: six digits for the factory code, four hex pairs for a password.
mapfile -t commands < <(sed -n 's/^    \(\(echo .* | \)\?build\/plain\/app\/lumo-hashcode .*\)$/\1/p' README.md)
((${#commands[@]} > 0)) || fail "no lumo-hashcode command found in README.md"
for command in "${commands[@]}"; do
    typed=1A2B3C4D
    [[ $command == *" factory"* ]] && typed=135790
    output=$(echo "$typed" | bash -c "$command" 2>&1) || fail "'$command' failed: $output"
    grep -Eq '^(FactoryCodeHash|AdminPasswordHash|MasterPasswordHash)=pbkdf2-sha256\$[0-9]+\$[0-9a-f]+\$[0-9a-f]+$' \
        <<<"$output" || fail "'$command' printed no setting line: $output"
    echo "ok: $command"
done
