// What the roster screens show of a player and how they order him: rating
// labels, the ratings that count at a position, class names, the position
// and potential orders, and the position a board row is suggested for. Pure
// tables and small functions, tested without drawing.

import type { BoardRow, ClassLabel, Position } from "../../api/commands";

export const POSITIONS: readonly Position[] = ["C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "DH", "SP", "RP"];
export const HITTER_POSITIONS: readonly Position[] = POSITIONS.slice(0, 9);
export const PITCHER_POSITIONS: readonly Position[] = ["SP", "RP"];

export type Group = "hitters" | "pitchers";

export function is_pitcher(position: Position): boolean {
  return position === "SP" || position === "RP";
}

export function group_of(position: Position): Group {
  return is_pitcher(position) ? "pitchers" : "hitters";
}

export function group_positions(group: Group): readonly Position[] {
  return group === "pitchers" ? PITCHER_POSITIONS : HITTER_POSITIONS;
}

// Unknown texts sort after every position.
export function position_order(position: string): number {
  const i = POSITIONS.indexOf(position as Position);
  return i < 0 ? POSITIONS.length : i;
}

export type RatingLabel = { short: string; full: string };

export const HITTING_LABELS: readonly RatingLabel[] = [
  { short: "Con", full: "Contact" },
  { short: "Pow", full: "Power" },
  { short: "Eye", full: "Eye" },
  { short: "Spd", full: "Speed" },
  { short: "C Gl", full: "Catcher glove" },
  { short: "IF Gl", full: "Infield glove" },
  { short: "OF Gl", full: "Outfield glove" },
  { short: "Arm", full: "Arm" },
];

export const PITCHING_LABELS: readonly RatingLabel[] = [
  { short: "Sta", full: "Stamina" },
  { short: "Fb", full: "Fastball" },
  { short: "Off", full: "Offspeed" },
  { short: "Ctl", full: "Control" },
  { short: "IQ", full: "IQ" },
];

export function rating_labels(position: Position): readonly RatingLabel[] {
  return is_pitcher(position) ? PITCHING_LABELS : HITTING_LABELS;
}

// Indices into the player's set of the ratings his position uses; the rest
// are shown dimmed.
const COUNTING: Readonly<Record<Position, readonly number[]>> = {
  C: [0, 1, 2, 4, 7],
  "1B": [0, 1, 2, 5],
  "2B": [0, 1, 2, 3, 5, 7],
  SS: [0, 1, 2, 3, 5, 7],
  "3B": [0, 1, 2, 3, 5, 7],
  LF: [0, 1, 2, 3, 6, 7],
  CF: [0, 1, 2, 3, 6, 7],
  RF: [0, 1, 2, 3, 6, 7],
  DH: [0, 1, 2],
  SP: [0, 1, 2, 3, 4],
  RP: [0, 1, 2, 3, 4],
};

export function counts_at(position: Position, index: number): boolean {
  return COUNTING[position].includes(index);
}

// The indices that do not count at the position, for dimming.
export function dimmed_at(position: Position): number[] {
  const size = rating_labels(position).length;
  return Array.from({ length: size }, (_, i) => i).filter((i) => !counts_at(position, i));
}

export const CLASS_NAMES: Readonly<Record<ClassLabel, string>> = {
  IN: "Incoming",
  FR: "Freshman",
  SO: "Sophomore",
  JR: "Junior",
  SR: "Senior",
  "--": "",
};

export const CLASS_ORDER: readonly ClassLabel[] = ["IN", "FR", "SO", "JR", "SR", "--"];

export function class_order(label: string): number {
  const i = CLASS_ORDER.indexOf(label as ClassLabel);
  return i < 0 ? CLASS_ORDER.length : i;
}

// A+ 12, A 11, A- 10, B+ 9 ... D- 1; anything else 0.
export function potential_score(grade: string): number {
  const base = { A: 10, B: 7, C: 4, D: 1 }[grade.charAt(0)];
  if (base === undefined) return 0;
  const mark = grade.slice(1);
  if (mark === "+") return base + 2;
  if (mark === "") return base + 1;
  if (mark === "-") return base;
  return 0;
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
