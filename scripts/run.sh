#!/usr/bin/env bash
# Installs what is missing, builds the tool and runs it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/deps.sh
bash scripts/build.sh build/plain
