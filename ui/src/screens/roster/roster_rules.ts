// What only the roster screens work out: the class order of the ratings
// list and the position a board row is suggested for, with the depth each
// position wants. Pure, so it is tested without drawing.

import type { BoardRow, ClassLabel, Position } from "../../api/commands";
import { group_of, group_positions } from "../../parts/player_rules";

export const CLASS_ORDER: readonly ClassLabel[] = ["IN", "FR", "SO", "JR", "SR", "--"];

export function class_order(label: string): number {
  const i = CLASS_ORDER.indexOf(label as ClassLabel);
  return i < 0 ? CLASS_ORDER.length : i;
}

// A DH must beat a fielding spot by this much to be worth suggesting, and
// any suggestion must beat the listed position by the same margin.
export const SUGGEST_MARGIN = 3;

// The position a board row would rate best at, when it is clearly better
// than where he is listed; null otherwise.
export function suggested_position(row: Pick<BoardRow, "listed" | "ovr_at">): Position | null {
  const positions = group_positions(group_of(row.listed));
  const at = (p: Position) => row.ovr_at[positions.indexOf(p)] ?? 0;
  let best = row.listed;
  for (const p of positions) {
    const value = at(p) - (p === "DH" ? SUGGEST_MARGIN : 0);
    if (value > at(best)) best = p;
  }
  if (best === row.listed || at(best) < at(row.listed) + SUGGEST_MARGIN) return null;
  return best;
}

// The fewest players a group should have at each position before it looks thin.
export const POSITION_MINIMUMS: Readonly<Record<Position, number>> = {
  C: 2,
  "1B": 1,
  "2B": 1,
  SS: 1,
  "3B": 1,
  LF: 1,
  CF: 1,
  RF: 1,
  DH: 0,
  SP: 5,
  RP: 6,
};
