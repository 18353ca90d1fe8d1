// Team Review's body: the season's standouts by WAR and the program measured
// against the field. Pure, so each is tested by a table; the screen only
// draws.

import type { TeamBattingLine, TeamPitchingLine, TeamRank, TeamStats } from "../../api/commands";
import { batting_avg, era, innings } from "../../parts/stat_rates";

export const STANDOUTS = 6;

export type Standout = { kind: "batting"; line: TeamBattingLine } | { kind: "pitching"; line: TeamPitchingLine };

// The highest WAR of the batting and pitching lines taken together, so a
// two-way player may stand twice; equal WAR keeps batting lines first, each
// list in its own order.
export function standouts(stats: TeamStats, count = STANDOUTS): Standout[] {
  const all: Standout[] = [
    ...stats.batting.map((line): Standout => ({ kind: "batting", line })),
    ...stats.pitching.map((line): Standout => ({ kind: "pitching", line })),
  ];
  return all.sort((a, b) => b.line.war - a.line.war).slice(0, count);
}

export type Figure = { label: string; value: string };

// The three counts a standout's card shows beside his WAR.
export function standout_figures(s: Standout): Figure[] {
  if (s.kind === "batting")
    return [
      { label: "AVG", value: batting_avg(s.line).text },
      { label: "HR", value: String(s.line.hr) },
      { label: "RBI", value: String(s.line.rbi) },
    ];
  return [
    { label: "ERA", value: era(s.line).text },
    { label: "IP", value: innings(s.line.outs) },
    { label: "SO", value: String(s.line.so) },
  ];
}

// ---- Against the field ----------------------------------------------------

export const FIELD_GROUPS = [
  { group: "batting", label: "Batting" },
  { group: "pitching", label: "Pitching" },
  { group: "fielding", label: "Fielding" },
] as const;

export type FieldTable = {
  group: TeamRank["group"];
  label: string;
  rows: TeamRank[];
  nationalTitle: string;
  conferenceTitle: string;
};

// One table per group that has rows, in the answer's order; each table's
// rank tooltips count the teams of its first row.
export function field_tables(ranks: readonly TeamRank[]): FieldTable[] {
  const out: FieldTable[] = [];
  for (const { group, label } of FIELD_GROUPS) {
    const rows = ranks.filter((r) => r.group === group);
    const first = rows[0];
    if (first === undefined) continue;
    out.push({
      group,
      label,
      rows,
      nationalTitle: `National rank, of ${first.teams}`,
      conferenceTitle: `Conference rank, of ${first.conference_teams}`,
    });
  }
  return out;
}

// A value as its kind reads: an average, two decimals, or a whole count.
export function field_value(kind: TeamRank["kind"], value: number): string {
  if (kind === "rate") return value.toFixed(3).replace(/^(-?)0\./, "$1.");
  if (kind === "per") return value.toFixed(2);
  return String(Math.round(value));
}

// Good in the first quarter of the count, bad past the third.
export function rank_tone(rank: number, count: number): "good" | "bad" | null {
  if (rank <= Math.ceil(count / 4)) return "good";
  if (rank > Math.floor((count * 3) / 4)) return "bad";
  return null;
}
