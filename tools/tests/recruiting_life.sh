#!/bin/sh
# A season of the built-in league through the command runner, then the move
# into recruiting: week 1 and wave 0, a class a quarter larger than the open
# roster spots with ranks 1..n; then the four pitching weeks (a report, a
# pitch and the automatic week by the user, the computer programs' weeks at
# each week end), signing day, the staff signing the rest with
# finish_signing when the user must choose, and the move on to class rankings.
# Usage: recruiting_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"
SAVE="$DATA/com.quennel.tovranepellmaw/saves/recruiting-life.sqlite"
OPEN='{"cmd":"open_save","args":{"id":"recruiting-life"}}'
sql() { sqlite3 "$SAVE" "$1"; }

phase <<EOT
{"cmd":"create_save","args":{"name":"Recruiting Life","universe":null,"rules":null}} => "save_id":"recruiting-life"
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "user_program_id":7
{"cmd":"advance"} => "phase":"regular_season"
{"cmd":"sim","args":{"scope":"phase"}} => "phase":"regular_season",.*"can_advance":true
{"cmd":"advance"} => "phase":"postseason"
{"cmd":"sim","args":{"scope":"phase"}} => "phase":"postseason",.*"can_advance":true
{"cmd":"advance"} => "phase":"postseason_wrap"
{"cmd":"advance"} => "phase":"program_investment"
{"cmd":"advance"} => "phase":"roster_attrition"
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

# The seniors leave, by hand where the move does not yet let them go.
sql "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= 2023"
OPEN_SPOTS=$(sql "SELECT SUM(MAX(0, p.roster_limit - (SELECT COUNT(*) FROM players x WHERE x.program_id = p.id AND x.status = 'rostered'))) FROM programs p")
EXPECTED=$(( (OPEN_SPOTS * 5 + 2) / 4 ))

phase <<EOT
$OPEN => "phase":"roster_attrition"
{"cmd":"advance"} => "phase":"recruiting",.*"can_advance":false,"recruiting_week":1,"recruiting_stage":"pitching","signing_wave":0,
{"cmd":"finish_signing"} => ^\{"err":"signing isn't open"\}$
{"cmd":"advance"} => ^\{"err":"finish signing first"\}$
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

SIZE=$(sql "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND status = 'recruit'")
RANKS=$(sql "SELECT COUNT(DISTINCT national_rank) || ' ' || MIN(national_rank) || ' ' || MAX(national_rank) FROM players WHERE hs_class = 2027")
[ "$SIZE" -eq "$EXPECTED" ] || { echo "the class has $SIZE recruits for $OPEN_SPOTS open spots"; failed=1; }
[ "$SIZE" -gt 0 ] || { echo "the class is empty"; failed=1; }
[ "$RANKS" = "$SIZE 1 $SIZE" ] || { echo "national ranks: $RANKS for $SIZE recruits"; failed=1; }

# The four pitching weeks: the user scouts one recruit, pitches another by
# hand and lets the staff do the rest of each week; every week end brings the
# computer programs' pitches, and the last one opens signing day.
COACH=$(sql "SELECT MIN(id) FROM coaches WHERE program_id = 7")
SCOUTED=$(sql "SELECT MIN(id) FROM players WHERE hs_class = 2027 AND status = 'recruit'")
PITCHED=$(sql "SELECT MAX(id) FROM players WHERE hs_class = 2027 AND status = 'recruit'")
phase <<EOT
$OPEN => "recruiting_week":1
{"cmd":"recruits"} => ^\{"ok":\[\{"id":[0-9]+,"first_name":
{"cmd":"recruit","args":{"id":$PITCHED}} => ^\{"ok":\{"recruit":\{"id":$PITCHED,.*"top":\[\{"program_id":
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
ROWS=$(answer 2 | grep -o '{"id":' | wc -l)
TOP=$(answer 3 | grep -o '"parts":' | wc -l)
MINE=$(answer 3 | grep -c '"mine":{')
[ "$ROWS" -eq "$SIZE" ] || { echo "the board has $ROWS rows for $SIZE recruits"; failed=1; }
[ $((TOP - MINE)) -eq 10 ] || { echo "the detail lists $TOP programs (mine: $MINE)"; failed=1; }

phase <<EOT
$OPEN => "recruiting_week":1
{"cmd":"scout","args":{"recruitId":$SCOUTED}} => ^\{"ok":null\}$
{"cmd":"pitch_auto","args":{"recruitId":$PITCHED,"coachId":$COACH}} => "status":"(banked|exhausted)"
{"cmd":"auto_recruit_week"} => ^\{"ok":\{"scouted":\[.*\],"pitches":\[\{"recruit_id":
{"cmd":"end_recruiting_week"} => "phase":"recruiting",.*"recruiting_week":2,
{"cmd":"auto_recruit_week"} => ^\{"ok":\{"scouted":\[
{"cmd":"end_recruiting_week"} => "recruiting_week":3,
{"cmd":"auto_recruit_week"} => ^\{"ok":\{"scouted":\[
{"cmd":"end_recruiting_week"} => "recruiting_week":4,
{"cmd":"auto_recruit_week"} => ^\{"ok":\{"scouted":\[
{"cmd":"end_recruiting_week"} => "recruiting_week":[56],
{"cmd":"end_recruiting_week"} => ^\{"err":"recruiting weeks are over"\}$
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

WEEKS=$(sql "SELECT COUNT(DISTINCT week) FROM recruit_pitches WHERE year = 2027 AND program_id <> 7")
MINE=$(sql "SELECT COUNT(*) FROM recruit_pitches WHERE year = 2027 AND program_id = 7")
REPORTS=$(sql "SELECT COUNT(*) FROM scouting_reports WHERE program_id = 7 AND recruit_id = $SCOUTED")
[ "$WEEKS" -eq 4 ] || { echo "computer pitches in $WEEKS of the four weeks"; failed=1; }
[ "$MINE" -gt 1 ] || { echo "the user's program has $MINE pitches"; failed=1; }
[ "$REPORTS" -eq 1 ] || { echo "the scouted recruit has $REPORTS reports"; failed=1; }

# Signing day: the user passes on his first wave; when he must choose again,
# the staff signs the rest.
if [ "$(sql "SELECT recruiting_week FROM game")" -eq 5 ]; then
    phase <<EOT
$OPEN => "recruiting_week":5
{"cmd":"sign_recruits","args":{"recruitIds":[]}} => ^\{"ok":\{"game":\{.*\},"report":\{"first_wave":[0-9]+,"last_wave":
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
fi
if [ "$(sql "SELECT recruiting_week FROM game")" -eq 5 ]; then
    phase <<EOT
$OPEN => "recruiting_week":5
{"cmd":"finish_signing"} => "phase":"recruiting",.*"can_advance":true,"recruiting_week":6,
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
fi
phase <<EOT
$OPEN => "recruiting_week":6
{"cmd":"advance"} => "phase":"class_rankings"
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

LEFT=$(sql "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND status = 'recruit'")
SIGNED=$(sql "SELECT COUNT(*) FROM commitments WHERE year = 2027")
SHORT=$(sql "SELECT COUNT(*) FROM programs p WHERE p.roster_limit > (SELECT COUNT(*) FROM players x WHERE x.program_id = p.id AND x.status = 'rostered')")
[ "$LEFT" -eq 0 ] || { echo "$LEFT recruits are still recruits"; failed=1; }
[ "$SIGNED" -gt 0 ] || { echo "nobody signed"; failed=1; }
[ "$SHORT" -eq 0 ] || { echo "$SHORT programs are short of their roster limit"; failed=1; }

finish
