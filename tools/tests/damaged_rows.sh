#!/bin/sh
# Rows of a played week damaged by hand, each read back by a command that
# shows it: the player is told his save is damaged, naming what is wrong,
# never a bare database text and never an answer built on the bad value.
# Usage: damaged_rows.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"
command -v sqlite3 > /dev/null || { echo "sqlite3 is needed"; exit 1; }
SAVE="$DATA/com.quennel.tovranepellmaw/saves/damaged.sqlite"
OPEN='{"cmd":"open_save","args":{"id":"damaged"}} => "phase":"regular_season"'

phase <<EOT
{"cmd":"create_save","args":{"name":"Damaged","universe":null,"rules":null}} => "save_id":"damaged"
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "user_program_id":7
{"cmd":"advance"} => "phase":"regular_season"
{"cmd":"sim","args":{"scope":"week"}} => "phase":"regular_season"
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
[ $failed -eq 0 ] || exit 1
cp "$SAVE" "$WORK/played.sqlite"
GAME=$(sqlite3 "$SAVE" "SELECT MIN(id) FROM games WHERE home_runs IS NOT NULL AND (home_id = 7 OR away_id = 7)")

# damage | command | the answer
while IFS='|' read -r damage command want; do
    cp "$WORK/played.sqlite" "$SAVE"
    sqlite3 "$SAVE" "PRAGMA ignore_check_constraints = ON; $damage"
    phase <<EOT
$OPEN
$command => $want
EOT
done <<EOT
UPDATE games SET home_runs = -5 WHERE id = $GAME|{"cmd":"box_score","args":{"gameId":$GAME}}|^\{"err":"save file is damaged: games\.home_runs holds -5, out of range"\}$
UPDATE games SET home_runs = -5 WHERE id = $GAME|{"cmd":"standings"}|^\{"err":"save file is damaged: games\.home_runs holds -5, out of range"\}$
UPDATE games SET home_runs = -5 WHERE id = $GAME|{"cmd":"schedule","args":{"programId":7}}|^\{"err":"save file is damaged: [^"]+out of range"\}$
UPDATE games SET stage = 'spring' WHERE id = $GAME|{"cmd":"schedule","args":{"programId":7}}|^\{"err":"save file is damaged: games\.stage holds an unknown text \\\\"spring\\\\""\}$
UPDATE batting_lines SET ab = 9999999999 WHERE game_id = $GAME|{"cmd":"box_score","args":{"gameId":$GAME}}|^\{"err":"save file is damaged: batting_lines\.ab holds 9999999999, out of range"\}$
UPDATE batting_lines SET h = -3 WHERE game_id = $GAME|{"cmd":"team_stats","args":{"programId":7}}|^\{"err":"save file is damaged: [^"]+out of range"\}$
UPDATE players SET position = 'XX' WHERE program_id = 7|{"cmd":"roster","args":{"programId":7}}|^\{"err":"save file is damaged: unknown position: XX"\}$
EOT
[ $failed -eq 0 ] && echo "every damaged row answered as damage"
exit $failed
