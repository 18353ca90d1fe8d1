#!/bin/sh
# A managed game through the command runner: the user's next game marked,
# looked at, started, played a few plate appearances, the runner stopped and
# a new one started on the same data folder, and the game played to its end.
# The interrupted game must end exactly as one played in a single run, and
# must leave its result with its plays, the managed mark and no live row.
# Usage: gameday_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"

NEW='{"cmd":"create_save","args":{"name":"Game Day","universe":null,"rules":null}} => "phase":"preseason"
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "user_program_id":7
{"cmd":"advance"} => "phase":"regular_season"'
OPEN='{"cmd":"open_save","args":{"id":"game-day"}} => "save_id":"game-day"'
PICK='{"starter":null,"order":null}'
CALL='{"cmd":"game_action","args":{"action":{"kind":"call","call":"normal"}}} => "started":true'
STARTED='"game_day":\{"game_id":[0-9]+,"started":true\}'

# 1. A new season with the user's next game started; the save is copied so
# that the same game can be played once more without a stop.
DATA="$WORK/a"
mkdir -p "$DATA"
phase <<EOT
{"cmd":"game_day","args":{"pick":$PICK}} => ^\{"err":"no save is open"\}$
$NEW
{"cmd":"game_day","args":{"pick":$PICK}} => ^\{"err":"no game today"\}$
{"cmd":"game_action","args":{"action":{"kind":"staff"}}} => ^\{"err":"no game today"\}$
{"cmd":"play_next_game"} => "game_day":\{"game_id":[0-9]+,"started":false\}
{"cmd":"game_sim","args":{"until":"end"}} => ^\{"err":"the game hasn't started"\}$
{"cmd":"game_day","args":{"pick":$PICK}} => "started":false,.*"state":\{"inning":1,"top":true,"outs":0,"over":false,"bases":\[null,null,null\]
{"cmd":"game_day","args":{"pick":{"starter":-5}}} => ^\{"err":"he isn't on your staff"\}$
{"cmd":"game_day","args":{"pick":{"order":[]}}} => ^\{"err":"a lineup needs nine hitters"\}$
{"cmd":"game_day","args":{"pick":null}} => ^\{"err":"invalid args .pick. for command .game_day.
{"cmd":"start_game","args":{"pick":$PICK}} => "started":true,.*"starters":\[\],"card":\[\],"start_odds":\[\],"bat_odds":\[\]\}\}$
{"cmd":"start_game","args":{"pick":$PICK}} => ^\{"err":"the game is under way"\}$
{"cmd":"game_state"} => $STARTED
EOT
cp -R "$WORK/a" "$WORK/b"

# 2. Interrupted: a few plate appearances, then the runner stops.
phase <<EOT
$OPEN
$CALL
$CALL
$CALL
$CALL
$CALL
{"cmd":"game_sim","args":{"until":"half"}} => "started":true
{"cmd":"game_sim","args":{"until":"later"}} => unknown variant .later., expected one of .pause., .half., .end.
{"cmd":"game_sim","args":{"until":3}} => expected string or map
{"cmd":"set_managed","args":{"gameId":-1,"on":true}} => ^\{"err":"that game has been played"\}$
{"cmd":"game_sim","args":{"until":"pause"}} => "started":true
EOT
paused=$(answer 11)

phase <<EOT
$OPEN
{"cmd":"game_day","args":{"pick":{"starter":-5}}} => "started":true
{"cmd":"game_sim","args":{"until":"end"}} => "over":true
{"cmd":"game_sim","args":{"until":"end"}} => ^\{"err":"(no game today|the game hasn't started)"\}$
{"cmd":"game_state"} => "game_day":null
EOT
[ "$(answer 2)" = "$paused" ] || { echo "the reopened game does not stand where it paused"; failed=1; }
interrupted=$(answer 3)

# The same game in one run.
DATA="$WORK/b"
phase <<EOT
$OPEN
$CALL
$CALL
$CALL
$CALL
$CALL
{"cmd":"game_sim","args":{"until":"half"}} => "started":true
{"cmd":"game_sim","args":{"until":"end"}} => "over":true
EOT
[ "$(answer 8)" = "$interrupted" ] || { echo "the interrupted game ended differently"; failed=1; }

# 3. What the save keeps of the finished game.
if command -v sqlite3 > /dev/null; then
    save=$(find "$WORK/a" -name 'game-day.sqlite' | head -n 1)
    kept=$(sqlite3 "$save" "SELECT COUNT(*) FROM games WHERE managed = 1 AND home_runs IS NOT NULL AND plays IS NOT NULL; SELECT COUNT(*) FROM live_games;" | tr '\n' ' ')
    [ "$kept" = "1 0 " ] || { echo "stored game: expected '1 0 ', got '$kept'"; failed=1; }
fi

finish
