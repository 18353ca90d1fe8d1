// The coaching career's words and arithmetic, kept pure so they are tested
// without drawing: goal texts, the word tables with their tones, the
// security footnote and meter zones, the mandate widget's blocks, and the
// coach-points panel's pending state and effects lines.

import type { CoachEffects, CoachRatings, Finish, Goal, GoalKind, Mandate, Pace, SecurityBand } from "../api/commands";
import { rename } from "../naming/naming";
import { finish_depth, ordinal } from "./words";

export type WordTone = "good" | "bad" | null;
export type Word = { label: string; tone: WordTone };

const LONG_GOALS: Record<Exclude<GoalKind, "rpi">, string> = {
  omaha: "Reach Omaha",
  super: "Reach a Super Regional",
  tournament: "Make the NCAA Tournament",
};
const SHORT_GOALS: Record<Exclude<GoalKind, "rpi">, string> = {
  omaha: "Omaha",
  super: "Super Regional",
  tournament: "NCAA Tournament",
};

// Event names pass through the save's naming.
export function goal_text(goal: Goal): string {
  return goal.kind === "rpi" ? `Finish in the RPI top ${goal.rpi}` : rename(LONG_GOALS[goal.kind]);
}

export function goal_short(goal: Goal): string {
  return goal.kind === "rpi" ? `RPI top ${goal.rpi}` : rename(SHORT_GOALS[goal.kind]);
}

// Whether a closed season met its goal: a postseason goal by the finish
// reached, an RPI goal by a rank at or inside the target.
const GOAL_FINISH: Record<Exclude<GoalKind, "rpi">, Finish> = { omaha: "cws", super: "super", tournament: "regional" };

export function mandate_met(goal: Goal, finish: Finish, rpi: number | null): boolean {
  if (goal.kind === "rpi") return rpi !== null && rpi <= goal.rpi;
  return finish_depth(finish) >= finish_depth(GOAL_FINISH[goal.kind]);
}

export const SECURITY_WORDS: Readonly<Record<SecurityBand, Word>> = {
  secure: { label: "Secure", tone: "good" },
  stable: { label: "Stable", tone: null },
  hot_seat: { label: "Hot Seat", tone: "bad" },
  danger: { label: "On the Brink", tone: "bad" },
};

export const PACE_WORDS: Readonly<Record<Pace, Word>> = {
  ahead: { label: "Ahead", tone: "good" },
  on_track: { label: "On Track", tone: null },
  behind: { label: "Behind", tone: "bad" },
};

export type Verdict = "exceeded" | "met" | "fell_short" | "failed";
export const VERDICT_WORDS: Readonly<Record<Verdict, Word>> = {
  exceeded: { label: "Exceeded", tone: "good" },
  met: { label: "Met", tone: null },
  fell_short: { label: "Fell Short", tone: "bad" },
  failed: { label: "Failed", tone: "bad" },
};

export type Departure = "fired" | "retired" | "left";
export const DEPARTURE_WORDS: Readonly<Record<Departure, Word>> = {
  fired: { label: "Fired", tone: null },
  retired: { label: "Retired", tone: null },
  left: { label: "Left", tone: null },
};

export type Tenure = Pick<Mandate, "firing" | "grace" | "seasons">;

export function security_footnote(t: Tenure): string {
  if (!t.firing) return "Firing off";
  return t.grace > 0 ? "Protected this season" : `Season ${t.seasons}`;
}

// The meter's zones, cut at the bands' lines: start and width in percent.
export type MeterZone = { band: SecurityBand; start: number; width: number };
export const METER_ZONES: readonly MeterZone[] = [
  { band: "danger", start: 0, width: 15 },
  { band: "hot_seat", start: 15, width: 20 },
  { band: "stable", start: 35, width: 25 },
  { band: "secure", start: 60, width: 40 },
];

// The mandate widget: the middle block ("Now") only with a rank and a pace.
export type MandateBlocks = { now: boolean; rpi_line: string | null };
export function mandate_blocks(m: Mandate): MandateBlocks {
  return {
    now: m.rpi !== null && m.pace !== null,
    rpi_line: m.goal.kind === "rpi" ? null : `RPI top ${m.goal.rpi}`,
  };
}

