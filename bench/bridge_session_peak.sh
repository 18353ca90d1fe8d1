#!/bin/sh
# The bridge's peak resident memory (VmHWM) over a coach's session at a grown
# save: open, Home, the leaderboards, later pages, a searched page and one
# past the kept best, then three sim weeks each followed by a later page. The save must stand in a regular season (the
# saved-reads benchmark keeps one with TP_READS_KEEP). By hand, alone:
#   bench/bridge_session_peak.sh build/tovrane-bridge /path/to/season.sqlite
set -eu
bridge=$1
save=$2
data=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
mkdir -p "$data/com.quennel.tovranepellmaw/saves"
cp "$save" "$data/com.quennel.tovranepellmaw/saves/copy.sqlite"
key=sessionpeak
hexkey=$(printf %s "$key" | od -An -tx1 | tr -d ' \n')
port=$((20000 + $$ % 20000))
XDG_DATA_HOME=$data "$bridge" --test-invoke-key=$key $port >"$data/out" 2>&1 &
pid=$!
for _ in $(seq 100); do
    grep -q 127.0.0.1 "$data/out" 2>/dev/null && break
    sleep 0.1
done
call() {
    answer=$(curl -s -o /dev/null -w '%{http_code}' -X POST "http://127.0.0.1:$port/invoke" \
        -H 'Content-Type: application/json' -H "X-Tovrane-Key: $hexkey" \
        --data "{\"command\":\"$1\",\"args\":$2}")
    [ "$answer" = 200 ] || { echo "$1 answered $answer" >&2; exit 1; }
}
page='{"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":25,"limit":25}}'
call open_save '{"id":"copy"}'
call game_state '{}'
program=$(curl -s -X POST "http://127.0.0.1:$port/invoke" -H 'Content-Type: application/json' \
    -H "X-Tovrane-Key: $hexkey" --data '{"command":"game_state","args":{}}' |
    grep -o '"user_program_id":[0-9]*' | head -1 | cut -d: -f2)
call home_week "{\"programId\":${program:-1},\"week\":null}"
call leaders '{"span":{"kind":"career"},"scope":{"kind":"national"}}'
call leaders '{"span":{"kind":"best_seasons"},"scope":{"kind":"national"}}'
call leaderboard '{"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25}}'
call leaderboard "$page"
call leaderboard '{"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":2500,"limit":25}}'
call leaderboard '{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":25,"limit":25}}'
# The pages that rank every folded line: the screen's search and a page past
# the kept best.
call leaderboard '{"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":25,"limit":25},"filter":{"search":"son","position":null,"programId":null,"sort":"rank"}}'
call leaderboard '{"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":100000,"limit":100}}'
for _ in 1 2 3; do
    call sim '{"scope":"week"}'
    call leaderboard "$page"
done
grep VmHWM "/proc/$pid/status"
