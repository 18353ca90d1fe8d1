#!/usr/bin/env bash
# A first week in the real window on a virtual display, driven by pointer and
# keys as a player would: New Game, a save name and Enter, a coach's name and
# Enter on the first program, Start Season (confirmed with Enter, as the
# training picks are left unused), then Sim Week 1. Each step waits for the
# screen it needs (a control's colour at its place in the 1400 by 900
# window) and for the save to show what the step did; the Home screen after
# the week is kept as a picture, and so is the next game's Game Day on the
# smallest window at the largest scale. Then the window closes as a logout
# would.
# Usage: with_display.sh desktop_week.sh <tovrane-pellmaw> <screenshot folder>
set -euo pipefail
program="$1"
shots="$2"
mkdir -p "$shots"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR source=window_support.sh
. "$here/window_support.sh"
save="$XDG_DATA_HOME/com.quennel.tovranepellmaw/saves/desk-week.sqlite"
stop_notes() { if [ -s "$work/seen" ]; then echo "last seen: $(cat "$work/seen")"; fi; }

# Debian's own interpreter: a version manager's shim in front of it would
# cost more than the look itself.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

# near <r g b> <r> <g> <b>: the colour is that one, give or take 24 in each
# channel.
near() {
  awk -v got="$1" -v r="$2" -v g="$3" -v b="$4" 'BEGIN {
    split(got, c, " ")
    d1 = c[1] - r; d2 = c[2] - g; d3 = c[3] - b
    exit !(d1 * d1 <= 576 && d2 * d2 <= 576 && d3 * d3 <= 576)
  }'
}

# colour_at <x> <y> <r> <g> <b>: the window's pixel is that colour. A look
# reads the one pixel, not the whole window.
colour_at() {
  local got
  got=$("$python" -I -S "$here/colours_at.py" "$window" "$1" "$2" 2>/dev/null)
  [ -n "$got" ] && near "$got" "$3" "$4" "$5"
}

not_colour_at() { ! colour_at "$@"; }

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

