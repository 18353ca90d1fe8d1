// Saves the command runner prepares once per build for the journeys whose
// subject is a later screen: such a journey starts from a copy instead of
// playing the seasons before it through the page. Each save is kept in the
// build's prepared-saves folder under a name keyed on the runner program and
// on its recipe, so a rebuilt runner or a changed recipe makes it anew.
// Whichever test asks first prepares it; under ctest the fixture test
// (this file run as a script, at its end) asks for all of them before any
// journey starts.
// Run: node prepared_saves.mjs <tovrane-bridge> [name...] prepares them all
// or the ones named, with the runner beside the bridge (or $TP_RUN_COMMANDS)
// into the prepared-saves folder beside it (or $TP_PREPARED_SAVES).
// The recipes' pieces are exported for scripts that make saves of their own.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  renameSync,
  rmSync,
  statSync,
} from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

// Every save the journeys make, by the runner here or through the page,
// draws its world from one seed (TP_SAVE_SEED; a run may set another to try
// it), so that two runs draw the same names and a fault a name brings out
// comes back.
export const SAVE_SEED = process.env.TP_SAVE_SEED || "20270214";

const COACH = {
  firstName: "Pat",
  lastName: "Quinn",
  recruiting: 34,
  scouting: 33,
  development: 33,
};
export const line = (cmd, args = {}) => JSON.stringify({ cmd, args });
// The regular season and the postseason played by commands, up to the close.
const PLAY_SEASON = [
  line("advance"),
  line("sim", { scope: "phase" }),
  line("advance"),
  line("sim", { scope: "phase" }),
];

// A new save on the built-in universe; answers its programs and the lines
// that open it and take over the program `pick(programs)` chooses with the
// journeys' coach.
export function newSave(
  { run, open },
  name,
  pick = (programs) => programs[0],
  rules = null,
) {
  const [, programs] = run(
    line("create_save", { name, universe: null, rules }),
    line("list_programs"),
    line("close_save"),
  );
  const program = pick(programs);
  return {
    programs,
    program,
    lines: [
      open(),
      line("choose_program", { programId: program.id, ...COACH }),
    ],
  };
}

// Opens the save, plays its season through and closes it into the Season
// Review; answers the game state there.
export function closeSeason({ run, open }, season) {
  const [, , , , , , state] = run(
    open(),
    ...PLAY_SEASON,
    line("advance"),
    line("game_state"),
    line("close_save"),
  );
  if (state.phase !== "postseason_wrap")
    throw new Error(`season ${season} closed into ${state.phase}`);
  return state;
}

// From the Season Review on to the next season's start, recruiting moved on
// to its signing in the save file rather than week by week.
export function nextSeason({ run, sql, open }) {
  run(
    open(),
    line("advance"),
    line("advance"),
    line("advance"),
    line("close_save"),
  );
  sql("UPDATE game SET recruiting_week = 5 WHERE id = 1");
  run(
    open(),
    line("finish_signing"),
    line("advance"),
    line("advance"),
    line("advance"),
    line("close_save"),
  );
}

// What the recipes share: a change to it makes every save anew.
const SHARED = [line, newSave, closeSeason, nextSeason]
  .map(String)
  .concat(PLAY_SEASON, JSON.stringify(COACH), SAVE_SEED)
  .join("\n");

