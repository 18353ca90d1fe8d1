#!/usr/bin/env bash
# Runs a command on a virtual display of its own, so window tests never
# touch the user's screen and run in parallel. The display repeats no key
# (-r): a key pressed by xdotool on a busy machine may stay down past the
# repeat delay, and a name typed would get letters twice. Nor does it reset
# when its last client leaves (-noreset): a test that starts the program
# again would otherwise reach it mid-reset, which a busy machine draws out,
# and the program would find no display.
set -euo pipefail
work="$(mktemp -d)"
Xvfb -displayfd 3 -r -noreset -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# Waits scale by the test script's time factor (4 when unset); the tests
# this one runs read it too.
export TP_TEST_TIME_FACTOR="${TP_TEST_TIME_FACTOR:-4}"
deadline=$((SECONDS + $(awk -v f="$TP_TEST_TIME_FACTOR" 'BEGIN { printf "%d", 30 * f + 0.5 }')))
# The display's number is written once the server takes connections.
until [ -s "$work/display" ]; do
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "the virtual display ended at its start"; exit 1; }
  [ "$SECONDS" -lt "$deadline" ] || { echo "the virtual display didn't start"; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"
export XDG_DATA_HOME="$work/data"
# A still caret: a focused field's blinking would keep a screen from ever
# looking settled to the window tests.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-cursor-blink = false\n' > "$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
unset WAYLAND_DISPLAY
"$@"
