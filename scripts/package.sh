#!/usr/bin/env bash
# Builds the Debian package tessaline_<version>_amd64.deb: a Release build of
# the programs and the program folder (no tests, no benchmarks) in
# build/package, or in the build folder given, then cpack -G DEB there.
# Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALINE_DEV=OFF >&2
fi
cmake --build "$build" --target tessaline_program_folder >&2
(cd "$build" && cpack -G DEB >&2)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "$(realpath "$build")/tessaline_${version}_amd64.deb"
