// Season lines as the lineup screen writes them: rates with three decimals,
// innings, run averages and fielding runs.

import type { FieldingLine, HitPosition, TeamBattingLine, TeamPitchingLine } from "../../api/commands";
import { formatInnings, formatRate, formatRunAverage, formatSigned } from "../../kit/format";

export function avg(b: TeamBattingLine): string {
  return formatRate(b.h, b.ab);
}

function obp_parts(b: TeamBattingLine): [number, number] {
  return [b.h + b.bb + b.hbp, b.ab + b.bb + b.hbp + b.sf];
}

function total_bases(b: TeamBattingLine): number {
  return b.h + b.doubles + 2 * b.triples + 3 * b.hr;
}

export function obp(b: TeamBattingLine): string {
  return formatRate(...obp_parts(b));
}

export function slg(b: TeamBattingLine): string {
  return formatRate(total_bases(b), b.ab);
}

export function ops(b: TeamBattingLine): string {
  const [on, chances] = obp_parts(b);
  if (chances <= 0 || b.ab <= 0) return "---";
  return (on / chances + total_bases(b) / b.ab).toFixed(3).replace(/^0\./, ".");
}

// OPS as a number for sorting; lines without one sort last.
export function ops_value(b: TeamBattingLine | null): number {
  if (!b) return -1;
  const [on, chances] = obp_parts(b);
  if (chances <= 0 || b.ab <= 0) return -1;
  return on / chances + total_bases(b) / b.ab;
}

export function innings(p: TeamPitchingLine): string {
  return formatInnings(p.outs);
}

export function era(p: TeamPitchingLine): string {
  return formatRunAverage(p.er, p.outs);
}

export function whip(p: TeamPitchingLine): string {
  if (p.outs === 0) return "---";
  return ((3 * (p.h + p.bb)) / p.outs).toFixed(2);
}

export function runs(value: number | null): string {
  return value === null ? "—" : formatSigned(value, 1);
}

export function fielding_at(lines: readonly FieldingLine[], position: HitPosition): FieldingLine | undefined {
  return lines.find((f) => f.position === position);
}

export function fielding_pct(f: FieldingLine): string {
  return formatRate(f.po + f.a, f.po + f.a + f.e);
}
