#!/bin/sh
# Kills the runner with SIGKILL at moments spread over a whole "sim to the
# end of the regular season" and over a whole advance into the postseason,
# each time from the same saved start.
#
# `sim` plays every day of its scope in one transaction, so a kill leaves the
# season either exactly as it was before the call or exactly as a call that
# ran to its end leaves it: never some of the days. After every kill the save
# opens in a fresh runner, sqlite3's integrity check answers "ok", and the
# played games with their box lines equal, row for row, either the start's or
# those of an uninterrupted run (the same seed plays the same games).
# `advance` also runs in one transaction: after a kill the save is either
# still in the regular season with no bracket and no postseason game, or in
# the postseason with exactly the brackets, teams and games an uninterrupted
# advance makes.
# A managed game simmed to its end (`game_sim`) and the days played up to
# the user's next game (`play_next_game`) are killed the same way: the save
# is found either as the call found it or as an uninterrupted call leaves it.
# Usage: season_kills.sh <run-commands> [kills of each kind, 30 by default]
set -u
RUN="$1"
KILLS="${2:-30}"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export XDG_DATA_HOME="$DATA/home"
export HOME="$DATA/home"
SAVES="$XDG_DATA_HOME/com.quennel.tovranepellmaw/saves"
ID=season-kills
SAVE="$SAVES/$ID.sqlite"
OPEN="{\"cmd\":\"open_save\",\"args\":{\"id\":\"$ID\"}}"
failed=0

fail() {
    echo "$1"
    failed=1
}

command -v sqlite3 > /dev/null || { echo "sqlite3 is needed"; exit 1; }

# Runs the lines on standard input in one runner, answers on standard output.
run() { "$RUN" 2>> "$DATA/stderr"; }

# A consistent copy of the save, taken while no runner holds it.
keep() { sqlite3 "$SAVE" ".backup '$1'"; }

# Puts a kept copy back as the save, with no log or shared memory beside it.
restore() {
    rm -f "$SAVE" "$SAVE-wal" "$SAVE-shm"
    cp "$1" "$SAVE"
}

# Every played game and box line, in a fixed order, as one digest.
played() {
    sqlite3 "$SAVE" \
        "SELECT id, day, stage, home_id, away_id, home_runs, away_runs, home_hits, away_hits,
                linescore, plays IS NULL FROM games WHERE home_runs IS NOT NULL ORDER BY id;
         SELECT * FROM batting_lines ORDER BY game_id, player_id;
         SELECT * FROM pitching_lines ORDER BY game_id, player_id;" | md5sum | cut -d' ' -f1
}
played_count() { sqlite3 "$SAVE" 'SELECT COUNT(*) FROM games WHERE home_runs IS NOT NULL'; }

# The postseason as rows: the phase, the brackets with their teams, and the
# games that are not regular-season games.
postseason() {
    sqlite3 "$SAVE" \
        "SELECT phase, year FROM game;
         SELECT * FROM brackets ORDER BY id;
         SELECT * FROM bracket_teams ORDER BY bracket_id, seed;
         SELECT * FROM games WHERE stage <> 'regular' ORDER BY id;" | md5sum | cut -d' ' -f1
}
postseason_rows() {
    sqlite3 "$SAVE" "SELECT (SELECT COUNT(*) FROM brackets) + (SELECT COUNT(*) FROM bracket_teams)
                          + (SELECT COUNT(*) FROM games WHERE stage <> 'regular')"
}
phase_of() { sqlite3 "$SAVE" 'SELECT phase FROM game'; }

# Game Day as rows: the played games with their lines, the live game and
# the managed marks.
gameday() {
    {
        played
        sqlite3 "$SAVE" "SELECT * FROM live_games ORDER BY game_id;
                         SELECT id FROM games WHERE managed <> 0 ORDER BY id;"
    } | md5sum | cut -d' ' -f1
}

# After a kill: the save opens in a fresh runner and its file is sound.
check_sound() {
    what=$1
    opened=$(printf '%s\n' "$OPEN" '{"cmd":"game_state"}' '{"cmd":"close_save"}' | run | head -1)
    case "$opened" in
    *"\"save_id\":\"$ID\""*) ;;
    *) fail "$what: the save doesn't open: $(printf '%s' "$opened" | cut -c1-300)" ;;
    esac
    integrity=$(sqlite3 "$SAVE" 'pragma integrity_check' 2>&1)
    [ "$integrity" = ok ] || fail "$what: integrity check: $(printf '%s' "$integrity" | head -5)"
}

