// The preseason series view's rules: the non-conference summary, the rank
// and day labels, the options filter, which series is selected, and the
// notice a swap leaves. Pure, so the screen only draws.

import type { OpponentCard, SlateSeries, SwapOption } from "../../api/commands";

export type SlateSummary = {
  games: number;
  // Games-weighted mean power of the opponents that have one; null without.
  power: number | null;
  top25: number;
  home: number;
};

export const TOP_RANK = 25;

export function slate_summary(slate: readonly SlateSeries[]): SlateSummary {
  let games = 0;
  let top25 = 0;
  let home = 0;
  let weighted = 0;
  let weight = 0;
  for (const s of slate) {
    if (s.conference) continue;
    games += s.games;
    if (s.opponent.rank !== null && s.opponent.rank <= TOP_RANK) top25 += s.games;
    if (s.home) home += s.games;
    if (s.opponent.power !== null) {
      weighted += s.opponent.power * s.games;
      weight += s.games;
    }
  }
  return { games, power: weight > 0 ? weighted / weight : null, top25, home };
}

export function power_text(power: number | null): string {
  return power === null ? "—" : power.toFixed(1);
}

// A rank is worth showing only inside the top 25.
export function rank_label(rank: number | null): string {
  return rank !== null && rank <= TOP_RANK ? String(rank) : "";
}

export function days_label(midweek: boolean): string {
  return midweek ? "Tue" : "Fri–Sun";
}

export function series_heading(week: number, midweek: boolean): string {
  return `Week ${week} · ${midweek ? "Tuesday" : "Fri–Sun series"}`;
}

export function side_word(home: boolean): "vs" | "at" {
  return home ? "vs" : "at";
}

export function miles_text(miles: number | null): string {
  return miles === null ? "—" : `${Math.round(miles)}`;
}

// Options whose school or conference holds the trimmed text, ignoring case.
export function filter_options(options: readonly SwapOption[], text: string): SwapOption[] {
  const needle = text.trim().toLowerCase();
  if (needle === "") return [...options];
  return options.filter((o) => o.school.toLowerCase().includes(needle) || o.conference.toLowerCase().includes(needle));
}

// The series last clicked while it is still on the slate, else the first
// non-conference series; null when there is none.
export function selected_series(slate: readonly SlateSeries[], clicked: number | null): number | null {
  if (clicked !== null && slate.some((s) => s.game_id === clicked && !s.conference)) return clicked;
  return slate.find((s) => !s.conference)?.game_id ?? null;
}

export function swap_notice(home: boolean, chosen: SwapOption, former: OpponentCard): { title: string; body: string } {
  return { title: `Now ${side_word(home)} ${chosen.school}`, body: `${former.school} plays ${chosen.opponent}` };
}
