#!/bin/sh
# Kills the runner with SIGKILL at moments spread over four moves of the
# year, each time from the same saved start: into the season review (the
# season close), into recruiting (the seniors leave, the class opens), into
# development (every returning player grows) and into the next preseason
# (the closed year's box lines pruned, the new schedule made).
#
# Each move runs in one transaction, so after a kill the save opens in a fresh
# runner, sqlite3's integrity check answers "ok", and the whole save equals,
# row for row, either the start or what an uninterrupted move leaves (the same
# seed makes the same rows). Before the close that means no seasons,
# player_seasons, player_fielding, awards, award_finalists or coach_awards row
# for the year and every program at its old prestige, which is checked on the
# start itself too.
# Usage: offseason_kills.sh <run-commands> [kills a move, 30 by default]
set -u
RUN="$1"
KILLS="${2:-30}"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export XDG_DATA_HOME="$DATA/home"
export HOME="$DATA/home"
SAVE="$XDG_DATA_HOME/com.quennel.tovranepellmaw/saves/offseason-kills.sqlite"
OPEN='{"cmd":"open_save","args":{"id":"offseason-kills"}}'
CLOSE='{"cmd":"close_save"}'
failed=0

fail() {
    echo "$1"
    failed=1
}

command -v sqlite3 > /dev/null || { echo "sqlite3 is needed"; exit 1; }

run() { "$RUN" 2>> "$DATA/stderr"; }
keep() { sqlite3 "$SAVE" ".backup '$1'"; }
restore() {
    rm -f "$SAVE" "$SAVE-wal" "$SAVE-shm"
    cp "$1" "$SAVE"
}
sql() { sqlite3 "$SAVE" "$1"; }
phase_of() { sql 'SELECT phase FROM game'; }

# The whole save, every table's rows in their stored order, as one digest.
rows() { sqlite3 "$SAVE" .dump | md5sum | cut -d' ' -f1; }

# Runs the lines given as arguments in one runner, which opens the save first
# and closes it last; the answers go to $DATA/answers.
drive() {
    printf '%s\n' "$OPEN" "$@" "$CLOSE" | run > "$DATA/answers"
}

# After a kill: the save opens in a fresh runner and its file is sound.
check_sound() {
    opened=$(printf '%s\n' "$OPEN" "$CLOSE" | run | head -1)
    case "$opened" in
    *'"save_id":"offseason-kills"'*) ;;
    *) fail "$1: the save doesn't open: $(printf '%s' "$opened" | cut -c1-300)" ;;
    esac
    integrity=$(sqlite3 "$SAVE" 'pragma integrity_check' 2>&1)
    [ "$integrity" = ok ] || fail "$1: integrity check: $(printf '%s' "$integrity" | head -5)"
}

# One moment in the k-th of n slices of the span, so a few kills spread too.
moment() {
    awk -v k="$1" -v n="$KILLS" -v span="$2" -v seed="$$$1$3" \
        'BEGIN { srand(seed); printf "%.3f", span * (k + rand()) / n }'
}

# Kills an `advance` from the save as it is now, $KILLS times, and checks
# every outcome against the start and an uninterrupted advance into phase $1.
# The save is left as the uninterrupted advance leaves it.
kill_move() {
    into=$1
    salt=$2
    drive > /dev/null
    keep "$DATA/start.sqlite"
    from=$(phase_of)
    BEFORE=$(rows)
    printf '%s\n' "$OPEN" '{"cmd":"advance"}' > "$DATA/advance"
    start=$(date +%s.%N)
    run < "$DATA/advance" > "$DATA/measured"
    end=$(date +%s.%N)
    grep -q "\"phase\":\"$into\"" "$DATA/measured" ||
        { echo "the uninterrupted move into $into failed: $(tail -c 300 "$DATA/measured")"; exit 1; }
    # The moment the move is over counts only after a close and an open, as
    # every kill's outcome does.
    drive > /dev/null
    keep "$DATA/after.sqlite"
    AFTER=$(rows)
    # A little past the span, so that some kills find the move done.
    span=$(echo "$start $end" | awk '{ printf "%.3f", ($2 - $1) * 1.1 }')
    old=0
    new=0
    k=0
    while [ $k -lt "$KILLS" ]; do
        restore "$DATA/start.sqlite"
        delay=$(moment $k "$span" "$salt")
        "$RUN" < "$DATA/advance" > /dev/null 2>&1 &
        pid=$!
        sleep "$delay"
        kill -KILL $pid 2>/dev/null
        wait $pid 2>/dev/null
        what="the move into $into killed at ${delay}s"
        check_sound "$what"
        now=$(rows)
        if [ "$now" = "$BEFORE" ]; then
            old=$((old + 1))
        elif [ "$now" = "$AFTER" ]; then
            new=$((new + 1))
        else
            fail "$what: the save is in $(phase_of), neither as it was in $from nor as the move leaves it"
        fi
        k=$((k + 1))
    done
    echo "into $into: $KILLS kills over ${span}s, $old left the save in $from, $new as the whole move"
    restore "$DATA/after.sqlite"
}

