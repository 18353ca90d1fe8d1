#!/bin/sh
# A player's profile through the command runner after a simmed week: every
# game in his log is one of his box-score lines, field by field, his log
# holds as many games as his season line counts, and his season list ends
# with this year's live line, the same line and value the team stats show.
# Also the refusals before a save is open and for an unknown player.
# Usage: profile_life.sh <run-commands>
set -u
RUN="$1"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export XDG_DATA_HOME="$DATA"
export HOME="$DATA"

cat > "$DATA/check.mjs" <<'EOT'
import { execFileSync } from "node:child_process";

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

// 1. Refusals, a new save with a week played, and the team's lines.
const first = answers([
  { cmd: "player_profile", args: { playerId: 1 } },
  { cmd: "player_history", args: { playerId: 1 } },
  { cmd: "development_report", args: { programId: 1 } },
  { cmd: "create_save", args: { name: "Profile Life", universe: null, rules: null } },
  {
    cmd: "choose_program",
    args: { programId: PROGRAM, firstName: "Ann", lastName: "Lee", recruiting: 34, scouting: 33, development: 33 },
  },
  { cmd: "advance" },
  { cmd: "sim", args: { scope: "week" } },
  { cmd: "team_stats", args: { programId: PROGRAM } },
  { cmd: "player_profile", args: { playerId: 99999999 } },
  { cmd: "player_profile", args: {} },
  { cmd: "player_history", args: { playerId: 99999999 } },
  { cmd: "development_report", args: { programId: PROGRAM } },
  { cmd: "game_state" },
]);
for (let i = 0; i < 3; i++) same(first[i], { err: "no save is open" }, `answer ${i + 1}`);
for (let i = 3; i < 7; i++) ok(first[i], `answer ${i + 1}`);
const stats = ok(first[7], "team_stats");
same(first[8], { err: "save file is damaged: no player 99999999" }, "unknown player");
same(first[9], { err: "command player_profile missing required key playerId" }, "missing id");
same(first[10], { ok: [] }, "history of an unknown player");
same(first[11], { ok: [] }, "report before any development");
const year = ok(first[12], "game_state").year;

const hitter = stats.batting[0];
const pitcher = stats.pitching[0];
if (!hitter || !pitcher) {
  fail("no lines after a week");
  process.exit(1);
}

// 2. The two players' profiles.
const [, hitterProfile, pitcherProfile] = answers([
  OPEN,
  { cmd: "player_profile", args: { playerId: hitter.player_id } },
  { cmd: "player_profile", args: { playerId: pitcher.player_id } },
]).map((a, i) => (i === 0 ? a : ok(a, "player_profile")));

const BATTING = ["g", "pa", "ab", "r", "h", "doubles", "triples", "hr", "rbi", "bb", "so", "hbp", "sb", "cs", "sf"];
const PITCHING = ["g", "gs", "w", "l", "sv", "outs", "h", "r", "er", "bb", "so", "hr", "hbp", "fip_base"];

// 3. Each game of each log against its box score.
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

if (failed) {
  console.log("FAILED");
  process.exit(1);
}
console.log(`all answers as expected (${hitterProfile.games.length} and ${pitcherProfile.games.length} games)`);
EOT

node "$DATA/check.mjs" "$RUN"
