#!/usr/bin/env bash
# Sets everything up (Debian packages, configure, build, program folder) and
# starts Veltrosa in the assembled program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev
exec ./scripts/run-veltrosa.sh build/dev/dist/Veltrosa "$@"