# How long a runner takes for the lines in file $1, start-up included, in
# seconds and a little more, so that some kills find the work done.
measure() {
    start=$(date +%s.%N)
    run < "$1" > "$DATA/measured"
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.3f", ($2 - $1) * 1.1 }'
}

# One moment in the k-th of n slices of the span, so a few kills spread too.
moment() {
    awk -v k="$1" -v n="$KILLS" -v span="$2" -v seed="$$$1$3" \
        'BEGIN { srand(seed); printf "%.3f", span * (k + rand()) / n }'
}

# Starts a runner on file $1 and kills it after $2 seconds; $wal is then the
# size of the save's write-ahead log at the kill.
kill_after() {
    "$RUN" < "$1" > /dev/null 2>&1 &
    pid=$!
    sleep "$2"
    kill -KILL $pid 2>/dev/null
    wal=$(stat -c %s "$SAVE-wal" 2>/dev/null || echo 0)
    wait $pid 2>/dev/null
}

# A kill that left the save as before although the log already held more
# than a mebibyte: a call's transaction under way, rolled back.
rolled_back=0
count_rollback() { [ "$wal" -le 1048576 ] || rolled_back=$((rolled_back + 1)); }

# ---- The start: a program chosen and three weeks played -------------------

start=$(printf '%s\n' \
    '{"cmd":"create_save","args":{"name":"Season Kills","universe":null,"rules":null}}' \
    '{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}}' \
    '{"cmd":"advance"}' \
    '{"cmd":"sim","args":{"scope":{"to_week":4}}}' \
    '{"cmd":"close_save"}' | run)
case "$start" in
*'"phase":"regular_season"'*'"week":4,'*'{"ok":null}') ;;
*)
    echo "the season doesn't start: $(printf '%s' "$start" | tail -c 400)"
    exit 1
    ;;
esac
keep "$DATA/start.sqlite"
# The digests are taken after an open like every later one, so whatever the
# open itself repairs counts on both sides.
printf '%s\n' "$OPEN" '{"cmd":"close_save"}' | run > /dev/null
BEFORE=$(played)
BEFORE_COUNT=$(played_count)

# ---- sim to the end of the regular season ----------------------------------

printf '%s\n' "$OPEN" '{"cmd":"sim","args":{"scope":"phase"}}' > "$DATA/sim"
span=$(measure "$DATA/sim")
grep -q '"phase":"regular_season".*"next_day":null' "$DATA/measured" ||
    { echo "the uninterrupted sim didn't finish the season: $(tail -c 300 "$DATA/measured")"; exit 1; }
keep "$DATA/end.sqlite"
AFTER=$(played)
AFTER_COUNT=$(played_count)
[ "$AFTER_COUNT" -gt "$BEFORE_COUNT" ] || { echo "the sim played nothing"; exit 1; }
echo "sim: $BEFORE_COUNT games played before, $AFTER_COUNT after; kills spread over ${span}s"

untouched=0
finished=0
k=0
while [ $k -lt "$KILLS" ]; do
    restore "$DATA/start.sqlite"
    delay=$(moment $k "$span" 1)
    kill_after "$DATA/sim" "$delay"
    what="sim killed at ${delay}s"
    check_sound "$what"
    now=$(played)
    if [ "$now" = "$BEFORE" ]; then
        untouched=$((untouched + 1))
        count_rollback
    elif [ "$now" = "$AFTER" ]; then
        finished=$((finished + 1))
    else
        fail "$what: $(played_count) games played, neither the $BEFORE_COUNT before nor the $AFTER_COUNT after"
    fi
    [ "$(phase_of)" = regular_season ] || fail "$what: the phase is $(phase_of)"
    k=$((k + 1))
done
echo "sim: $KILLS kills, $untouched left the season as before ($rolled_back of them mid-transaction), $finished as finished"

# ---- advance into the postseason --------------------------------------------

