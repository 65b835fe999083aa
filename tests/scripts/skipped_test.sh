#!/usr/bin/env bash
# The test command's list of skipped tests, from a real ctest run of a small project: a
# GoogleTest skip and an exit-code skip are listed with their reasons; a test that ran is not.
#   skipped_test.sh <scripts/skipped.sh>
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

cat >"$work/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.20)
project(skips NONE)
enable_testing()
add_test(NAME Window.UnderAWindowManager COMMAND printf
    "[ RUN      ] Window.UnderAWindowManager\n/src/x11_test.cpp:55: Skipped\nno mount namespace <here> & \"there\"\n\n[  SKIPPED ] Window.UnderAWindowManager (0 ms)\n")
set_tests_properties(Window.UnderAWindowManager PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME Disk.WithoutNamespaces COMMAND sh -c "echo starting; echo 'no seccomp architecture known'; exit 77")
set_tests_properties(Disk.WithoutNamespaces PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME Model.Runs COMMAND sh -c "echo '/src/model_test.cpp:1: Skipped'")
PROJECT
cmake -S "$work" -B "$work/build" >/dev/null
ctest --test-dir "$work/build" --output-junit "$work/junit.xml" >/dev/null
listed=$(bash "$1" "plain=$work/junit.xml")
expected='  plain: Window.UnderAWindowManager: no mount namespace <here> & "there"
  plain: Disk.WithoutNamespaces: starting / no seccomp architecture known'
[ "$listed" = "$expected" ] || fail "listed:
$listed
expected:
$expected"