# Only once the save is there: sqlite3 would make an empty file of that name.
query() { [ -f "$save" ] && sqlite3 "$save" "$1" 2>/dev/null; }
# A save of another name means the name was typed wrong: no use waiting.
no_other_save() {
  local others
  others=$(find "$XDG_DATA_HOME/com.quennel.tovranepellmaw/saves" -name '*.sqlite' ! -name desk-week.sqlite 2>/dev/null)
  [ -z "$others" ] || stop "a save of another name than \"Desk Week\": $others"
}
# The name as saved is what was typed, read back.
save_named() {
  no_other_save
  query 'SELECT name FROM game' > "$work/seen"
  [ "$(cat "$work/seen")" = "Desk Week" ]
}
coach_named() {
  query "SELECT '\"' || first_name || '\" \"' || last_name || '\"' FROM coaches WHERE role = 'head' AND program_id = (SELECT user_program_id FROM game)" > "$work/seen"
  [ "$(cat "$work/seen")" = '"Ann" "Lee"' ]
}
program_chosen() { [ -n "$(query 'SELECT user_program_id FROM game')" ]; }
in_phase() { [ "$(query 'SELECT phase FROM game')" = "$1" ]; }
week_played() {
  [ "$(query 'SELECT COUNT(*) FROM games WHERE home_runs IS NULL AND day <= 6')" = 0 ] &&
    [ "$(query 'SELECT COUNT(*) FROM games WHERE home_runs IS NOT NULL')" -gt 0 ]
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

"$program" 2>"$work/stderr" &
app_pid=$!
wait_until "the window Tovrane Pellmaw at 1400x900" find_window

# Main menu: the gold New Game button.
wait_until "the main menu's New Game button" colour_at 38 176 198 161 91
click 89 176
# League Setup: the save name has the focus; Start Game is dim until named.
wait_until "League Setup's Start Game button" colour_at 1080 864 109 93 59
# Whatever the field may hold is replaced; the name is read back from the
# save once it is made.
xdotool key ctrl+a
xdotool type --delay 30 "Desk Week"
wait_until "Start Game to light up" colour_at 1080 864 198 161 91
xdotool key Return
wait_until "the new save \"Desk Week\"" save_named
# Choose a Program: the first program is picked and the first name has the
# focus; the button lights up once the coach has a name.
wait_until "the program chooser" colour_at 1080 864 9 38 95
# The chooser fills in its program's preview and gives the first name the
# focus as it loads: the names are typed once it holds still, and read back
# from the save after the take-over.
wait_until "the program chooser to settle" settled_after none
xdotool type --delay 30 "Ann"
xdotool key Tab
xdotool type --delay 30 "Lee"
wait_until "the take-over button to light up" not_colour_at 1080 864 9 38 95
xdotool key Return
wait_until "the program to be taken over" program_chosen
wait_until "the coach to be named Ann Lee" coach_named
# Home in the preseason: Start Season asks once more about the unused picks,
# with the confirmation focused.
wait_until "Home's Start Season button" colour_at 1268 45 64 102 184
# The confirmation disarms itself after a few seconds: on a slow machine it
# may be gone before Enter, so Start Season is pressed again while the save
# is still in the preseason.
# The confirmation is as wide as its count of picks, which the program
# decides: its right end, just left of the dark cancel button, is looked at.
# Both points from one look: the confirmation stays armed for six seconds,
# and Enter must reach it within them however slow the looks are.
armed() {
  local first second
  { read -r first && read -r second; } < <("$python" -I -S "$here/colours_at.py" "$window" 1290 45 1345 45 2>/dev/null) ||
    return 1
  near "$first" 85 120 194 && near "$second" 11 19 33
}
start_season() {
  in_phase preseason || return 0
  click 1313 56
  local deadline=$((SECONDS + $(scaled 5)))
  until armed; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  xdotool key Return
  deadline=$((SECONDS + $(scaled 10)))
  until in_phase regular_season; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
wait_until "the regular season, by Start Season and its confirmation" start_season
# Home in week 1: Sim Week 1.
wait_until "Home's Sim Week button" colour_at 1240 45 85 120 194
wait_until "Home to settle" settled_after none
before=$(picture)
click 1283 56
wait_until "the first week's games to be played" week_played
# The page refreshes from the new state; the picture is taken once it is still.
wait_until "the Home screen after the week" settled_after "$before"
shoot "$shots/home-after-week-1.png"
echo "ok - a week played through the window: $(query 'SELECT COUNT(*) FROM games WHERE home_runs IS NOT NULL') games"

# Game Day on the smallest window at the largest scale: Play Next Game and
# Play Ball from the header at 1400 by 900, then the window shrinks to 1024
# by 680 and Ctrl+= twice takes the scale to 130 %, a page 788 by 523.
game_set() { [ "$(query 'SELECT COUNT(*) FROM games WHERE managed = 1 AND home_runs IS NULL')" -gt 0 ]; }
game_started() { [ "$(query 'SELECT COUNT(*) FROM live_games')" -gt 0 ]; }
sized() { xwininfo -id "$window" 2>/dev/null | grep -q 'geometry 1024x680'; }
before=$(picture)
click 1164 57
wait_until "the next game to be set for Game Day" game_set
wait_until "Game Day's pregame" settled_after "$before"
before=$(picture)
click 1328 40
wait_until "the game to start" game_started
wait_until "the live game" settled_after "$before"
before=$(picture)
xdotool windowsize "$window" 1024 680
wait_until "the window at 1024x680" sized
# Keys go to the window under the pointer, which the shrink left outside it.
xdotool mousemove --window "$window" 600 8
xdotool key ctrl+equal ctrl+equal
wait_until "Game Day at 1024x680 and 130 %" settled_after "$before"
shoot "$shots/gameday-1024x680-130.png"
echo "# screenshots: $shots/home-after-week-1.png $shots/gameday-1024x680-130.png"

close_window
