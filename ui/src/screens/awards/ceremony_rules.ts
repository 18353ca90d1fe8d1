// The award ceremony's steps and their order, what each step shows, and how
// the ceremony moves: revealing winners, going on, skipping and replaying.
// The screen only draws what these give.

import type { AwardCeremony, AwardKind, AwardRow, CoachFinalist } from "../../api/commands";
import { award_title, by_last_name, coach_honor_text, honor_text, is_single } from "../../parts/award_rules";

export type StepKind = AwardKind | "coach_of_year";

export type Step = {
  key: string; // the scope ("n" or the conference id), "-", the kind
  index: number;
  conference: number | null; // null: national
  scope: string; // "National" or the conference's name
  kind: StepKind;
  label: string;
};

const NATIONAL_KINDS: readonly StepKind[] = [
  "player_of_year",
  "pitcher_of_year",
  "freshman_of_year",
  "coach_of_year",
  "all_american",
  "gold_glove",
  "silver_slugger",
];
const CONFERENCE_KINDS: readonly StepKind[] = NATIONAL_KINDS.map((k) => (k === "all_american" ? "all_conference" : k));

export function ceremony_steps(c: Pick<AwardCeremony, "conference_id" | "conference">): Step[] {
  const scope = (conference: number | null, scope: string, kinds: readonly StepKind[]) =>
    kinds.map((kind) => ({
      conference,
      scope,
      kind,
      key: `${conference === null ? "n" : conference}-${kind}`,
      label: award_title(kind),
    }));
  return [...scope(null, "National", NATIONAL_KINDS), ...scope(c.conference_id, c.conference, CONFERENCE_KINDS)].map(
    (s, index) => ({ ...s, index }),
  );
}

export function is_pick_step(step: Step): boolean {
  return step.kind === "coach_of_year" || is_single(step.kind);
}

// A single award's candidates as the stage shows them, by last name: its
// finalists, or its winner alone when it has none.
export function award_candidates(c: AwardCeremony, step: Step): AwardRow[] {
  const finalists = c.finalists.filter((r) => r.kind === step.kind && r.conference_id === step.conference);
  if (finalists.length > 0) return by_last_name(finalists);
  const winner = award_winner(c, step);
  return winner === undefined ? [] : [winner];
}

export function award_winner(c: AwardCeremony, step: Step): AwardRow | undefined {
  return c.awards.find((r) => r.kind === step.kind && r.conference_id === step.conference);
}

export function coach_candidates(c: AwardCeremony, step: Step): CoachFinalist[] {
  return by_last_name(c.coach_finalists.filter((f) => f.conference_id === step.conference));
}

export function coach_winner(c: AwardCeremony, step: Step): CoachFinalist | undefined {
  return c.coach_finalists.find((f) => f.conference_id === step.conference && f.rank === 1);
}

export function team_rows(c: AwardCeremony, step: Step): AwardRow[] {
  return c.awards.filter((r) => r.kind === step.kind && r.conference_id === step.conference);
}

export function candidate_count(c: AwardCeremony, step: Step): number {
  if (step.kind === "coach_of_year") return coach_candidates(c, step).length;
  if (is_single(step.kind)) return award_candidates(c, step).length;
  return 0;
}

// A step whose outcome shows the moment it opens: a team, or an award with
// one candidate or none.
export function opens_revealed(c: AwardCeremony, step: Step): boolean {
  return !is_pick_step(step) || candidate_count(c, step) <= 1;
}

// The winner's name in the side panel, and whether he is of the user's program.
export function winner_of(
  c: AwardCeremony,
  step: Step,
  programId: number | null,
): { name: string; mine: boolean } | null {
  if (step.kind === "coach_of_year") {
    const w = coach_winner(c, step);
    return w === undefined ? null : { name: w.name, mine: w.program_id === programId };
  }
  if (!is_single(step.kind)) return null;
  const w = award_winner(c, step);
  return w === undefined ? null : { name: w.name, mine: w.program_id === programId };
}

// ---- The flow -------------------------------------------------------------

export type Ceremony = { at: number | "summary"; revealed: ReadonlySet<string> };

