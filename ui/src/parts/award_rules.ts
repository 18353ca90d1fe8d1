// The rules the award cards, the awards browser and the award ceremony share:
// a season line as figures, the honour texts, the order of a program's
// honoured players, the class and finish words and the school mark. Award
// names pass through the naming layer when they are read.

import type { AwardKind, AwardRow, CoachFinalist, Finish } from "../api/commands";
import { capLetters } from "../kit/face";
import { rename } from "../naming/naming";
import { FINISH_WORDS } from "./words";

export type Figure = { value: string; label: string };

// "9-3, 2.45 ERA, 88 SO" reads as 9-3 over W-L, 2.45 over ERA, 88 over SO.
// A piece without a label is a pitcher's won-lost record or a hitter's
// average; "---" is an average of no at-bats, not a record.
export function split_line(line: string): Figure[] {
  return line
    .split(/, | · /)
    .filter((piece) => piece !== "")
    .map((piece) => {
      const blank = piece.indexOf(" ");
      if (blank >= 0) return { value: piece.slice(0, blank), label: piece.slice(blank + 1) };
      return { value: piece, label: /\d-\d/.test(piece) ? "W-L" : "AVG" };
    });
}

export function extra_figures(row: Pick<AwardRow, "extra_stats">): Figure[] {
  return row.extra_stats.map(([value, label]) => ({ value, label }));
}

const CLASS_WORDS: Readonly<Record<string, string>> = { FR: "Freshman", SO: "Sophomore", JR: "Junior", SR: "Senior" };

export function class_word(label: string): string {
  return CLASS_WORDS[label] ?? "";
}

// The face's age: a senior, or anyone past his four years, looks his oldest.
export function face_age(label: string): number {
  return { FR: 1, SO: 2, JR: 3, SR: 4 }[label] ?? 4;
}

export function finish_word(finish: string): string {
  return rename(FINISH_WORDS[finish as Finish]?.word ?? finish);
}

// The letters on the jersey: a short all-capital school as it is, else its
// first capital.
export function school_mark(school: string): string {
  return capLetters(school);
}

export function last_name(name: string): string {
  const blank = name.indexOf(" ");
  return blank < 0 ? name : name.slice(blank + 1);
}

export function first_name(name: string): string {
  const blank = name.indexOf(" ");
  return blank < 0 ? "" : name.slice(0, blank);
}

export function by_last_name<T extends { name: string }>(rows: readonly T[]): T[] {
  return [...rows].sort((a, b) => last_name(a.name).localeCompare(last_name(b.name)) || a.name.localeCompare(b.name));
}

const AWARD_NAMES: Readonly<Record<AwardKind | "coach_of_year", string>> = {
  player_of_year: "Player of the Year",
  pitcher_of_year: "Pitcher of the Year",
  freshman_of_year: "Freshman of the Year",
  coach_of_year: "Coach of the Year",
  all_american: "All-American",
  all_conference: "All-Conference",
  gold_glove: "Gold Glove",
  silver_slugger: "Silver Slugger",
};

const AWARD_TITLES: Readonly<Record<AwardKind | "coach_of_year", string>> = {
  ...AWARD_NAMES,
  all_american: "All-Americans",
  gold_glove: "Gold Gloves",
  silver_slugger: "Silver Sluggers",
};

// One award: "Gold Glove".
export function award_name(kind: AwardKind | "coach_of_year"): string {
  return rename(AWARD_NAMES[kind]);
}

// A section or a step: "Gold Gloves".
export function award_title(kind: AwardKind | "coach_of_year"): string {
  return rename(AWARD_TITLES[kind]);
}

export const SINGLE_KINDS: readonly AwardKind[] = ["player_of_year", "pitcher_of_year", "freshman_of_year"];

export function is_single(kind: AwardKind): boolean {
  return SINGLE_KINDS.includes(kind);
}

const TEAM_WORDS = ["first", "second", "third"];

// How a player's honour reads in a list: "National Gold Glove, SS".
export function honor_text(row: Pick<AwardRow, "kind" | "conference" | "team" | "slot">): string {
  const scope = row.conference ?? "National";
  const slot = row.slot ?? "";
  switch (row.kind) {
    case "all_american":
      return `${award_name("all_american")}, ${TEAM_WORDS[row.team - 1] ?? String(row.team)} team, ${slot}`;
    case "all_conference":
      return `${row.conference ?? ""} ${award_name("all_conference")}, ${slot}`.trim();
    case "gold_glove":
    case "silver_slugger":
      return `${scope} ${award_name(row.kind)}, ${slot}`;
    default:
      return `${scope} ${award_name(row.kind)}`;
  }
}

