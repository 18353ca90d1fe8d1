// The Class Rankings page's arrangements of the national class table: the
// user's row, the row the side panel shows, the user's place within his
// conference and a school's signees from the class board.

import type { ClassRanking, RecruitRow } from "../../api/commands";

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

export function school_signees(recruits: readonly RecruitRow[], school: string, limit?: number): RecruitRow[] {
  const list = recruits.filter((r) => r.signed_with === school).sort((a, b) => a.national_rank - b.national_rank);
  return limit === undefined ? list : list.slice(0, limit);
}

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
