// The season review's rules: the National Review's boxes and filters, and
// the words of the Team Review head. Pure, so each is tested by a table.
// The rows come in the order the page shows them, best finish first.

import type { Finish, SeasonRow } from "../../api/commands";
import { rename } from "../../naming/naming";
import { FINISH_ORDER, finish_depth, finish_label, ordinal } from "../../parts/words";

export { finish_label };

const collator = new Intl.Collator(undefined, { sensitivity: "base" });

// The Finish column sorts the deepest run first.
export function finish_rank(finish: Finish): number {
  return -finish_depth(finish);
}

export function champion_of(rows: readonly SeasonRow[]): SeasonRow | undefined {
  return rows.find((r) => r.finish === "champion");
}

export type OmahaTeam = { row: SeasonRow; label: string };

// Every program that reached the final eight, in display order.
export function omaha_field(ordered: readonly SeasonRow[]): OmahaTeam[] {
  return ordered
    .filter((r) => finish_depth(r.finish) >= finish_depth("cws"))
    .map((row) => ({
      row,
      label: row.finish === "champion" ? "Champion" : row.finish === "finals" ? "Runner-up" : rename("CWS"),
    }));
}

export function prestige_change(row: Pick<SeasonRow, "prestige_before" | "prestige_after">): number {
  return row.prestige_after - row.prestige_before;
}

// The three largest rises and falls; ties keep the display order.
export function prestige_moves(ordered: readonly SeasonRow[]): { gains: SeasonRow[]; drops: SeasonRow[] } {
  const gains = ordered.filter((r) => prestige_change(r) > 0).sort((a, b) => prestige_change(b) - prestige_change(a));
  const drops = ordered.filter((r) => prestige_change(r) < 0).sort((a, b) => prestige_change(a) - prestige_change(b));
  return { gains: gains.slice(0, 3), drops: drops.slice(0, 3) };
}

export type FinishFilter = "all" | "tournament" | "omaha" | Finish;
export type ReviewFilter = { search: string; conference: string; finish: FinishFilter };
export const NO_REVIEW_FILTER: ReviewFilter = { search: "", conference: "all", finish: "all" };

export function finish_options(): { value: FinishFilter; label: string }[] {
  return [
    { value: "all", label: "All finishes" },
    { value: "tournament", label: rename("National tournament") },
    { value: "omaha", label: rename("Omaha teams") },
    ...[...FINISH_ORDER].reverse().map((f) => ({ value: f, label: f === "none" ? "No postseason" : finish_label(f) })),
  ];
}

export function review_conferences(rows: readonly SeasonRow[]): string[] {
  return [...new Set(rows.map((r) => r.conference))].sort((a, b) => collator.compare(a, b));
}

export function review_filtered(ordered: readonly SeasonRow[], filter: ReviewFilter): SeasonRow[] {
  const needle = filter.search.trim().toLocaleLowerCase();
  return ordered.filter((r) => {
    if (needle !== "" && !r.school.toLocaleLowerCase().includes(needle)) return false;
    if (filter.conference !== "all" && r.conference !== filter.conference) return false;
    const depth = finish_depth(r.finish);
    if (filter.finish === "tournament") return depth >= finish_depth("regional");
    if (filter.finish === "omaha") return depth >= finish_depth("cws");
    return filter.finish === "all" || r.finish === filter.finish;
  });
}

export function review_filter_set(filter: ReviewFilter): boolean {
  return filter.search.trim() !== "" || filter.conference !== "all" || filter.finish !== "all";
}

export function games_of(row: Pick<SeasonRow, "w" | "l">): number {
  return Math.max(1, row.w + row.l);
}

export function win_share(row: Pick<SeasonRow, "w" | "l">): number {
  return row.w / games_of(row);
}

export function per_game(runs: number, row: Pick<SeasonRow, "w" | "l">): string {
  return (runs / games_of(row)).toFixed(1);
}

export function record_text(w: number, l: number): string {
  return `${w}-${l}`;
}

// ---- Team Review's head ----

export type TeamHead = {
  title: string;
  season: string;
  record: string;
  conference: string;
  rpi: string | null;
  prestige: string;
  change: number;
  changeText: string;
};

export function finish_title(finish: Finish): string {
  if (finish === "champion") return "National Champions";
  if (finish === "none") return "No Postseason";
  return finish_label(finish);
}

export function change_text(change: number): string {
  if (change === 0) return "No change";
  return change > 0 ? `+${change}` : `\u2212${-change}`;
}

export function team_head(row: SeasonRow): TeamHead {
  const change = prestige_change(row);
  return {
    title: finish_title(row.finish),
    season: `${row.year} season`,
    record: record_text(row.w, row.l),
    conference: `${record_text(row.conf_w, row.conf_l)} in ${row.conference}, ${ordinal(row.conf_rank)}`,
    rpi: row.rpi_rank === null ? null : String(row.rpi_rank),
    prestige: `${row.prestige_before} → ${row.prestige_after}`,
    change,
    changeText: change_text(change),
  };
}
