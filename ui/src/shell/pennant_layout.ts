// Where the pennants hang on the main menu's wall: right to left and top to
// bottom on a canvas 800 units wide, each tilted a little about its upper
// pin. Pure, so the rows and tilts are tested without drawing.

import type { Pennant, PennantKind } from "../api/commands";

export const WALL_WIDTH = 800;
const RIGHT = 752;
const LEFT_LIMIT = 48;
const TOP = 48;
const ROW_GAP = 30;
const PENNANT_GAP = 28;
const MIN_HEIGHT = 760;
const BOTTOM_MARGIN = 48;

export const PENNANT_SIZES: Readonly<Record<PennantKind, { w: number; h: number }>> = {
  national: { w: 380, h: 124 },
  cws: { w: 330, h: 104 },
  tournament: { w: 310, h: 88 },
  conference: { w: 310, h: 88 },
};

export type Hung = { x: number; y: number; w: number; h: number; tilt: number; row: number };

// Degrees, about the upper pin; a fixed scatter so the wall looks hung by hand.
export function pennant_tilt(i: number): number {
  return 0.7 * (((37 * i) % 7) - 3);
}

export function hang_pennants(kinds: readonly PennantKind[]): { hung: Hung[]; height: number } {
  const hung: Hung[] = [];
  let right = RIGHT;
  let top = TOP;
  let row = 0;
  let row_height = 0;
  let in_row = 0;
  kinds.forEach((kind, i) => {
    const { w, h } = PENNANT_SIZES[kind];
    if (right - w < LEFT_LIMIT && in_row > 0) {
      top += row_height + ROW_GAP;
      right = RIGHT;
      row += 1;
      row_height = 0;
      in_row = 0;
    }
    hung.push({ x: right - w, y: top, w, h, tilt: pennant_tilt(i), row });
    right -= w + PENNANT_GAP;
    row_height = Math.max(row_height, h);
    in_row += 1;
  });
  const lowest = hung.reduce((m, p) => Math.max(m, p.y + p.h), 0);
  return { hung, height: Math.max(MIN_HEIGHT, lowest + BOTTOM_MARGIN) };
}

export function pennant_title(p: Pick<Pennant, "kind" | "series_name" | "conference">): string {
  const conference = p.conference ?? "Conference";
  switch (p.kind) {
    case "national":
      return "National Champions";
    case "cws":
      return p.series_name;
    case "tournament":
      return `${conference} Tournament`;
    case "conference":
      return `${conference} Champions`;
  }
}
