// A season's rates from its counts, as the Stats screen and the player's
// profile show them: each with the value a table sorts by and the text it
// shows.

import type { TeamBattingLine, TeamFieldingRow, TeamPitchingLine } from "../api/commands";
import { formatInnings, formatTenth } from "../kit/format";

// The counts the figures read: a player's season line, or any sum of them.
type Batting = Omit<TeamBattingLine, "player_id" | "name" | "position" | "war">;
type Pitching = Omit<TeamPitchingLine, "player_id" | "name" | "position" | "war">;

// A figure as shown and as sorted; `none` sorts below every number.
export type Cell = { sort: number; text: string };

export const NONE_SORT = Number.NEGATIVE_INFINITY;

function ratio(n: number, d: number, show: (v: number) => string): Cell {
  if (d <= 0) return { sort: NONE_SORT, text: "---" };
  const v = n / d;
  return { sort: v, text: show(v) };
}

const avg_text = (v: number) => v.toFixed(3).replace(/^0\./, ".");
const two = (v: number) => v.toFixed(2);

export function batting_avg(b: Batting): Cell {
  return b.ab === 0 ? { sort: 0, text: "---" } : { sort: b.h / b.ab, text: avg_text(b.h / b.ab) };
}

export function obp(b: Batting): number {
  const d = b.ab + b.bb + b.hbp + b.sf;
  return d === 0 ? 0 : (b.h + b.bb + b.hbp) / d;
}

export function slg(b: Batting): number {
  return b.ab === 0 ? 0 : (b.h + b.doubles + 2 * b.triples + 3 * b.hr) / b.ab;
}

export const rate_text = avg_text;

export function iso(b: Batting): Cell {
  return ratio(b.doubles + 2 * b.triples + 3 * b.hr, b.ab, avg_text);
}

export function babip(b: Batting): Cell {
  return ratio(b.h - b.hr, b.ab - b.so - b.hr + b.sf, avg_text);
}

export function share(n: number, pa: number): Cell {
  return ratio(n, pa, (v) => `${(v * 100).toFixed(1)}%`);
}

export function era(p: Pitching): Cell {
  return p.outs === 0 ? { sort: 99, text: "---" } : { sort: (p.er * 27) / p.outs, text: two((p.er * 27) / p.outs) };
}

export function whip(p: Pitching): Cell {
  return p.outs === 0
    ? { sort: 99, text: "---" }
    : { sort: (3 * (p.bb + p.h)) / p.outs, text: two((3 * (p.bb + p.h)) / p.outs) };
}

// The standard table's K/9 shows one decimal; the advanced table's two.
export function k9(p: Pitching, digits: 1 | 2): Cell {
  if (p.outs === 0) return { sort: digits === 1 ? 0 : NONE_SORT, text: "---" };
  const v = (p.so * 27) / p.outs;
  return { sort: v, text: v.toFixed(digits) };
}

export function per9(n: number, outs: number): Cell {
  return ratio(n * 27, outs, two);
}

export function fip(p: Pitching): Cell {
  return ratio(3 * (13 * p.hr + 3 * (p.bb + p.hbp) - 2 * p.so + p.fip_base), p.outs, two);
}

export function k_bb(p: Pitching): Cell {
  if (p.outs === 0) return { sort: NONE_SORT, text: "---" };
  return ratio(p.so, p.bb, two);
}

export function fpct(f: TeamFieldingRow): Cell {
  const d = f.po + f.a + f.e;
  return d === 0 ? { sort: 0, text: "---" } : { sort: (f.po + f.a) / d, text: avg_text((f.po + f.a) / d) };
}

export const innings = formatInnings;
export const tenth = formatTenth;
