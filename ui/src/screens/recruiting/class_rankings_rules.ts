// The Class Rankings page's arrangements of the national class table: the
// user's row, the row the side panel shows, the user's place within his
// conference and the board's page of a program's signees.

import type { ClassRanking, RecruitsViewArg } from "../../api/commands";

export function any_signees(rows: readonly ClassRanking[]): boolean {
  return rows.some((r) => r.signees > 0);
}

export function my_row(rows: readonly ClassRanking[], programId: number | null): ClassRanking | null {
  return rows.find((r) => r.program_id === programId) ?? null;
}

// The selected program's row, else the user's own.
export function detail_row(
  rows: readonly ClassRanking[],
  selected: number | null,
  programId: number | null,
): ClassRanking | null {
  return (selected !== null ? rows.find((r) => r.program_id === selected) : undefined) ?? my_row(rows, programId);
}

// The place among the rows of the same conference text, in rank order.
export function conference_place(rows: readonly ClassRanking[], mine: ClassRanking): { place: number; of: number } {
  const peers = rows.filter((r) => r.conference === mine.conference).sort((a, b) => a.rank - b.rank);
  return { place: peers.findIndex((r) => r.program_id === mine.program_id) + 1, of: peers.length };
}

// The page of the board holding a program's signees, best national rank
// first: the screen never asks for the whole class.
export function signees_view(program: number, limit: number): RecruitsViewArg {
  return {
    tab: "signed",
    program,
    positions: [],
    stars: null,
    reach: 0,
    range: 0,
    need: "all",
    search: "",
    sort: "natl",
    desc: true,
    offset: 0,
    limit,
  };
}

// More than any class signs: the user's cards list his whole class.
export const ALL_SIGNEES = 400;
export const DETAIL_SIGNEES = 12;

export function star_counts(row: ClassRanking): { stars: number; count: number }[] {
  return [
    { stars: 5, count: row.five },
    { stars: 4, count: row.four },
    { stars: 3, count: row.three },
    { stars: 2, count: row.two },
    { stars: 1, count: row.one },
  ].filter((s) => s.count > 0);
}

export function class_line(row: ClassRanking): string {
  const avg = row.avg_stars === null ? "0.0" : row.avg_stars.toFixed(1);
  return `${row.signees} signees · ${row.points} pts · ${avg}★ avg`;
}

export function best_text(row: ClassRanking): string {
  return row.best ?? "\u2014";
}
