#!/bin/sh
# Kills the runner with SIGKILL at moments spread over every move of the
# offseason and over every offseason command that writes, each time from the
# same saved start: the move into the season review (the season close), out
# of it into the budget, out of the budget into the roster turnover, into
# recruiting, every recruiting week's end (the last one opens signing day and
# runs its first waves), a signing wave of the user's picks, the staff
# finishing the signing, the moves into the class rankings, development and
# the next preseason; and, in the phase where each works, a job offer and a
# conference invite taken, coach points spent, a Mount Rushmore pick and its
# undoing, an allocation, a facility project and a renovation, an assistant
# fired and one hired, a player cut, a pitch played by hand and one played
# automatically, the staff's recruiting week, and a non-conference opponent
# swapped.
#
# Each of them writes in one transaction, so after a kill the save opens in a
# fresh runner, sqlite3's integrity check answers "ok", and every table
# equals, row for row, either the start's or what an uninterrupted call
# leaves (the same seed makes the same rows); a table that is neither is
# named. Before the close no seasons, player_seasons, player_fielding,
# awards, award_finalists or coach_awards row of the year exists and every
# program is at its old prestige, which is checked on the start itself too.
#
# The user's school is the strongest of the weakest conference; before the
# close a fixture step hands it every conference game, a high prestige and
# three strong seasons behind its coach, so the close keeps him, makes it a
# conference champion with invites and brings him job offers. Coach points,
# reserves and built facilities are given by the same means where a command
# needs them.
# Usage: offseason_kills.sh <run-commands> [kills a call, 30 by default]
set -u
RUN="$1"
KILLS="${2:-30}"
ID=offseason-kills
. "$(dirname "$0")/kills_lib.sh"

# The first number after "key": in answer line $2 of the last drive.
first_number() {
    answer "$2" | grep -o "\"$1\":[0-9]*" | head -1 | cut -d: -f2
}

# Branches from the save as it is now come back to it.
branch_from() { keep "$DATA/trunk.sqlite"; }
back_to_trunk() { restore "$DATA/trunk.sqlite"; }

# ---- The start: a season played to its champion ------------------------------

printf '%s\n' '{"cmd":"create_save","args":{"name":"Offseason Kills","universe":null,"rules":null}}' \
    "$CLOSE" | run > /dev/null
USER=$(sql "WITH weakest AS (SELECT conference_id FROM programs GROUP BY conference_id
                             ORDER BY AVG(prestige), conference_id LIMIT 1)
            SELECT p.id FROM programs p JOIN weakest USING (conference_id)
            ORDER BY p.prestige DESC, p.id LIMIT 1")
must "{\"cmd\":\"choose_program\",\"args\":{\"programId\":$USER,\"firstName\":\"Ann\",\"lastName\":\"Lee\",\"recruiting\":34,\"scouting\":33,\"development\":33}}" \
    '{"cmd":"advance"}' '{"cmd":"sim","args":{"scope":"phase"}}' \
    '{"cmd":"advance"}' '{"cmd":"sim","args":{"scope":"phase"}}'
case "$(answer 6)" in
*'"phase":"postseason"'*'"can_advance":true'*) ;;
*)
    echo "the season doesn't reach its champion: $(answer 6 | tail -c 400)"
    exit 1
    ;;
esac
YEAR=$(sql 'SELECT year FROM game')
COACH=$(sql "SELECT id FROM coaches WHERE program_id = $USER AND role = 'head'")

# The conference won, a name the stronger conferences want, and a coach with
# three strong seasons at the school before this one.
sql "UPDATE games SET home_runs = MAX(home_runs, away_runs) + 1
     WHERE year = $YEAR AND stage = 'regular' AND conference AND home_id = $USER;
     UPDATE games SET away_runs = MAX(home_runs, away_runs) + 1
     WHERE year = $YEAR AND stage = 'regular' AND conference AND away_id = $USER;
     UPDATE programs SET prestige = 95 WHERE id = $USER;
     UPDATE coaches SET hired_year = $((YEAR - 3)) WHERE id = $COACH;"
for past in 3 2 1; do
    sql "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, security, seasons, outcome)
         VALUES ($COACH, $((YEAR - past)), $USER, 50, 95, 10, 80, $((4 - past)), 'kept')"
done

# Before the close nothing of it is stored, and the prestige is the old one.
closed_rows() {
    sql "SELECT (SELECT COUNT(*) FROM seasons WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM player_seasons WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM player_fielding WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM awards WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM award_finalists WHERE year = $YEAR)
              + (SELECT COUNT(*) FROM coach_awards WHERE year = $YEAR)"
}
[ "$(closed_rows)" -eq 0 ] || { echo "rows of the close before it"; exit 1; }
PRESTIGE=$(sql 'SELECT group_concat(id || ":" || prestige) FROM programs')