export function coach_honor_text(coach: Pick<CoachFinalist, "conference_id">): string {
  return `${coach.conference_id === null ? "National" : "Conference"} ${award_name("coach_of_year")}`;
}

// Lower is better: the single awards national then conference, the
// All-American teams, All-Conference, then the position awards.
export function honor_rank(row: Pick<AwardRow, "kind" | "conference_id" | "team">): number {
  const national = row.conference_id === null;
  switch (row.kind) {
    case "player_of_year":
      return national ? 0 : 1;
    case "pitcher_of_year":
      return national ? 2 : 3;
    case "freshman_of_year":
      return national ? 4 : 5;
    case "all_american":
      return 5 + Math.min(Math.max(row.team, 1), 3);
    case "all_conference":
      return 9;
    case "gold_glove":
      return national ? 10 : 12;
    case "silver_slugger":
      return national ? 11 : 13;
  }
}

export type HonoredPlayer = { row: AwardRow; honors: AwardRow[] };

// The program's honoured players, each with his honours best first; players
// by their best honour, ties by last name.
export function honored_players(awards: readonly AwardRow[], programId: number | null): HonoredPlayer[] {
  const by_player = new Map<number, AwardRow[]>();
  for (const row of awards) {
    if (row.program_id !== programId) continue;
    const list = by_player.get(row.player_id);
    if (list) list.push(row);
    else by_player.set(row.player_id, [row]);
  }
  const players = [...by_player.values()].map((rows) => {
    const honors = [...rows].sort((a, b) => honor_rank(a) - honor_rank(b));
    return { row: honors[0] as AwardRow, honors };
  });
  return players.sort(
    (a, b) =>
      honor_rank(a.row) - honor_rank(b.row) ||
      last_name(a.row.name).localeCompare(last_name(b.row.name)) ||
      a.row.player_id - b.row.player_id,
  );
}

export type SummaryCounts = {
  honors: number;
  player_awards: number;
  all_americans: number;
  all_conference: number;
  gold_gloves: number;
  silver_sluggers: number;
};

export function summary_counts(
  awards: readonly AwardRow[],
  coaches: readonly CoachFinalist[],
  programId: number | null,
): SummaryCounts {
  const mine = awards.filter((row) => row.program_id === programId);
  const count = (kind: AwardKind) => mine.filter((row) => row.kind === kind).length;
  const coaches_won = coaches.filter((c) => c.rank === 1 && c.program_id === programId).length;
  return {
    honors: mine.length + coaches_won,
    player_awards: mine.filter((row) => is_single(row.kind)).length,
    all_americans: count("all_american"),
    all_conference: count("all_conference"),
    gold_gloves: count("gold_glove"),
    silver_sluggers: count("silver_slugger"),
  };
}

export function team_title(team: number): string {
  return ["First team", "Second team", "Third team"][team - 1] ?? `Team ${team}`;
}

export function is_pitching_slot(slot: string | null): boolean {
  return slot === "SP" || slot === "RP";
}

// A team's picks split as a card lists them: hitters, then pitchers.
export function team_groups(rows: readonly AwardRow[]): { hitters: AwardRow[]; pitchers: AwardRow[] } {
  return {
    hitters: rows.filter((row) => !is_pitching_slot(row.slot)),
    pitchers: rows.filter((row) => is_pitching_slot(row.slot)),
  };
}

// "2 of 9 yours" when the user's program has picks on the team, else "".
export function picks_note(rows: readonly AwardRow[], programId: number | null): string {
  const mine = rows.filter((row) => row.program_id === programId).length;
  return mine > 0 ? `${mine} of ${rows.length} yours` : "";
}

// The rows of one team kind split by team number, ascending.
export function teams_of(rows: readonly AwardRow[]): { team: number; rows: AwardRow[] }[] {
  const teams = new Map<number, AwardRow[]>();
  for (const row of rows) {
    const list = teams.get(row.team);
    if (list) list.push(row);
    else teams.set(row.team, [row]);
  }
  return [...teams.entries()].sort(([a], [b]) => a - b).map(([team, list]) => ({ team, rows: list }));
}

// The rows of one scope: national (null) or one conference.
export function in_scope<T extends { conference_id: number | null }>(
  rows: readonly T[],
  conference: number | null,
): T[] {
  return rows.filter((row) => row.conference_id === conference);
}
