#!/bin/sh
# The life of a save through the command runner, on a data folder of its
# own: creating, opening, choosing a program, refusals, a stale log beside a
# deleted save, and a file in the saves folder that is not a save.
# Usage: save_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"
SAVES="$DATA/com.quennel.tovranepellmaw/saves"

STATE_NEW='"save_id":"spring-2027","name":"Spring 2027","year":2027,"phase":"preseason","user_program_id":null'
# A sent text of 100 kB: refusals quote 64 bytes of it.
LONG=$(head -c 100000 /dev/zero | tr '\0' a)
SPLIT='^\{"err":"split all 100 points, 50 at most on any one rating"\}$'

phase <<EOT
{"cmd":"list_saves"} => ^\{"ok":\[\]\}$
{"cmd":"game_state"} => ^\{"err":"no save is open"\}$
{"cmd":"create_save","args":{"name":"  Spring 2027  ","universe":null,"rules":null}} => $STATE_NEW
{"cmd":"create_save","args":{"name":"Spring-2027!","universe":null,"rules":null}} => ^\{"err":"a save named \\\\"Spring-2027!\\\\" already exists"\}$
{"cmd":"create_save","args":{"name":"*** !!","universe":null,"rules":null}} => ^\{"err":"save name needs at least one letter or number"\}$
{"cmd":"game_state"} => "save_id":"spring-2027"
{"cmd":"create_save","args":{"name":"café","universe":null,"rules":null}} => "save_id":"caf","name":"café"
{"cmd":"open_save","args":{"id":"spring-2027"}} => $STATE_NEW
{"cmd":"game_state"} => $STATE_NEW,"transfers_enabled":false,"next_day":1,"week":1,"can_advance":false,"recruiting_week":0,"recruiting_stage":"closed","signing_wave":0,"game_day":null,"standing":null,"promotion":0\}\}$
{"cmd":"list_programs"} => ^\{"ok":\[\{"id":[0-9]+,"school":
{"cmd":"program_preview","args":{"programId":1}} => ^\{"ok":\{"reserves":[0-9]+,"facilities":\[\{"label":"Stadium","level":[0-9]\}.*"best":\[(\{"id":[^]]*\]\},?){5}\]\}\}$
{"cmd":"program_preview","args":{"programId":999999}} => ^\{"err":"no such program"\}$
{"cmd":"choose_program","args":{"programId":1,"firstName":"Ann","lastName":"Lee","recruiting":50,"scouting":50,"development":0}} => $SPLIT
{"cmd":"choose_program","args":{"programId":1,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":34}} => $SPLIT
{"cmd":"choose_program","args":{"programId":1,"firstName":"Ann","lastName":"Lee","recruiting":51,"scouting":48,"development":1}} => $SPLIT
{"cmd":"choose_program","args":{"programId":1,"firstName":"","lastName":"","recruiting":51,"scouting":48,"development":1}} => $SPLIT
{"cmd":"choose_program","args":{"programId":1,"firstName":" \t ","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => ^\{"err":"enter a first and last name"\}$
{"cmd":"choose_program","args":{"programId":1,"firstName":"Ann","lastName":"  ","recruiting":34,"scouting":33,"development":33}} => ^\{"err":"enter a first and last name"\}$
{"cmd":"choose_program","args":{"programId":1,"firstName":"Ann","recruiting":34,"scouting":33,"development":33}} => ^\{"err":"command choose_program missing required key lastName"\}$
{"cmd":"choose_program","args":{"programId":999999,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => ^\{"err":"save file is damaged: program 999999 has no head coach"\}$
{"cmd":"game_state"} => "user_program_id":null,.*"can_advance":false
{"cmd":"choose_program","args":{"programId":1,"firstName":" Ann ","lastName":"Lee\t","recruiting":50,"scouting":49,"development":1}} => "save_id":"spring-2027",.*"user_program_id":1,.*"can_advance":true
{"cmd":"choose_program","args":{"programId":2,"firstName":"Bo","lastName":"Day","recruiting":34,"scouting":33,"development":33}} => ^\{"err":"this save already has a program"\}$
{"cmd":"game_state"} => "user_program_id":1,.*"can_advance":true
{"cmd":"list_saves"} => ^\{"ok":\[.*\{"id":"spring-2027","name":"Spring 2027","year":2027,"phase":"preseason","school":"[^"]+","nickname":"[^"]+","conference":"[^"]+","universe":"Fictional D1","last_played":[0-9]+\}
{"cmd":"open_save","args":{"id":"../x"}} => ^\{"err":"save file is damaged: .*/saves/\.\./x\.sqlite not found"\}$
{"cmd":"open_save","args":{"id":"nothing-here"}} => ^\{"err":"save file is damaged: .*/saves/nothing-here\.sqlite not found"\}$
{"cmd":"game_state"} => "save_id":"spring-2027",.*"user_program_id":1
{"cmd":"open_save","args":{"id":"spring-2027"}} => "save_id":"spring-2027",.*"user_program_id":1
{"cmd":"game_state"} => "save_id":"spring-2027",.*"user_program_id":1
{"cmd":"delete_save","args":{"id":"spring-2027"}} => ^\{"err":"close this save before deleting it"\}$
{"cmd":"delete_save","args":{"id":"../x"}} => ^\{"err":"save name needs at least one letter or number"\}$
{"cmd":"delete_save","args":{"id":"My Save"}} => ^\{"err":"save name needs at least one letter or number"\}$
{"cmd":"delete_save","args":{"id":"nothing-here"}} => ^\{"err":"file error: 
{"cmd":"close_save"} => ^\{"ok":null\}$
{"cmd":"close_save"} => ^\{"ok":null\}$
{"cmd":"game_state"} => ^\{"err":"no save is open"\}$
{"cmd":"list_programs"} => ^\{"err":"no save is open"\}$
{"cmd":"open_save","args":{"id":"$LONG"}} => ^\{"err":"save file is damaged: .*/saves/a{64}…\.sqlite not found"\}$
{"cmd":"create_save","args":{"name":"$LONG","universe":null,"rules":null}} => ^\{"err":"save name is too long"\}$
{"cmd":"$LONG"} => ^\{"err":"Command a{64}… not found"\}$
EOT

# The whole league is listed, one card per program.
cards=$(answer 10 | grep -o '"team_ovr":' | wc -l)
[ "$cards" -eq 310 ] || { echo "list_programs listed $cards programs"; failed=1; }
# A second open of the same save answers the same record.
[ "$(answer 29)" = "$(answer 30)" ] || { echo "a second open changed the game state"; failed=1; }
# The refused calls created nothing.
[ ! -e "$SAVES/x.sqlite" ] && [ ! -e "$DATA/com.quennel.tovranepellmaw/x.sqlite" ] ||
    { echo "a refused open created a file"; failed=1; }

# A stale log beside a deleted save's name: keep the log of a save in which a
# program was chosen, delete the save, put the log back, create the name anew.
mkfifo "$DATA/feed"
# The runner opens its output only once the feed has a writer; the file must
# exist before the loop below counts its lines.
: > "$DATA/live"
"$RUN" < "$DATA/feed" >> "$DATA/live" &
runner=$!
exec 4> "$DATA/feed"
printf '%s\n' '{"cmd":"create_save","args":{"name":"Old Log","universe":null,"rules":null}}' \
    '{"cmd":"choose_program","args":{"programId":3,"firstName":"Old","lastName":"Coach","recruiting":34,"scouting":33,"development":33}}' >&4
tries=0
limit=$(awk -v f="${TP_TEST_TIME_FACTOR:-4}" 'BEGIN { printf "%d", 600 * f }')
while [ "$(wc -l < "$DATA/live")" -lt 2 ] && [ $tries -lt "$limit" ]; do
    sleep 0.1
    tries=$((tries + 1))
done
cp "$SAVES/old-log.sqlite-wal" "$DATA/stale-wal"
exec 4>&-
wait $runner
[ -s "$DATA/stale-wal" ] || { echo "no log was kept to replay"; failed=1; }

phase <<EOT
{"cmd":"delete_save","args":{"id":"old-log"}} => ^\{"ok":null\}$
EOT
[ ! -e "$SAVES/old-log.sqlite" ] && [ ! -e "$SAVES/old-log.sqlite-wal" ] && [ ! -e "$SAVES/old-log.sqlite-shm" ] ||
    { echo "delete_save left files behind"; failed=1; }
cp "$DATA/stale-wal" "$SAVES/old-log.sqlite-wal"

phase <<EOT
{"cmd":"create_save","args":{"name":"Old Log","universe":null,"rules":null}} => "save_id":"old-log","name":"Old Log",.*"user_program_id":null
{"cmd":"close_save"} => ^\{"ok":null\}$
{"cmd":"open_save","args":{"id":"old-log"}} => "save_id":"old-log","name":"Old Log",.*"user_program_id":null
{"cmd":"career_pennants"} => ^\{"ok":\[\]\}$
EOT

# A text file named like a save makes the list fail; removing it mends it.
printf 'not a save\n' > "$SAVES/x.sqlite"
phase <<EOT
{"cmd":"list_saves"} => ^\{"err":"database error: file is not a database"\}$
{"cmd":"career_pennants"} => ^\{"ok":\[\]\}$
EOT
rm "$SAVES/x.sqlite"
phase <<EOT
{"cmd":"list_saves"} => ^\{"ok":\[\{"id":"
EOT

finish