# ---- Season Review -------------------------------------------------------------

ADVANCE='{"cmd":"advance"}'
kill_call "into postseason_wrap" 1 '"phase":"postseason_wrap",.*"can_advance":true' "$ADVANCE"
[ "$(closed_rows)" -gt 0 ] || fail "the close stored nothing"
[ "$(sql "SELECT COUNT(*) FROM seasons s JOIN programs p ON p.id = s.program_id
          WHERE s.year = $YEAR AND s.prestige_after <> p.prestige")" -eq 0 ] ||
    fail "the close left programs off their new prestige"
[ "$PRESTIGE" != "$(sql 'SELECT group_concat(id || ":" || prestige) FROM programs')" ] ||
    fail "the close moved no prestige"

OFFER=$(sql "SELECT MIN(program_id) FROM job_offers WHERE year = $YEAR AND status = 'open'")
INVITE=$(sql "SELECT MIN(conference_id) FROM conference_invites WHERE year = $YEAR AND status = 'open'")
# The players, and with them the carousel, are drawn afresh each time: when
# no job within his reach opened, or no conference asked, one is made by hand.
if [ -z "$OFFER" ]; then
    OFFER=$(sql "SELECT MIN(id) FROM programs WHERE id <> $USER")
    sql "UPDATE coaches SET program_id = NULL WHERE role = 'head' AND program_id = $OFFER;
         INSERT INTO job_offers (year, program_id) VALUES ($YEAR, $OFFER)"
