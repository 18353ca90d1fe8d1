// The user's postseason run in words. Where the program stands is the back
// end's answer (`postseason_run`); the header's Play Next Game, Home and the
// Postseason screen all read that one answer, so they never disagree.

import type { BracketStage, BracketView, PostseasonRun } from "../api/commands";

export type { PostseasonRun } from "../api/commands";

const STAGE_ORDER: Record<BracketStage, number> = { conference: 0, regional: 1, super: 2, cws: 3, final: 4 };

// Brackets in the order the postseason plays them.
export function by_stage(a: BracketView, b: BracketView): number {
  return STAGE_ORDER[a.stage] - STAGE_ORDER[b.stage] || a.id - b.id;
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

// The bracket the run names, among those the user's program played in; none
// when the run names none or no such bracket is listed.
export function run_bracket(
  brackets: readonly BracketView[],
  run: PostseasonRun | null,
  me: number | null,
): BracketView | null {
  if (run === null || run.bracket === null || me === null) return null;
  return brackets.find((b) => b.name === run.bracket && b.teams.some((t) => t.program_id === me)) ?? null;
}
