// Choosing a program: the list's filters, the first program offered, and the
// new coach's split of 100 points with what makes "Take Over" possible.

import type { ProgramCard } from "../../api/commands";

export type Band = "all" | "elite" | "contender" | "build";

export const BANDS: ReadonlyArray<{ value: Band; label: string }> = [
  { value: "all", label: "All" },
  { value: "elite", label: "Elite" },
  { value: "contender", label: "Contender" },
  { value: "build", label: "Build" },
];

export function in_band(prestige: number, band: Band): boolean {
  switch (band) {
    case "elite":
      return prestige >= 80;
    case "contender":
      return prestige >= 60 && prestige < 80;
    case "build":
      return prestige < 60;
    default:
      return true;
  }
}

export const ALL_CONFERENCES = "";

export type ProgramFilter = { conference: string; band: Band; query: string };

export function filter_programs(programs: readonly ProgramCard[], filter: ProgramFilter): ProgramCard[] {
  const q = filter.query.trim().toLowerCase();
  return programs.filter(
    (p) =>
      (filter.conference === ALL_CONFERENCES || p.conference === filter.conference) &&
      in_band(p.prestige, filter.band) &&
      (q === "" || `${p.school} ${p.nickname} ${p.city} ${p.state}`.toLowerCase().includes(q)),
  );
}

// Each conference once, A to Z, with its number of programs.
export function conference_choices(programs: readonly ProgramCard[]): Array<{ abbrev: string; count: number }> {
  const counts = new Map<string, number>();
  for (const p of programs) counts.set(p.conference, (counts.get(p.conference) ?? 0) + 1);
  return [...counts].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)).map(([abbrev, count]) => ({ abbrev, count }));
}

// The most prestigious program; the first listed among equals.
export function first_choice(programs: readonly ProgramCard[]): ProgramCard | undefined {
  let best: ProgramCard | undefined;
  for (const p of programs) if (!best || p.prestige > best.prestige) best = p;
  return best;
}

export const POINTS_TOTAL = 100;
export const POINTS_MIN = 1;
export const POINTS_MAX = 50;
export const START_POINTS = [34, 33, 33] as const;

export type Points = readonly [recruiting: number, scouting: number, development: number];

export function points_left(points: Points): number {
  return POINTS_TOTAL - points.reduce((sum, n) => sum + n, 0);
}

export function points_counter(points: Points): string {
  const left = points_left(points);
  return left >= 0 ? `${left} to place` : `${-left} over`;
}

export function can_take_over(first: string, last: string, points: Points): boolean {
  return (
    first.trim() !== "" &&
    last.trim() !== "" &&
    points_left(points) === 0 &&
    points.every((n) => Number.isInteger(n) && n >= POINTS_MIN && n <= POINTS_MAX)
  );
}

// Why Take Over waits, said under it; null once it can go.
export function take_over_wait(first: string, last: string, points: Points): string | null {
  if (first.trim() === "" || last.trim() === "") return "Enter the head coach's first and last name";
  const left = points_left(points);
  const word = (n: number) => (n === 1 ? "point" : "points");
  if (left > 0) return `Place ${left} more ${word(left)} to take over`;
  if (left < 0) return `Take back ${-left} ${word(-left)}: the skills add up to ${POINTS_TOTAL}`;
  if (!points.every((n) => Number.isInteger(n) && n >= POINTS_MIN && n <= POINTS_MAX))
    return `Each skill takes ${POINTS_MIN} to ${POINTS_MAX} points`;
  return null;
}
