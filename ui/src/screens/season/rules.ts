// What the season screens work out from the answers before drawing them:
// running records, line-score cells, the standings' marks and the labels of
// bracket games. Pure, so the rules are tested without drawing anything.

import { currentNaming, rename } from "../../naming/naming";
import { by_stage } from "../../parts/postseason_run";
import type { BracketFormat, BracketView, BracketStage } from "./wire";

export {
  with_records,
  week_cell,
  inning_cells,
  batting_position,
  NOTE_LINES,
  note_text,
  default_side,
  played,
  games_behind,
  cut_after,
  streak_text,
  pair_text,
  rank_move,
  rpi_text,
} from "../../parts/season_rules";
export type { ScheduleLine } from "../../parts/season_rules";

// Brackets.
const DOUBLE_ELIM = ["G1", "G2", "Elim", "Winners", "Elim", "Final", "If Nec."];

export function game_label(format: BracketFormat, slot: number): string {
  if (format === "single") return "Final";
  if (format === "series") return `G${slot}`;
  return DOUBLE_ELIM[slot - 1] ?? `G${slot}`;
}

export { by_stage };

export type RunStatus = "Won" | "Out" | "Live";

export function run_status(bracket: BracketView, programId: number): RunStatus {
  if (bracket.champion_id === programId) return "Won";
  return bracket.teams.find((t) => t.program_id === programId)?.out === true ? "Out" : "Live";
}

export function short_stage(bracket: BracketView): string {
  const naming = currentNaming();
  switch (bracket.stage) {
    case "conference":
      return bracket.name;
    case "regional":
      return "Regional";
    case "super":
      return "Super";
    case "cws":
      return naming.series_short;
    case "final":
      return naming.finals;
  }
}

export type StageTab = "conference" | "regional" | "super" | "cws";

// Brackets by tab: the final leads the championship series' tab, the rest
// by number.
export function tab_brackets(brackets: readonly BracketView[], tab: StageTab): BracketView[] {
  const picked = brackets.filter((b) => (tab === "cws" ? b.stage === "cws" || b.stage === "final" : b.stage === tab));
  return [...picked].sort((a, b) => {
    const fa = a.stage === "final" ? 0 : 1;
    const fb = b.stage === "final" ? 0 : 1;
    return fa - fb || a.number - b.number || a.id - b.id;
  });
}

export type PostseasonTab = StageTab | "field";

// The tab that lists a stage's brackets: the finals sit with the series.
export function stage_tab(stage: BracketStage): StageTab {
  return stage === "final" ? "cws" : stage;
}

const TAB_STAGES: readonly StageTab[] = ["conference", "regional", "super", "cws"];

// A tab per stage that has brackets, then the field's tree once the
// national tournament has begun.
export function postseason_tabs(brackets: readonly BracketView[]): PostseasonTab[] {
  const list: PostseasonTab[] = TAB_STAGES.filter((t) =>
    brackets.some((b) => (t === "cws" ? b.stage === "cws" || b.stage === "final" : b.stage === t)),
  );
  if (brackets.some((b) => b.stage === "regional" || b.stage === "super" || b.stage === "cws")) list.push("field");
  return list;
}

// The tab the user chose while it is still there, else the latest stage.
export function shown_tab(tabs: readonly PostseasonTab[], chosen: PostseasonTab | null): PostseasonTab | null {
  return chosen !== null && tabs.includes(chosen) ? chosen : (tabs.filter((t) => t !== "field").at(-1) ?? null);
}

// The national field as columns from the first round to the final, each in
// tree order so a slot sits level with the pair that feeds it.
export type FieldSlot = { stage: BracketStage; number: number };

export function field_columns(field: number): FieldSlot[][] {
  const cws_feed = [1, 4, 5, 8, 2, 3, 6, 7];
  const columns: FieldSlot[][] = [];
  const with_supers = field === 64 || field === 16;
  const with_regionals = field === 64 || field === 32;
  if (with_regionals) {
    const regionals = with_supers ? cws_feed.flatMap((e) => [e, 17 - e]) : cws_feed;
    columns.push(regionals.map((number) => ({ stage: "regional", number })));
  }
  if (with_supers) columns.push(cws_feed.map((number) => ({ stage: "super", number })));
  columns.push([1, 2].map((number) => ({ stage: "cws", number })));
  columns.push([{ stage: "final", number: 1 }]);
  return columns;
}

export function empty_slot_label(slot: FieldSlot): string {
  switch (slot.stage) {
    case "regional":
      return `Regional ${slot.number}`;
    case "super":
      return `Super ${slot.number}`;
    case "cws":
      return rename(`CWS ${slot.number}`);
    default:
      return "National Champion";
  }
}

export function short_name(name: string): string {
  return name.replaceAll(" Super Regional", " Super");
}
