#!/bin/sh
# The program's own start figure ("list shown after N ms") on an empty store
# and on a generated store of many dossiers, measured in the same run, with
# the ratio of the two medians.
#   scripts/start_timing.sh [BUILD_DIR] [DOSSIERS] [RUNS]
# BUILD_DIR defaults to build/dev; it needs the dist folder (Veltrosa) and
# tools/make_sample_store.
set -eu
build=${1:-build/dev}
dossiers=${2:-5000}
runs=${3:-7}
dist=$build/dist
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prepare() {
  mkdir -p "$1"
  cp -r "$dist/." "$1/"
  rm -f "$1/Veltrosa" "$1/Mirvane" "$1/tessaline"
  [ -f "$1/HELP.TXT" ] || printf 'help\n' >"$1/HELP.TXT"
}
prepare "$work/empty"
prepare "$work/full"
"$build/tools/make_sample_store" "$work/full/FLATT_FILES" "$dossiers" 1 >/dev/null

# One start: prints the milliseconds the program reported.
start() {
  TESSALINE_HOME=$1 TESSALINE_QUIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=offscreen "$dist/Veltrosa" 2>&1 >/dev/null |
    sed -n 's/^list shown after \([0-9]*\) ms$/\1/p'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

start "$work/empty" >/dev/null  # warms the file cache and the libraries
start "$work/full" >/dev/null
: >"$work/empty.ms"
: >"$work/full.ms"
i=0
while [ "$i" -lt "$runs" ]; do
  start "$work/empty" >>"$work/empty.ms"
  start "$work/full" >>"$work/full.ms"
  i=$((i + 1))
done
empty=$(median <"$work/empty.ms")
full=$(median <"$work/full.ms")
echo "empty store: list shown after $empty ms (median of $runs: $(tr '\n' ' ' <"$work/empty.ms"))"
echo "$dossiers dossiers: list shown after $full ms (median of $runs: $(tr '\n' ' ' <"$work/full.ms"))"
awk -v f="$full" -v e="$empty" 'BEGIN { printf "ratio %.2f (aim: at most 2)\n", f / e }'
