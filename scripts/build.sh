#!/usr/bin/env bash
# Configures and builds one flavour of the tree.
#   scripts/build.sh <build-dir> [cmake options...] [--target <targets...>]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
options=()
targets=()
while (($#)); do
    if [ "$1" = "--target" ]; then
        shift
        targets=("$@")
        break
    fi
    options+=("$1")
    shift
done
# ccache keeps rebuilds of the several flavours (and of other checkouts) short. Paths under the
# checkout are hashed relative to it, and the compiler's working folder is left out of the hash
# even where debug information is written (the sanitizer and fuzzing builds): otherwise a clone
# in another folder would compile all of those again.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
configure=(-S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "${options[@]}")
# Configure only a new folder or one configured otherwise: in a configured folder Ninja re-runs
# CMake by itself whenever a CMake file changes.
stamp=$dir/configure.stamp
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(<"$stamp")" != "${configure[*]}" ]; then
    cmake "${configure[@]}" >/dev/null
    echo "${configure[*]}" >"$stamp"
fi
# Ninja itself: a build with nothing to do answers in a few tens of milliseconds.
ninja -C "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
