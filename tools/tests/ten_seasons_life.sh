#!/bin/sh
# Seasons of the built-in league chained through the command runner, the
# user's offseason left to the staff (the weeks ended, the rest signed by
# finish_signing when signing waits on him; a fired coach takes the first job
# offered). After every year, in the next preseason, the whole save holds:
# an intact file; one head coach a program and every roster at its limit;
# one seasons row per program for every closed year; one development row per
# returning player, and none for anybody else; box lines of closed years only
# in games of the program the user coached that year, and still there for
# those; the history timeline, the records index, the ledger, the program's
# history and the user's career listing each closed year once; the career's
# stops one per job he held, their years running on without a gap, the last
# one open at the program he coaches now.
# CI runs ten seasons; the long form is fifty, by hand on the release build:
#   sh tools/tests/ten_seasons_life.sh build/tools/run-commands 50
# Usage: ten_seasons_life.sh <run-commands> [seasons, 10 by default]
set -u
RUN="$1"
SEASONS="${2:-10}"
. "$(dirname "$0")/lib.sh"
command -v sqlite3 > /dev/null || { echo "sqlite3 is needed"; exit 1; }
SAVE="$DATA/com.quennel.tovranepellmaw/saves/ten-seasons.sqlite"
OPEN='{"cmd":"open_save","args":{"id":"ten-seasons"}}'
CLOSE='{"cmd":"close_save"} => ^\{"ok":null\}$'
sql() { sqlite3 "$SAVE" "$1"; }

check() {
    if [ "$2" != "$3" ]; then
        echo "$YEAR: $1: expected $3, got $2"
        failed=1
    fi
}

# The closed years as one list, 2027 to the year given.
years_to() { seq -s, 2027 "$1"; }

# The nth answer of the last phase as a file, for sqlite3's JSON functions.
answer_file() { answer "$1" > "$WORK/answer$1.json"; echo "$WORK/answer$1.json"; }
# A query of JSON files through sqlite3 (readfile and json_each).
jq_sql() { sqlite3 :memory: "$1"; }

# The user's jobs, oldest first: "program first-year" a line.
JOBS="$WORK/jobs"
echo "7 2027" > "$JOBS"
# The program coached in a year, by the jobs list.
coached_in() { awk -v y="$1" '$2 <= y { p = $1 } END { print p }' "$JOBS"; }

phase <<EOT
{"cmd":"create_save","args":{"name":"Ten Seasons","universe":null,"rules":null}} => "save_id":"ten-seasons"
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "user_program_id":7
$CLOSE
EOT

season=1
while [ "$season" -le "$SEASONS" ] && [ $failed -eq 0 ]; do
    YEAR=$(sql "SELECT year FROM game")
    phase <<EOT
$OPEN => "year":$YEAR,.*"phase":"preseason"
{"cmd":"advance"} => "phase":"regular_season"
{"cmd":"sim","args":{"scope":"phase"}} => "phase":"regular_season",.*"can_advance":true
{"cmd":"advance"} => "phase":"postseason"
{"cmd":"sim","args":{"scope":"phase"}} => "phase":"postseason",.*"can_advance":true
{"cmd":"advance"} => "phase":"postseason_wrap"
$CLOSE
EOT
    # A fired coach takes the first job offered to him.
    if answer 6 | grep -q '"can_advance":false'; then
        JOB=$(sql "SELECT MIN(program_id) FROM job_offers WHERE year = $YEAR AND status = 'open'")
        echo "$YEAR: the user's coach is fired and goes to program $JOB"
        [ -n "$JOB" ] || { echo "$YEAR: no job offered"; failed=1; break; }
        echo "$JOB $((YEAR + 1))" >> "$JOBS"
        phase <<EOT
