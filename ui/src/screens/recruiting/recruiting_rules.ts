// The recruiting pages' display rules: which tabs and filters the board
// offers and the page it asks for (the back end filters, orders and pages
// it), what its cells and the signing panel read, and how a pitch in
// progress reads against the budget and the recruit's interest. The game's
// rules stay in the back end; these only arrange what it answered.

import type {
  PitchCard,
  PitchRival,
  PitchStanding,
  PitchView,
  Position,
  RecruitRow,
  RecruitTab,
  RecruitingCoach,
  RecruitingStage,
  RecruitsViewArg,
  SigningLine,
} from "../../api/commands";
import { ordinal } from "../../parts/words";

export type Mode = "pitching" | "signing" | "done";

export function mode_of(stage: RecruitingStage): Mode {
  return stage === "signing" || stage === "done" ? stage : "pitching";
}

// ---- Words -------------------------------------------------------------

export type NeedLabel = "High" | "Med" | "Low";

export function need_label(need: number): NeedLabel {
  if (need >= 0.7) return "High";
  if (need >= 0.35) return "Med";
  return "Low";
}

// A card is named by what it costs on average.
export function card_name(card: PitchCard): string {
  const average = (card.cost.min + card.cost.max) / 2;
  if (average < 3.5) return "Phone Call";
  if (average < 5) return "Film Session";
  if (average < 6.5) return "Campus Visit";
  if (average < 8) return "Home Visit";
  return "Official Visit";
}

export function range_text(min: number, max: number): string {
  return min === max ? String(min) : `${min}\u2013${max}`;
}

// The "Line" cell: how many schools stand ahead of the user, or that he is up.
export function line_text(line: SigningLine | null): { text: string; school: string | null } {
  if (!line) return { text: "Out", school: null };
  const ahead = line.place - 1;
  if (ahead > 0) return { text: `${ahead} ahead`, school: line.ahead[0]?.school ?? null };
  return { text: "You're up", school: line.next ? `${line.next.school} next` : null };
}

export function line_hint(line: SigningLine | null): string {
  if (!line) return "";
  const ahead = line.place - 1;
  if (ahead > 0) {
    const named = line.ahead.map((e) => e.school);
    const more = ahead - named.length;
    return `Ahead of you: ${named.join(", ")}${more > 0 ? `, +${more}` : ""}`;
  }
  return line.next ? `${line.next.school} gets him if you pass` : "No one gets him if you pass";
}

// The "Interest" cell of the pitching weeks and the gap to the leader.
export function interest_text(row: RecruitRow): { text: string; school: string | null } {
  return row.signed_with !== null
    ? { text: "Signed", school: row.signed_with }
    : { text: ordinal(row.rank), school: null };
}

export function gap_text(row: RecruitRow): { text: string; tone: "good" | "muted" | "plain" } {
  if (row.signed_with !== null) return { text: "\u2013", tone: "plain" };
  if (row.gap === 0) return { text: "0", tone: "plain" };
  if (row.gap > 0) return { text: `+${row.gap}`, tone: "good" };
  return { text: `\u2212${-row.gap}`, tone: "muted" };
}

// The scouting reveal: the new estimate's midpoint against the old one.
export function reveal_text(
  before: { lo: number; hi: number } | null,
  after: { lo: number; hi: number } | null,
): { text: string; move: "up" | "down" | "flat" } | null {
  if (!after) return null;
  const mid = (e: { lo: number; hi: number }) => (e.lo + e.hi) / 2;
  const diff = Math.round(mid(after) - (before ? mid(before) : mid(after)));
  const text = diff > 0 ? `+${diff}` : diff < 0 ? `\u2212${-diff}` : "\u00b10";
  return { text, move: diff >= 2 ? "up" : diff <= -2 ? "down" : "flat" };
}

// ---- Tabs, filters and order ---------------------------------------------

export type Tab = RecruitTab;

export const TAB_LABELS: Record<Tab, string> = {
  all: "All",
  favorites: "Favorites",
  scouted: "Scouted",
  unscouted: "Unscouted",
  pitched: "Pitched",
  leading: "Leading",
  signed: "Signed",
  unsigned: "Unsigned",
};

export function tabs_of(mode: Mode): Tab[] {
  if (mode === "signing") return ["leading", "signed", "favorites", "unsigned"];
  if (mode === "done") return ["signed", "unsigned"];
  return ["all", "favorites", "scouted", "unscouted", "pitched"];
}

