#!/usr/bin/env bash
# Starts the program on a desktop, or on a virtual display where there is none.
set -euo pipefail
program=$1
shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
echo "No display found: starting on a virtual X display (xvfb-run)." >&2
exec xvfb-run -a "$program" "$@"
