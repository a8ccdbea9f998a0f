#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each for SECONDS
# (default 600) on its saved corpus and its seed folders. New inputs go to
# build/fuzz/corpus/<target>, so the saved corpus only changes by hand.
#   scripts/fuzz.sh [SECONDS] [TARGET...]       (default: every target)
# The LHA reading library is compiled from Debian's source with the fuzzer's
# flags (fetched once with `apt-get source` through the machine's own package
# configuration, checked against its known SHA-256), so the archive target's
# coverage reaches into header parsing and decoding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^tessaline_fuzzer(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
fi

declare -A seeds=(
  [fuzz_cds_packet]=../shared/fixtures/cds/real
  [fuzz_lha_extract]=../shared/fixtures/lha
  [fuzz_import_staging]=../shared/fixtures/lha
)

lhasa_tarball=lhasa_0.3.1.orig.tar.xz
lhasa_sha256=fe7b76fa4359e42c80cb11537f8769da2f5d6c479f41717394d9409d46aa983d
lhasa_dir=build/fuzz-src/lhasa-0.3.1

# The configured package sources with their source type enabled, in an apt
# configuration of our own (its own lists and cache): the system's stays as
# it is, and no package server is named here.
fetch_lhasa_source() {
  local apt_dir=$PWD/build/fuzz-src/apt
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  rm -f "$apt_dir/sources.list.d/"*
  local entries
  for entries in /etc/apt/sources.list.d/*.sources; do
    [ -e "$entries" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$entries" >"$apt_dir/sources.list.d/$(basename "$entries")"
  done
  # One-line entries: each "deb" line gives its "deb-src" twin.
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    2>/dev/null >"$apt_dir/sources.list" || true
  local apt_options=(-o Dir::Etc::sourcelist="$apt_dir/sources.list"
    -o Dir::Etc::sourceparts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
    -o APT::Sandbox::User="$(id -un)")
  apt-get "${apt_options[@]}" -q update
  (cd build/fuzz-src && apt-get "${apt_options[@]}" -q source --download-only lhasa)
}

if [ ! -d "$lhasa_dir/lib" ]; then
  mkdir -p build/fuzz-src
  [ -f "build/fuzz-src/$lhasa_tarball" ] || fetch_lhasa_source
  echo "$lhasa_sha256  build/fuzz-src/$lhasa_tarball" | sha256sum -c --quiet
  tar -xf "build/fuzz-src/$lhasa_tarball" -C build/fuzz-src
fi

cmake --preset fuzz -DTESSALINE_LHASA_SOURCE="$(realpath "$lhasa_dir")" >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"
for t in "${targets[@]}"; do
  work=build/fuzz/corpus/$t
  mkdir -p "$work" build/fuzz/artifacts
  echo "== $t: ${seconds}s"
  # Crashing and slow inputs go to build/fuzz/artifacts/, named by target.
  build/fuzz/fuzz/$t -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$t-" \
    "$work" "fuzz/corpus/$t" ${seeds[$t]:-} \
    2>&1 | tee "build/fuzz/$t.log" | grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::|ERROR|SUMMARY" || true
done