# ---- The start: a season played to its champion -----------------------------

started=$(printf '%s\n' \
    '{"cmd":"create_save","args":{"name":"Offseason Kills","universe":null,"rules":null}}' \
    '{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}}' \
    '{"cmd":"advance"}' \
    '{"cmd":"sim","args":{"scope":"phase"}}' \
    '{"cmd":"advance"}' \
    '{"cmd":"sim","args":{"scope":"phase"}}' \
    "$CLOSE" | run)
case "$started" in
*'"phase":"postseason"'*'"can_advance":true'*'{"ok":null}') ;;
*)
    echo "the season doesn't reach its champion: $(printf '%s' "$started" | tail -c 400)"
    exit 1
    ;;
esac
YEAR=$(sql 'SELECT year FROM game')

# Before the close nothing of it is stored, and the prestige is the old one.
closed_rows() {
    sql "SELECT (SELECT COUNT(*) FROM seasons WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM player_seasons WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM player_fielding WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM awards WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM award_finalists WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM coach_awards WHERE year = $YEAR)"
}
[ "$(closed_rows)" -eq 0 ] || { echo "rows of the close before it"; exit 1; }
PRESTIGE=$(sql 'SELECT group_concat(id || ":" || prestige) FROM programs')

kill_move postseason_wrap 1
[ "$(closed_rows)" -gt 0 ] || fail "the close stored nothing"
[ "$(sql "SELECT COUNT(*) FROM seasons s JOIN programs p ON p.id = s.program_id
          WHERE s.year = $YEAR AND s.prestige_after <> p.prestige")" -eq 0 ] ||
    fail "the close left programs off their new prestige"
[ "$PRESTIGE" != "$(sql 'SELECT group_concat(id || ":" || prestige) FROM programs')" ] ||
    fail "the close moved no prestige"

# Season Review, then the budget: the roster turnover opens.
sed -n 2p "$DATA/measured" | grep -q '"can_advance":true' || { echo "the user's coach was fired"; exit 1; }
drive '{"cmd":"advance"}' '{"cmd":"advance"}'
[ "$(phase_of)" = roster_attrition ] || { echo "the budget doesn't lead to the roster turnover"; exit 1; }
kill_move recruiting 2

# The staff recruits: the weeks end, and the staff signs what signing day
# leaves to the user.
drive '{"cmd":"end_recruiting_week"}' '{"cmd":"end_recruiting_week"}' \
    '{"cmd":"end_recruiting_week"}' '{"cmd":"end_recruiting_week"}'
[ "$(sql 'SELECT recruiting_week FROM game')" = 5 ] && drive '{"cmd":"finish_signing"}'
drive '{"cmd":"advance"}'
[ "$(phase_of)" = class_rankings ] || { echo "recruiting doesn't end in the class rankings"; exit 1; }
kill_move development 3
kill_move preseason 4
[ "$(sql 'SELECT year FROM game')" -eq $((YEAR + 1)) ] || fail "the preseason isn't of the next year"

if [ $failed -ne 0 ]; then
    echo "FAILED"
    [ -s "$DATA/stderr" ] && tail -5 "$DATA/stderr"
    exit 1
fi
echo "every kill left the save before or after its move, never between"
