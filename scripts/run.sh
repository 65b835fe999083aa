#!/usr/bin/env bash
# Installs what is missing, builds the tool and runs it.
#
# The main window is not built yet: until it is, this starts the processor simulator on a
# pseudo-terminal (the far end the tool will talk to) and keeps it running until Ctrl+C.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/deps.sh
bash scripts/build.sh build/plain

echo "The main window is not built yet; starting the processor simulator (Ctrl+C stops it)."
exec build/plain/sim/lumo-sim
