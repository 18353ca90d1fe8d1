#!/bin/sh
# A season of the built-in league through the command runner: a new save, a
# program chosen, the regular season simmed by week, to a week and to its
# end, the postseason by round and to its end, and the move into the season
# review, with the game state after every step and the refusals on the way.
# Usage: season_life.sh <run-commands>
set -u
RUN="$1"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export XDG_DATA_HOME="$DATA"
export HOME="$DATA"
failed=0

# Runs the "command => pattern" lines of standard input in one runner process
# and checks each answer against its extended regular expression; the
# answers stay in $DATA/got.
phase() {
    cat > "$DATA/phase"
    sed 's/ => .*//' "$DATA/phase" > "$DATA/cmds"
    sed 's/^.* => //' "$DATA/phase" > "$DATA/want"
    "$RUN" < "$DATA/cmds" > "$DATA/got"
    n=0
    while IFS= read -r want <&3; do
        n=$((n + 1))
        got=$(sed -n "${n}p" "$DATA/got" | sed 's/"naming":{[^}]*},//')
        if ! printf '%s\n' "$got" | grep -Eq -- "$want"; then
            echo "answer $n: expected /$want/"
            echo "     got: $(printf '%s' "$got" | cut -c1-400)"
            failed=1
        fi
    done 3< "$DATA/want"
}

# The game state's season fields: phase, year, next day, week, whether the
# phase may be left, and the user's postseason standing.
state() {
    printf '"year":%s,"phase":"%s","user_program_id":7,"transfers_enabled":false,"next_day":%s,"week":%s,"can_advance":%s,"recruiting_week":0,"signing_wave":0,"game_day":null,"standing":%s,' "$1" "$2" "$3" "$4" "$5" "$6"
}

OPEN='open_save","args":{"id":"season-life"}}'
PRE=$(state 2027 preseason 1 1 true null)
WEEK2=$(state 2027 regular_season 8 2 false null)
WEEK5=$(state 2027 regular_season 29 5 false null)
DONE=$(state 2027 regular_season null null true null)
POST='"year":2027,"phase":"postseason","user_program_id":7,"transfers_enabled":false,"next_day":[0-9]+,"week":[0-9]+,"can_advance":false,"recruiting_week":0,"signing_wave":0,"game_day":null,"standing":"(alive|out)",'
OVER='"year":2027,"phase":"postseason","user_program_id":7,"transfers_enabled":false,"next_day":null,"week":null,"can_advance":true,"recruiting_week":0,"signing_wave":0,"game_day":null,"standing":"(champion|out)",'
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

if [ $failed -ne 0 ]; then
    echo "FAILED"
    exit 1
fi
echo "all answers as expected"
