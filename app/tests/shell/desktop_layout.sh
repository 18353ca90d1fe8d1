#!/usr/bin/env bash
# Game Day (its pregame and a live game) and the Lineup laid out in the real
# window at the sizes and scales where the view's own zoom once misled the
# layout: 1400 by 900 at 115 % and 130 %, 1152 by 680 at 115 % and 1024 by
# 680 at 130 %. A save is played by the command runner to its first Game
# Day and opened in the window; at each setting the page itself reports
# (page_check.js, which the program runs when TP_PAGE_CHECK names it) the
# arrangement it chose and every visible, enabled control that a click at
# its centre would miss. Each report must come from the page at that size
# and scale, name no such control and show the screen arranged as a page of
# that width is. Game Day live and the Lineup at 1400 by 900 and 1024 by 680,
# both at 130 %, are kept as pictures.
# Usage: with_display.sh desktop_layout.sh <tovrane-pellmaw> <run-commands> <screenshot folder>
set -euo pipefail
program="$1"
runner="$2"
shots="$3"
mkdir -p "$shots"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR source=window_support.sh
. "$here/window_support.sh"
python=/usr/bin/python3
[ -x "$python" ] || python=python3

stop_notes() { if [ -s "$work/report" ]; then echo "last report: $(cat "$work/report")"; fi; }

run() {
  local answers
  answers=$(printf '%s\n' "$@" | "$runner")
  case "$answers" in
    *'{"err"'*) printf '%s\n' "$answers"; stop "the runner refused a command" ;;
  esac
}

# Keys go to the window under the pointer, which rests in its top left
# corner, clear of every control and its tooltip.
keys() {
  xdotool mousemove --window "$window" 2 2
  xdotool key "$@"
}

# The page's next report, in $work/report once the program has written it.
# A press the page never saw (it was loading) is pressed again.
report() {
  local before
  before=$(grep -c '^tp-check ' "$work/stdout" || true)
  keys ctrl+shift+F12
  local deadline=$((SECONDS + $(scaled 15)))
  until [ "$(grep -c '^tp-check ' "$work/stdout" || true)" -gt "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
  grep '^tp-check ' "$work/stdout" | tail -n 1 | sed 's/^tp-check //' > "$work/report"
}

# judge <screen> <width> <height> <percent> <relation...>: the last report
# against what is wanted. 0 when it shows the screen at that size and scale
# in reach and so arranged, 1 while the page is not there yet, 2 when it is
# there and laid out wrong.
judge() {
  "$python" -I -S - "$work/report" "$@" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1]))
screen, width, height, percent = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
scale = percent / 100
there = (report["still"] and report["screen"] == screen and round(report["scale"] * 100) == percent
         and abs(report["width"] - width / scale) <= 2)
if not there:
    sys.exit(1)
wrong = [f"in reach: {c}" for c in report["unreachable"]]
wrong += [f"not {r}" for r in sys.argv[6:] if r not in report["relations"]]
for line in wrong:
    print(f"#   {line}")
if not wrong:
    print(f"# {screen} {width}x{height} {percent} %: steps \"{report['step']}\"; " + "; ".join(report["relations"]))
sys.exit(2 if wrong else 0)
EOF
}

# Sets the window's size and the scale as the player does (Ctrl+0, then
# Ctrl+= a step at a time) and waits for the page to report the screen
# there; the report must then find it in reach and arranged as wanted.
laid_out() {
  local screen="$1" width="$2" height="$3" percent="$4"
  shift 4
  local verdict
  report || return 1
  verdict=0
  judge "$screen" "$width" "$height" "$percent" "$@" || verdict=$?
  [ "$verdict" -ne 2 ] || stop "$screen at ${width}x${height} and $percent % is laid out wrong (step \"$(sed -n 's/.*"step":"\([^"]*\)".*/\1/p' "$work/report")\")"
  [ "$verdict" -eq 0 ]
}
sized() { xwininfo -id "$window" 2>/dev/null | grep -q "geometry $1x$2"; }
at_setting() {
  local screen="$1" width="$2" height="$3" percent="$4"
  shift 4
  xdotool windowsize "$window" "$width" "$height"
  wait_until "the window at ${width}x${height}" sized "$width" "$height"
  case "$percent" in
    115) keys ctrl+0 ctrl+equal ;;
    130) keys ctrl+0 ctrl+equal ctrl+equal ;;
    *) stop "no scale $percent" ;;
  esac
  wait_until "$screen at ${width}x${height} and $percent %, every control in reach" \
    laid_out "$screen" "$width" "$height" "$percent" "$@"
}

