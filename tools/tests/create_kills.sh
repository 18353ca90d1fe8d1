#!/bin/sh
# Kills create_save with SIGKILL at moments spread over a whole creation,
# for the built-in universe and for a universe from the library's files with
# promotion on. After every kill the next runner must list the saves; the
# save is either listed complete (it opens with the chosen universe and its
# tiers) or not listed at all, and then its name is free again.
# Usage: create_kills.sh <run-commands> [kills per universe, 40 by default]
set -u
RUN="$1"
KILLS="${2:-40}"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export XDG_DATA_HOME="$DATA"
HOME_DIR="$DATA/com.quennel.tovranepellmaw"
SAVES="$HOME_DIR/saves"
failed=0

fail() {
    echo "$1"
    failed=1
}

# Runs the lines on standard input in one runner, answers on standard output.
run() { "$RUN" 2>"$DATA/stderr"; }

# A universe of 48 programs in four conferences, as a player's files.
LEAGUE="$HOME_DIR/universes/kill-league"
mkdir -p "$LEAGUE"
printf '{"name": "Kill League"}\n' > "$LEAGUE/universe.json"
{
    echo "conference,school,nickname,city,state,lat,lon,prestige"
    i=1
    while [ $i -le 48 ]; do
        case $((i % 4)) in 0) c=NOR ;; 1) c=SOU ;; 2) c=EAS ;; *) c=WES ;; esac
        echo "$c,School $i,Owls,Town $i,ST,3$((i % 10)).5,-9$((i % 10)).5,$((20 + i))"
        i=$((i + 1))
    done
} > "$LEAGUE/programs.csv"
detail=$(echo '{"cmd":"universe_detail","args":{"id":"kill-league"}}' | run)
case "$detail" in
'{"ok":{'*) ;;
*)
    echo "the league's files don't load: $detail"
    exit 1
    ;;
esac
FILES_UNIVERSE=$(printf '%s' "$detail" | sed 's/^{"ok"://; s/}$//')

# create_line <kind> <name>
create_line() {
    if [ "$1" = builtin ]; then
        printf '{"cmd":"create_save","args":{"name":"%s","universe":null,"rules":null}}\n' "$2"
    else
        printf '{"cmd":"create_save","args":{"name":"%s","universe":%s,"rules":{"field":16,"promotion":1}}}\n' \
            "$2" "$FILES_UNIVERSE"
    fi
}

# The save <id> opens with the universe and tiers of <kind>.
check_complete() {
    kind=$1
    id=$2
    printf '%s\n' "{\"cmd\":\"open_save\",\"args\":{\"id\":\"$id\"}}" '{"cmd":"league"}' |
        run > "$DATA/opened"
    opened=$(sed -n 1p "$DATA/opened")
    league=$(sed -n 2p "$DATA/opened")
    case "$opened" in
    *"\"save_id\":\"$id\""*) ;;
    *) fail "$id: listed but doesn't open: $(printf '%s' "$opened" | cut -c1-300)" ;;
    esac
    if [ "$kind" = builtin ]; then
        case "$league" in
        '{"ok":{"universe":"Fictional D1",'*'"promotion":0}'*) ;;
        *) fail "$id: not the built-in league: $(printf '%s' "$league" | cut -c1-300)" ;;
        esac
        printf '%s' "$league" | grep -q '"tier":[0-9]' && fail "$id: the built-in league has tiers"
    else
        case "$league" in
        '{"ok":{"universe":"Kill League",'*'"promotion":1}'*) ;;
        *) fail "$id: not the chosen league: $(printf '%s' "$league" | cut -c1-300)" ;;
        esac
        printf '%s' "$league" | grep -q '"tier":null' && fail "$id: a conference without a tier"
        printf '%s' "$league" | grep -q '"abbrev":"T1","name":"Tier 1","tier":1' ||
            fail "$id: no top tier"
    fi
}

# How long one whole creation takes, runner start included, in seconds.
measure() {
    start=$(date +%s.%N)
    create_line "$1" "Measure $1" | run > /dev/null
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

kills=0
listed=0
for kind in builtin files; do
    span=$(measure "$kind")
    # A little past the end too, so that some kills find the work done.
    span=$(echo "$span" | awk '{ printf "%.3f", $1 * 1.1 }')
    k=0
    while [ $k -lt "$KILLS" ]; do
        name="Kill $kind $k"
        id="kill-$kind-$k"
        # One moment in each slice of the creation, so a few kills spread too.
        delay=$(awk -v k=$k -v n="$KILLS" -v span="$span" -v seed="$$$k" \
            'BEGIN { srand(seed); printf "%.3f", span * (k + rand()) / n }')
        create_line "$kind" "$name" > "$DATA/create"
        "$RUN" < "$DATA/create" > /dev/null 2>&1 &
        pid=$!
        sleep "$delay"
        kill -KILL $pid 2>/dev/null
        wait $pid 2>/dev/null
        kills=$((kills + 1))

        list=$(echo '{"cmd":"list_saves"}' | run)
        case "$list" in
        '{"ok":['*) ;;
        *)
            fail "after a kill at ${delay}s ($id): list_saves answered $(printf '%s' "$list" | cut -c1-300)"
            k=$((k + 1))
            continue
            ;;
        esac
        # The runner that listed swept what the killed one left.
        leftovers=$(ls -A "$SAVES" 2>/dev/null | grep -v '\.sqlite$' | grep -v '\.sqlite-wal$' | grep -v '\.sqlite-shm$')
        [ -z "$leftovers" ] || fail "$id: left behind after start-up: $leftovers"
        if printf '%s' "$list" | grep -q "\"id\":\"$id\""; then
            listed=$((listed + 1))
            check_complete "$kind" "$id"
        else
            [ ! -e "$SAVES/$id.sqlite" ] || fail "$id: not listed, yet its file is there"
            again=$(create_line "$kind" "$name" | run)
            case "$again" in
            *"\"save_id\":\"$id\""*) check_complete "$kind" "$id" ;;
            *) fail "$id: the name isn't free after a kill at ${delay}s: $(printf '%s' "$again" | cut -c1-300)" ;;
            esac
        fi
        k=$((k + 1))
    done
done

echo "$kills kills, $listed of them after the save was complete"
if [ $failed -ne 0 ]; then
    echo "FAILED"
    exit 1
fi
echo "every kill left either the whole save or nothing"
