#!/bin/sh
# A season of the built-in league through the command runner: a new save, a
# program chosen, the regular season simmed by week, to a week, to the user's
# next game (handed to Game Day, then let go) and to its end, the postseason
# by round and to its end, and the move into the season review, with the game
# state after every step and the refusals on the way.
# Usage: season_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"
# The naming block is checked on its own; the patterns leave it out.
answer_filter() { sed 's/"naming":{[^}]*},//'; }

# The game state's season fields: phase, year, next day, week, whether the
# phase may be left, and the user's postseason standing.
state() {
    printf '"year":%s,"phase":"%s","user_program_id":7,"transfers_enabled":false,"next_day":%s,"week":%s,"can_advance":%s,"recruiting_week":0,"recruiting_stage":"closed","signing_wave":0,"game_day":null,"standing":%s,' "$1" "$2" "$3" "$4" "$5" "$6"
}

OPEN='open_save","args":{"id":"season-life"}}'
PRE=$(state 2027 preseason 1 1 true null)
WEEK2=$(state 2027 regular_season 8 2 false null)
WEEK5=$(state 2027 regular_season 29 5 false null)
DONE=$(state 2027 regular_season null null true null)
POST='"year":2027,"phase":"postseason","user_program_id":7,"transfers_enabled":false,"next_day":[0-9]+,"week":[0-9]+,"can_advance":false,"recruiting_week":0,"recruiting_stage":"closed","signing_wave":0,"game_day":null,"standing":"(alive|out)",'
OVER='"year":2027,"phase":"postseason","user_program_id":7,"transfers_enabled":false,"next_day":null,"week":null,"can_advance":true,"recruiting_week":0,"recruiting_stage":"closed","signing_wave":0,"game_day":null,"standing":"(champion|out)",'
WRAP=$(state 2027 postseason_wrap null null true null)

phase <<EOT
{"cmd":"advance"} => ^\{"err":"no save is open"\}$
{"cmd":"sim","args":{"scope":"day"}} => ^\{"err":"no save is open"\}$
{"cmd":"create_save","args":{"name":"Season Life","universe":null,"rules":null}} => "phase":"preseason","user_program_id":null,.*"can_advance":false
{"cmd":"advance"} => ^\{"err":"choose a program first"\}$
{"cmd":"sim","args":{"scope":"day"}} => ^\{"err":"there are no games to play in this phase"\}$
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => $PRE
{"cmd":"game_state"} => $PRE
{"cmd":"advance"} => $(state 2027 regular_season 1 1 false null)
{"cmd":"sim","args":{"scope":"week"}} => $WEEK2
{"cmd":"game_state"} => $WEEK2
{"cmd":"sim","args":{"scope":"round"}} => ^\{"err":"sim this round is only available in the postseason"\}$
{"cmd":"sim","args":{"scope":"month"}} => ^\{"err":"invalid args \`scope\` for command \`sim\`: unknown variant \`month\`, expected one of \`day\`, \`week\`, \`round\`, \`phase\`, \`to_week\`"\}$
{"cmd":"sim","args":{"scope":{"to_week":5}}} => $WEEK5
{"cmd":"sim","args":{"scope":{"to_week":2147483647}}} => ^\{"err":"week 2147483647 is out of range"\}$
{"cmd":"play_next_game"} => "phase":"regular_season",.*"game_day":\{"game_id":[0-9]+,"started":false\}
{"cmd":"sim","args":{"scope":"week"}} => ^\{"err":"today's game comes first"\}$
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
GAME=$(answer 15 | sed -n 's/.*"game_day":{"game_id":\([0-9][0-9]*\),.*/\1/p')
[ -n "$GAME" ] || { echo "play_next_game named no game"; GAME=0; failed=1; }

# Let go, the user's game plays with its day.
phase <<EOT
{"cmd":"$OPEN => "game_day":\{"game_id":$GAME,"started":false\}
{"cmd":"set_managed","args":{"gameId":$GAME,"on":false}} => "game_day":null
{"cmd":"sim","args":{"scope":"day"}} => "game_day":null
{"cmd":"advance"} => ^\{"err":"finish the regular season first"\}$
{"cmd":"sim","args":{"scope":"phase"}} => $DONE
{"cmd":"game_state"} => $DONE
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

# Reopened: the season goes on where it stood.
phase <<EOT
{"cmd":"$OPEN => $DONE
{"cmd":"sim","args":{"scope":"day"}} => $DONE
{"cmd":"advance"} => $POST
{"cmd":"sim","args":{"scope":{"to_week":3}}} => ^\{"err":"sim to a week is only available in the regular season"\}$
{"cmd":"advance"} => ^\{"err":"the postseason isn't over"\}$
{"cmd":"sim","args":{"scope":"round"}} => $POST
{"cmd":"game_state"} => $POST
{"cmd":"sim","args":{"scope":"round"}} => "phase":"postseason"
{"cmd":"sim","args":{"scope":"phase"}} => $OVER
{"cmd":"game_state"} => $OVER
{"cmd":"advance"} => $WRAP
{"cmd":"sim","args":{"scope":"day"}} => ^\{"err":"there are no games to play in this phase"\}$
{"cmd":"game_state"} => $WRAP
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

finish
