// How every screen names and orders a player: positions and their groups,
// rating labels, the ratings that count at a position, class names and the
// potential order. Pure tables and small functions, tested without drawing.

import type { ClassLabel, Position } from "../api/commands";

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
