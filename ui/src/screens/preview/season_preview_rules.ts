// The season preview's arithmetic and texts: chances as betting odds, the
// normal curve behind the win-total chart, the odds rows the league's
// bracket allows, and the short lines of the tiles, units and schedule.

import type { Rules, ScheduleSeries, SeasonPreview, TeamProjection } from "../../api/commands";
import { rename } from "../../naming/naming";
import { finish_label } from "../../parts/history_view_rules";

const MINUS = "\u2212";

function odds_step(raw: number): number {
  if (raw < 200) return 5;
  if (raw < 500) return 10;
  if (raw < 1000) return 25;
  if (raw < 2000) return 50;
  if (raw < 5000) return 100;
  if (raw < 10000) return 250;
  if (raw < 25000) return 500;
  return 1000;
}

// A chance as a betting line: "EVEN", "−300" for a favourite, "+300"
// otherwise, "OTB" when there is none.
export function odds_text(p: number): string {
  if (!(p > 0)) return "OTB";
  const favourite = p >= 0.5;
  const raw = favourite ? (100 * p) / Math.max(1 - p, 0.000000001) : (100 * (1 - p)) / p;
  const step = odds_step(raw);
  const n = Math.min(Math.round(raw / step) * step, favourite ? 10000 : 50000);
  if (n <= 100) return "EVEN";
  return `${favourite ? MINUS : "+"}${n}`;
}

export function is_favourite(p: number): boolean {
  return p >= 0.5;
}

// The normal distribution function over an error-function approximation.
export function phi(x: number): number {
  const z = Math.abs(x) / Math.SQRT2;
  const t = 1 / (1 + 0.3275911 * z);
  const poly =
    0.254829592 * t - 0.284496736 * t ** 2 + 1.421413741 * t ** 3 - 1.453152027 * t ** 4 + 1.061405429 * t ** 5;
  const e = 1 - poly * Math.exp(-z * z);
  return x >= 0 ? (1 + e) / 2 : (1 - e) / 2;
}

export type WinRange = {
  mean: number;
  spread: number;
  // The chart's ends and the likely band within them.
  low: number;
  high: number;
  likelyLow: number;
  likelyHigh: number;
  last: number | null;
};

export function win_range(wins: number, counts: readonly number[], last: number | null): WinRange {
  let total = 0;
  let squares = 0;
  counts.forEach((c, n) => {
    total += c;
    squares += c * (n - wins) ** 2;
  });
  const spread = Math.max(2, Math.sqrt(squares / (total === 0 ? 1 : total)));
  const lowEdge = last === null ? wins - 3 * spread : Math.min(wins - 3 * spread, last - 2);
  const highEdge = last === null ? wins + 3 * spread : Math.max(wins + 3 * spread, last + 2);
  const low = Math.max(0, Math.floor(lowEdge));
  const high = Math.min(counts.length - 1, Math.ceil(highEdge));
  return {
    mean: wins,
    spread,
    low,
    high,
    likelyLow: Math.max(low, Math.round(wins - spread)),
    likelyHigh: Math.min(high, Math.round(wins + spread)),
    last,
  };
}

// The chance of at least n wins.
export function at_least_chance(n: number, range: Pick<WinRange, "mean" | "spread">): number {
  return 1 - phi((n - 0.5 - range.mean) / range.spread);
}

// The curve's points over the range, its peak at 1.
export function curve_points(
  range: Pick<WinRange, "mean" | "spread" | "low" | "high">,
  count = 61,
): { x: number; y: number }[] {
  const out: { x: number; y: number }[] = [];
  const width = range.high - range.low;
  for (let i = 0; i < count; i++) {
    const x = range.low + (count === 1 ? 0 : (width * i) / (count - 1));
    out.push({ x, y: Math.exp(-0.5 * ((x - range.mean) / range.spread) ** 2) });
  }
  return out;
}

type Round = "regional" | "super" | "final";

