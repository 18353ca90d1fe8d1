#!/bin/sh
# A new save's schedule through the command runner: the user's program's
# season and week 1 league-wide in their key order, the refusals, and a
# second open of the save that writes nothing.
# Usage: schedule_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"
SAVE="$DATA/com.quennel.tovranepellmaw/saves/schedule-life.sqlite"
games_in() { answer "$1" | grep -o '"id":' | wc -l; }

NAME='"[^"]+"'
ROW="\\{\"id\":[0-9]+,\"day\":1,\"week\":1,\"weekday\":\"Tue\",\"stage\":\"regular\",\"home\":(true|false),\"conference\":false,\"opponent_id\":[0-9]+,\"opponent\":$NAME,\"runs_for\":null,\"runs_against\":null,\"managed\":false,\"rival\":false,\"won\":null\\}"
GAME="\\{\"id\":1,\"day\":1,\"week\":1,\"weekday\":\"Tue\",\"home_id\":[0-9]+,\"home\":$NAME,\"away_id\":[0-9]+,\"away\":$NAME,\"home_runs\":null,\"away_runs\":null,\"home_hits\":null,\"away_hits\":null,\"home_errors\":null,\"away_errors\":null,\"conference\":false,\"rival\":false,\"home_won\":null\\}"

phase <<EOT
{"cmd":"schedule","args":{"programId":1}} => ^\{"err":"no save is open"\}$
{"cmd":"national_games","args":{"week":1}} => ^\{"err":"no save is open"\}$
{"cmd":"create_save","args":{"name":"Schedule Life","universe":null,"rules":null}} => "save_id":"schedule-life"
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "user_program_id":7
{"cmd":"schedule","args":{"programId":7}} => ^\{"ok":\[$ROW,\{"id":
{"cmd":"national_games","args":{"week":1}} => ^\{"ok":\[$GAME,\{"id":2,
{"cmd":"national_games","args":{"week":14}} => "day":97,"week":14,"weekday":"Sun",[^]]*\]\}$
{"cmd":"national_games","args":{"week":0}} => ^\{"ok":\[\]\}$
{"cmd":"national_games","args":{"week":15}} => ^\{"ok":\[\]\}$
{"cmd":"schedule","args":{"programId":999999}} => ^\{"ok":\[\]\}$
{"cmd":"schedule","args":{}} => ^\{"err":"command schedule missing required key programId"\}$
{"cmd":"national_games","args":{"week":"1"}} => ^\{"err":"invalid args \`week\` for command \`national_games\`: 
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
first_schedule=$(answer 5)
[ "$(games_in 5)" -eq 56 ] || { echo "the user's program has $(games_in 5) games"; failed=1; }
# 155 Tuesday games and 465 weekend games: every program plays each day.
[ "$(games_in 6)" -eq 620 ] || { echo "week 1 has $(games_in 6) games"; failed=1; }

cp "$SAVE" "$DATA/before.sqlite"
phase <<EOT
{"cmd":"open_save","args":{"id":"schedule-life"}} => "save_id":"schedule-life",.*"user_program_id":7
{"cmd":"schedule","args":{"programId":7}} => ^\{"ok":\[$ROW
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
[ "$(answer 2)" = "$first_schedule" ] || { echo "a second open changed the schedule"; failed=1; }
cmp -s "$SAVE" "$DATA/before.sqlite" || { echo "a second open wrote to the save"; failed=1; }

finish
