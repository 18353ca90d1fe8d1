// The Career page's arithmetic: the four tiles, the best season, the current
// job card's blocks and the grade chart's scale, columns, bars and labels.
// Pure, so the tables in the tests reach every edge without drawing.

import type { CareerSeason, CoachingCareer, CoachStop, Mandate } from "../../api/commands";
import { label_step, is_labelled } from "../../kit/charts";
import { rename } from "../../naming/naming";
import { VERDICT_WORDS } from "../../parts/career_rules";
import { current_stop, signed_grade, stop_sums, win_pct } from "../../parts/coach_rules";

// Halves away from zero, as the back end rounds.
export function round_whole(x: number): number {
  return Math.sign(x) * Math.round(Math.abs(x)) || 0;
}

export type TileText = { value: string; sub: string; team?: boolean };

export type CareerTiles = { record: TileText; tournaments: TileText; best: TileText; reputation: TileText };

// The newest season keeps the lead among equal grades.
export function best_season(seasons: readonly CareerSeason[]): CareerSeason | null {
  let best: CareerSeason | null = null;
  for (const s of seasons) if (best === null || (s.grade ?? -Infinity) > (best.grade ?? -Infinity)) best = s;
  return best;
}

function plural(n: number, one: string, many: string): string {
  return `${n} ${n === 1 ? one : many}`;
}

export function career_tiles(career: Pick<CoachingCareer, "seasons" | "stops" | "reputation">): CareerTiles {
  const sums = stop_sums(career.stops);
  const n = career.seasons.length;
  const best = best_season(career.seasons);
  return {
    record: { value: `${sums.w}-${sums.l}`, sub: `${win_pct(sums.w, sums.l)} · ${plural(n, "season", "seasons")}` },
    tournaments: {
      value: String(sums.tournaments),
      sub: `${sums.omaha} ${rename("Omaha")} · ${plural(sums.titles, "title", "titles")}`,
      team: sums.titles > 0,
    },
    best: best
      ? {
          value: String(best.year),
          sub: [best.school, `${best.w}-${best.l}`, VERDICT_WORDS[best.verdict].label].join(" · "),
        }
      : { value: "—", sub: "Graded at Season Review" },
    reputation: {
      value: n > 0 && career.reputation !== null ? String(round_whole(career.reputation)) : "—",
      sub: "What other ADs see",
    },
  };
}

// The Current job card: his ongoing stop, and the mandate beside it only
// while a season runs (the mandate answers nothing otherwise).
export type JobCard = { kind: "between" } | { kind: "job"; stop: CoachStop; mandate: Mandate | null };
export function job_card(stops: readonly CoachStop[], mandate: Mandate | null): JobCard {
  const stop = current_stop(stops);
  return stop ? { kind: "job", stop, mandate } : { kind: "between" };
}

// ---- The grade chart ---------------------------------------------------------

export const CHART_HEIGHT = 176;
export const PLOT_LEFT = 40;
export const PLOT_RIGHT_GAP = 72;
export const PLOT_TOP = 26;
export const PLOT_BOTTOM = 150;
export const ZERO_Y = 88;
const MIN_COLUMNS = 12;
const MAX_BAR = 28;
const LABEL_SPACING = 40;

// The largest grade either way, up to a multiple of 5, at least 15.
export function grade_scale(grades: readonly (number | null)[]): number {
  let top = 0;
  for (const g of grades) if (g !== null && Number.isFinite(g)) top = Math.max(top, Math.abs(g));
  return Math.max(15, Math.ceil(top / 5) * 5);
}

export function grade_y(grade: number | null, scale: number): number {
  const g = Math.min(scale, Math.max(-scale, grade ?? 0));
  const half = (PLOT_BOTTOM - PLOT_TOP) / 2;
  return ZERO_Y - ((Number.isFinite(g) ? g : 0) / scale) * half;
}

export type Bar = { x: number; y: number; width: number; height: number; radius: number; up: boolean; sliver: boolean };
export type ChartColumn = {
  season: CareerSeason;
  x: number; // the column's left edge
  width: number;
  centre: number;
  bar: Bar;
  end: number; // the y of the bar's end
  tone: "good" | "faint" | "bad";
  school: string | null; // written at the top where the program changes
  divider: boolean; // a dashed line before a new stop, from the second on
  year: string | null;
};

