#!/bin/sh
# A season of the built-in league through the command runner, then the move
# into recruiting; in week 1 the user's staff scouts a recruit, pitches one by
# hand and banks, and pitches another automatically. Each ended pitch is one
# row of recruit_pitches; a pitch left open when the save closes is none.
# Usage: pitch_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"
SAVE="$DATA/com.quennel.tovranepellmaw/saves/pitch-life.sqlite"
OPEN='{"cmd":"open_save","args":{"id":"pitch-life"}}'
sql() { sqlite3 "$SAVE" "$1"; }

phase <<EOT
{"cmd":"create_save","args":{"name":"Pitch Life","universe":null,"rules":null}} => "save_id":"pitch-life"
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

# The seniors leave by hand, so that the class has recruits to pitch.
sql "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= 2023"
phase <<EOT
$OPEN => "phase":"roster_attrition"
{"cmd":"advance"} => "phase":"recruiting",.*"recruiting_week":1,
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

HEAD=$(sql "SELECT id FROM coaches WHERE program_id = 7 AND role = 'head'")
FIRST=$(sql "SELECT id FROM players WHERE hs_class = 2027 AND stars IS NOT NULL ORDER BY national_rank LIMIT 1")
SECOND=$(sql "SELECT id FROM players WHERE hs_class = 2027 AND stars IS NOT NULL ORDER BY national_rank LIMIT 1 OFFSET 1")
THIRD=$(sql "SELECT id FROM players WHERE hs_class = 2027 AND stars IS NOT NULL ORDER BY national_rank LIMIT 1 OFFSET 2")
PITCH="\"recruit_id\":$FIRST,\"coach_id\":$HEAD"

phase <<EOT
$OPEN => "recruiting_week":1
{"cmd":"scout","args":{"recruitId":$FIRST}} => ^\{"ok":null\}$
{"cmd":"pitch_start","args":{"recruitId":$THIRD,"coachId":$HEAD}} => "status":"open"
{"cmd":"close_save"} => ^\{"ok":null\}$
$OPEN => "recruiting_week":1
{"cmd":"pitch_play","args":{"card":0}} => ^\{"err":"no pitch in progress"\}$
{"cmd":"pitch_start","args":{"recruitId":$FIRST,"coachId":$HEAD}} => ^\{"ok":\{$PITCH,.*"status":"open",.*"result":null,"standing":\{"start_rank":[0-9]+,"rank":[0-9]+,.*\}\}\}$
{"cmd":"pitch_auto","args":{"recruitId":$SECOND,"coachId":$HEAD}} => ^\{"err":"finish the current pitch first"\}$
{"cmd":"pitch_play"} => "status":"banked","hand":null,"plays":\[\],"result":0,"standing":\{
{"cmd":"pitch_start","args":{"recruitId":$FIRST,"coachId":$HEAD}} => ^\{"err":"already pitched this week"\}$
{"cmd":"pitch_auto","args":{"recruitId":$SECOND,"coachId":$HEAD}} => "status":"(banked|exhausted)","hand":null,
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

ROWS=$(sql "SELECT COUNT(*) || ' ' || SUM(recruit_id = $FIRST AND gain = 0) || ' ' || SUM(busted) FROM recruit_pitches WHERE program_id = 7")
REPORTS=$(sql "SELECT COUNT(*) FROM scouting_reports WHERE program_id = 7 AND recruit_id = $FIRST")
[ "$ROWS" = "2 1 0" ] || { echo "the user's pitch rows: $ROWS"; failed=1; }
[ "$REPORTS" = "1" ] || { echo "scouting reports: $REPORTS"; failed=1; }

finish