$OPEN => "phase":"postseason_wrap"
{"cmd":"accept_offer","args":{"programId":$JOB}} => ^\{"ok":
$CLOSE
EOT
    fi
    phase <<EOT
$OPEN => "phase":"postseason_wrap"
{"cmd":"advance"} => "phase":"program_investment"
{"cmd":"advance"} => "phase":"roster_attrition"
{"cmd":"advance"} => "phase":"recruiting",.*"recruiting_week":1,
{"cmd":"end_recruiting_week"} => "recruiting_week":2,
{"cmd":"end_recruiting_week"} => "recruiting_week":3,
{"cmd":"end_recruiting_week"} => "recruiting_week":4,
{"cmd":"end_recruiting_week"} => "recruiting_week":[56],
$CLOSE
EOT
    if [ "$(sql "SELECT recruiting_week FROM game")" = 5 ]; then
        phase <<EOT
$OPEN => "recruiting_week":5
{"cmd":"finish_signing"} => "phase":"recruiting",.*"can_advance":true,"recruiting_week":6,
$CLOSE
EOT
    fi
    NEXT=$((YEAR + 1))
    USER=$(sql "SELECT user_program_id FROM game")
    phase <<EOT
$OPEN => "phase":"recruiting"
{"cmd":"advance"} => "phase":"class_rankings"
{"cmd":"advance"} => "phase":"development"
{"cmd":"advance"} => "year":$NEXT,.*"phase":"preseason"
{"cmd":"history_timeline"} => ^\{"ok":\[
{"cmd":"records_meta"} => ^\{"ok":\{"years":\[
{"cmd":"coaching_career"} => ^\{"ok":\{
{"cmd":"program_ledger"} => ^\{"ok":\[
{"cmd":"program_history","args":{"programId":$USER}} => ^\{"ok":\[
{"cmd":"leaders","args":{"span":{"kind":"season","year":$YEAR},"scope":{"kind":"national"}}} => ^\{"ok":
$CLOSE
EOT
    CAREER=$(answer_file 7)
    LEDGER=$(answer_file 8)
    HISTORY=$(answer_file 9)

    CLOSED="WITH RECURSIVE closed(year) AS (SELECT 2027 UNION ALL SELECT year + 1 FROM closed WHERE year < $YEAR)"
    check "program years without exactly one seasons row" \
        "$(sql "$CLOSED SELECT COUNT(*) FROM programs p, closed y WHERE (SELECT COUNT(*) FROM seasons s WHERE s.program_id = p.id AND s.year = y.year) <> 1")" 0
    check "seasons rows of the closed years" \
        "$(sql "SELECT COUNT(*) FROM seasons")" "$(sql "SELECT COUNT(*) * $season FROM programs")"
    check "programs not at their roster limit" \
        "$(sql "SELECT COUNT(*) FROM programs p WHERE p.roster_limit <> (SELECT COUNT(*) FROM players x WHERE x.program_id = p.id AND x.status = 'rostered')")" 0
    check "programs without exactly one head coach" \
        "$(sql "SELECT COUNT(*) FROM programs p WHERE (SELECT COUNT(*) FROM coaches c WHERE c.program_id = p.id AND c.role = 'head') <> 1")" 0
    check "the user's program" "$USER" "$(coached_in "$NEXT")"
    # The returning players were developed, and none of the class just signed.
    RETURNING=$(sql "SELECT COUNT(*) FROM players WHERE status = 'rostered' AND hs_class < $YEAR")
    check "development rows of the year" "$(sql "SELECT COUNT(*) FROM development WHERE year = $YEAR")" "$RETURNING"
    check "development rows of returning players" \
        "$(sql "SELECT COUNT(*) FROM development d JOIN players p ON p.id = d.player_id WHERE d.year = $YEAR AND p.status = 'rostered' AND p.hs_class < $YEAR")" "$RETURNING"
    [ "$RETURNING" -gt 0 ] || { echo "$YEAR: nobody returns"; failed=1; }
    # The program the user's coach was evaluated for in each closed year.
    COACHED="WITH coached(year, program_id) AS (SELECT e.year, e.program_id FROM evaluations e
              WHERE e.coach_id = (SELECT c.id FROM coaches c JOIN game ON c.program_id = game.user_program_id
                                  WHERE c.role = 'head')),
             lines(game_id) AS (SELECT game_id FROM batting_lines UNION ALL SELECT game_id FROM pitching_lines)"
    check "box lines of closed years in games the user's program did not play" \
        "$(sql "$COACHED SELECT COUNT(*) FROM lines l JOIN games g ON g.id = l.game_id WHERE g.year < $NEXT
                AND NOT EXISTS (SELECT 1 FROM coached c WHERE c.year = g.year AND c.program_id IN (g.home_id, g.away_id))")" 0
    check "closed years whose user's games kept their box lines" \
        "$(sql "$COACHED SELECT COUNT(DISTINCT g.year) FROM lines l JOIN games g ON g.id = l.game_id JOIN coached c
                ON c.year = g.year AND c.program_id IN (g.home_id, g.away_id) WHERE g.year < $NEXT")" "$season"
    check "integrity check" "$(sql 'PRAGMA integrity_check')" ok
    check "years of the history timeline" \
        "$(answer 5 | grep -o '{"year":[0-9]*,"champion"' | grep -o '[0-9][0-9]*' | sort -n | paste -sd, -)" "$(years_to "$YEAR")"
    check "years of the records index" \
        "$(answer 6 | grep -o '"years":\[[0-9,]*\]' | grep -o '[0-9][0-9]*' | sort -n | paste -sd, -)" "$(years_to "$YEAR")"
    check "award years of the records index" \
        "$(answer 6 | grep -o '"award_years":\[[0-9,]*\]' | grep -o '[0-9][0-9]*' | sort -n | paste -sd, -)" "$(years_to "$YEAR")"
    check "programs whose ledger does not count every closed year" \
        "$(jq_sql "SELECT COUNT(*) FROM json_each(readfile('$LEDGER'), '$.ok') WHERE json_extract(value, '$.seasons') <> $season")" 0
    check "years of the program's history" \
        "$(jq_sql "SELECT group_concat(y, ',') FROM (SELECT json_extract(value, '$.year') y FROM json_each(readfile('$HISTORY'), '$.ok') ORDER BY y)")" \
        "$(years_to "$YEAR")"
    # The career: a season a closed year at the program he coached then,
    # and a stop a job, newest first, the current one open.
    check "the career's seasons" \
        "$(jq_sql "SELECT group_concat(y || ':' || p, ',') FROM (SELECT json_extract(value, '$.year') y, json_extract(value, '$.program_id') p FROM json_each(readfile('$CAREER'), '$.ok.seasons') ORDER BY y)")" \
        "$(for y in $(seq 2027 "$YEAR"); do printf '%s:%s\n' "$y" "$(coached_in "$y")"; done | paste -sd, -)"
    check "the career's stops" \
        "$(jq_sql "SELECT group_concat(p || ' ' || f || '-' || l, ',') FROM (SELECT json_extract(value, '$.program_id') p, json_extract(value, '$.first') f, COALESCE(json_extract(value, '$.last'), 'now') l FROM json_each(readfile('$CAREER'), '$.ok.stops') ORDER BY key DESC)")" \
        "$(awk '{ if (NR > 1) printf "%s %s-%s,", p, f, $2 - 1; p = $1; f = $2 } END { printf "%s %s-now\n", p, f }' "$JOBS")"
    echo "$YEAR closed: $(stat -c %s "$SAVE") bytes"
    season=$((season + 1))
done

finish
