#!/bin/sh
# The coaching carousel of the built-in league through the command runner: a
# season played into Season Review grades every head coach whose program has
# a season row, and leaving Season Review gives every program, emptied ones
# included, exactly one head coach hired for the next season.
# Usage: career_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"
command -v sqlite3 > /dev/null || { echo "sqlite3 is needed"; exit 1; }
SAVE="$DATA/com.quennel.tovranepellmaw/saves/career-life.sqlite"
OPEN='{"cmd":"open_save","args":{"id":"career-life"}} => "phase":"postseason_wrap"'

check() {
    if [ "$2" != "$3" ]; then
        echo "$1: expected $3, got $2"
        failed=1
    fi
}

phase <<EOT
{"cmd":"create_save","args":{"name":"Career Life","universe":null,"rules":null}} => "phase":"preseason"
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "user_program_id":7
{"cmd":"advance"} => "phase":"regular_season"
{"cmd":"sim","args":{"scope":"phase"}} => "phase":"regular_season"
{"cmd":"advance"} => "phase":"postseason"
{"cmd":"sim","args":{"scope":"phase"}} => "can_advance":true
{"cmd":"advance"} => "phase":"postseason_wrap"
{"cmd":"accept_offer","args":{"programId":7}} => ^\{"err":"that offer isn't open"\}$
{"cmd":"accept_offer","args":{}} => ^\{"err":"command accept_offer missing required key programId"\}$
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

graded=$(sqlite3 "$SAVE" "SELECT COUNT(*) FROM evaluations WHERE year = 2027")
seasons=$(sqlite3 "$SAVE" "SELECT COUNT(*) FROM seasons s JOIN coaches c ON c.program_id = s.program_id AND c.role = 'head' WHERE s.year = 2027")
left=$(sqlite3 "$SAVE" "SELECT COUNT(*) FROM evaluations WHERE year = 2027 AND outcome != 'kept' AND coach_id NOT IN (SELECT id FROM coaches WHERE program_id = 7)")
check "evaluations of the year" "$graded" "$(( seasons + left ))"

# Three programs lose their head coach before Season Review is left.
sqlite3 "$SAVE" "UPDATE coaches SET program_id = NULL WHERE role = 'head' AND program_id IN (3, 50, 300)"

phase <<EOT
$OPEN
{"cmd":"advance"} => "phase":"program_investment"
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT

check "programs without exactly one head coach" \
    "$(sqlite3 "$SAVE" "SELECT COUNT(*) FROM programs p WHERE (SELECT COUNT(*) FROM coaches c WHERE c.program_id = p.id AND c.role = 'head') != 1")" 0
check "head coaches hired for next season at 3, 50 and 300" \
    "$(sqlite3 "$SAVE" "SELECT COUNT(*) FROM coaches WHERE role = 'head' AND hired_year = 2028 AND program_id IN (3, 50, 300)")" 3
check "open offers after Season Review" \
    "$(sqlite3 "$SAVE" "SELECT COUNT(*) FROM job_offers WHERE status = 'open'")" 0

finish
