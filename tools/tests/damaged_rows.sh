#!/bin/sh
# Rows of a played week, and of the offseason of a small league (its
# evaluations, brackets, players, rivalries, job offers, conference invites
# and Mount Rushmore in Season Review; its players in the recruiting weeks;
# its recruits, pitches, commitments, books, facilities and facility
# projects once the class is signed), damaged by hand,
# each read back by a command that shows it: the player is told his save is
# damaged, naming what is wrong, never a bare database text and never an
# answer built on the bad value. The damage is left as it was planted.
# Usage: damaged_rows.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"
command -v sqlite3 > /dev/null || { echo "sqlite3 is needed"; exit 1; }
SAVE="$DATA/com.quennel.tovranepellmaw/saves/damaged.sqlite"
OPEN='{"cmd":"open_save","args":{"id":"damaged"}} => "phase":"regular_season"'

phase <<EOT
{"cmd":"create_save","args":{"name":"Damaged","universe":null,"rules":null}} => "save_id":"damaged"
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "user_program_id":7
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
[ $failed -eq 0 ] || exit 1
cp "$SAVE" "$WORK/preseason.sqlite"
phase <<EOT
{"cmd":"open_save","args":{"id":"damaged"}} => "phase":"preseason"
{"cmd":"advance"} => "phase":"regular_season"
{"cmd":"sim","args":{"scope":"week"}} => "phase":"regular_season"
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
[ $failed -eq 0 ] || exit 1
cp "$SAVE" "$WORK/played.sqlite"
GAME=$(sqlite3 "$SAVE" "SELECT MIN(id) FROM games WHERE home_runs IS NOT NULL AND (home_id = 7 OR away_id = 7)")
# A player of the user's program whose status is no status: every list of
# the program's players answers the damage rather than leaving him out.
BENCHED="UPDATE players SET status = 'benched' WHERE id = (SELECT MIN(id) FROM players WHERE program_id = 7)"
BENCHED_ANSWER='^\{"err":"save file is damaged: players\.status holds an unknown text \\"benched\\""\}$'

# damage | command | the answer
while IFS='|' read -r damage command want; do
    cp "$WORK/played.sqlite" "$SAVE"
    sqlite3 "$SAVE" "PRAGMA ignore_check_constraints = ON; $damage"
    phase <<EOT
$OPEN
$command => $want
EOT
done <<EOT
UPDATE games SET home_runs = -5 WHERE id = $GAME|{"cmd":"box_score","args":{"gameId":$GAME}}|^\{"err":"save file is damaged: games\.home_runs holds -5, out of range"\}$
UPDATE games SET home_runs = -5 WHERE id = $GAME|{"cmd":"standings"}|^\{"err":"save file is damaged: games\.home_runs holds -5, out of range"\}$
UPDATE games SET home_runs = -5 WHERE id = $GAME|{"cmd":"schedule","args":{"programId":7}}|^\{"err":"save file is damaged: [^"]+out of range"\}$
UPDATE games SET stage = 'spring' WHERE id = $GAME|{"cmd":"schedule","args":{"programId":7}}|^\{"err":"save file is damaged: games\.stage holds an unknown text \\\\"spring\\\\""\}$
UPDATE batting_lines SET ab = 9999999999 WHERE game_id = $GAME|{"cmd":"box_score","args":{"gameId":$GAME}}|^\{"err":"save file is damaged: batting_lines\.ab holds 9999999999, out of range"\}$
UPDATE batting_lines SET h = -3 WHERE game_id = $GAME|{"cmd":"team_stats","args":{"programId":7}}|^\{"err":"save file is damaged: [^"]+out of range"\}$
UPDATE players SET position = 'XX' WHERE program_id = 7|{"cmd":"roster","args":{"programId":7}}|^\{"err":"save file is damaged: unknown position: XX"\}$
$BENCHED|{"cmd":"roster","args":{"programId":7}}|$BENCHED_ANSWER
$BENCHED|{"cmd":"lineup"}|$BENCHED_ANSWER
$BENCHED|{"cmd":"sim","args":{"scope":"day"}}|$BENCHED_ANSWER
EOT
planted=10

