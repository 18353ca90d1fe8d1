#!/bin/sh
# A player's profile through the command runner after a simmed week: every
# game in his log is one of his box-score lines, field by field, his log
# holds as many games as his season line counts, and his season list ends
# with this year's live line, the same line and value the team stats show.
# Also the refusals before a save is open and for an unknown player.
# Usage: profile_life.sh <run-commands>
set -u
RUN="$1"
. "$(dirname "$0")/lib.sh"

phase <<'EOT'
{"cmd":"player_profile","args":{"playerId":1}} => ^\{"err":"no save is open"\}$
{"cmd":"player_history","args":{"playerId":1}} => ^\{"err":"no save is open"\}$
{"cmd":"development_report","args":{"programId":1}} => ^\{"err":"no save is open"\}$
{"cmd":"create_save","args":{"name":"Profile Life","universe":null,"rules":null}} => "save_id":"profile-life"
{"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}} => "user_program_id":7
{"cmd":"advance"} => "phase":"regular_season"
{"cmd":"sim","args":{"scope":"week"}} => "phase":"regular_season"
{"cmd":"player_profile","args":{"playerId":99999999}} => ^\{"err":"save file is damaged: no player 99999999"\}$
{"cmd":"player_profile","args":{}} => ^\{"err":"command player_profile missing required key playerId"\}$
{"cmd":"player_profile","args":{"playerId":"7"}} => ^\{"err":"invalid args `playerId` for command `player_profile`: 
{"cmd":"player_history","args":{"playerId":99999999}} => ^\{"ok":\[\]\}$
{"cmd":"development_report","args":{"programId":7}} => ^\{"ok":\[\]\}$
{"cmd":"team_stats","args":{"programId":7}} => "batting":\[\{
EOT

# The game-state record after the week and the team's lines, for the checks.
answer 7 > "$WORK/state.json"
answer 13 > "$WORK/stats.json"

cat > "$WORK/check.mjs" <<'EOT'
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

const run = process.argv[2];
let failed = false;
const fail = (what) => {
  console.log(what);
  failed = true;
};

// One runner process over the commands; its answers, one a line.
function answers(commands) {
  const input = commands.map((c) => JSON.stringify(c)).join("\n") + "\n";
  const out = execFileSync(run, { input, encoding: "utf8" });
  return out.trim().split("\n").map((line) => JSON.parse(line));
}
function ok(answer, what) {
  if (!("ok" in answer)) {
    fail(`${what}: ${JSON.stringify(answer).slice(0, 300)}`);
    process.exit(1);
  }
  return answer.ok;
}
function same(got, want, what) {
  if (JSON.stringify(got) !== JSON.stringify(want))
    fail(`${what}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
}
const pick = (o, keys) => Object.fromEntries(keys.map((k) => [k, o[k]]));

const PROGRAM = 7;
const OPEN = { cmd: "open_save", args: { id: "profile-life" } };

// The year after the week and the team's lines, from the first phase.
const work = process.argv[3];
const year = ok(JSON.parse(readFileSync(`${work}/state.json`, "utf8")), "sim").year;
const stats = ok(JSON.parse(readFileSync(`${work}/stats.json`, "utf8")), "team_stats");

const hitter = stats.batting[0];
const pitcher = stats.pitching[0];
if (!hitter || !pitcher) {
  fail("no lines after a week");
  process.exit(1);
}

// 1. The two players' profiles.
const [, hitterProfile, pitcherProfile] = answers([
  OPEN,
  { cmd: "player_profile", args: { playerId: hitter.player_id } },
  { cmd: "player_profile", args: { playerId: pitcher.player_id } },
]).map((a, i) => (i === 0 ? a : ok(a, "player_profile")));

const BATTING = ["g", "pa", "ab", "r", "h", "doubles", "triples", "hr", "rbi", "bb", "so", "hbp", "sb", "cs", "sf"];
const PITCHING = ["g", "gs", "w", "l", "sv", "outs", "h", "r", "er", "bb", "so", "hr", "hbp", "fip_base"];

// 2. Each game of each log against its box score.
for (const [profile, line, side] of [
  [hitterProfile, hitter, "batting"],
  [pitcherProfile, pitcher, "pitching"],
]) {
  const who = `player ${profile.id}`;
  same(profile.status, "rostered", `${who} status`);
  same(profile.program?.id, PROGRAM, `${who} program`);

  const season = profile.seasons[profile.seasons.length - 1];
  if (!season) {
    fail(`${who}: no seasons`);
    continue;
  }
  same(pick(season, ["year", "program_id"]), { year, program_id: PROGRAM }, `${who} live season`);
  if (side === "batting") same(pick(season.batting, BATTING), pick(line, BATTING), `${who} batting line`);
  else same(pick(season.pitching, PITCHING), pick(line, PITCHING), `${who} pitching line`);
  same(season.war, line.war, `${who} war`);
  same(profile.games.filter((g) => g[side] !== null).length, season[side].g, `${who} games in the log`);

  const boxes = answers([OPEN, ...profile.games.map((g) => ({ cmd: "box_score", args: { gameId: g.game_id } }))]);
  profile.games.forEach((game, i) => {
    const box = ok(boxes[i + 1], `box_score ${game.game_id}`);
    const where = `${who} game ${game.game_id}`;
    const home = box.teams[1].program_id === PROGRAM;
    const mine = box.teams[home ? 1 : 0];
    const theirs = box.teams[home ? 0 : 1];
    same(
      pick(game, ["week", "weekday", "stage", "home", "opponent", "opponent_id", "runs_for", "runs_against"]),
      {
        week: box.week,
        weekday: box.weekday,
        stage: box.stage,
        home,
        opponent: theirs.school,
        opponent_id: theirs.program_id,
        runs_for: mine.runs,
        runs_against: theirs.runs,
      },
      `${where} game`,
    );
    const bat = mine.batting.filter((b) => b.player_id === profile.id);
    if (game.batting === null) same(bat.length, 0, `${where} batting lines`);
    else {
      same(bat.length, 1, `${where} batting lines`);
      const keys = ["position", "ab", "r", "h", "doubles", "triples", "hr", "rbi", "bb", "so", "sb"];
      if (bat[0]) same(pick(game.batting, keys), pick(bat[0], keys), `${where} batting`);
    }
    const at = mine.pitching.findIndex((p) => p.player_id === profile.id);
    if (game.pitching === null) same(at, -1, `${where} pitching line`);
    else if (at < 0) fail(`${where}: no pitching line in the box score`);
    else {
      const keys = ["outs", "h", "r", "er", "bb", "so", "hr", "pitches", "decision"];
      same(pick(game.pitching, keys), pick(mine.pitching[at], keys), `${where} pitching`);
      same(game.pitching.started, at === 0, `${where} started`);
    }
  });
  const days = profile.games.map((g) => (g.week - 1) * 7 + ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"].indexOf(g.weekday));
  same(days, [...days].sort((a, b) => a - b), `${who} log order`);
}

console.log(`${hitterProfile.games.length} and ${pitcherProfile.games.length} games checked`);
process.exit(failed ? 1 : 0);
EOT

node "$WORK/check.mjs" "$RUN" "$WORK" || failed=1
finish