// The national bracket's rounds by the size of its field.
export function bracket_rounds(field: number): Round[] {
  if (field === 64) return ["regional", "super", "final"];
  if (field === 32) return ["regional", "final"];
  if (field === 16) return ["super", "final"];
  return ["final"];
}

export type OddsLine = { key: keyof TeamProjection; label: string; title: string; chance: number };

type BracketRules = Pick<Rules, "field" | "conference_tournaments">;
export const DEFAULT_BRACKET: BracketRules = { field: 64, conference_tournaments: "standard" };

export function odds_lines(p: TeamProjection, rules: BracketRules): OddsLine[] {
  const rounds = bracket_rounds(rules.field);
  const regionals = rounds[0] === "regional";
  const seeds = regionals ? rules.field / 4 : Math.min(8, rules.field);
  const out: OddsLine[] = [
    {
      key: "conf_title",
      label: "Conference title",
      title: "Won or shared the regular-season title",
      chance: p.conf_title,
    },
  ];
  if (rules.conference_tournaments !== "none")
    out.push({
      key: "conf_tournament",
      label: "Conference tournament",
      title: "Won the conference tournament",
      chance: p.conf_tournament,
    });
  out.push({ key: "field", label: rename("NCAA field"), title: `Made the field of ${rules.field}`, chance: p.field });
  out.push({
    key: "national_seed",
    label: "National seed",
    title: regionals ? `A top-${seeds} seed, hosting a regional` : `A top-${seeds} seed`,
    chance: p.national_seed,
  });
  if (rounds.includes("super"))
    out.push({
      key: "super_regional",
      label: "Super regional",
      title: regionals ? "Won a regional" : "Made the field",
      chance: p.super_regional,
    });
  out.push({ key: "cws", label: rename("Omaha"), title: rename("Reached the College World Series"), chance: p.cws });
  out.push({ key: "champion", label: "National title", title: rename("Won the CWS Finals"), chance: p.champion });
  return out;
}

export function record_text(w: number, l: number): string {
  return `${Math.round(w)}-${Math.round(l)}`;
}

export function poll_text(rank: number | null): string {
  return rank !== null && rank <= 25 ? `No. ${rank}` : "NR";
}

// The line under last season's record.
export function last_season_line(p: Pick<SeasonPreview, "last" | "last_poll_rank">): string {
  if (p.last === null) return "First season";
  const parts: string[] = [];
  if (p.last.finish !== "none") parts.push(finish_label(p.last.finish));
  else if (p.last.rpi_rank !== null) parts.push(`RPI ${p.last.rpi_rank}`);
  if (p.last_poll_rank !== null && p.last_poll_rank <= 25) parts.push(`Preseason No. ${p.last_poll_rank}`);
  return parts.join(" · ");
}

export type UnitChange = { text: string; tone: "good" | "bad" | "muted" };

export function unit_change(value: number, last: number | null): UnitChange | null {
  if (last === null) return null;
  const d = Math.round((value - last) * 10) / 10;
  if (Math.abs(d) < 0.5) return { text: "Even with last year", tone: "muted" };
  return { text: `${d > 0 ? "+" : MINUS}${Math.abs(d).toFixed(1)} from last year`, tone: d > 0 ? "good" : "bad" };
}

export function series_days(days: readonly string[]): string {
  if (days.length > 1) return `${days[0]}–${days[days.length - 1]}`;
  return days[0] ?? "";
}

export function series_expected(s: Pick<ScheduleSeries, "record" | "expected_wins" | "days">): string {
  if (s.record !== null) return `${s.record[0]}-${s.record[1]}`;
  return `${s.expected_wins.toFixed(1)} of ${s.days.length}`;
}

export function returning_line(p: Pick<SeasonPreview, "returning" | "newcomers" | "war_returning">): string {
  const base = `${p.returning} returning · ${p.newcomers.length} new`;
  return p.war_returning === null ? base : `${base} · ${Math.round(p.war_returning * 100)}% of WAR back`;
}