# click_target <name>: a click on the control the last report placed.
click_target() {
  local at
  at=$(sed -n "s/.*\"$1\":\[\([0-9]*\),\([0-9]*\)\].*/\1 \2/p" "$work/report")
  [ -n "$at" ] || stop "the page placed no \"$1\""
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $at click 1
}

# A new season played by commands to its first game the user manages.
created=$(printf '%s\n' '{"cmd":"create_save","args":{"name":"Desk Layout","universe":null,"rules":null}}' | "$runner")
save=$(printf '%s' "$created" | sed -n 's/.*"save_id":"\([^"]*\)".*/\1/p')
[ -n "$save" ] || stop "no save id in: $created"
run '{"cmd":"open_save","args":{"id":"'"$save"'"}}' \
  '{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}}' \
  '{"cmd":"advance"}' '{"cmd":"play_next_game"}' '{"cmd":"close_save"}'
echo "ok - a season is played by commands to its first Game Day"

# Opened from the main menu's Continue, which stands beside the newest save;
# a save with a game set opens on its Game Day.
# The window runs one script: the journeys' in-page checks, then the report.
cat "$here/../browser/in_page.js" "$here/page_check.js" >"$work/page_check.js"
TP_PAGE_CHECK="$work/page_check.js" "$program" >"$work/stdout" 2>"$work/stderr" &
app_pid=$!
wait_until "the window Tovrane Pellmaw at 1400x900" find_window
page_checking() { grep -q '^tp-ready' "$work/stdout"; }
wait_until "the page to take a request for a report" page_checking
menu_or_game() {
  report || return 1
  if grep -q '"screen":"gameday-pregame"' "$work/report"; then return 0; fi
  grep -q '"still":true' "$work/report" && grep -q '"Continue"' "$work/report" && click_target Continue
  return 1
}
wait_until "the save's Game Day, opened from Continue" menu_or_game

# What a page of each width shows, as a browser lays it out: the pregame's
# sides stacked on 1240 or less; the board beside the dugout down to 1020,
# under it below that; the Lineup's order over the field on 1360 or less,
# and over the spot's detail on 960 or less.
settings=("1400 900 115" "1400 900 130" "1152 680 115" "1024 680 130")
for s in "${settings[@]}"; do
  # shellcheck disable=SC2086
  at_setting gameday-pregame $s ".gd-pregame-ours above .gd-pregame-theirs"
done
click_target "Play Ball"
for s in "${settings[@]}"; do
  read -r w h p <<<"$s"
  if [ "$w" = 1400 ]; then beside=".gd-board left of .gd-dugout"; else beside=".gd-board above .gd-dugout"; fi
  at_setting gameday-live "$w" "$h" "$p" "$beside"
  if [ "$p" = 130 ]; then shoot "$shots/gameday-live-${w}x${h}-130.png"; fi
done
click_target "nav Lineup"
for s in "${settings[@]}"; do
  read -r w h p <<<"$s"
  if [ "$w" = 1024 ]; then detail=".lineup-order-panel above .lineup-detail"; else detail=".lineup-order-panel left of .lineup-detail"; fi
  at_setting lineup "$w" "$h" "$p" ".lineup-order-panel above .lineup-field-panel" "$detail"
  if [ "$p" = 130 ]; then shoot "$shots/lineup-${w}x${h}-130.png"; fi
done
echo "# screenshots: $shots/gameday-live-1400x900-130.png $shots/gameday-live-1024x680-130.png $shots/lineup-1400x900-130.png $shots/lineup-1024x680-130.png"

close_window
