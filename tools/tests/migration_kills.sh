#!/bin/sh
# Kills the runner with SIGKILL at moments spread over the opening of a save
# one version behind, whose last migration (the rebuild of the box line
# tables) runs on a played regular season: a save of this version marked as
# the one before it, which that migration, copying every row as it is, takes
# again.
#
# After each kill the file's integrity check answers "ok", it stands at the
# old version or the new one, never between (no half-built table is left),
# every table holds the rows it held before the open, and the next runner
# opens it and finishes the migration.
# Usage: migration_kills.sh <run-commands> [kills, 30 by default]
set -u
RUN="$1"
KILLS="${2:-30}"
ID=migration-kills
. "$(dirname "$0")/kills_lib.sh"

printf '%s\n' '{"cmd":"create_save","args":{"name":"Migration Kills","universe":null,"rules":null}}' \
    "$CLOSE" | run > /dev/null
must '{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}}' \
    '{"cmd":"advance"}' '{"cmd":"sim","args":{"scope":"phase"}}'
NEW=$(sql 'PRAGMA user_version')
OLD=$((NEW - 1))
sql "PRAGMA user_version = $OLD"
keep "$DATA/before.sqlite"
LINES=$(sql 'SELECT (SELECT COUNT(*) FROM batting_lines) + (SELECT COUNT(*) FROM pitching_lines)')

# The rows of every table, without the schema line: the migration rebuilds
# tables whose rows it keeps.
rows_of() {
    tables "$1" "$2.all"
    grep -v '^schema ' "$2.all" > "$2"
}
rows_of "$DATA/before.sqlite" "$DATA/before.rows"

printf '%s\n' "$OPEN" > "$DATA/call"
restore "$DATA/before.sqlite"
span=$(seconds "$DATA/call")
grep -q "\"save_id\":\"$ID\"" "$DATA/measured" ||
    { echo "the old save doesn't open: $(cut -c1-300 "$DATA/measured")"; echo FAILED; exit 1; }
[ "$(sql 'PRAGMA user_version')" = "$NEW" ] || { echo "the open didn't migrate"; echo FAILED; exit 1; }
rows_of "$SAVE" "$DATA/after.rows"
cmp -s "$DATA/before.rows" "$DATA/after.rows" ||
    fail "the migration changed rows of $(differing "$DATA/before.rows" "$DATA/after.rows")"

hi=$(echo "$span" | awk '{ printf "%.3f", $1 * 1.1 }')
old=0
new=0
k=0
while [ $k -lt "$KILLS" ]; do
    restore "$DATA/before.sqlite"
    delay=$(moment $k 0 "$hi" 11)
    kill_after "$DATA/call" "$delay"
    what="the open killed at ${delay}s"
    integrity=$(sqlite3 "$SAVE" 'PRAGMA integrity_check' 2>&1)
    [ "$integrity" = ok ] || fail "$what: integrity check: $(printf '%s' "$integrity" | head -5)"
    version=$(sql 'PRAGMA user_version')
    case "$version" in
    "$OLD") old=$((old + 1)) ;;
    "$NEW") new=$((new + 1)) ;;
    *) fail "$what: the save stands at version $version" ;;
    esac
    half=$(sql "SELECT group_concat(name) FROM sqlite_schema WHERE name LIKE '%\_new' ESCAPE '\\'")
    [ -z "$half" ] || fail "$what: half-built tables left: $half"
    rows_of "$SAVE" "$DATA/now.rows"
    cmp -s "$DATA/now.rows" "$DATA/before.rows" ||
        fail "$what: rows differ in $(differing "$DATA/before.rows" "$DATA/now.rows")"
    check_sound "$what"
    [ "$(sql 'PRAGMA user_version')" = "$NEW" ] || fail "$what: the next open didn't migrate"
    k=$((k + 1))
done
echo "the open of a version $OLD save with $LINES box lines: $KILLS kills over 0-${hi}s, $old left it at version $OLD, $new at version $NEW"
if [ $failed -ne 0 ]; then
    echo "FAILED"
    exit 1
fi
echo "every kill left the save at the old version or the new, never between"
