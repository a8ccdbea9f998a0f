#!/usr/bin/env bash
# Starts the program on a virtual display and saves a picture of every page
# of the main form into build/dev/screenshots/ for review.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/dev/screenshots}
mkdir -p "$out"
TESSALINE_SCREENSHOTS=$(realpath "$out") xvfb-run -a build/dev/dist/Veltrosa
ls "$out"
