#!/bin/sh
# Kills the runner with SIGKILL at moments spread over a whole "sim to the
# end of the regular season", over a whole advance into the postseason, over
# the days played up to the user's next game (`play_next_game`) and over a
# managed game simmed to its end (`game_sim`), each time from the same saved
# start.
#
# Each of them writes in one transaction, so after every kill the save opens
# in a fresh runner, sqlite3's integrity check answers "ok", and every table
# equals, row for row, either the start's or what an uninterrupted call
# leaves (the same seed plays the same games): never some of the days, a
# bracket without its games, or a game half claimed.
# Usage: season_kills.sh <run-commands> [kills of each kind, 30 by default]
set -u
RUN="$1"
KILLS="${2:-30}"
ID=season-kills
. "$(dirname "$0")/kills_lib.sh"

# ---- The start: a program chosen and three weeks played -------------------

start=$(printf '%s\n' \
    '{"cmd":"create_save","args":{"name":"Season Kills","universe":null,"rules":null}}' \
    '{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}}' \
    '{"cmd":"advance"}' \
    '{"cmd":"sim","args":{"scope":{"to_week":4}}}' \
    "$CLOSE" | run)
case "$start" in
*'"phase":"regular_season"'*'"week":4,'*'{"ok":null}') ;;
*)
    echo "the season doesn't start: $(printf '%s' "$start" | tail -c 400)"
    exit 1
    ;;
esac
keep "$DATA/week4.sqlite"
played() { sql 'SELECT COUNT(*) FROM games WHERE home_runs IS NOT NULL'; }
PLAYED=$(played)

# ---- sim to the end of the regular season, then advance into the postseason --

kill_call sim 1 '"phase":"regular_season",.*"next_day":null' '{"cmd":"sim","args":{"scope":"phase"}}'
[ "$(played)" -gt "$PLAYED" ] || fail "the sim played nothing"
kill_call "advance into the postseason" 2 '"phase":"postseason"' '{"cmd":"advance"}'
[ "$(sql "SELECT COUNT(*) FROM games WHERE stage <> 'regular'")" -gt 0 ] ||
    fail "the advance made no postseason game"

# ---- Game Day: the days up to the user's game, and his game to its end --------

restore "$DATA/week4.sqlite"
kill_call play_next_game 3 '"game_day":\{"game_id":[0-9]*,"started":false\}' '{"cmd":"play_next_game"}'
must '{"cmd":"start_game","args":{"pick":{"starter":null,"order":null}}}'
answer 2 | grep -q '"started":true' ||
    { echo "the managed game doesn't start: $(answer 2 | tail -c 300)"; exit 1; }
kill_call game_sim 4 '"over":true' '{"cmd":"game_sim","args":{"until":"end"}}'

finish_kills
