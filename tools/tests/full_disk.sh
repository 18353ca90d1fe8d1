#!/bin/sh
# The season close on a disk that fills up. A played season of a small
# league is moved into Season Review by a runner whose file size is limited
# (ulimit -f) at points spread over what the close writes to the save's
# write-ahead log: a write that meets the limit fails as on a full disk, a
# short write being SQLite's "database or disk is full" (the signal the limit
# raises is ignored, as a full disk raises none). Each close that fails is
# answered as an error in words, and the save, opened afresh, passes its
# integrity check and equals the save before the move table by table; with
# room enough the close goes through and the save equals an untroubled
# close.
# Usage: full_disk.sh <run-commands> [points, 6 by default]
set -u
RUN="$1"
POINTS="${2:-6}"
KILLS=0
ID=full-disk
. "$(dirname "$0")/kills_lib.sh"

# A league of 24 programs in four conferences, as a player's files.
LEAGUE="$XDG_DATA_HOME/com.quennel.tovranepellmaw/universes/full-disk-league"
mkdir -p "$LEAGUE"
printf '{"name": "Full Disk League"}\n' > "$LEAGUE/universe.json"
printf 'abbrev,name\nNOR,North\nSOU,South\nEAS,East\nWES,West\n' > "$LEAGUE/conferences.csv"
{
    echo "conference,school,nickname,city,state,lat,lon,prestige"
    i=1
    while [ $i -le 24 ]; do
        case $((i % 4)) in 0) c=NOR ;; 1) c=SOU ;; 2) c=EAS ;; *) c=WES ;; esac
        echo "$c,School $i,Owls,Town $i,ST,3$((i % 10)).5,-9$((i % 10)).5,$((20 + i * 3))"
        i=$((i + 1))
    done
} > "$LEAGUE/programs.csv"
detail=$(echo '{"cmd":"universe_detail","args":{"id":"full-disk-league"}}' | run)
case "$detail" in
'{"ok":{'*) ;;
*)
    echo "the league's files don't load: $detail"
    exit 1
    ;;
esac
UNIVERSE=$(printf '%s' "$detail" | sed 's/^{"ok"://; s/}$//')

printf '%s\n' "{\"cmd\":\"create_save\",\"args\":{\"name\":\"Full Disk\",\"universe\":$UNIVERSE,\"rules\":{\"field\":16}}}" \
    "$CLOSE" | run > "$DATA/answers"
grep -q '"save_id":"full-disk"' "$DATA/answers" || { echo "no save: $(head -c 300 "$DATA/answers")"; exit 1; }
must '{"cmd":"choose_program","args":{"programId":1,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}}' \
    '{"cmd":"advance"}' '{"cmd":"sim","args":{"scope":"phase"}}' \
    '{"cmd":"advance"}' '{"cmd":"sim","args":{"scope":"phase"}}'
case "$(answer 6)" in
*'"phase":"postseason"'*'"can_advance":true'*) ;;
*)
    echo "the season doesn't reach its champion: $(answer 6 | tail -c 300)"
    exit 1
    ;;
esac
keep "$DATA/before.sqlite"
tables "$DATA/before.sqlite" "$DATA/before.tables"

# The close uninterrupted; the runner is stopped before it closes the save,
# so the log keeps what the close wrote.
restore "$DATA/before.sqlite"
mkfifo "$DATA/feed"
"$RUN" < "$DATA/feed" > "$DATA/answers" 2>> "$DATA/stderr" &
pid=$!
exec 3> "$DATA/feed"
printf '%s\n' "$OPEN" '{"cmd":"advance"}' >&3
waited=0
while [ "$(wc -l < "$DATA/answers")" -lt 2 ] && [ $waited -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
done
LOGGED=$(stat -c %s "$SAVE-wal" 2>/dev/null || echo 0)
kill -KILL $pid 2>/dev/null
wait $pid 2>/dev/null
exec 3>&-
answer 2 | grep -q '"phase":"postseason_wrap"' || { echo "the close fails untroubled: $(answer 2 | cut -c1-300)"; exit 1; }
restore "$DATA/before.sqlite"
drive '{"cmd":"advance"}'
keep "$DATA/after.sqlite"
tables "$DATA/after.sqlite" "$DATA/after.tables"
[ "$LOGGED" -gt 65536 ] || { echo "the close wrote only $LOGGED bytes to the log"; exit 1; }

# Room from 64 KiB (the log's index needs 32) up to what the close wrote, in
# 512-byte blocks, then room to spare.
low=128
high=$((LOGGED / 512))
full=0
through=0
k=0
while [ $k -le "$POINTS" ]; do
    if [ $k -eq "$POINTS" ]; then
        blocks=$((high * 2 + 2048))
    else
        blocks=$((low + (high - low) * k / POINTS))
    fi
    restore "$DATA/before.sqlite"
    printf '%s\n' "$OPEN" '{"cmd":"advance"}' "$CLOSE" > "$DATA/call"
    (
        ulimit -f "$blocks"
        trap '' XFSZ
        exec "$RUN" < "$DATA/call" > "$DATA/answers" 2>> "$DATA/stderr"
    )
    got=$(answer 2)
    what="room for $((blocks * 512)) bytes of the $LOGGED the close writes"
    check_sound "$what"
    tables "$SAVE" "$DATA/now.tables"
    case "$got" in
    '{"ok":{'*'"phase":"postseason_wrap"'*)
        through=$((through + 1))
        cmp -s "$DATA/now.tables" "$DATA/after.tables" ||
            fail "$what: the close went through unlike an untroubled one (differs in $(differing "$DATA/after.tables" "$DATA/now.tables"))"
        ;;
    '{"err":"database error: database or disk is full"}' | '{"err":"database error: disk I/O error"}')
        full=$((full + 1))
        cmp -s "$DATA/now.tables" "$DATA/before.tables" ||
            fail "$what: the failed close changed the save (differs in $(differing "$DATA/before.tables" "$DATA/now.tables"))"
        ;;
    *) fail "$what: answered $(printf '%s' "$got" | cut -c1-300)" ;;
    esac
    k=$((k + 1))
done
[ $through -ge 1 ] || fail "the close never went through, even with room to spare"
echo "the season close, $LOGGED bytes to the log, on a full disk: $((POINTS + 1)) limits, $full answered the full disk with the save as before, $through went through as an untroubled close"
if [ $failed -ne 0 ]; then
    echo "FAILED"
    [ -s "$DATA/stderr" ] && tail -5 "$DATA/stderr"
    exit 1
fi
echo "a full disk never left the save between before and after the close"
