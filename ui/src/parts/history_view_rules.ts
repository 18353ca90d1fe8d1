// The rules of the league's history views: the all-time table's filter and
// status, a program's tiles, season sort keys and trend series, its honours
// cabinet, and a conference's yearly cells. Marked texts pass through the
// naming layer when they are read.

import type { AwardKind, AwardRow, ConferenceYear, Finish, LedgerRow, RecordsMeta, SeasonRow } from "../api/commands";
import { rename } from "../naming/naming";

import { finish_depth, finish_label } from "./words";

export { finish_depth, finish_label };

// A change as a signed whole number: "+3", "−2" (the minus sign), "0".
export function change_text(change: number): string {
  if (change > 0) return `+${change}`;
  if (change < 0) return `\u2212${-change}`;
  return "0";
}

export function change_tone(change: number): "good" | "bad" | "muted" {
  return change > 0 ? "good" : change < 0 ? "bad" : "muted";
}

export function win_share(w: number, l: number): number {
  return w / Math.max(1, w + l);
}

// Three decimals with the leading zero dropped: ".625", "1.000".
export function pct_text(w: number, l: number): string {
  const text = win_share(w, l).toFixed(3);
  return text.startsWith("0.") ? text.slice(1) : text;
}

// ---- The League view

export const ALL_CONFERENCES = "";

export function ledger_conferences(
  rows: readonly LedgerRow[],
  meta: Pick<RecordsMeta, "conferences"> | undefined,
): { value: string; label: string }[] {
  const abbrevs = [...new Set(rows.map((r) => r.conference))].sort();
  return abbrevs.map((abbrev) => ({
    value: abbrev,
    label: meta?.conferences.find((c) => c.abbrev === abbrev)?.name ?? abbrev,
  }));
}

export function filter_ledger(rows: readonly LedgerRow[], conference: string, search: string): LedgerRow[] {
  const needle = search.trim().toLowerCase();
  return rows.filter(
    (r) => (conference === ALL_CONFERENCES || r.conference === conference) && r.school.toLowerCase().includes(needle),
  );
}

// "12 programs · 5 seasons": the seasons are the first ledger row's.
export function ledger_status(shown: number, rows: readonly LedgerRow[]): string {
  const seasons = rows[0]?.seasons ?? 0;
  return `${shown} programs · ${seasons} season${seasons === 1 ? "" : "s"}`;
}

export function best_finish_key(row: Pick<LedgerRow, "best" | "best_year">): number {
  return finish_depth(row.best) * 10000 + row.best_year;
}

// ---- The Program History view

export type ProgramTiles = { record: string; tournaments: number; cws: number; confTitles: number; titles: number };

export function program_tiles(rows: readonly SeasonRow[]): ProgramTiles {
  const at_least = (f: Finish) => rows.filter((r) => finish_depth(r.finish) >= finish_depth(f)).length;
  const w = rows.reduce((sum, r) => sum + r.w, 0);
  const l = rows.reduce((sum, r) => sum + r.l, 0);
  return {
    record: `${w}-${l}`,
    tournaments: at_least("regional"),
    cws: at_least("cws"),
    confTitles: rows.filter((r) => r.conf_rank === 1).length,
    titles: at_least("champion"),
  };
}

export function per_game(runs: number, row: Pick<SeasonRow, "w" | "l">): number {
  return runs / Math.max(1, row.w + row.l);
}

// A missing rank sorts as the worst: last in the table's first (descending)
// order of the rank columns.
export function rank_key(rank: number | null): number {
  return rank === null ? -Number.MAX_SAFE_INTEGER : -rank;
}

export type SeasonKeys = Record<
  "year" | "wl" | "rs" | "ra" | "diff" | "conf" | "confRank" | "rpi" | "finish" | "prestige" | "classRank",
  number
> & { coach: string };

export function season_sort_keys(r: SeasonRow): SeasonKeys {
  return {
    year: r.year,
    wl: win_share(r.w, r.l),
    rs: per_game(r.runs_for, r),
    ra: -per_game(r.runs_against, r),
    diff: r.runs_for - r.runs_against,
    conf: win_share(r.conf_w, r.conf_l),
    confRank: -r.conf_rank,
    rpi: rank_key(r.rpi_rank),
    finish: finish_depth(r.finish),
    prestige: r.prestige_after,
    coach: r.coach ?? "",
    classRank: rank_key(r.class_rank),
  };
}

export type TrendMetric = "w" | "rpi" | "prestige";

export type Trend = {
  name: string;
  points: { label: string; value: number | null; note: string }[];
  domain: [number, number];
  ticks: number[];
  invert: boolean;
};

function round_up(value: number, step: number): number {
  return Math.ceil(value / step) * step;
}

function every(step: number, low: number, high: number): number[] {
  const out: number[] = [];
  for (let v = low; v <= high; v += step) out.push(v);
  return out;
}