export type ChartLayout = {
  width: number;
  plot_left: number;
  plot_right: number;
  scale: number;
  columns: ChartColumn[];
  step: number;
};

function bar_tone(s: CareerSeason): "good" | "faint" | "bad" {
  if (s.fired) return "bad";
  if (s.verdict === "exceeded") return "good";
  if (s.verdict === "met") return "faint";
  return "bad";
}

export function year_label(year: number): string {
  return `’${String(year).slice(-2)}`;
}

// Seasons come newest first; the chart reads oldest first, left to right.
export function chart_layout(seasons_newest_first: readonly CareerSeason[], width: number): ChartLayout {
  const seasons = [...seasons_newest_first].reverse();
  const n = seasons.length;
  const plot_left = PLOT_LEFT;
  const plot_right = Math.max(plot_left, width - PLOT_RIGHT_GAP);
  const plot_width = plot_right - plot_left;
  const scale = grade_scale(seasons.map((s) => s.grade));
  const column = plot_width / Math.max(n, MIN_COLUMNS);
  const bar_width = Math.min(MAX_BAR, column / 2);
  const step = label_step(n, plot_width, LABEL_SPACING);
  const columns = seasons.map((s, i): ChartColumn => {
    const x = plot_left + i * column;
    const end = grade_y(s.grade, scale);
    const height = Math.abs(end - ZERO_Y);
    const sliver = height < 1;
    const up = end <= ZERO_Y;
    const bar: Bar = sliver
      ? { x: x + (column - bar_width) / 2, y: ZERO_Y - 1, width: bar_width, height: 2, radius: 0, up, sliver }
      : {
          x: x + (column - bar_width) / 2,
          y: up ? end : ZERO_Y,
          width: bar_width,
          height,
          radius: Math.min(4, height, bar_width / 2),
          up,
          sliver,
        };
    const moved = i === 0 || seasons[i - 1]?.program_id !== s.program_id;
    return {
      season: s,
      x,
      width: column,
      centre: x + column / 2,
      bar,
      end,
      tone: bar_tone(s),
      school: moved ? s.school : null,
      divider: moved && i > 0,
      year: is_labelled(i, n, step) ? year_label(s.year) : null,
    };
  });
  return { width, plot_left, plot_right, scale, columns, step };
}

// A bar with its outer corners rounded: the top ones for a bar above zero,
// the bottom ones below.
export function bar_path(b: Bar): string {
  const { x, y, width: w, height: h } = b;
  const r = b.radius;
  if (r <= 0) return `M${x},${y}h${w}v${h}h${-w}Z`;
  if (b.up)
    return `M${x},${y + h}V${y + r}Q${x},${y} ${x + r},${y}H${x + w - r}Q${x + w},${y} ${x + w},${y + r}V${y + h}Z`;
  return `M${x},${y}H${x + w}V${y + h - r}Q${x + w},${y + h} ${x + w - r},${y + h}H${x + r}Q${x},${y + h} ${x},${y + h - r}Z`;
}

// The newest grade's label: above a bar that rises, under one that falls.
export function newest_label_y(column: ChartColumn): number {
  return (column.season.grade ?? 0) < 0 ? column.end + 15 : column.end - 6;
}

// The column under the pointer, `share` of the way across the plot; null
// past the last season.
export function column_at(
  layout: Pick<ChartLayout, "columns" | "plot_left" | "plot_right">,
  share: number,
): number | null {
  const x = layout.plot_left + share * (layout.plot_right - layout.plot_left);
  const i = layout.columns.findIndex((c) => x >= c.x && x < c.x + c.width);
  return i >= 0 ? i : null;
}

// The tip stands centred over its column, but near either edge of the
// chart it opens inwards so it stays whole.
export function tip_shift(centre: number, width: number): "0%" | "-50%" | "-100%" {
  return centre < 90 ? "0%" : centre > width - 90 ? "-100%" : "-50%";
}

export function chart_label(seasons_newest_first: readonly CareerSeason[]): string {
  const parts = [...seasons_newest_first].reverse().map((s) => `${s.year} ${signed_grade(s.grade)}`);
  return `Grade by season: ${parts.join(", ")}`;
}