fi
if [ -z "$INVITE" ]; then
    INVITE=$(sql "SELECT MIN(id) FROM conferences
                  WHERE id <> (SELECT conference_id FROM programs WHERE id = $USER)")
    sql "INSERT INTO conference_invites (year, program_id, conference_id, from_conference_id, swap_id, exit_fee)
         SELECT $YEAR, $USER, $INVITE, conference_id,
                (SELECT MIN(id) FROM programs WHERE conference_id = $INVITE), 0
         FROM programs WHERE id = $USER"
fi
# Points to spend.
sql "UPDATE coaches SET points = 6 WHERE id = $COACH"
branch_from
kill_call accept_offer 2 '^\{"ok":' "{\"cmd\":\"accept_offer\",\"args\":{\"programId\":$OFFER}}"
[ "$(sql 'SELECT user_program_id FROM game')" = "$OFFER" ] || fail "accept_offer didn't move the user"
back_to_trunk
kill_call accept_invite 3 '^\{"ok":' "{\"cmd\":\"accept_invite\",\"args\":{\"conferenceId\":$INVITE}}"
[ "$(sql "SELECT conference_id FROM programs WHERE id = $USER")" = "$INVITE" ] ||
    fail "accept_invite didn't move the school"
back_to_trunk
kill_call spend_coach_points 4 '^\{"ok":' \
    '{"cmd":"spend_coach_points","args":{"recruiting":2,"scouting":1,"development":3}}'
back_to_trunk
drive '{"cmd":"rushmore_candidates"}'
FACE=$(first_number player_id 2)
[ -n "$FACE" ] || { echo "no Mount Rushmore candidate: $(answer 2 | cut -c1-300)"; exit 1; }
kill_call rushmore_pick 5 '^\{"ok":' "{\"cmd\":\"rushmore_pick\",\"args\":{\"playerId\":$FACE,\"replaceId\":null}}"
kill_call rushmore_unpick 6 '^\{"ok":' "{\"cmd\":\"rushmore_unpick\",\"args\":{\"playerId\":$FACE}}"
back_to_trunk

# ---- The budget ---------------------------------------------------------------

kill_call "out of postseason_wrap into program_investment" 7 '"phase":"program_investment"' "$ADVANCE"
# Reserves for anything, and every facility built, so both a new level and a
# renovation can be paid for.
sql "UPDATE programs SET reserves = 50000000 WHERE id = $USER;
     UPDATE facilities SET level = 1 WHERE program_id = $USER;
     DELETE FROM projects WHERE program_id = $USER AND done = 0"
branch_from
kill_call set_allocation 8 '"development":100000,"recruiting":200000' \
    '{"cmd":"set_allocation","args":{"development":100000,"recruiting":200000}}'
back_to_trunk
kill_call start_project 9 '"projects":[1-9]' '{"cmd":"start_project","args":{"facility":"field"}}'
back_to_trunk
kill_call renovate 10 '"projects":[1-9]' '{"cmd":"renovate","args":{"facility":"stadium"}}'
back_to_trunk
ASSISTANT=$(sql "SELECT MIN(id) FROM coaches WHERE program_id = $USER AND role = 'assistant'")
kill_call fire_coach 11 '^\{"ok":' "{\"cmd\":\"fire_coach\",\"args\":{\"coachId\":$ASSISTANT}}"
drive '{"cmd":"coach_market"}'
FREE=$(first_number id 2)
kill_call hire_coach 12 '^\{"ok":' "{\"cmd\":\"hire_coach\",\"args\":{\"coachId\":$FREE}}"
back_to_trunk

# ---- Roster turnover ------------------------------------------------------------

kill_call "out of program_investment into roster_attrition" 13 '"phase":"roster_attrition"' "$ADVANCE"
branch_from
CUT=$(sql "SELECT MIN(id) FROM players WHERE program_id = $USER AND status = 'rostered'")
kill_call release_player 14 '^\{"ok":null\}$' "{\"cmd\":\"release_player\",\"args\":{\"playerId\":$CUT}}"
back_to_trunk

# ---- Recruiting ------------------------------------------------------------------

kill_call "into recruiting" 15 '"phase":"recruiting",.*"recruiting_week":1,' "$ADVANCE"
branch_from
RECRUIT=$(sql "SELECT id FROM players WHERE hs_class = $YEAR AND stars IS NOT NULL ORDER BY national_rank, id LIMIT 1")
kill_call "a pitch played by hand" 16 '"status":"banked"' \
    "{\"cmd\":\"pitch_start\",\"args\":{\"recruitId\":$RECRUIT,\"coachId\":$COACH}}" '{"cmd":"pitch_play"}'
back_to_trunk
kill_call pitch_auto 17 '"status":"(banked|exhausted)"' \
    "{\"cmd\":\"pitch_auto\",\"args\":{\"recruitId\":$RECRUIT,\"coachId\":$COACH}}"
back_to_trunk
# The staff recruits for the user every week, so that he leads recruits on
# signing day.
kill_call auto_recruit_week 18 '"pitches":\[\{' '{"cmd":"auto_recruit_week"}'
week=1
while [ $week -lt 4 ]; do
    kill_call "end of recruiting week $week" $((18 + week)) "\"recruiting_week\":$((week + 1))," \
        '{"cmd":"end_recruiting_week"}'
    week=$((week + 1))
    must '{"cmd":"auto_recruit_week"}'
done
kill_call "end of recruiting week 4, into signing day" 22 '"recruiting_week":5,' \
    '{"cmd":"end_recruiting_week"}'
must '{"cmd":"recruiting_state"}'
PICK=$(answer 2 | grep -o '"recommended_signings":\[[0-9]*' | grep -o '[0-9]*$')
[ -n "$PICK" ] || { echo "signing day waits on no pick of the user: $(answer 2 | cut -c1-300)"; exit 1; }
branch_from
kill_call "a signing wave of the user's pick" 23 '"phase":"recruiting"' \
    "{\"cmd\":\"sign_recruits\",\"args\":{\"recruitIds\":[$PICK]}}"
[ "$(sql "SELECT program_id FROM players WHERE id = $PICK")" = "$USER" ] || fail "the pick didn't sign"
back_to_trunk
kill_call finish_signing 24 '"phase":"recruiting",.*"recruiting_week":6,' '{"cmd":"finish_signing"}'

# ---- The class rankings, development and the next preseason ----------------------

kill_call "into class_rankings" 25 '"phase":"class_rankings"' "$ADVANCE"
kill_call "into development" 26 '"phase":"development"' "$ADVANCE"
kill_call "into preseason" 27 '"phase":"preseason"' "$ADVANCE"
[ "$(sql 'SELECT year FROM game')" -eq $((YEAR + 1)) ] || fail "the preseason isn't of the next year"

drive '{"cmd":"swap_slate"}'
SWAPPED=$(first_number game_id 2)
drive "{\"cmd\":\"swap_options\",\"args\":{\"gameId\":$SWAPPED}}"
OPPONENT=$(answer 2 | sed 's/.*"options":\[//' | grep -o '"program_id":[0-9]*' | head -1 | cut -d: -f2)
[ -n "$SWAPPED" ] && [ -n "$OPPONENT" ] || { echo "nothing to swap: $(answer 2 | cut -c1-300)"; exit 1; }
kill_call swap_opponent 28 '^\{"ok":\[' \
    "{\"cmd\":\"swap_opponent\",\"args\":{\"gameId\":$SWAPPED,\"programId\":$OPPONENT}}"

finish_kills