// Each recipe gets `run(...lines)` (one runner process on the recipe's own
// data folder, answering the answers; a save is open only in the process
// that opened it), `open()` (the line that opens the save) and
// `sql(statement)` on the save's file, and leaves exactly one save in the
// folder, closed.
const RECIPES = {
  // The first program of the built-in league, its first season played and
  // closed into the Season Review.
  "first-season-closed": (ctx) => {
    const { run } = ctx;
    const { lines } = newSave(ctx, "Prepared Season");
    run(...lines, ...PLAY_SEASON, line("advance"), line("close_save"));
  },
  // The same, played to the end of its postseason but not yet closed.
  "first-season-played": (ctx) => {
    const { run } = ctx;
    const { lines } = newSave(ctx, "Prepared Postseason");
    run(...lines, ...PLAY_SEASON, line("close_save"));
  },
  // The strongest program of the weakest conference (by mean prestige), its
  // first season played to the end of the postseason but not yet closed.
  "weakest-conference-played": (ctx) => {
    const { run } = ctx;
    const { lines } = newSave(ctx, "Prepared Invites", (programs) => {
      const members = new Map();
      for (const p of programs)
        members.set(p.conference, [...(members.get(p.conference) ?? []), p]);
      const mean = (list) =>
        list.reduce((sum, p) => sum + p.prestige, 0) / list.length;
      const weakest = [...members.values()].sort(
        (a, b) => mean(a) - mean(b),
      )[0];
      return [...weakest].sort((a, b) => b.team_ovr - a.team_ovr)[0];
    });
    run(...lines, ...PLAY_SEASON, line("close_save"));
  },
  // A save with two programs moving each way between tiers, coached at a
  // second-tier program, its first season closed into the Season Review.
  "tiered-season-closed": (ctx) => {
    const { run } = ctx;
    const { lines } = newSave(
      ctx,
      "Prepared Ladder",
      (programs) => programs.find((p) => p.conference === "T2") ?? programs[0],
      { promotion: 2 },
    );
    run(...lines, ...PLAY_SEASON, line("advance"), line("close_save"));
  },
  // The richest program whose field is at level 1 or less (its reserves pay
  // for the field's next level whatever its first season brings), its first
  // season closed and moved on into the budget phase.
  "budget-phase": ({ run, open }) => {
    const [, programs] = run(
      line("create_save", {
        name: "Prepared Budget",
        universe: null,
        rules: null,
      }),
      line("list_programs"),
      line("close_save"),
    );
    const previews = run(
      open(),
      ...programs.map((p) => line("program_preview", { programId: p.id })),
      line("close_save"),
    ).slice(1, -1);
    let best = null;
    previews.forEach((preview, i) => {
      const field = preview.facilities.find(
        (f) => f.label === "Field and Lighting",
      );
      if (
        field &&
        field.level <= 1 &&
        (best === null || preview.reserves > best.reserves)
      )
        best = { id: programs[i].id, reserves: preview.reserves };
    });
    if (best === null) throw new Error("no program has a field to build on");
    run(
      open(),
      line("choose_program", { programId: best.id, ...COACH }),
      ...PLAY_SEASON,
      line("advance"),
      line("advance"),
      line("close_save"),
    );
  },
  // The first program's seasons closed one after another (recruiting moved
  // on to its signing in the save file) until a close carves faces on the
  // nation's mountain and on the user's school, within four seasons; left
  // in that Season Review.
  "rushmore-carved": (ctx) => {
    const { run, open } = ctx;
    const { program, lines } = newSave(ctx, "Prepared Rushmore");
    run(...lines, line("close_save"));
    for (let season = 1; ; ++season) {
      const state = closeSeason(ctx, season);
      const [, carvings] = run(
        open(),
        line("rushmore_carvings", { year: state.year }),
        line("close_save"),
      );
      const mine = carvings.filter(
        (c) => c.scope === "program" || c.face.program_id === program.id,
      );
      if (carvings.some((c) => c.scope !== "program") && mine.length > 0)
        return;
      if (season === 4) throw new Error("no faces are carved within 4 seasons");
      nextSeason(ctx);
    }
  },
  // The worst case for every name column: the built-in league with its
  // longest school names where they are seen most (the user's conference,
  // then the programs of most prestige), the user at the longest of them,
  // every nickname the longest, and every player and coach, the user too,
  // named with the longest first and last names the world's tables draw;
  // its regular season a week old.
  "longest-names": ({ run, sql, open }) => {
    const [universe] = run(line("universe_detail", { id: "builtin" }));
    const programs = universe.programs;
    const longest = (names) =>
      names.reduce((a, b) => (b.length > a.length ? b : a));
    const schools = programs
      .map((p) => p.school)
      .sort((a, b) => b.length - a.length);
    const nickname = longest(programs.map((p) => p.nickname));
    const mine = programs.find((p) => p.school === schools[0]).conference;
    [...programs]
      .sort(
        (a, b) =>
          (b.conference === mine) - (a.conference === mine) ||
          b.prestige - a.prestige,
      )
      .forEach((p, i) => {
        p.school = schools[i];
        p.nickname = nickname;
      });
    const [, listed] = run(
      line("create_save", {
        name: "Prepared Longest Names",
        universe,
        rules: null,
      }),
      line("list_programs"),
      line("close_save"),
    );
    const user = listed.find((p) => p.school === schools[0]);
    run(
      open(),
      line("choose_program", { programId: user.id, ...COACH }),
      line("close_save"),
    );
    const table = (file) =>
      longest(
        readFileSync(new URL(`../../../engine/data/${file}`, import.meta.url), {
          encoding: "utf8",
        })
          .split("\r\n")
          .map((row) => row.split(",")[0]),
      );
    const surname = table("surnames.csv");
    sql(
      `UPDATE players SET first_name = '${table("player_first_names.csv")}', last_name = '${surname}'`,
    );
    sql(
      `UPDATE coaches SET first_name = '${table("coach_first_names.csv")}', last_name = '${surname}'`,
    );
    run(
      open(),
      line("advance"),
      line("sim", { scope: "week" }),
      line("close_save"),
    );
  },
};

export const PREPARED_SAVES = Object.keys(RECIPES);

// The runner beside the bridge in the build folder, unless TP_RUN_COMMANDS
// names another.
function runnerFor(bridgePath) {
  return (
    process.env.TP_RUN_COMMANDS ??
    join(dirname(resolve(bridgePath)), "tools", "run-commands")
  );
}

