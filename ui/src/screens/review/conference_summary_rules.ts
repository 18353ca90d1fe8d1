// The Conference Summary's rules: how far a conference moved, the badge and
// spotlights that say so, the member and season texts of its row, the bar
// scale and which parts of the page a narrow window drops. Pure.

import type { ConferenceSummaryRow, Finish, RevenueReview } from "../../api/commands";
import { formatMoney, formatSigned } from "../../kit/format";
import { finish_label, ordinal } from "../../parts/words";
import { rename } from "../../naming/naming";

export const THIN_SPACE = "\u2009";

// Positive when the conference climbed.
export function rank_movement(row: ConferenceSummaryRow): number {
  return row.rank_before !== null && row.rank !== null ? row.rank_before - row.rank : 0;
}

export function payout_change(row: ConferenceSummaryRow): number {
  return row.payout !== null && row.payout_before !== null ? row.payout - row.payout_before : 0;
}

export function prestige_change(row: ConferenceSummaryRow): number {
  return row.prestige !== null && row.prestige_before !== null ? row.prestige - row.prestige_before : 0;
}

export type Badge =
  { kind: "out" } | { kind: "new" } | { kind: "up" | "down"; size: number; text: string; spoken: string } | null;

export function movement_badge(row: ConferenceSummaryRow): Badge {
  if (row.rank === null) return { kind: "out" };
  if (row.rank_before === null) return { kind: "new" };
  const move = rank_movement(row);
  if (move === 0) return null;
  const size = Math.abs(move);
  return move > 0
    ? { kind: "up", size, text: `↑${THIN_SPACE}${size}`, spoken: `Up ${size}` }
    : { kind: "down", size, text: `↓${THIN_SPACE}${size}`, spoken: `Down ${size}` };
}

export type Spotlight = { row: ConferenceSummaryRow; value: number } | null;

// Among ranked rows, the largest value above 0; a tie goes to the row
// listed first.
function spotlight(rows: readonly ConferenceSummaryRow[], value: (row: ConferenceSummaryRow) => number): Spotlight {
  let best: Spotlight = null;
  for (const row of rows) {
    if (row.rank === null) continue;
    const v = value(row);
    if (v > 0 && (best === null || v > best.value)) best = { row, value: v };
  }
  return best;
}

export function spotlights(rows: readonly ConferenceSummaryRow[]): {
  climb: Spotlight;
  raise: Spotlight;
  cut: Spotlight;
} {
  return {
    climb: spotlight(rows, rank_movement),
    raise: spotlight(rows, payout_change),
    cut: spotlight(rows, (r) => -payout_change(r)),
  };
}

export function bar_scale(rows: readonly ConferenceSummaryRow[]): number {
  let scale = 1;
  for (const r of rows) scale = Math.max(scale, r.payout ?? 0, r.payout_before ?? 0);
  return scale;
}

export function bar_share(amount: number | null, scale: number): number {
  return amount === null ? 0 : Math.min(1, Math.max(0, amount / scale));
}

export function ranked_count(rows: readonly ConferenceSummaryRow[]): number {
  return rows.filter((r) => r.rank !== null).length;
}

export function user_row(
  rows: readonly ConferenceSummaryRow[],
  review: RevenueReview | null,
): ConferenceSummaryRow | undefined {
  return review === null ? undefined : rows.find((r) => r.conference_id === review.conference_id);
}

export function members_text(row: ConferenceSummaryRow): string {
  const count =
    row.members_before > 0 && row.members_before !== row.members
      ? `${row.members_before} → ${row.members}`
      : `${row.members}`;
  const last = row.rank_before === null ? "" : ` · ${ordinal(row.rank_before)} last year`;
  return `${count} schools${last}`;
}

export function bids_text(bids: number): string {
  return bids === 1 ? " bid" : " bids";
}

// The finishes short of the title that earn a "Best:" label.
const BEST_FINISHES: readonly Finish[] = ["regional", "super", "cws", "finals"];

// The "Best:" label of a finish short of the title, through the naming.
export function best_label(finish: Finish): string | null {
  return BEST_FINISHES.includes(finish) ? finish_label(finish) : null;
}

export function omaha_word(): string {
  return rename("Omaha");
}

export function prestige_text(value: number | null): string {
  return value === null ? "—" : value.toFixed(1);
}

export function money_or_dash(value: number | null): string {
  return value === null ? "—" : formatMoney(value);
}

// Under the next payout: the change against last year's books, or the note
// that the payout lands at the budget.
export function next_payout_note(row: ConferenceSummaryRow, review: RevenueReview, year: number): string {
  if (row.payout === null || review.previous_payout === null) return "Per school, at Budget";
  return `${formatMoney(row.payout - review.previous_payout, true)} vs. your ${year - 1} books`;
}

export function prestige_note(row: ConferenceSummaryRow): string {
  if (row.prestige_before === null) return "No season baseline";
  return `${formatSigned(prestige_change(row), 1)} from ${row.prestige_before.toFixed(1)}`;
}

export function ranked_line(row: ConferenceSummaryRow, ranked: number): string | null {
  return row.rank === null ? null : `Ranked ${ordinal(row.rank)} of ${ranked}`;
}

export const SEASON_COLUMN_MAX = 1180;
export const STACKED_MAX = 900;

export function layout_for(width: number): { season: boolean; stacked: boolean } {
  return { season: width > SEASON_COLUMN_MAX, stacked: width <= STACKED_MAX };
}
