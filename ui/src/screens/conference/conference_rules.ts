// What the Conference page works out from its answers: the conference's
// entry and members, its average RPI and place, the programs search and
// the scoreboard's games. Pure, so the rules are tested without drawing.

import type { ConferenceStandings, NationalGame, ProgramCard, RecordsMeta, StandingsRow } from "../../api/commands";
import { played } from "../../parts/season_rules";

export const CONFERENCE_VIEWS = [
  { value: "overview", label: "Overview" },
  { value: "standings", label: "Standings" },
  { value: "programs", label: "Programs" },
  { value: "scoreboard", label: "Scoreboard" },
  { value: "leaders", label: "Leaders" },
  { value: "history", label: "History" },
  { value: "awards", label: "Awards" },
] as const;
export type ConferenceView = (typeof CONFERENCE_VIEWS)[number]["value"];

export function conference_view(tab: string): ConferenceView {
  return CONFERENCE_VIEWS.find((v) => v.value === tab)?.value ?? "overview";
}

// The conference's standings entry; one the metadata alone knows stands in
// empty; null when neither knows it.
export function conference_entry(
  abbrev: string,
  standings: readonly ConferenceStandings[],
  meta: Pick<RecordsMeta, "conferences">,
): ConferenceStandings | null {
  const entry = standings.find((t) => t.abbrev === abbrev);
  if (entry) return entry;
  const known = meta.conferences.find((c) => c.abbrev === abbrev);
  if (!known) return null;
  return {
    conference_id: known.id,
    name: known.name,
    abbrev: known.abbrev,
    berths: 0,
    tier: null,
    up: 0,
    down: 0,
    rows: [],
  };
}

export type Member = ProgramCard & { row: StandingsRow };

export function conference_members(entry: ConferenceStandings, programs: readonly ProgramCard[]): Member[] {
  const rows = new Map(entry.rows.map((r) => [r.program_id, r]));
  const members: Member[] = [];
  for (const p of programs) {
    const row = rows.get(p.id);
    if (row) members.push({ ...p, row });
  }
  return members;
}

// The mean RPI rank over the rows that have one; null when none has.
export function average_rpi(entry: Pick<ConferenceStandings, "rows">): number | null {
  const ranks = entry.rows.flatMap((r) => (r.rpi_rank === null ? [] : [r.rpi_rank]));
  return ranks.length === 0 ? null : ranks.reduce((a, b) => a + b, 0) / ranks.length;
}

// Where a conference's average stands among the conferences that have one.
export function rpi_place(
  entry: ConferenceStandings,
  all: readonly ConferenceStandings[],
): { place: number; of: number } | null {
  const mine = average_rpi(entry);
  if (mine === null) return null;
  const averages = all.flatMap((t) => {
    const a = average_rpi(t);
    return a === null ? [] : [a];
  });
  return { place: 1 + averages.filter((a) => a < mine).length, of: averages.length };
}

export function search_members(members: readonly Member[], text: string): Member[] {
  const needle = text.trim().toLowerCase();
  if (needle === "") return [...members];
  return members.filter((m) => `${m.school} ${m.nickname} ${m.city} ${m.state}`.toLowerCase().includes(needle));
}

// The five members with the best roster, ties by school.
export function roster_strength(members: readonly Member[]): Member[] {
  return [...members].sort((a, b) => b.team_ovr - a.team_ovr || a.school.localeCompare(b.school)).slice(0, 5);
}

// The members with an RPI rank, best first, at most five.
export function national_picture(members: readonly Member[]): Member[] {
  return members
    .filter((m) => m.row.rpi_rank !== null)
    .sort((a, b) => (a.row.rpi_rank as number) - (b.row.rpi_rank as number))
    .slice(0, 5);
}

export function race_line(entry: ConferenceStandings): string {
  const first = entry.rows[0];
  if (!first || !entry.rows.some((r) => r.conf_w + r.conf_l > 0)) return "Conference play has not started";
  return `${first.school} leads the standings · ${first.conf_w}-${first.conf_l}`;
}

export const ALL_DAYS = "all";
export type GamesFilter = "all" | "conference";

// The week's games a member plays in, then those of the day and, with
// "conference", the conference games.
export function scoreboard_games(
  games: readonly NationalGame[],
  members: ReadonlySet<number>,
  day: string,
  filter: GamesFilter,
): NationalGame[] {
  return games.filter(
    (g) =>
      (members.has(g.home_id) || members.has(g.away_id)) &&
      (day === ALL_DAYS || g.weekday === day) &&
      (filter === "all" || g.conference),
  );
}

// The box score beside the cards: the chosen final, else the user's first
// final, else the first final.
export function scoreboard_panel(
  shown: readonly NationalGame[],
  chosen: number | null,
  me: number | null,
): number | null {
  const pick =
    shown.find((g) => g.id === chosen && played(g)) ??
    shown.find((g) => played(g) && (g.home_id === me || g.away_id === me)) ??
    shown.find(played);
  return pick?.id ?? null;
}
