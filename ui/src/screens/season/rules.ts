// What the season screens work out from the answers before drawing them:
// running records, line-score cells, the standings' marks and the labels of
// bracket games. Pure, so the rules are tested without drawing anything.

import type { NationalGame, ScheduleRow } from "../../api/commands";
import { currentNaming, rename } from "../../naming/naming";
import { stage_label } from "../../parts/words";
import type { BoxBattingRow, BoxTeam, BracketFormat, BracketView, BracketStage, StandingsLine } from "./wire";

export type ScheduleLine = ScheduleRow & { won: boolean | null; record: string };

// The program's record after each played game, in list order.
export function with_records(rows: readonly ScheduleRow[]): ScheduleLine[] {
  let w = 0;
  let l = 0;
  return rows.map((row) => {
    if (row.runs_for === null || row.runs_against === null) return { ...row, won: null, record: "" };
    const won = row.runs_for > row.runs_against;
    if (won) w += 1;
    else l += 1;
    return { ...row, won, record: `${w}-${l}` };
  });
}

// The "Wk" cell: a regular-season week's number, else the stage.
export function week_cell(row: Pick<ScheduleRow, "stage" | "week">): string {
  return row.stage === "regular" ? String(row.week) : stage_label(row.stage);
}

// One line's inning cells: as many as the away side batted, at least nine;
// "x" where the home side skipped an inning the away side played.
export function inning_cells(away: readonly number[], home: readonly number[]): { columns: number; away: string[]; home: string[] } {
  const columns = Math.max(9, away.length, home.length);
  const cell = (list: readonly number[], i: number, other: readonly number[]) => {
    if (i < list.length) return String(list[i]);
    return i < other.length ? "x" : "";
  };
  const away_cells: string[] = [];
  const home_cells: string[] = [];
  for (let i = 0; i < columns; i += 1) {
    away_cells.push(i < away.length ? String(away[i]) : "");
    home_cells.push(cell(home, i, away));
  }
  return { columns, away: away_cells, home: home_cells };
}


// "PH-SS", "PR-LF", "PH" for a designated hitter, else the position.
export function batting_position(row: Pick<BoxBattingRow, "entered" | "position">): string {
  const lead = row.entered === "pinch_hitter" ? "PH" : row.entered === "pinch_runner" ? "PR" : "";
  if (lead === "") return row.position;
  if (row.position === "DH" || row.position === "") return lead;
  return `${lead}-${row.position}`;
}

type NoteKey = "doubles" | "triples" | "hr" | "sb";
export const NOTE_LINES: ReadonlyArray<readonly [label: string, key: NoteKey]> = [
  ["2B", "doubles"],
  ["3B", "triples"],
  ["HR", "hr"],
  ["SB", "sb"],
];

// A notes line's players, the count after the name when above one.
export function note_text(rows: readonly BoxBattingRow[], key: NoteKey): string {
  return rows
    .filter((r) => r[key] > 0)
    .map((r) => (r[key] > 1 ? `${r.name} ${r[key]}` : r.name))
    .join(", ");
}

// The side the panel opens on: the home side when opened for the home team.
export function default_side(teams: readonly [BoxTeam, BoxTeam], programId: number | null): 0 | 1 {
  return programId !== null && teams[1].program_id === programId ? 1 : 0;
}

export function played(game: Pick<NationalGame, "home_runs" | "away_runs">): boolean {
  return game.home_runs !== null && game.away_runs !== null;
}

// Standings: games behind the leader, the cut line and the marks.
export function games_behind(first: Pick<StandingsLine, "conf_w" | "conf_l">, row: Pick<StandingsLine, "conf_w" | "conf_l">): string {
  const gb = (first.conf_w - row.conf_w + row.conf_l - first.conf_l) / 2;
  return gb <= 0 ? "—" : gb % 1 === 0 ? String(gb) : gb.toFixed(1);
}

// The place after which the tournament line is drawn, or null without one.
export function cut_after(berths: number, rows: number): number | null {
  return berths > 0 && berths < rows ? berths : null;
}

export function streak_text(streak: number): string {
  if (streak === 0) return "—";
  return streak > 0 ? `W${streak}` : `L${-streak}`;
}

export function pair_text([w, l]: readonly [number, number]): string {
  return w === 0 && l === 0 ? "—" : `${w}-${l}`;
}

export function rank_move(row: Pick<StandingsLine, "rpi_rank" | "rpi_prior">): string {
  if (row.rpi_prior === null || row.rpi_rank === null) return "";
  const move = row.rpi_prior - row.rpi_rank;
  if (move === 0) return "";
  return move > 0 ? `↑${move}` : `↓${-move}`;
}

// ".5873": four decimals without the leading zero.
export function rpi_text(rpi: number): string {
  const text = rpi.toFixed(4);
  return text.startsWith("0") ? text.slice(1) : text;
}

// Brackets.
const DOUBLE_ELIM = ["G1", "G2", "Elim", "Winners", "Elim", "Final", "If Nec."];

export function game_label(format: BracketFormat, slot: number): string {
  if (format === "single") return "Final";
  if (format === "series") return `G${slot}`;
  return DOUBLE_ELIM[slot - 1] ?? `G${slot}`;
}

const STAGE_ORDER: Record<BracketStage, number> = { conference: 0, regional: 1, super: 2, cws: 3, final: 4 };

export function by_stage(a: BracketView, b: BracketView): number {
  return STAGE_ORDER[a.stage] - STAGE_ORDER[b.stage] || a.id - b.id;
}

export type RunStatus = "Won" | "Out" | "Live";

export function run_status(bracket: BracketView, programId: number): RunStatus {
  if (bracket.champion_id === programId) return "Won";
  if (bracket.champion_id !== null) return "Out";
  const team = bracket.teams.find((t) => t.program_id === programId);
  const limit = bracket.format === "single" ? 1 : 2;
  return team !== undefined && team.l >= limit ? "Out" : "Live";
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
