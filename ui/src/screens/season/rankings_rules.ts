// The Rankings screen's rules: the national order of the RPI rows, the view
// it opens on, the poll's sort keys and the texts of its cells.

import type { ConferenceStandings, Finish, OddsRow, PollRow, StandingsRow } from "../../api/commands";
import { odds_of, type OddsState } from "../../parts/odds_rules";
import { finish_label } from "../../parts/words";

export type RankingsRow = StandingsRow & { place: number; abbrev: string; odds: OddsRow | undefined };

export type ViewKind = "rpi25" | "rpi" | "poll25" | "poll";

// Every program, best RPI rank first, unranked last, ties by school.
export function rankings_rows(standings: readonly ConferenceStandings[], odds: OddsState): RankingsRow[] {
  const rows = standings.flatMap((c) =>
    c.rows.map((r, i) => ({ ...r, place: i + 1, abbrev: c.abbrev, odds: odds_of(odds, r.program_id) })),
  );
  const rank = (r: RankingsRow) => r.rpi_rank ?? Number.POSITIVE_INFINITY;
  return rows.sort((a, b) => (rank(a) === rank(b) ? a.school.localeCompare(b.school) : rank(a) - rank(b)));
}

export function opening_view(standings_loaded: boolean, any_ranked: boolean, poll_rows: number): ViewKind {
  return standings_loaded && !any_ranked && poll_rows > 0 ? "poll25" : "rpi25";
}

export function move_text(rank: number | null, prior: number | null): string {
  if (rank === null || prior === null || rank === prior) return "";
  return prior > rank ? `↑${prior - rank}` : `↓${rank - prior}`;
}

export function rpi_text(rpi: number | null): string {
  return rpi === null ? "—" : rpi.toFixed(4).replace(/^0\./, ".");
}

export function streak_cell(streak: number): string {
  return streak === 0 ? "—" : streak > 0 ? `W${streak}` : `L${-streak}`;
}

export function pair_text([w, l]: readonly [number, number]): string {
  return w + l === 0 ? "—" : `${w}-${l}`;
}

// How far a program went, in the save's naming; nothing for a season
// without a postseason.
export function finish_name(finish: Finish | null): string {
  return finish === null ? "" : finish_label(finish);
}

// The poll's sort keys for last season: the winning share (no games counts
// as one game), -1 without a season; a missing final rank sorts last.
export function last_share(row: Pick<PollRow, "last">): number {
  if (!row.last) return -1;
  const games = row.last.w + row.last.l;
  return row.last.w / (games === 0 ? 1 : games);
}

export function final_rpi_key(row: Pick<PollRow, "last">): number {
  return row.last?.rpi_rank ?? Number.POSITIVE_INFINITY;
}

export function finish_key(row: Pick<PollRow, "last">): string {
  return row.last?.finish ?? "";
}
