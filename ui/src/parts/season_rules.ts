// What the season widgets work out from the answers before drawing them:
// running records, line-score cells and the standings' marks. Pure, so the
// rules are tested without drawing anything.

import type { BoxBattingRow, BoxTeam, NationalGame, ScheduleRow, StandingsRow as StandingsLine } from "../api/commands";
import { stage_label } from "./words";

export type ScheduleLine = ScheduleRow & { record: string };

// The program's record after each played game, in list order.
export function with_records(rows: readonly ScheduleRow[]): ScheduleLine[] {
  let w = 0;
  let l = 0;
  return rows.map((row) => {
    if (row.won === null) return { ...row, record: "" };
    if (row.won) w += 1;
    else l += 1;
    return { ...row, record: `${w}-${l}` };
  });
}

// The "Wk" cell: a regular-season week's number, else the stage.
export function week_cell(row: Pick<ScheduleRow, "stage" | "week">): string {
  return row.stage === "regular" ? String(row.week) : stage_label(row.stage);
}

// One line's inning cells: as many as the away side batted, at least nine;
// "x" where the home side skipped an inning the away side played.
export function inning_cells(
  away: readonly number[],
  home: readonly number[],
): { columns: number; away: string[]; home: string[] } {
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
export function games_behind(
  first: Pick<StandingsLine, "conf_w" | "conf_l">,
  row: Pick<StandingsLine, "conf_w" | "conf_l">,
): string {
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
