#!/usr/bin/env bash
# The offseason's screens in the real window on a virtual display: a save is
# played by the command runner into its Season Review, then opened in the
# window from the main menu's Continue and shown on the Evaluation; moved on
# by the runner to the Budget and opened again; moved on to recruiting and
# opened once more on the Recruiting board. Each screen is kept as a
# picture once the window holds still, and the window closes cleanly each
# time.
# Usage: with_display.sh desktop_offseason.sh <tovrane-pellmaw> <run-commands> <screenshot folder>
set -euo pipefail
program="$1"
runner="$2"
shots="$3"
mkdir -p "$shots"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR source=window_support.sh
. "$here/window_support.sh"
picture() { xwd -id "$window" -silent | md5sum; }

# Another picture than $1, and then the same one on every look, half a
# second apart, until a look starts two seconds after it: the screen's data
# has come and its skeletons, which shimmer, are gone. The hold is two
# seconds of the clock however long a look takes and whatever the factor;
# a look that differs starts it again from the new picture, and only the
# bound on the whole wait (wait_until's) grows with the factor.
settled_after() {
  local a b since look
  a=$(picture)
  [ "$a" != "$1" ] || return 1
  since=$EPOCHREALTIME
  while :; do
    sleep 0.5
    look=$EPOCHREALTIME
    b=$(picture)
    [ "$a" = "$b" ] || return 1
    awk -v a="$since" -v b="$look" 'BEGIN { exit !(b - a >= 2) }' && return 0
  done
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# run <lines>: the command lines through the runner; every answer must be ok.
run() {
  local answers
  answers=$(printf '%s\n' "$@" | "$runner")
  case "$answers" in
    *'{"err"'*) printf '%s\n' "$answers"; stop "the runner refused a command" ;;
  esac
  printf '%s\n' "$answers"
}

# Debian's own interpreter: a version manager's shim in front of it would
# cost more than the look itself.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

# rgb_at <x> <y> [<x> <y> ...]: those pixels of the window as "r g b", a
# line each, read in one look that grabs only them.
rgb_at() { "$python" -I -S "$here/colours_at.py" "$window" "$@" 2>/dev/null; }

# The main menu's Continue button, beside the newest save.
continue_x=485
continue_y=196

# The press is taken once Continue is no longer drawn as it was, under the
# pointer or without it: a lost press can leave the button drawn as if the
# pointer had left it. Taken is not opened: the button's spinner is the save
# still opening, and each step waits for its own screen after this. On a
# busy machine a press can be lost while the menu draws itself again: with
# the button still there after twenty seconds (times the factor) it is
# pressed once more.
press_taken() {
  local now
  now=$(rgb_at "$continue_x" "$continue_y")
  [ "$now" != "$continue_rgb" ] && [ "$now" != "$idle_rgb" ] && return 0
  if [ "$presses" -lt 2 ] && [ $((SECONDS - pressed_at)) -ge "$(scaled 20)" ]; then
    echo "# Continue pressed again"
    click "$continue_x" "$continue_y"
    presses=$((presses + 1))
    pressed_at=$SECONDS
  fi
  return 1
}

# Starts the program and opens the newest save from the main menu; the
# picture of the menu as it was pressed is left in $before.
open_save_in_window() {
  "$program" 2>"$work/stderr" &
  app_pid=$!
  window=""
  wait_until "the window Tovrane Pellmaw at 1400x900" find_window
  wait_until "the main menu to settle" settled_after none
  idle_rgb=$(rgb_at "$continue_x" "$continue_y")
  # The pointer rests on Continue first, so that the button's hover colour
  # is not taken for the save opening.
  xdotool mousemove --window "$window" "$continue_x" "$continue_y"
  wait_until "the pointer to rest on Continue" settled_after none
  continue_rgb=$(rgb_at "$continue_x" "$continue_y")
  before=$(picture)
  click "$continue_x" "$continue_y"
  presses=1
  pressed_at=$SECONDS
  wait_until "Continue to take the press" press_taken
}

# The Signing Day primer over the dimmed board: its panel lighter than the
# backdrop beside it and its Next button bright. Brightness, not colours:
# both take the program's colours, which may come a moment later.
primer_drawn() {
  rgb_at 600 545 300 545 905 525 | awk '
    { sum[NR] = $1 + $2 + $3 }
    END { exit !(NR == 3 && sum[2] < 40 && sum[1] >= sum[2] + 40 && sum[3] > 300) }'
}

# A season played by commands into its review.
created=$(run '{"cmd":"create_save","args":{"name":"Desk Offseason","universe":null,"rules":null}}')
save=$(printf '%s' "$created" | sed -n 's/.*"save_id":"\([^"]*\)".*/\1/p')
[ -n "$save" ] || stop "no save id in: $created"
run '{"cmd":"open_save","args":{"id":"'"$save"'"}}' \
  '{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}}' \
  '{"cmd":"advance"}' '{"cmd":"sim","args":{"scope":"phase"}}' '{"cmd":"advance"}' '{"cmd":"sim","args":{"scope":"phase"}}' \
  '{"cmd":"advance"}' '{"cmd":"close_save"}' >/dev/null
echo "ok - a season is played by commands into its review"

# 1. The Evaluation, from the navigation's entry.
open_save_in_window
wait_until "the save to open" settled_after "$before"
before=$(picture)
click 110 238
# The pointer leaves the entry, whose tooltip would lie over the picture.
xdotool mousemove --window "$window" 640 8
wait_until "the Evaluation to be drawn" settled_after "$before"
shoot "$shots/evaluation.png"
close_window

# 2. The Budget, where the budget phase opens.
moved=$(run '{"cmd":"open_save","args":{"id":"'"$save"'"}}' '{"cmd":"advance"}' '{"cmd":"close_save"}')
case "$moved" in *'"phase":"program_investment"'*) ;; *) stop "the save did not move on to the budget: $moved" ;; esac
open_save_in_window
wait_until "the Budget to be drawn" settled_after "$before"
shoot "$shots/budget.png"
close_window

# 3. Recruiting, its primer closed with Escape.
moved=$(run '{"cmd":"open_save","args":{"id":"'"$save"'"}}' '{"cmd":"advance"}' '{"cmd":"advance"}' '{"cmd":"close_save"}')
case "$moved" in *'"phase":"recruiting"'*) ;; *) stop "the save did not move on to recruiting: $moved" ;; esac
open_save_in_window
# The primer opens over the board, which waits behind it: Escape only once
# its Next button is there, or it would reach the screen before the primer.
wait_until "the Signing Day primer" primer_drawn
before=$(picture)
xdotool key Escape
wait_until "the Recruiting board behind the primer" settled_after "$before"
shoot "$shots/recruiting.png"
close_window
echo "# screenshots: $shots/evaluation.png $shots/budget.png $shots/recruiting.png"
