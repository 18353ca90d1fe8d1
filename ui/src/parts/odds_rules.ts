// The standings odds as the Standings and Rankings screens show them: a
// chance as a short percentage, its move since Opening Day, and the state of
// a screen's odds (not loaded yet, none this phase, or loaded by program),
// and a chance column's header in the universe's names.

import type { OddsRow } from "../api/commands";
import { rename } from "../naming/naming";

export function odds_percent(value: number): string {
  if (value <= 0) return "—";
  if (value >= 1) return "100%";
  if (value < 0.005) return "<1%";
  if (value > 0.995) return ">99%";
  return `${Math.round(value * 100)}%`;
}

export type OddsChange = { text: string; tone: "good" | "bad" | "faint" };

// The move in whole shown points, so 45.6% against 44.4% reads as 2.
export function odds_change(now: number, opening: number): OddsChange {
  const d = Math.round(now * 100) - Math.round(opening * 100);
  if (d > 0) return { text: `↑${d}`, tone: "good" };
  if (d < 0) return { text: `↓${-d}`, tone: "bad" };
  return { text: "—", tone: "faint" };
}

export type OddsState = { kind: "loading" } | { kind: "none" } | { kind: "loaded"; rows: ReadonlyMap<number, OddsRow> };

export const ODDS_LOADING: OddsState = { kind: "loading" };
export const ODDS_NONE: OddsState = { kind: "none" };

export function odds_state(answer: readonly OddsRow[] | null): OddsState {
  if (answer === null) return ODDS_NONE;
  return { kind: "loaded", rows: new Map(answer.map((r) => [r.program_id, r])) };
}

export function odds_of(state: OddsState, programId: number): OddsRow | undefined {
  return state.kind === "loaded" ? state.rows.get(programId) : undefined;
}

// A program without odds sorts below every chance, even none.
export function odds_sort(value: number | undefined): number {
  return value ?? -1;
}

// A chance column's header, tooltip and width, written in real-world terms,
// in the universe's names. The column widens to hold the name's longest word
// on a line of its own (the header takes two lines, never a cut word); the
// tooltip names it whole when it doesn't already.
export function odds_heading(
  label: string,
  title: string,
  width: number,
): { label: string; title: string; width: number } {
  const named = rename(label);
  const tip = rename(title);
  const longest = Math.max(...named.split(/\s+/).map((word) => word.length));
  return {
    label: named,
    title: named === label || tip.includes(named) ? tip : `${named}: ${tip}`,
    width: Math.max(width, Math.ceil(longest * HEADER_LETTER + HEADER_ROOM)),
  };
}

// A capital of the table's header type, and a header's padding and sort
// arrow, in pixels.
const HEADER_LETTER = 7.6;
const HEADER_ROOM = 30;