function folderFor(bridgePath) {
  return (
    process.env.TP_PREPARED_SAVES ??
    join(dirname(resolve(bridgePath)), "prepared-saves")
  );
}

const SAVES = join("com.quennel.tovranepellmaw", "saves");

// Runs `recipe` with `runner` on the data folder `scratch` and answers the
// save file it leaves there; `name` heads its errors.
export function prepareIn(name, recipe, runner, scratch) {
  const env = {
    ...process.env,
    XDG_DATA_HOME: scratch,
    HOME: scratch,
    TP_SAVE_SEED: SAVE_SEED,
  };
  const run = (...lines) => {
    const done = spawnSync(runner, [], {
      input: lines.join("\n") + "\n",
      env,
      encoding: "utf8",
      maxBuffer: 1 << 28,
    });
    if (done.status !== 0)
      throw new Error(
        `${name}: the runner exited with ${done.status}: ${done.stderr}`,
      );
    return done.stdout
      .trim()
      .split("\n")
      .map((text, i) => {
        const answer = JSON.parse(text);
        if ("err" in answer)
          throw new Error(`${name}: ${lines[i]} was refused: ${answer.err}`);
        return answer.ok;
      });
  };
  const file = () => {
    const files = readdirSync(join(scratch, SAVES)).filter((f) =>
      f.endsWith(".sqlite"),
    );
    if (files.length !== 1)
      throw new Error(`${name}: expected one save, found ${files.join(", ")}`);
    return join(scratch, SAVES, files[0]);
  };
  const sql = (statement) =>
    execFileSync("sqlite3", ["-cmd", ".timeout 5000", file(), statement], {
      encoding: "utf8",
    }).trim();
  const open = () =>
    line("open_save", {
      id: file()
        .split("/")
        .pop()
        .replace(/\.sqlite$/, ""),
    });
  recipe({ run, sql, open });
  const saved = file();
  for (const extra of ["-wal", "-shm"])
    if (existsSync(saved + extra) && statSync(saved + extra).size > 0)
      throw new Error(`${name}: the save was left with a ${extra} file`);
  return saved;
}

// The prepared save `name` (its .sqlite file, named by the save's id),
// prepared now if this build has none yet. Never changed in place: copy it.
export function preparedSave(name, bridgePath) {
  if (!(name in RECIPES)) throw new Error(`no prepared save "${name}"`);
  const runner = runnerFor(bridgePath);
  const made = statSync(runner);
  const key = createHash("sha256")
    .update(
      `${made.size} ${made.mtimeMs} ${RECIPES[name].toString()} ${SHARED}`,
    )
    .digest("hex")
    .slice(0, 16);
  const root = folderFor(bridgePath);
  const kept = join(root, `${name}-${key}`);
  const find = () =>
    existsSync(kept)
      ? readdirSync(kept)
          .filter((f) => f.endsWith(".sqlite"))
          .map((f) => join(kept, f))[0]
      : undefined;
  const found = find();
  if (found) return found;
  mkdirSync(root, { recursive: true });
  const scratch = mkdtempSync(join(root, `.${name}-`));
  try {
    const saved = prepareIn(name, RECIPES[name], runner, scratch);
    const out = mkdtempSync(join(root, `.${name}-out-`));
    renameSync(saved, join(out, saved.split("/").pop()));
    // Another test may have prepared the same save meanwhile: the first
    // folder renamed into place stays.
    try {
      renameSync(out, kept);
    } catch {
      rmSync(out, { recursive: true, force: true });
    }
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
  // Saves of older runners or recipes go.
  for (const old of readdirSync(root))
    if (old.startsWith(`${name}-`) && old !== `${name}-${key}`)
      rmSync(join(root, old), { recursive: true, force: true });
  return find();
}

// ctest's fixture: every save prepared before the journeys start, so that
// parallel journeys copy them instead of each preparing its own. The journeys
// wait on the slowest, so the saves are prepared side by side, each by a
// process of its own.
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [bridgePath] = process.argv.slice(2);
  if (!bridgePath) {
    console.error("usage: node prepared_saves.mjs <tovrane-bridge>");
    process.exit(2);
  }
  const only = process.argv.slice(3);
  if (only.length === 0) {
    const self = fileURLToPath(import.meta.url);
    const codes = await Promise.all(
      PREPARED_SAVES.map(
        (name) =>
          new Promise((done) =>
            spawn(process.execPath, [self, bridgePath, name], {
              stdio: "inherit",
            })
              .on("error", (e) => {
                console.error(`not ok - ${name}: ${e.message}`);
                done(1);
              })
              .on("exit", (code) => done(code ?? 1)),
          ),
      ),
    );
    process.exit(codes.some((c) => c !== 0) ? 1 : 0);
  }
  for (const name of only) {
    const started = Date.now();
    const file = preparedSave(name, bridgePath);
    console.log(
      `ok - ${name}: ${file} (${((Date.now() - started) / 1000).toFixed(1)} s)`,
    );
  }
}
