#!/bin/sh
# The budget through the command runner: a new save of the built-in league,
# the view before any books, a season played, the move into the budget
# phase, and an allocation and a project that move the reserves by exactly
# their change and their cost.
# Usage: budget_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"

# A number of the last phase's nth answer, by key (the first occurrence).
number() { answer "$1" | sed -n "s/.*\"$2\":\\(-\\{0,1\\}[0-9][0-9]*\\).*/\\1/p" | head -n 1; }
# The same after the first occurrence of a marker (for the current books).
number_after() { answer "$1" | sed -n "s/.*\"$2\":{[^}]*\"$3\":\\(-\\{0,1\\}[0-9][0-9]*\\).*/\\1/p"; }

phase <<EOT
{"cmd":"budget"} => ^\{"err":"no save is open"\}$
{"cmd":"allocation_forecast","args":{"development":300000,"recruiting":300000}} => ^\{"ok":\{"development_input":58,"bonus_pitches":3,"bonus_scouts":2\}\}$
{"cmd":"create_save","args":{"name":"Budget Life","universe":null,"rules":null}} => "phase":"preseason"
{"cmd":"budget"} => ^\{"err":"choose a program first"\}$
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "phase":"preseason"
{"cmd":"budget"} => ^\{"ok":\{"reserves":[0-9]+,"current":null,"previous":null,"history":\[\],"grant":null,"development_input":20,"bonus_pitches":0,"bonus_scouts":0,"facilities":\[\{"kind":"stadium",
{"cmd":"set_allocation","args":{"development":1,"recruiting":1}} => ^\{"err":"budget decisions are made in the budget phase"\}$
{"cmd":"start_project","args":{"facility":"pool"}} => ^\{"err":"invalid args \`facility\` for command \`start_project\`: unknown variant \`pool\`, expected one of \`stadium\`, \`clubhouse\`, \`indoor\`, \`dev_center\`, \`field\`"\}$
{"cmd":"advance"} => "phase":"regular_season"
{"cmd":"sim","args":{"scope":"phase"}} => "phase":"regular_season"
{"cmd":"advance"} => "phase":"postseason"
{"cmd":"sim","args":{"scope":"phase"}} => "phase":"postseason"
{"cmd":"advance"} => "phase":"postseason_wrap"
{"cmd":"advance"} => "phase":"program_investment"
{"cmd":"budget"} => ^\{"ok":\{"reserves":[0-9]+,"current":\{"year":2027,.*"development":0,"recruiting":0,"projects":0,.*"history":\[\{"year":2027,.*"grant":[0-9]+,
{"cmd":"set_allocation","args":{"development":-1,"recruiting":0}} => ^\{"err":"amounts can't be negative"\}$
{"cmd":"set_allocation","args":{"development":100000,"recruiting":50000}} => "development":100000,"recruiting":50000,
{"cmd":"set_allocation","args":{"development":40000,"recruiting":50000}} => "development":40000,"recruiting":50000,
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
BEFORE=$(number 15 reserves)
AFTER_UP=$(number 17 reserves)
AFTER_DOWN=$(number 18 reserves)
SAVE=$(answer 3 | sed -n 's/.*"save_id":"\([^"]*\)".*/\1/p')
# The world is drawn from the clock: build the field's next level when the
# reserves reach it, else renovate it.
NEXT=$(answer 18 | sed -n 's/.*"kind":"field",[^]]*"next":{"level":[0-9]*,"cost":\([0-9]*\).*/\1/p')
BUILD=renovate
[ -n "$NEXT" ] && [ "$NEXT" -le "${AFTER_DOWN:-0}" ] && BUILD=start_project

phase <<EOT
{"cmd":"open_save","args":{"id":"$SAVE"}} => "phase":"program_investment"
{"cmd":"$BUILD","args":{"facility":"field"}} => "projects":[0-9]+,
{"cmd":"$BUILD","args":{"facility":"field"}} => ^\{"err":"already under construction"\}$
EOT
AFTER_BUILD=$(number 2 reserves)
COST=$(number_after 2 current projects)
if [ -z "$BEFORE" ] || [ -z "$AFTER_BUILD" ] || [ -z "$COST" ]; then
    echo "the answers carry no reserves or project cost"
    failed=1
else
    [ $((BEFORE - AFTER_UP)) -eq 150000 ] || { echo "the allocation moved $BEFORE to $AFTER_UP"; failed=1; }
    [ $((AFTER_DOWN - AFTER_UP)) -eq 60000 ] || { echo "the cut moved $AFTER_UP to $AFTER_DOWN"; failed=1; }
    [ $((AFTER_DOWN - AFTER_BUILD)) -eq "$COST" ] || { echo "the project cost $COST but moved $AFTER_DOWN to $AFTER_BUILD"; failed=1; }
    [ "$COST" -gt 0 ] || { echo "the project cost nothing"; failed=1; }
fi

finish
