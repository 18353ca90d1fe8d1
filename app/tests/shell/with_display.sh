#!/usr/bin/env bash
# Runs a command on a virtual display of its own, so window tests never
# touch the user's screen and run in parallel.
set -euo pipefail
work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
deadline=$((SECONDS + 60))
until [ -s "$work/display" ]; do
  [ "$SECONDS" -lt "$deadline" ] || { echo "the virtual display didn't start"; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"
export XDG_DATA_HOME="$work/data"
unset WAYLAND_DISPLAY
"$@"