// The seasons oldest first, whatever order they come in.
export function program_trend(rows: readonly SeasonRow[], metric: TrendMetric): Trend {
  const seasons = [...rows].sort((a, b) => a.year - b.year);
  const record = (r: SeasonRow) => `${r.w}-${r.l}`;
  if (metric === "rpi") {
    const high = Math.max(50, round_up(Math.max(0, ...seasons.map((r) => r.rpi_rank ?? 0)), 50));
    return {
      name: "RPI rank",
      points: seasons.map((r) => ({ label: String(r.year), value: r.rpi_rank, note: record(r) })),
      domain: [1, high],
      ticks: [1, ...every(50, 50, high)],
      invert: true,
    };
  }
  if (metric === "prestige") {
    return {
      name: "Prestige",
      points: seasons.map((r) => {
        const change = r.prestige_after - r.prestige_before;
        // The note keeps the plain hyphen-minus of a typed number.
        return { label: String(r.year), value: r.prestige_after, note: change > 0 ? `+${change}` : String(change) };
      }),
      domain: [0, 100],
      ticks: every(25, 0, 100),
      invert: false,
    };
  }
  const high = Math.max(10, round_up(Math.max(0, ...seasons.map((r) => r.w)), 10));
  return {
    name: "Wins",
    points: seasons.map((r) => ({ label: String(r.year), value: r.w, note: record(r) })),
    domain: [0, high],
    ticks: every(10, 0, high),
    invert: false,
  };
}

// ---- The Honors section

export type HonorsScope = "national" | "all";

type Trophy = { label: string; kind: AwardKind; national: boolean };

export const TROPHIES: readonly Trophy[] = [
  { label: "National POY", kind: "player_of_year", national: true },
  { label: "National Pitcher of the Year", kind: "pitcher_of_year", national: true },
  { label: "National Freshman of the Year", kind: "freshman_of_year", national: true },
  { label: "All-American", kind: "all_american", national: true },
  { label: "National Gold Glove", kind: "gold_glove", national: true },
  { label: "National Silver Slugger", kind: "silver_slugger", national: true },
  { label: "Conference POY", kind: "player_of_year", national: false },
  { label: "Conference Pitcher of the Year", kind: "pitcher_of_year", national: false },
  { label: "Conference Freshman of the Year", kind: "freshman_of_year", national: false },
  { label: "All-Conference", kind: "all_conference", national: false },
  { label: "Conference Gold Glove", kind: "gold_glove", national: false },
  { label: "Conference Silver Slugger", kind: "silver_slugger", national: false },
];

// Every trophy's count over all the rows, whatever scope the table shows.
export function trophy_counts(rows: readonly AwardRow[]): { label: string; count: number }[] {
  return TROPHIES.map((t) => ({
    label: rename(t.label),
    count: rows.filter((r) => r.kind === t.kind && (r.conference_id === null) === t.national).length,
  }));
}

// Newest first: the answer comes oldest first.
export function honors_in_scope(rows: readonly AwardRow[], scope: HonorsScope): AwardRow[] {
  return rows.filter((r) => scope === "all" || r.conference_id === null).reverse();
}

export function honors_empty_text(scope: HonorsScope): string {
  return rename(scope === "national" ? "No national honors yet" : "No honors yet");
}

const TEAM_WORDS = ["first", "second", "third"];

const YEAR_AWARDS: Partial<Record<AwardKind, string>> = {
  player_of_year: "Player of the Year",
  pitcher_of_year: "Pitcher of the Year",
  freshman_of_year: "Freshman of the Year",
};

export function is_year_award(kind: AwardKind): boolean {
  return YEAR_AWARDS[kind] !== undefined;
}

// "All-American, second team", "EA All-Conference", "National Gold Glove",
// "EA Player of the Year".
export function program_honor_text(row: Pick<AwardRow, "kind" | "conference" | "team">): string {
  switch (row.kind) {
    case "all_american":
      return rename(`All-American, ${TEAM_WORDS[row.team - 1] ?? String(row.team)} team`);
    case "all_conference":
      return rename(`${row.conference ?? ""} All-Conference`.trim());
    case "gold_glove":
      return rename(`${row.conference ?? "National"} Gold Glove`);
    case "silver_slugger":
      return rename(`${row.conference ?? "National"} Silver Slugger`);
    default: {
      const name = YEAR_AWARDS[row.kind] ?? row.kind;
      return rename(row.conference === null ? name : `${row.conference} ${name}`);
    }
  }
}

// ---- The conference history

export type ConferenceTiles = { seasons: number; bids: number; titles: number; cws: number };

export function conference_tiles(years: readonly ConferenceYear[]): ConferenceTiles {
  const deepest_at_least = (f: Finish) =>
    years.filter((y) => y.deepest !== null && finish_depth(y.deepest.finish) >= finish_depth(f)).length;
  return {
    seasons: years.length,
    bids: years.reduce((sum, y) => sum + y.bids, 0),
    titles: deepest_at_least("champion"),
    cws: deepest_at_least("cws"),
  };
}

// The deepest run's faint text: its finish, or "No bids" without one.
export function deepest_note(year: Pick<ConferenceYear, "deepest">): string {
  return year.deepest === null ? "No bids" : finish_label(year.deepest.finish);
}

export function is_users(team: { program_id: number } | null, user: number | null): boolean {
  return team !== null && user !== null && team.program_id === user;
}