export const HITTERS = ["C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "DH"] as const;
export const PITCHERS = ["SP", "RP"] as const;
export const POSITIONS = [...HITTERS, ...PITCHERS] as const;

export type Filters = {
  positions: readonly string[];
  stars: number | "all";
  reach: number;
  range: number;
  need: "all" | "high" | "med";
  search: string;
};

export const DEFAULT_FILTERS: Filters = { positions: [], stars: "all", reach: 0, range: 0, need: "all", search: "" };

export function filters_changed(f: Filters): boolean {
  return (
    f.positions.length > 0 ||
    f.stars !== "all" ||
    f.reach !== 0 ||
    f.range !== 0 ||
    f.need !== "all" ||
    f.search.trim() !== ""
  );
}

// No line counts as the back of every line.
export function line_place(row: RecruitRow): number {
  return row.line ? row.line.place : 9999;
}

export const BOARD_LIMIT = 400;

// The page the board asks for: the tab's rows that pass the filters, in the
// board's order or by the column sorted, the first `BOARD_LIMIT`. The search
// goes trimmed; the back end matches it ignoring case and accents.
export function board_view(tab: Tab, f: Filters, sort: { key: string; desc: boolean } | null): RecruitsViewArg {
  return {
    tab,
    positions: [...f.positions] as Position[],
    stars: f.stars === "all" ? null : f.stars,
    reach: f.reach,
    range: f.range,
    need: f.need,
    search: f.search.trim(),
    sort: sort?.key ?? null,
    desc: sort?.desc ?? true,
    offset: 0,
    limit: BOARD_LIMIT,
  };
}

export function board_count_text(count: number): string {
  return count > BOARD_LIMIT ? `Top ${BOARD_LIMIT} of ${count}` : `${count} recruits`;
}

const GRADES = ["D-", "D", "D+", "C-", "C", "C+", "B-", "B", "B+", "A-", "A", "A+"];

// Column sort keys; descending puts the best first.
export function potential_key(potential: string | null): number {
  return potential === null ? -1 : GRADES.indexOf(potential) + 1 || -1;
}

export function estimate_key(ovr: { lo: number; hi: number } | null): number {
  return ovr ? ovr.lo + ovr.hi : -1;
}

export function position_key(position: string): number {
  return (POSITIONS as readonly string[]).indexOf(position);
}

// The selection: the clicked recruit while he is listed (on Signing Day also
// an unsigned one filtered out), else the first listed row.
export function selected_id(
  listed: readonly RecruitRow[],
  all: readonly RecruitRow[],
  chosen: number | null,
  mode: Mode,
): number | null {
  if (chosen !== null) {
    if (listed.some((r) => r.id === chosen)) return chosen;
    if (mode === "signing" && all.some((r) => r.id === chosen && r.signed_with === null)) return chosen;
  }
  return listed[0]?.id ?? null;
}

// ---- The staff's budget ------------------------------------------------------

export function coaches_by_rating(coaches: readonly RecruitingCoach[]): RecruitingCoach[] {
  return [...coaches].sort((a, b) => b.recruiting - a.recruiting || a.coach_id - b.coach_id);
}

// Whether a coach button may pitch this recruit: not one pitched this week,
// and the coach has a pitch left.
export function can_pitch(row: RecruitRow, coach: RecruitingCoach, mode: Mode): boolean {
  return mode === "pitching" && row.signed_with === null && !row.pitched_this_week && coach.used < coach.max;
}

export function scouts_left_after(scouts_used: number, scouts_max: number): number {
  return Math.max(0, scouts_max - scouts_used - 1);
}

// ---- Signing Day -----------------------------------------------------------

export function signing_leads(rows: readonly RecruitRow[]): RecruitRow[] {
  return rows.filter((r) => r.signed_with === null && r.leading).sort((a, b) => b.stars - a.stars || b.need - a.need);
}

export function waiting_on(rows: readonly RecruitRow[]): RecruitRow[] {
  return rows
    .filter((r) => r.signed_with === null && !r.leading && r.line !== null && (r.pitches > 0 || r.favorite))
    .sort((a, b) => line_place(a) - line_place(b) || b.stars - a.stars);
}

export type ConfirmState = { label: string; disabled: boolean; note: string; error: boolean };

export function confirm_state(leads: number, picks: number, open: number): ConfirmState {
  let label: string;
  if (leads === 0) label = open > 0 ? "Next Wave" : "Finish Signing";
  else if (picks === 0) label = "Pass on All";
  else if (picks < leads) label = `Sign ${picks} · Pass ${leads - picks}`;
  else label = `Sign ${picks}`;
  if (picks > open) return { label, disabled: true, note: `${open} spots open`, error: true };
  return { label, disabled: false, note: `${open - picks} spots left after this wave`, error: false };
}

export function signing_head(
  on_board: number,
  class_rank: number | null,
  class_points: number,
  leads: number,
  open: number,
): string {
  let text = `${on_board} unsigned nationally`;
  if (class_rank !== null && class_points > 0) text += ` · Class rank ${ordinal(class_rank)}`;
  if (open === 0) text += " · Roster full";
  else if (leads === 0) text += " · No one picks you first";
  else text += ` · ${leads} ${leads === 1 ? "recruit picks" : "recruits pick"} you first`;
  return text;
}

export function results_title(first: number, last: number): string {
  return first === last ? `Wave ${first}` : `Waves ${first}\u2013${last}`;
}

export function results_count(signed: number, done: boolean): string {
  if (signed > 0) return `${signed} Signed`;
  return done ? "Signing Complete" : "No Signings";
}

// ---- The pitch -----------------------------------------------------------

export function gain_so_far(pitch: PitchView): number {
  return pitch.status === "busted" ? 0 : (pitch.result ?? pitch.gained);
}

// The recruit's list of most interested programs; a standing below it is
// not named.
export const STANDING_SHOWN = 10;

export function standing_shown(s: PitchStanding | null): s is PitchStanding {
  return s !== null && s.rank <= STANDING_SHOWN;
}

export type LadderRow = {
  program_id: number;
  school: string;
  total: number;
  rank: number;
  role: "above" | "you" | "passed";
};

// The result ladder beside the standing: the user ("You") with the one
// program just above him and every program his gain has carried him past.
// Nothing when the standing isn't shown.
export function result_ladder(s: PitchStanding | null, user_id: number): LadderRow[] {
  if (!standing_shown(s)) return [];
  const row = (e: PitchRival, role: LadderRow["role"]): LadderRow => ({
    program_id: e.program_id,
    school: e.school,
    total: e.interest,
    rank: e.rank,
    role,
  });
  return [
    ...(s.above ? [row(s.above, "above")] : []),
    { program_id: user_id, school: "You", total: s.interest, rank: s.rank, role: "you" },
    ...s.passed.map((e) => row(e, "passed")),
  ];
}

// The receipt of the chosen recruit, while the week it was made in lasts:
// a later week or Signing Day starts without one.
export function receipt_shown<R extends { recruitId: number; week: number; mode: Mode }>(
  receipt: R | null,
  recruitId: number,
  week: number,
  mode: Mode,
): R | null {
  return receipt && receipt.recruitId === recruitId && receipt.week === week && receipt.mode === mode ? receipt : null;
}

export function standing_text(s: PitchStanding | null): string {
  if (!standing_shown(s)) return `Outside top ${STANDING_SHOWN}`;
  if (s.above && s.to_pass !== null) return `+${s.to_pass} to pass ${s.above.school}`;
  if (s.below)
    return s.below.interest === s.interest
      ? `Tied with ${s.below.school}`
      : `Leads ${s.below.school} by ${s.interest - s.below.interest}`;
  return "Leads";
}

export function pitch_result_text(pitch: PitchView, start_rank: number, end_rank: number): string {
  if (pitch.status === "busted")
    return `Busted \u2212${pitch.gained}${start_rank <= 10 ? ` · holds ${ordinal(start_rank)}` : ""}`;
  const gain = gain_so_far(pitch);
  const why = pitch.status === "exhausted" ? "Budget spent" : "Interest";
  const move =
    end_rank < start_rank ? `Up to ${ordinal(end_rank)} (+${start_rank - end_rank})` : `Holds ${ordinal(end_rank)}`;
  return `+${gain} ${why} · ${move}`;
}

export function bank_label(gained: number): string {
  return gained > 0 ? `Bank +${gained}` : "End Pitch";
}
