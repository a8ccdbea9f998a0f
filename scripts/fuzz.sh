#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each for SECONDS
# (default 600) on its saved corpus and its seed folders. New inputs go to
# build/fuzz/corpus/<target>, so the saved corpus only changes by hand.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_normalize_width fuzz_image_size fuzz_legacy_records fuzz_cds_packet fuzz_lha_extract
  fuzz_preview_page)

declare -A seeds=(
  [fuzz_cds_packet]=../shared/fixtures/cds/real
  [fuzz_lha_extract]=../shared/fixtures/lha
)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"
for t in "${targets[@]}"; do
  work=build/fuzz/corpus/$t
  mkdir -p "$work"
  echo "== $t: ${seconds}s"
  build/fuzz/fuzz/$t -max_total_time="$seconds" -print_final_stats=1 "$work" "fuzz/corpus/$t" ${seeds[$t]:-} \
    2>&1 | tee "build/fuzz/$t.log" | grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::|ERROR|SUMMARY" || true
done
