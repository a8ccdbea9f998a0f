#!/usr/bin/env bash
# Sets everything up (Debian packages, configure, build, program folder) and
# runs every test suite, printing the summary.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