restore "$DATA/end.sqlite"
printf '%s\n' "$OPEN" '{"cmd":"close_save"}' | run > /dev/null
OLD=$(postseason)
[ "$(postseason_rows)" -eq 0 ] || { echo "postseason rows before the advance"; exit 1; }
printf '%s\n' "$OPEN" '{"cmd":"advance"}' > "$DATA/advance"
span=$(measure "$DATA/advance")
grep -q '"phase":"postseason"' "$DATA/measured" ||
    { echo "the uninterrupted advance failed: $(tail -c 300 "$DATA/measured")"; exit 1; }
NEW=$(postseason)
NEW_ROWS=$(postseason_rows)
[ "$NEW_ROWS" -gt 0 ] || { echo "the advance made no postseason rows"; exit 1; }
echo "advance: $NEW_ROWS postseason rows after; kills spread over ${span}s"

old=0
new=0
k=0
while [ $k -lt "$KILLS" ]; do
    restore "$DATA/end.sqlite"
    delay=$(moment $k "$span" 2)
    kill_after "$DATA/advance" "$delay"
    what="advance killed at ${delay}s"
    check_sound "$what"
    now=$(postseason)
    if [ "$now" = "$OLD" ]; then
        old=$((old + 1))
    elif [ "$now" = "$NEW" ]; then
        new=$((new + 1))
    else
        fail "$what: phase $(phase_of) with $(postseason_rows) postseason rows, neither before nor after"
    fi
    [ "$(played)" = "$AFTER" ] || fail "$what: the regular season's games changed"
    k=$((k + 1))
done
echo "advance: $KILLS kills, $old left the regular season, $new the whole postseason start"

# ---- Game Day: the days up to the user's game, and his game to its end --------

# Kills spread over the span of the call in file $1 started from the kept
# save $2; $3 and $4 are the digests before and after, $5 the call's name.
kill_gameday() {
    before=0
    after=0
    k=0
    while [ $k -lt "$KILLS" ]; do
        restore "$2"
        delay=$(moment $k "$span" "$6")
        kill_after "$1" "$delay"
        what="$5 killed at ${delay}s"
        check_sound "$what"
        now=$(gameday)
        if [ "$now" = "$3" ]; then
            before=$((before + 1))
        elif [ "$now" = "$4" ]; then
            after=$((after + 1))
        else
            fail "$what: the games, the live game or the managed marks are neither as before nor as after"
        fi
        k=$((k + 1))
    done
    echo "$5: $KILLS kills, $before left the save as before, $after as after"
}

restore "$DATA/start.sqlite"
printf '%s\n' "$OPEN" '{"cmd":"close_save"}' | run > /dev/null
keep "$DATA/week4.sqlite"
WEEK4=$(gameday)
printf '%s\n' "$OPEN" '{"cmd":"play_next_game"}' > "$DATA/next"
span=$(measure "$DATA/next")
grep -q '"game_day":{"game_id":[0-9]*,"started":false}' "$DATA/measured" ||
    { echo "the uninterrupted play_next_game failed: $(tail -c 300 "$DATA/measured")"; exit 1; }
keep "$DATA/marked.sqlite"
MARKED=$(gameday)
echo "play_next_game: kills spread over ${span}s"
kill_gameday "$DATA/next" "$DATA/week4.sqlite" "$WEEK4" "$MARKED" play_next_game 3

restore "$DATA/marked.sqlite"
started=$(printf '%s\n' "$OPEN" '{"cmd":"start_game","args":{"pick":{"starter":null,"order":null}}}' '{"cmd":"close_save"}' | run)
case "$started" in
*'"started":true'*) ;;
*)
    echo "the managed game doesn't start: $(printf '%s' "$started" | tail -c 300)"
    exit 1
    ;;
esac
keep "$DATA/live.sqlite"
LIVE=$(gameday)
printf '%s\n' "$OPEN" '{"cmd":"game_sim","args":{"until":"end"}}' > "$DATA/gamesim"
span=$(measure "$DATA/gamesim")
grep -q '"over":true' "$DATA/measured" ||
    { echo "the uninterrupted game_sim didn't finish the game: $(tail -c 300 "$DATA/measured")"; exit 1; }
OVER=$(gameday)
echo "game_sim: kills spread over ${span}s"
kill_gameday "$DATA/gamesim" "$DATA/live.sqlite" "$LIVE" "$OVER" game_sim 4

if [ $failed -ne 0 ]; then
    echo "FAILED"
    [ -s "$DATA/stderr" ] && tail -5 "$DATA/stderr"
    exit 1
fi
echo "every kill left the season before or after the call, never between"
