// What the Development screen works out from the year's report: each
// player's gain, the four tiles, the three highlight lists and the class
// breakdown. Pure, so the rules are tested without drawing anything.

import type { ClassLabel, DevelopmentReportRow } from "../../api/commands";

export function gain(row: Pick<DevelopmentReportRow, "ovr_before" | "ovr_after">): number {
  return row.ovr_after - row.ovr_before;
}

export type Summary = { players: number; average: number; improved: number; best: number | null };

export function summary(rows: readonly DevelopmentReportRow[]): Summary {
  const gains = rows.map(gain);
  return {
    players: rows.length,
    average: rows.length === 0 ? 0 : gains.reduce((a, b) => a + b, 0) / rows.length,
    improved: gains.filter((g) => g > 0).length,
    best: rows.length === 0 ? null : Math.max(...gains),
  };
}

const HIGHLIGHT_SIZE = 3;

// Stable sorts: equal gains keep the report's order.
export function highlights(rows: readonly DevelopmentReportRow[]) {
  const by_gain = [...rows].sort((a, b) => gain(b) - gain(a));
  return {
    jumps: by_gain.slice(0, HIGHLIGHT_SIZE),
    freshmen: by_gain.filter((r) => r.class === "FR").slice(0, HIGHLIGHT_SIZE),
    stalled: [...rows]
      .filter((r) => gain(r) <= 0)
      .sort((a, b) => gain(a) - gain(b))
      .slice(0, HIGHLIGHT_SIZE),
  };
}

export type ClassRow = { label: ClassLabel; players: number; average: number };

const CLASSES: readonly ClassLabel[] = ["FR", "SO", "JR", "SR"];

// One row per class that developed; shown only when more than one did.
// Players without a class count in none.
export function class_rows(rows: readonly DevelopmentReportRow[]): ClassRow[] {
  return CLASSES.flatMap((label) => {
    const of_class = rows.filter((r) => r.class === label);
    if (of_class.length === 0) return [];
    return [{ label, players: of_class.length, average: of_class.reduce((n, r) => n + gain(r), 0) / of_class.length }];
  });
}

export function shows_classes(rows: readonly DevelopmentReportRow[]): boolean {
  return class_rows(rows).length > 1;
}

export const RATING_NAMES: Readonly<Record<string, string>> = {
  contact: "Contact",
  power: "Power",
  eye: "Eye",
  speed: "Speed",
  c_glove: "Catcher glove",
  if_glove: "Infield glove",
  of_glove: "Outfield glove",
  arm: "Arm",
  stamina: "Stamina",
  fastball: "Fastball",
  offspeed: "Offspeed",
  control: "Control",
  iq: "IQ",
};

export function rating_name(name: string): string {
  return RATING_NAMES[name] ?? name;
}

// The selected row: the chosen player while he is in the report, else the
// largest gain (the report's first row).
export function selected_row(
  rows: readonly DevelopmentReportRow[],
  chosen: number | null,
): DevelopmentReportRow | undefined {
  return rows.find((r) => r.player_id === chosen) ?? rows[0];
}