# A computer program's player of no status: its training picks, made as the
# season starts, answer the damage and the season does not start.
cp "$WORK/preseason.sqlite" "$SAVE"
sqlite3 "$SAVE" "PRAGMA ignore_check_constraints = ON; UPDATE players SET status = 'benched' WHERE id = (SELECT MIN(id) FROM players WHERE program_id = 8)"
phase <<EOT
{"cmd":"open_save","args":{"id":"damaged"}} => "phase":"preseason"
{"cmd":"advance"} => $BENCHED_ANSWER
{"cmd":"game_state"} => "phase":"preseason"
EOT
planted=$((planted + 1))

# ---- The offseason of a small league ----------------------------------------

LEAGUE="$DATA/com.quennel.tovranepellmaw/universes/damaged-league"
mkdir -p "$LEAGUE"
printf '{"name": "Damaged League"}\n' > "$LEAGUE/universe.json"
printf 'abbrev,name\nNOR,North\nSOU,South\nEAS,East\nWES,West\n' > "$LEAGUE/conferences.csv"
{
    echo "conference,school,nickname,city,state,lat,lon,prestige"
    i=1
    while [ $i -le 24 ]; do
        case $((i % 4)) in 0) c=NOR ;; 1) c=SOU ;; 2) c=EAS ;; *) c=WES ;; esac
        echo "$c,School $i,Owls,Town $i,ST,3$((i % 10)).5,-9$((i % 10)).5,$((20 + i * 3))"
        i=$((i + 1))
    done
} > "$LEAGUE/programs.csv"
phase <<EOT
{"cmd":"universe_detail","args":{"id":"damaged-league"}} => ^\{"ok":\{
EOT
[ $failed -eq 0 ] || exit 1
UNIVERSE=$(answer 1 | sed 's/^{"ok"://; s/}$//')
SAVE="$DATA/com.quennel.tovranepellmaw/saves/offseason-damage.sqlite"
OPEN='{"cmd":"open_save","args":{"id":"offseason-damage"}} => "save_id":"offseason-damage"'
phase <<EOT
{"cmd":"create_save","args":{"name":"Offseason Damage","universe":$UNIVERSE,"rules":{"field":16}}} => "save_id":"offseason-damage"
{"cmd":"choose_program","args":{"programId":1,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "user_program_id":1
{"cmd":"advance"} => "phase":"regular_season"
{"cmd":"sim","args":{"scope":"phase"}} => "can_advance":true
{"cmd":"advance"} => "phase":"postseason"
{"cmd":"sim","args":{"scope":"phase"}} => "can_advance":true
{"cmd":"advance"} => "phase":"postseason_wrap"
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
[ $failed -eq 0 ] || exit 1
cp "$SAVE" "$WORK/review.sqlite"
phase <<EOT
$OPEN
{"cmd":"advance"} => "phase":"program_investment"
{"cmd":"advance"} => "phase":"roster_attrition"
{"cmd":"advance"} => "phase":"recruiting"
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
[ $failed -eq 0 ] || exit 1
cp "$SAVE" "$WORK/recruiting.sqlite"
phase <<EOT
$OPEN
{"cmd":"end_recruiting_week"} => "recruiting_week":2
{"cmd":"end_recruiting_week"} => "recruiting_week":3
{"cmd":"end_recruiting_week"} => "recruiting_week":4
{"cmd":"end_recruiting_week"} => "recruiting_week":5
{"cmd":"finish_signing"} => "recruiting_week":6
{"cmd":"close_save"} => ^\{"ok":null\}$
EOT
[ $failed -eq 0 ] || exit 1
cp "$SAVE" "$WORK/signed.sqlite"

sql() { sqlite3 "$1" "$2"; }
YEAR=$(sql "$SAVE" "SELECT year FROM game")
OTHER=$(sql "$WORK/review.sqlite" "SELECT coach_id FROM evaluations WHERE year = $YEAR AND program_id = 2")
FACE=$(sql "$SAVE" "SELECT MIN(id) FROM players WHERE program_id = 1")
RECRUIT=$(sql "$SAVE" "SELECT MIN(recruit_id) FROM commitments WHERE year = $YEAR")
[ -n "$OTHER" ] && [ -n "$RECRUIT" ] || { echo "no evaluation or no commitment to damage"; exit 1; }
# An invite to program 1 from another conference, with one of its members
# as the swap; and a pitch of the class being signed.
HOME_CONF=$(sql "$WORK/review.sqlite" "SELECT conference_id FROM programs WHERE id = 1")
AWAY_CONF=$(sql "$WORK/review.sqlite" "SELECT MIN(id) FROM conferences WHERE id != $HOME_CONF")
SWAP=$(sql "$WORK/review.sqlite" "SELECT MIN(id) FROM programs WHERE conference_id = $AWAY_CONF")
INVITE="INSERT INTO conference_invites (year, program_id, conference_id, from_conference_id, swap_id, exit_fee, status) VALUES ($YEAR, 1, $AWAY_CONF, $HOME_CONF, $SWAP"
PITCH=$(sql "$SAVE" "SELECT MIN(id) FROM recruit_pitches WHERE year = $YEAR")
[ -n "$SWAP" ] && [ -n "$PITCH" ] || { echo "no swap member or no pitch to damage"; exit 1; }
DAMAGED='^\{"err":"save file is damaged: '
BENCH_FACE="UPDATE players SET status = 'benched' WHERE id = $FACE"
BENCH_ONE="UPDATE players SET status = 'benched' WHERE id = (SELECT MIN(id) FROM players WHERE program_id = 1 AND status = 'rostered')"
BENCHED_TEXT='players\.status holds an unknown text \\"benched\\""\}$'
STADIUM="UPDATE facilities SET level = 300 WHERE program_id = 1 AND kind = 'stadium'"

# start save | damage | command | the answer
while IFS='|' read -r start damage command want; do
    cp "$WORK/$start.sqlite" "$SAVE"
    sqlite3 "$SAVE" "PRAGMA ignore_check_constraints = ON; $damage"
    phase <<EOT
$OPEN
$command => $want
EOT
    planted=$((planted + 1))
done <<EOT
review|UPDATE evaluations SET outcome = 'promoted' WHERE year = $YEAR AND program_id = 2|{"cmd":"evaluation"}|${DAMAGED}evaluations\.outcome holds an unknown text \\\\"promoted\\\\""\}$
review|UPDATE evaluations SET outcome = 'promoted' WHERE year = $YEAR AND program_id = 2|{"cmd":"coach_history","args":{"coachId":$OTHER}}|${DAMAGED}evaluations\.outcome holds an unknown text \\\\"promoted\\\\""\}$
review|UPDATE brackets SET format = 'triple' WHERE id = (SELECT MIN(id) FROM brackets WHERE year = $YEAR)|{"cmd":"brackets"}|${DAMAGED}brackets\.format holds an unknown text \\\\"triple\\\\""\}$
review|UPDATE players SET status = 'benched' WHERE id = $FACE|{"cmd":"player_profile","args":{"playerId":$FACE}}|${DAMAGED}players\.status holds an unknown text \\\\"benched\\\\""\}$
review|DELETE FROM rivalries WHERE program_a = 1 AND program_b = 2; INSERT INTO rivalries (program_a, program_b, since, heat) VALUES (1, 2, $YEAR, -3.5)|{"cmd":"rivals","args":{"programId":2}}|${DAMAGED}rivalries\.heat holds -3\.5, out of range"\}$
review|DELETE FROM rivalries WHERE program_a = 1 AND program_b = 2; INSERT INTO rivalries (program_a, program_b, since, heat) VALUES (1, 2, $((YEAR + 40)), 2.5)|{"cmd":"rivalry_series","args":{"programId":1,"rivalId":2}}|${DAMAGED}rivalries\.since holds $((YEAR + 40)), out of range"\}$
review|DELETE FROM rivalries WHERE program_a = 1 AND program_b = 2; INSERT INTO rivalries (program_a, program_b, since, heat) VALUES (1, 2, $YEAR, 1e12)|{"cmd":"rivals","args":{"programId":3}}|${DAMAGED}rivalries\.heat holds 1000000000000, out of range"\}$
review|DELETE FROM rivalries WHERE program_a = 1 AND program_b = 2; INSERT INTO rivalries (program_a, program_b, since, heat) VALUES (1, 2, 1200, 2.5)|{"cmd":"rivalry_series","args":{"programId":1,"rivalId":2}}|${DAMAGED}rivalries\.since holds 1200, out of range"\}$
review|INSERT OR REPLACE INTO job_offers (year, program_id, status) VALUES ($YEAR, 3, 'pending')|{"cmd":"evaluation"}|${DAMAGED}job_offers\.status holds an unknown text \\\\"pending\\\\""\}$
review|INSERT OR REPLACE INTO job_offers (year, program_id, status) VALUES ($YEAR, 3, 'pending')|{"cmd":"accept_offer","args":{"programId":3}}|${DAMAGED}job_offers\.status holds an unknown text \\\\"pending\\\\""\}$
review|$INVITE, 400000, 'withdrawn')|{"cmd":"accept_invite","args":{"conferenceId":$AWAY_CONF}}|${DAMAGED}conference_invites\.status holds an unknown text \\\\"withdrawn\\\\""\}$
review|$INVITE, -250000, 'open')|{"cmd":"evaluation"}|${DAMAGED}conference_invites\.exit_fee holds -250000, out of range"\}$
signed|UPDATE recruit_pitches SET gain = -999999 WHERE id = $PITCH|{"cmd":"recruits"}|${DAMAGED}recruit_pitches\.gain holds -999999, out of range"\}$
signed|INSERT INTO projects (program_id, kind, to_level, cost, started_year, ready_year) VALUES (1, 'gym', 2, 1, $YEAR, 1900)|{"cmd":"budget"}|${DAMAGED}projects\.ready_year holds 1900, out of range"\}$
signed|INSERT INTO projects (program_id, kind, to_level, cost, started_year, ready_year) VALUES (1, 'gym', 300, 1, $YEAR, $((YEAR + 1)))|{"cmd":"budget"}|${DAMAGED}projects\.to_level holds 300, out of range"\}$
review|INSERT OR REPLACE INTO rushmore_faces (scope, scope_id, player_id, year) VALUES ('program', 1, 99999999, $YEAR)|{"cmd":"rushmore","args":{"scope":{"kind":"program","id":1}}}|${DAMAGED}rushmore_faces\.player_id holds 99999999, no such player"\}$
review|INSERT OR REPLACE INTO rushmore_faces (scope, scope_id, player_id, year) VALUES ('national', 0, $FACE, 9999)|{"cmd":"rushmore","args":{"scope":{"kind":"national"}}}|${DAMAGED}rushmore_faces\.year holds 9999, out of range"\}$
signed|UPDATE players SET stars = 9 WHERE id = $RECRUIT|{"cmd":"recruits"}|${DAMAGED}players\.stars holds 9, out of range"\}$
signed|UPDATE players SET stars = 9 WHERE id = $RECRUIT|{"cmd":"class_rankings"}|${DAMAGED}players\.stars holds 9, out of range"\}$
signed|UPDATE players SET program_id = 9999 WHERE id = $RECRUIT|{"cmd":"class_rankings"}|${DAMAGED}players\.program_id holds 9999, no such program"\}$
signed|UPDATE players SET program_id = 9999 WHERE id = $RECRUIT|{"cmd":"recruits"}|${DAMAGED}players\.program_id holds 9999, no such program"\}$
signed|UPDATE players SET stars = 0 WHERE id = $RECRUIT|{"cmd":"player_profile","args":{"playerId":$RECRUIT}}|${DAMAGED}players\.stars holds 0, out of range"\}$
signed|UPDATE commitments SET wave = -1 WHERE recruit_id = $RECRUIT|{"cmd":"recruiting_state"}|${DAMAGED}commitments\.wave holds -1, out of range"\}$
signed|UPDATE commitments SET program_id = 9999 WHERE recruit_id = $RECRUIT|{"cmd":"recruiting_state"}|${DAMAGED}commitments\.program_id holds 9999, no such program"\}$
signed|UPDATE commitments SET program_id = 9999 WHERE recruit_id = $RECRUIT|{"cmd":"recruits"}|${DAMAGED}commitments\.program_id holds 9999, no such program"\}$
signed|UPDATE budgets SET salaries = 9223372036854775807 WHERE program_id = 1 AND year = $YEAR|{"cmd":"budget"}|${DAMAGED}budgets\.salaries holds 9223372036854775807, out of range"\}$
signed|UPDATE budgets SET tickets = -40 WHERE program_id = 1 AND year = $YEAR|{"cmd":"budget"}|${DAMAGED}budgets\.tickets holds -40, out of range"\}$
review|$BENCH_FACE|{"cmd":"rushmore_candidates"}|${DAMAGED}$BENCHED_TEXT
review|$BENCH_FACE|{"cmd":"rushmore_pick","args":{"playerId":$FACE,"replaceId":null}}|${DAMAGED}$BENCHED_TEXT
review|$BENCH_FACE|{"cmd":"hometown_map","args":{"programId":1}}|${DAMAGED}$BENCHED_TEXT
review|$BENCH_FACE|{"cmd":"player_ratings","args":{"view":null}}|${DAMAGED}$BENCHED_TEXT
review|INSERT OR REPLACE INTO job_offers (year, program_id, status) VALUES ($YEAR, 3, 'pending')|{"cmd":"advance"}|${DAMAGED}job_offers\.status holds an unknown text \\\\"pending\\\\""\}$
review|$INVITE, 400000, 'withdrawn')|{"cmd":"advance"}|${DAMAGED}conference_invites\.status holds an unknown text \\\\"withdrawn\\\\""\}$
recruiting|$BENCH_ONE|{"cmd":"recruiting_state"}|${DAMAGED}$BENCHED_TEXT
recruiting|$BENCH_ONE|{"cmd":"recruits"}|${DAMAGED}$BENCHED_TEXT
recruiting|$BENCH_ONE|{"cmd":"end_recruiting_week"}|${DAMAGED}$BENCHED_TEXT
recruiting|$BENCH_ONE; UPDATE game SET recruiting_week = 5|{"cmd":"finish_signing"}|${DAMAGED}$BENCHED_TEXT
signed|$BENCH_ONE; UPDATE game SET phase = 'class_rankings'|{"cmd":"advance"}|${DAMAGED}$BENCHED_TEXT
signed|$STADIUM|{"cmd":"budget"}|${DAMAGED}facilities\.level holds 300, out of range"\}$
signed|$STADIUM|{"cmd":"program_preview","args":{"programId":1}}|${DAMAGED}facilities\.level holds 300, out of range"\}$
signed|UPDATE facilities SET level = 256 WHERE program_id = 1 AND kind = 'stadium'; UPDATE game SET phase = 'program_investment'|{"cmd":"start_project","args":{"facility":"stadium"}}|${DAMAGED}facilities\.level holds 256, out of range"\}$
signed|UPDATE facilities SET level = -1 WHERE program_id = 1 AND kind = 'stadium'|{"cmd":"budget"}|${DAMAGED}facilities\.level holds -1, out of range"\}$
signed|UPDATE facilities SET kind = 'arena' WHERE program_id = 1 AND kind = 'stadium'|{"cmd":"budget"}|${DAMAGED}facilities\.kind holds an unknown text \\\\"arena\\\\""\}$
signed|UPDATE facilities SET kind = 'arena' WHERE program_id = 1 AND kind = 'stadium'; UPDATE game SET phase = 'program_investment'|{"cmd":"start_project","args":{"facility":"stadium"}}|${DAMAGED}facilities\.kind holds an unknown text \\\\"arena\\\\""\}$
EOT

# The user's own evaluation damaged: the save opens as damaged, since the
# game state reads whether he may leave Season Review.
cp "$WORK/review.sqlite" "$SAVE"
sqlite3 "$SAVE" "PRAGMA ignore_check_constraints = ON; UPDATE evaluations SET outcome = 'promoted' WHERE year = $YEAR AND program_id = 1"
phase <<EOT
{"cmd":"open_save","args":{"id":"offseason-damage"}} => ${DAMAGED}evaluations\.outcome holds an unknown text \\\\"promoted\\\\""\}$
EOT
planted=$((planted + 1))

# A damaged row is answered, never mended: the last save is as planted.
[ "$(sql "$SAVE" "SELECT outcome FROM evaluations WHERE year = $YEAR AND program_id = 1")" = promoted ] ||
    { echo "the damaged evaluation was written over"; failed=1; }

# A move whose exit fee is negative would pay the program: the budget step
# answers damage, and the season stays in Season Review with nothing written.
cp "$WORK/review.sqlite" "$SAVE"
sqlite3 "$SAVE" "PRAGMA ignore_check_constraints = ON; $INVITE, -250000, 'accepted')"
phase <<EOT
$OPEN
{"cmd":"advance"} => ${DAMAGED}conference_invites\.exit_fee holds -250000, out of range"\}$
EOT
planted=$((planted + 1))
BOOKS=$(sql "$WORK/review.sqlite" "SELECT COUNT(*) FROM budgets")
[ "$(sql "$SAVE" "SELECT phase, (SELECT COUNT(*) FROM budgets), (SELECT exit_fee FROM conference_invites WHERE program_id = 1) FROM game")" = "postseason_wrap|$BOOKS|-250000" ] ||
    { echo "the season moved on past a damaged exit fee"; failed=1; }

[ $failed -eq 0 ] && echo "every one of $planted damaged rows answered as damage"
exit $failed
