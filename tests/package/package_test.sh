#!/usr/bin/env bash
# Builds the .deb from the given build folder, unpacks it into a scratch root
# and starts the unpacked Veltrosa offscreen as a user who cannot write the
# installed program folder: the per-user folder must be made and filled, the
# list shown, and nothing written into the installed folder.
set -euo pipefail
source_dir=$1
build_dir=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$("$source_dir/scripts/package.sh" "$build_dir" | tail -n 1)
[ -f "$deb" ] || fail "no package at $deb"
[[ $(basename "$deb") =~ ^tessaline_[0-9.]+_amd64\.deb$ ]] || fail "unexpected package name $deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
dpkg-deb -x "$deb" "$scratch/root"
installed=$scratch/root/usr/lib/tessaline

# The control data: dependencies found by dpkg-shlibdeps plus the two it cannot see.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libicu fonts-ipafont-gothic qt6-translations-l10n; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ] || fail "no extended description"

for program in Veltrosa Mirvane tessaline; do
  file -L "$installed/$program" | grep -q ', stripped' || fail "$program is not stripped: $(file -L "$installed/$program")"
done
for shipped in usr/bin/veltrosa usr/bin/tessaline usr/share/applications/org.tessaline.tessaline.desktop \
    usr/share/metainfo/org.tessaline.tessaline.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/tessaline.svg usr/share/doc/tessaline/copyright \
    usr/share/doc/tessaline/changelog.gz usr/lib/tessaline/HELP.TXT usr/lib/tessaline/CNSTDEF.TXT \
    usr/lib/tessaline/FLATT_FILES/NT_TBL_MAIN.cds usr/lib/tessaline/Zero/NT_TBL_MAIN.cds; do
  [ -e "$scratch/root/$shipped" ] || fail "the package lacks /$shipped"
done
desktop=$scratch/root/usr/share/applications/org.tessaline.tessaline.desktop
metainfo=$scratch/root/usr/share/metainfo/org.tessaline.tessaline.metainfo.xml
grep -q '^Name\[ja\]=' "$desktop" || fail "no Japanese name"
grep -q '^Comment\[ja\]=' "$desktop" || fail "no Japanese comment"

# The desktop entry and the software centres' metadata pass their own
# validators with nothing to remark (no network: the screenshots are not fetched).
for tool in desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done
remarks=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
remarks=$(appstreamcli validate --no-color --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli: $remarks"
grep -qE '^[EWIP]: ' <<<"$remarks" && fail "appstreamcli: $remarks"
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$metainfo" || fail "the metadata's release is not the package's version"

# Start it as a user who cannot write the installed folder. Root writes
# anywhere, so as root the program runs as nobody.
home=$scratch/home
mkdir "$home"
chmod -R a-w "$installed"
before=$(find "$installed" -printf '%P %s %T@\n' | sort)
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$home"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
start=$(date +%s%N)
# A message box would wait for a click that never comes: the timeout ends it.
output=$(timeout 60 env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen TESSALINE_QUIT_WHEN_SHOWN=1 \
  "${run_as[@]}" "$scratch/root/usr/bin/veltrosa" 2>&1) || fail "Veltrosa failed: $output"
echo "first start of the unpacked program: $(( ($(date +%s%N) - start) / 1000000 )) ms"
echo "$output"
[[ $output == *"list shown after"* ]] || fail "the list was not shown"

user=$home/.local/share/tessaline
for made in FLATT_FILES/NT_TBL_MAIN.cds Zero/NT_TBL_MAIN.cds HELP.TXT CNSTDEF.TXT Temp Images; do
  [ -e "$user/$made" ] || fail "the per-user folder lacks $made"
done
[ ! -e "$user/Veltrosa" ] || fail "the program was copied into the per-user folder"
[ "$(find "$installed" -printf '%P %s %T@\n' | sort)" == "$before" ] || fail "the installed folder was written"

# The Debian policy checks: no error.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh)"
report=$(lintian --allow-root "$deb" || true)
echo "$report"
! grep -q '^E: ' <<<"$report" || fail "lintian reports errors"
echo "package checks passed: $deb"