// Where a national rank sits on the Home tile's track, in percent.
export function rank_track(rank: number, programs: number): number {
  const p = (1 - Math.log(rank) / Math.log(Math.max(2, programs))) * 100;
  return Math.min(100, Math.max(0, p));
}

// ---- The coach-points panel ----------------------------------------------

export type RatingKey = "recruiting" | "scouting" | "development";
export const RATING_ROWS: ReadonlyArray<{ key: RatingKey; label: string; sub: string }> = [
  { key: "recruiting", label: "Recruiting", sub: "Pitch budget and card quality" },
  { key: "scouting", label: "Scouting", sub: "Scoutings a week" },
  { key: "development", label: "Development", sub: "Training picks and player growth" },
];

export const TOP_RATING = 99;

export type Pending = Record<RatingKey, number>;
export const NO_PENDING: Readonly<Pending> = { recruiting: 0, scouting: 0, development: 0 };

export function pending_total(p: Pending): number {
  return p.recruiting + p.scouting + p.development;
}

export function remaining(coach: CoachRatings, p: Pending): number {
  return coach.points - pending_total(p);
}

export function shown(coach: CoachRatings, p: Pending, key: RatingKey): number {
  return coach[key] + p[key];
}

export function can_add(coach: CoachRatings, p: Pending, key: RatingKey): boolean {
  return remaining(coach, p) > 0 && shown(coach, p, key) < TOP_RATING;
}

export function can_take(p: Pending, key: RatingKey): boolean {
  return p[key] > 0;
}

export function point_word(n: number): string {
  return n === 1 ? "point" : "points";
}

export function place_label(total: number): string {
  if (total === 0) return "Place Points";
  return `Place ${total} ${total === 1 ? "Point" : "Points"}`;
}

// One item of an effects line: its text and whether the placement raises it.
export type EffectItem = { text: string; good: boolean };
export type EffectsLine = { items: EffectItem[]; next: string | null };

function plural(n: number, one: string, many: string): string {
  return `${n} ${n === 1 ? one : many}`;
}

const NEXT_WORDS: Record<RatingKey, string> = { recruiting: "pitch", scouting: "scouting", development: "pick" };
const NEXT_INDEX: Record<RatingKey, 0 | 1 | 2> = { recruiting: 0, scouting: 1, development: 2 };

export function effects_line(key: RatingKey, now: CoachEffects, pending: CoachEffects): EffectsLine {
  let items: EffectItem[];
  if (key === "recruiting") {
    items = [
      { text: `${plural(pending.pitches, "pitch", "pitches")} a week`, good: pending.pitches > now.pitches },
      { text: `${pending.budget}-point budget`, good: pending.budget > now.budget },
    ];
  } else if (key === "scouting") {
    items = [{ text: `${plural(pending.scouts, "scouting", "scoutings")} a week`, good: pending.scouts > now.scouts }];
  } else {
    items = [
      { text: plural(pending.picks, "training pick", "training picks"), good: pending.picks > now.picks },
      { text: "player growth", good: false },
    ];
  }
  const at = pending.next[NEXT_INDEX[key]];
  return { items, next: at === null ? null : `next ${NEXT_WORDS[key]} at ${at}` };
}

// ---- The Home screen's mandate tile ----------------------------------------

export type MandateTile = {
  title: string;
  pace: Word | null; // without a pace the tile shows the target instead
  target: string;
  standing: string;
  marks: { rank: number | null; target: number };
  security: string;
};

export function mandate_tile(m: Mandate, programs: number): MandateTile {
  return {
    title: `Mandate · ${goal_short(m.goal)}`,
    pace: m.pace === null ? null : PACE_WORDS[m.pace],
    target: `RPI top ${m.goal.rpi}`,
    standing: m.rpi === null ? `Needs RPI top ${m.goal.rpi}` : `RPI ${ordinal(m.rpi)} · needs top ${m.goal.rpi}`,
    marks: { rank: m.rpi === null ? null : rank_track(m.rpi, programs), target: rank_track(m.goal.rpi, programs) },
    security: `${m.security} · ${security_footnote(m)}`,
  };
}
