// Where the user's program stands in the postseason, read from the brackets:
// champion, its next game, waiting on a bracket or on the national field,
// or out and beaten by whom. The header's Play Next Game and the lines on
// Home and the Postseason screen all ask here, so they never disagree.

import type { BracketStage, BracketView } from "../api/commands";

export type PostseasonRun =
  | { kind: "champion"; bracket: string }
  // Alive with a game set: the opponent, home or away, the game's slot.
  | { kind: "next"; bracket: string; opponent: string; home: boolean; game_id: number }
  // Alive in an undecided bracket whose next game waits on other games.
  | { kind: "alive"; bracket: string; w: number; l: number }
  // Won a bracket; the next stage hasn't placed it yet.
  | { kind: "advanced"; bracket: string }
  // Out of its conference tournament, or never in one, before the field is set.
  | { kind: "waiting_field"; bracket: string | null; by: string | null }
  | { kind: "eliminated"; bracket: string; by: string | null }
  | { kind: "missed_field"; bracket: string | null; by: string | null };

const STAGE_ORDER: Record<BracketStage, number> = { conference: 0, regional: 1, super: 2, cws: 3, final: 4 };

// Brackets in the order the postseason plays them.
export function by_stage(a: BracketView, b: BracketView): number {
  return STAGE_ORDER[a.stage] - STAGE_ORDER[b.stage] || a.id - b.id;
}

// The losses that put a team out: one in a single game, else two.
export function loss_limit(b: Pick<BracketView, "format">): number {
  return b.format === "single" ? 1 : 2;
}

// The school that beat the program in its last lost game of the bracket.
function beaten_by(b: BracketView, me: number): string | null {
  let by: number | null = null;
  for (const g of b.games) {
    if (g.home_runs === null || g.away_runs === null) continue;
    if (g.home_id === me && g.away_runs > g.home_runs) by = g.away_id;
    if (g.away_id === me && g.home_runs > g.away_runs) by = g.home_id;
  }
  return by === null ? null : (b.teams.find((t) => t.program_id === by)?.school ?? null);
}

// Out of the bracket: another school won it, or the losses reached its limit.
export function is_out(b: BracketView, me: number): boolean {
  if (b.champion_id !== null) return b.champion_id !== me;
  const team = b.teams.find((t) => t.program_id === me);
  return team !== undefined && team.l >= loss_limit(b);
}

export function postseason_run(brackets: readonly BracketView[] | null, me: number | null): PostseasonRun | null {
  if (!brackets || brackets.length === 0 || me === null) return null;
  const mine = brackets.filter((b) => b.teams.some((t) => t.program_id === me)).sort(by_stage);
  const field_set = brackets.some((b) => b.stage !== "conference");
  const last = mine.at(-1);
  if (last === undefined)
    return field_set
      ? { kind: "missed_field", bracket: null, by: null }
      : { kind: "waiting_field", bracket: null, by: null };
  if (last.champion_id === me)
    return last.stage === "final" ? { kind: "champion", bracket: last.name } : { kind: "advanced", bracket: last.name };
  if (is_out(last, me)) {
    const by = beaten_by(last, me);
    if (last.stage !== "conference") return { kind: "eliminated", bracket: last.name, by };
    return field_set
      ? { kind: "missed_field", bracket: last.name, by }
      : { kind: "waiting_field", bracket: last.name, by };
  }
  const next = last.games.find((g) => g.home_runs === null && (g.home_id === me || g.away_id === me));
  if (next !== undefined) {
    const other = next.home_id === me ? next.away_id : next.home_id;
    return {
      kind: "next",
      bracket: last.name,
      opponent: last.teams.find((t) => t.program_id === other)?.school ?? "",
      home: next.home_id === me,
      game_id: next.id,
    };
  }
  const team = last.teams.find((t) => t.program_id === me);
  return { kind: "alive", bracket: last.name, w: team?.w ?? 0, l: team?.l ?? 0 };
}

// Whether Play Next Game has a game of the user's to stop at.
export function has_game_to_play(run: PostseasonRun | null): boolean {
  return run !== null && (run.kind === "next" || run.kind === "alive");
}

// One plain sentence for the run, in the words the screens show.
export function run_sentence(run: PostseasonRun, field: string): string {
  const beaten = (by: string | null) => (by === null ? "" : `, beaten by ${by}`);
  switch (run.kind) {
    case "champion":
      return `Won the ${run.bracket}.`;
    case "next":
      return `Alive in the ${run.bracket}. Next game: ${run.home ? "vs" : "at"} ${run.opponent}.`;
    case "alive":
      return `Alive in the ${run.bracket} at ${run.w}-${run.l}. The next game is set once the bracket's other games are played.`;
    case "advanced":
      return `Won the ${run.bracket}. Waiting to be placed in the next round.`;
    case "waiting_field":
      return run.bracket === null
        ? `Not in a conference tournament. The ${field} is picked once the conference tournaments end.`
        : `Out of the ${run.bracket}${beaten(run.by)}. The ${field} is picked once the conference tournaments end.`;
    case "eliminated":
      return `Eliminated in the ${run.bracket}${beaten(run.by)}.`;
    case "missed_field":
      return run.bracket === null
        ? `Missed the ${field}.`
        : `Out of the ${run.bracket}${beaten(run.by)}, and missed the ${field}.`;
  }
}
