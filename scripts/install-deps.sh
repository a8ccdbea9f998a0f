#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need.
# Does nothing when everything is there already. Runs apt-get as root or
# through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ make clang libclang-rt-14-dev pkg-config
  # libraries
  qt6-base-dev qt6-translations-l10n libicu-dev libarchive-dev liblhasa-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev  # JSON output of `tessaline verify --json`
  zlib1g-dev  # zlib: the gzip -9 reference of the -lh5- packing benchmark
  # archivers the tests check our archives against
  lhasa p7zip-full libarchive-tools jlha-utils
  # Japanese font, and a virtual display for screenshots
  fonts-ipafont-gothic xvfb xauth
  # PDF pages rendered to pictures (the preview's PDF test, the screenshots)
  poppler-utils
  # the durability-order test traces the writes of each operation
  strace
  # the Debian package: cpack's dependency scan, its check, the unprivileged
  # start of the package test
  dpkg-dev file lintian util-linux
  # a print system of the printing test's own: the scheduler, its tools and
  # the filters of its PDF printer
  cups-daemon cups-client cups-filters
  # validators of the desktop entry and the software centres' metadata
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
