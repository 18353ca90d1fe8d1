#!/bin/sh
# The views read after the games, through the command runner, on a new save
# before its first game: empty stats, ranks and brackets, the box score of an
# unplayed game, and the refusals of their arguments.
# Usage: stats_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"

phase <<'EOT'
{"cmd":"team_stats","args":{"programId":1}} => ^\{"err":"no save is open"\}$
{"cmd":"box_score","args":{"gameId":1}} => ^\{"err":"no save is open"\}$
{"cmd":"create_save","args":{"name":"Stats Life","universe":null,"rules":null}} => "save_id":"stats-life"
{"cmd":"team_stats","args":{"programId":7}} => ^\{"ok":\{"batting":\[\],"pitching":\[\],"fielding":\[\]\}\}$
{"cmd":"team_ranks","args":{"programId":7}} => ^\{"ok":\[\]\}$
{"cmd":"brackets","args":{}} => ^\{"ok":\[\]\}$
{"cmd":"box_score","args":{"gameId":1}} => ^\{"err":"save file is damaged: no played game 1"\}$
{"cmd":"team_stats","args":{}} => ^\{"err":"command team_stats missing required key programId"\}$
{"cmd":"team_ranks","args":{"programId":"7"}} => ^\{"err":"invalid args `programId` for command `team_ranks`: 
{"cmd":"box_score","args":{"gameId":1.5}} => ^\{"err":"invalid args `gameId` for command `box_score`: 
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

finish
