#!/bin/sh
# The standings and the RPI moves of a new save through the command runner:
# every program listed once, nothing ranked before the first game, the
# answers' key order, the weeks without moves and the refusals.
# Usage: standings_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"
count_in() { answer "$1" | grep -o "$2" | wc -l; }

NAME='"[^"]+"'
CONF="\\{\"conference_id\":[0-9]+,\"name\":$NAME,\"abbrev\":$NAME,\"berths\":(0|4|8),\"tier\":null,\"up\":0,\"down\":0,\"rows\":\\["
ROW="\\{\"program_id\":[0-9]+,\"school\":$NAME,\"conf_w\":0,\"conf_l\":0,\"w\":0,\"l\":0,\"rpi_rank\":null,\"rpi_prior\":null,\"rpi\":null,\"sos_rank\":null,\"vs_top50\":\\[0,0\\],\"runs_for\":0,\"runs_against\":0,\"hits\":0,\"home_runs\":0,\"stolen_bases\":0,\"conf_rem\":[1-9][0-9]*,\"last10\":\\[0,0\\],\"streak\":0,\"berth\":(\"alive\"|null)\\}"

phase <<EOT
{"cmd":"standings"} => ^\{"err":"no save is open"\}$
{"cmd":"rpi_moves","args":{"week":3}} => ^\{"err":"no save is open"\}$
{"cmd":"create_save","args":{"name":"Standings Life","universe":null,"rules":null}} => "save_id":"standings-life"
{"cmd":"standings"} => ^\{"ok":\[$CONF$ROW(,$ROW)*\]\}(,$CONF$ROW(,$ROW)*\]\})*\]\}$
{"cmd":"rpi_moves","args":{"week":0}} => ^\{"ok":\[\]\}$
{"cmd":"rpi_moves","args":{"week":1}} => ^\{"ok":\[\]\}$
{"cmd":"rpi_moves","args":{"week":15}} => ^\{"ok":\[\]\}$
{"cmd":"rpi_moves","args":{"week":5}} => ^\{"ok":\[\]\}$
{"cmd":"rpi_moves","args":{}} => ^\{"err":"command rpi_moves missing required key week"\}$
{"cmd":"rpi_moves","args":{"week":"2"}} => ^\{"err":"invalid args \`week\` for command \`rpi_moves\`: 
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
# The built-in league: 310 programs, each in one conference.
[ "$(count_in 4 '"program_id":')" -eq 310 ] || { echo "standings list $(count_in 4 '"program_id":') programs"; failed=1; }

finish
