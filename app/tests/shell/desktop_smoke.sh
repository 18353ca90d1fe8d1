#!/usr/bin/env bash
# Starts the desktop program on the virtual display it is given
# (with_display.sh), waits for its window "Tovrane Pellmaw" at 1400 by 900
# and for the page to have stored what it keeps (its web storage in the
# game's data folder), then ends it as a logout would and expects a clean
# exit with nothing dropped on the way. Waits scale by the test script's
# time factor (with_display.sh sets it).
# Usage: with_display.sh desktop_smoke.sh <tovrane-pellmaw>
set -euo pipefail
program="$1"
# shellcheck source-path=SCRIPTDIR source=window_support.sh
. "$(dirname "$0")/window_support.sh"

"$program" 2>"$work/stderr" &
app_pid=$!
found=""
tries=$(awk -v f="${TP_TEST_TIME_FACTOR:-4}" 'BEGIN { printf "%d", 200 * f }')
for _ in $(seq "$tries"); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Tovrane Pellmaw": .* 1400x900+'; then
    found=yes
    break
  fi
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$found" ]; then
  echo "no window titled Tovrane Pellmaw at 1400x900"
  cat "$work/stderr"
  exit 1
fi
# The page loads and makes its first calls; its web storage lives in the
# game's own data folder, nowhere else.
storage=""
for _ in $(seq "$tries"); do
  kill -0 "$app_pid" 2>/dev/null || { echo "the program stopped early"; cat "$work/stderr"; exit 1; }
  if [ -d "$XDG_DATA_HOME/com.quennel.tovranepellmaw/webview" ]; then
    storage=yes
    break
  fi
  sleep 0.1
done
if [ -z "$storage" ]; then
  echo "no web storage in the game's data folder:"; find "$XDG_DATA_HOME" -maxdepth 3; exit 1
fi
if [ -n "$(find "$XDG_DATA_HOME" -mindepth 1 -maxdepth 1 ! -name com.quennel.tovranepellmaw)" ]; then
  echo "something besides the game's data folder was written:"; find "$XDG_DATA_HOME" -maxdepth 2; exit 1
fi
kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=""
if [ "$status" -ne 0 ]; then
  echo "exit status $status"
  cat "$work/stderr"
  exit 1
fi
if grep -q "dropped" "$work/stderr"; then
  cat "$work/stderr"
  exit 1
fi
echo "window shown and closed cleanly"
