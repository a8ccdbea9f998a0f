#!/usr/bin/env bash
# Starts the program on a virtual display on a sample store of 30 generated
# dossiers (a copy of the assembled program folder) and saves a picture of
# every page of the main form (the preview also as PDF and its first sheet
# rendered) into build/dev/screenshots/ for review.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/dev/screenshots}")
sample=build/dev/sample
rm -rf "$sample"
cp -r build/dev/dist "$sample"
rm -rf "$sample/FLATT_FILES/CdsBK"
build/dev/tools/make_sample_store "$sample/FLATT_FILES" 30
mkdir -p "$out"
# Settings of their own, so the pictures show what a new user sees.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
XDG_CONFIG_HOME=$settings TESSALINE_HOME=$(realpath "$sample") TESSALINE_SCREENSHOTS=$out xvfb-run -a "$sample/Veltrosa"
# The first printed sheet of the preview, as a PDF viewer shows it.
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$out/preview.pdf" "$out/preview-pdf-page-1"
ls "$out"
