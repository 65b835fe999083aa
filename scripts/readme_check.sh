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
        kill -INT -- "-$run_pid" 2>/dev/null || true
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
# The tool is up once its first start has written config.ini.
until [ -f config.ini ]; do
    if ! kill -0 "$run_pid" 2>/dev/null; then
        cat "$work/run.out" >&2
        fail "the run command ended before the tool was up"
    fi
    sleep 0.2
done
kill -INT -- "-$run_pid"
status=0
wait "$run_pid" || status=$?
run_pid=
((status == 0)) || { cat "$work/run.out" >&2; fail "the run command ended with status $status"; }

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
