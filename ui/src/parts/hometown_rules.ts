// The hometown map's arithmetic: players grouped into towns on the map, the
// size of a town's dot, the click cycle, the tip's side, the summary tiles'
// figures, the players by state and the History view's spans. Pure.

import type { HometownPlayer } from "../api/commands";
import { EN_DASH } from "../kit/format";

// The drawing's frame; the atlas outlines come already projected into it.
export const MAP_WIDTH = 975;
export const MAP_HEIGHT = 610;

// A projection from longitude and latitude into the frame; null off the map.
export type Projector = (lon: number, lat: number) => readonly [number, number] | null;

export type Town = {
  key: string;
  x: number;
  y: number;
  hometown: string;
  state: string;
  miles: number;
  players: HometownPlayer[];
};

// Players grouped by hometown and state in list order. A town takes the
// position and miles of its first player who lands on the map; players of a
// town that never lands are left off. Larger towns are drawn first so small
// dots stay on top; equal counts keep their order.
export function map_towns(players: readonly HometownPlayer[], project: Projector): Town[] {
  const towns = new Map<string, Town>();
  for (const p of players) {
    const key = `${p.hometown}\u0000${p.home_state}`;
    const town = towns.get(key);
    if (town !== undefined) {
      town.players.push(p);
      continue;
    }
    const at = project(p.lon, p.lat);
    if (at === null) continue;
    towns.set(key, {
      key,
      x: at[0],
      y: at[1],
      hometown: p.hometown,
      state: p.home_state,
      miles: p.miles,
      players: [p],
    });
  }
  return [...towns.values()].sort((a, b) => b.players.length - a.players.length);
}

export function town_radius(count: number): number {
  return Math.min(18, 4 + 3.2 * Math.sqrt(Math.max(0, count - 1)));
}

// A click walks the town's players: the one after the selection, back to the
// first past the last or when the selection lives elsewhere.
export function next_in_town(town: Pick<Town, "players">, selected: number | null): number | undefined {
  const at = town.players.findIndex((p) => p.id === selected);
  return town.players[(at + 1) % town.players.length]?.id;
}

// Past this share of the width the tip opens to the left of its dot.
export function tip_flipped(x: number): boolean {
  return x > 0.62 * MAP_WIDTH;
}

export function years_text(p: Pick<HometownPlayer, "first_year" | "last_year" | "current">): string {
  if (p.first_year === null) return p.current ? "Now" : "";
  if (p.last_year === null || p.first_year === p.last_year) return String(p.first_year);
  return `${p.first_year}${EN_DASH}${String(p.last_year % 100).padStart(2, "0")}`;
}

export function miles_text(miles: number): string {
  return `${miles.toLocaleString("en-US")} mi`;
}

export type HometownSummary = {
  players: number;
  states: number;
  in_state: number;
  near: number;
  median: number;
  farthest: number;
};

export const NEAR_MILES = 250;

export function hometown_summary(campus_state: string, players: readonly HometownPlayer[]): HometownSummary {
  const miles = players.map((p) => p.miles).sort((a, b) => a - b);
  return {
    players: players.length,
    states: new Set(players.map((p) => p.home_state)).size,
    in_state: players.filter((p) => p.home_state === campus_state).length,
    near: players.filter((p) => p.miles <= NEAR_MILES).length,
    // The upper middle for an even count.
    median: miles[Math.floor(miles.length / 2)] ?? 0,
    farthest: miles[miles.length - 1] ?? 0,
  };
}

export function percent_text(count: number, of: number): string {
  return of === 0 ? EN_DASH : `${Math.round((100 * count) / of)}%`;
}

export type StateRow = { state: string; count: number };

export function state_rows(players: readonly Pick<HometownPlayer, "home_state">[], limit = 12): StateRow[] {
  const counts = new Map<string, number>();
  for (const p of players) counts.set(p.home_state, (counts.get(p.home_state) ?? 0) + 1);
  return [...counts]
    .map(([state, count]) => ({ state, count }))
    .sort((a, b) => b.count - a.count || a.state.localeCompare(b.state))
    .slice(0, limit);
}

export type HometownSpan = "all" | "last10" | "last5" | "roster";

const SPAN_YEARS: Partial<Record<HometownSpan, number>> = { last10: 10, last5: 5 };

// Recent spans count back from the latest award year; a save without one
// has nothing to count from and keeps everyone.
export function span_players(
  players: readonly HometownPlayer[],
  span: HometownSpan,
  award_years: readonly number[],
): HometownPlayer[] {
  if (span === "roster") return players.filter((p) => p.current);
  const years = SPAN_YEARS[span];
  if (years === undefined || award_years.length === 0) return [...players];
  const from = Math.max(...award_years) - years + 1;
  return players.filter((p) => p.current || (p.last_year !== null && p.last_year >= from));
}