function arrive(c: AwardCeremony, steps: readonly Step[], at: number, revealed: ReadonlySet<string>): Ceremony {
  const step = steps[at];
  if (step === undefined || !opens_revealed(c, step)) return { at, revealed };
  return { at, revealed: new Set([...revealed, step.key]) };
}

// A watched season opens on the summary with everything shown.
export function start(c: AwardCeremony, steps: readonly Step[], watched: boolean): Ceremony {
  if (watched) return reveal_all(steps);
  return arrive(c, steps, 0, new Set());
}

export function reveal_all(steps: readonly Step[]): Ceremony {
  return { at: "summary", revealed: new Set(steps.map((s) => s.key)) };
}

export function announce(state: Ceremony, steps: readonly Step[]): Ceremony {
  if (state.at === "summary") return state;
  const step = steps[state.at];
  if (step === undefined) return state;
  return { at: state.at, revealed: new Set([...state.revealed, step.key]) };
}

// Reveals the step and goes on; after the last step, the summary.
export function go_on(c: AwardCeremony, state: Ceremony, steps: readonly Step[]): Ceremony {
  if (state.at === "summary") return state;
  const shown = announce(state, steps);
  const next = state.at + 1;
  if (next >= steps.length) return { at: "summary", revealed: shown.revealed };
  return arrive(c, steps, next, shown.revealed);
}

// The side panel moves to a step without revealing a pick that waits.
export function jump(c: AwardCeremony, state: Ceremony, steps: readonly Step[], at: number): Ceremony {
  return arrive(c, steps, at, state.revealed);
}

export function replay(c: AwardCeremony, steps: readonly Step[]): Ceremony {
  return arrive(c, steps, 0, new Set());
}

export type Controls = { announce: boolean; primary: string };

// "Skip" and "Announce Winner" while a pick waits; else "Next: …" or, on
// the last step, "All Winners".
export function controls(c: AwardCeremony, state: Ceremony, steps: readonly Step[]): Controls | null {
  if (state.at === "summary") return null;
  const step = steps[state.at];
  if (step === undefined) return null;
  if (is_pick_step(step) && candidate_count(c, step) > 1 && !state.revealed.has(step.key))
    return { announce: true, primary: "Announce Winner" };
  const next = steps[state.at + 1];
  return { announce: false, primary: next === undefined ? "All Winners" : `Next: ${next.label}` };
}

export type Honor = { key: string; who: string; player_id: number | null; text: string };

// The user's honours among the steps revealed so far: coaches of the year
// first, then his players' honours in ceremony order.
export function revealed_honors(
  c: AwardCeremony,
  state: Ceremony,
  steps: readonly Step[],
  programId: number | null,
): Honor[] {
  const out: Honor[] = [];
  for (const step of steps) {
    if (step.kind !== "coach_of_year" || !state.revealed.has(step.key)) continue;
    const w = coach_winner(c, step);
    if (w !== undefined && w.program_id === programId)
      out.push({ key: `${step.key}-${w.coach_id}`, who: w.name, player_id: null, text: coach_honor_text(w) });
  }
  for (const step of steps) {
    if (step.kind === "coach_of_year" || !state.revealed.has(step.key)) continue;
    for (const row of team_rows(c, step))
      if (row.program_id === programId)
        out.push({
          key: `${step.key}-${row.player_id}-${row.team}-${row.slot ?? ""}`,
          who: row.name,
          player_id: row.player_id,
          text: honor_text(row),
        });
  }
  return out;
}

export function watched_key(save: string, year: number): string {
  return `awards-shown:${save}:${year}`;
}

// Storage may be unavailable or full: the ceremony then simply plays again.
export function was_watched(storage: Pick<Storage, "getItem"> | undefined, key: string): boolean {
  try {
    return storage?.getItem(key) === "1";
  } catch {
    return false;
  }
}

export function mark_watched(storage: Pick<Storage, "setItem"> | undefined, key: string): void {
  try {
    storage?.setItem(key, "1");
  } catch {
    // Not remembering a watched ceremony costs only a replay.
  }
}
