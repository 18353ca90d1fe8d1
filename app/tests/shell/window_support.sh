# What the window tests do the same way, sourced by each: a work folder and
# the program ended whatever happened, the window's picture, waits scaled by
# the test script's time factor, and the window found. A test that stops
# sets shots (its screenshot folder) first, sets app_pid once it starts the
# program, and may define stop_notes to say more when it stops.
# shellcheck shell=bash
work="$(mktemp -d)"
app_pid=""
window=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The window as a PNG file.
shoot() { xwd -id "$window" -silent | xwdtopnm 2>/dev/null | pnmtopng > "$1"; }

stop() {
  echo "not ok - $1"
  if declare -F stop_notes >/dev/null; then stop_notes; fi
  # shellcheck disable=SC2154
  [ -n "$window" ] && shoot "$shots/failure.png" && echo "the window as it stood: $shots/failure.png"
  cat "$work/stderr" 2>/dev/null || true
  cat "$XDG_DATA_HOME/com.quennel.tovranepellmaw/logs/app.log" 2>/dev/null || true
  exit 1
}

# Whole seconds scaled by the test script's time factor (with_display.sh
# sets it).
scaled() { awk -v s="$1" -v f="${TP_TEST_TIME_FACTOR:-4}" 'BEGIN { printf "%d", s * f + 0.5 }'; }

# wait_until <what> <command...>: polls for up to 90 seconds times the
# factor, however long each look takes on a busy machine.
wait_until() {
  local what="$1"
  shift
  local deadline=$((SECONDS + $(scaled 90)))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if "$@"; then
      echo "ok - $what (${SECONDS}s)"
      return 0
    fi
    [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null || stop "the program stopped while waiting for $what"
    # A look at a colour grabs and converts the whole window: a quarter
    # second between looks sees the same screens at a fraction of the cost.
    sleep 0.25
  done
  stop "timed out waiting for $what"
}

# The program's window at its first size, in $window.
find_window() {
  window=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Tovrane Pellmaw": .* 1400x900+.*/\1/p' | head -n 1)
  [ -n "$window" ]
}

# Ends the program as a logout would: it must exit cleanly with nothing
# dropped on the way.
close_window() {
  kill -TERM "$app_pid"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || stop "exit status $status"
  if grep -q "dropped" "$work/stderr"; then
    cat "$work/stderr"
    exit 1
  fi
  echo "ok - the window closed cleanly"
}
