#!/usr/bin/env bash
# Sets everything up (Debian packages, configure, build, program folder) and
# starts Veltrosa in the assembled program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset dev
# Only the programs and the program folder: tests and benchmarks wait for test.sh.
cmake --build --preset dev --target tessaline_program_folder
exec ./scripts/run-veltrosa.sh build/dev/dist/Veltrosa "$@"
