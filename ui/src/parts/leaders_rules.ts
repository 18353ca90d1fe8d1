// The leaders panel's rules: how a record-book value is written, which
// request the panel's choices make, and what the full ranking asks of the
// back end for its search, filters, sorts and pages (the back end finds the
// lines: a grown save's ranking runs to hundreds of thousands). Pure, so
// each is tested by a table.

import type {
  LeaderRow,
  Leaderboard,
  Position,
  RankingFilterArg,
  RankingPage,
  RecordBook,
  RecordsMeta,
  Scope,
  Span,
  StatFormat,
  StatTable,
} from "../api/commands";
import { formatInnings } from "../kit/format";
import { POSITIONS } from "./player_rules";

export type LeadersMode = "leaderboards" | "records";
export type SpanKind = Span["kind"];
export type StatGroup = "batting" | "pitching" | "ratings";

export const BATTING_CODES = [
  "WAR",
  "AVG",
  "OBP",
  "SLG",
  "OPS",
  "ISO",
  "BABIP",
  "BB%",
  "K%",
  "HR",
  "RBI",
  "H",
  "R",
  "2B",
  "SB",
  "Fld",
  "Arm",
  "Frm",
] as const;
export const PITCHING_CODES = [
  "WAR",
  "ERA",
  "FIP",
  "WHIP",
  "K/9",
  "BB/9",
  "HR/9",
  "K/BB",
  "SO",
  "W",
  "SV",
  "IP",
] as const;

export function group_codes(group: StatGroup): readonly string[] {
  if (group === "batting") return BATTING_CODES;
  if (group === "pitching") return PITCHING_CODES;
  return [];
}

// Writes a value as its table's format asks; a value that rounds to zero
// never shows a minus.
export function format_stat(value: number, format: StatFormat | string): string {
  const fixed = (digits: number) => {
    const text = value.toFixed(digits);
    return Number(text) === 0 ? (0).toFixed(digits) : text;
  };
  switch (format) {
    case "avg":
      return fixed(3).replace(/^(-?)0\./, "$1.");
    case "pct": {
      const text = (value * 100).toFixed(1);
      return `${Number(text) === 0 ? "0.0" : text}%`;
    }
    case "era":
      return fixed(2);
    case "dec1":
      return fixed(1);
    case "ip":
      return formatInnings(Math.max(0, Math.round(value)));
    default:
      return String(value);
  }
}

export type PanelChoice = {
  mode: LeadersMode;
  span: SpanKind;
  year: number | null;
  scope: Scope;
  group: StatGroup;
  category: string | null;
};

export function first_choice(mode: LeadersMode, years: readonly number[], scope: Scope): PanelChoice {
  return {
    mode,
    span: mode === "records" ? "best_seasons" : "season",
    year: years[0] ?? null,
    scope,
    group: "batting",
    category: null,
  };
}

// The season kept while the list of years still holds it, else the newest.
export function kept_year(year: number | null, years: readonly number[]): number | null {
  return year !== null && years.includes(year) ? year : (years[0] ?? null);
}

// A new group with a category open opens that group's first code; the
// ratings close it.
export function with_group(choice: PanelChoice, group: StatGroup): PanelChoice {
  if (group === "ratings") return { ...choice, group, category: null };
  const first = group_codes(group)[0] ?? null;
  return { ...choice, group, category: choice.category === null ? null : first };
}

export type PanelRequest =
  | { command: "leaders"; span: Span; scope: Scope }
  | {
      command: "leaderboard";
      span: Span;
      scope: Scope;
      stat: string;
      pitching: boolean;
      page?: RankingPage;
      filter?: RankingFilterArg;
    };

export function span_of(choice: Pick<PanelChoice, "span" | "year">): Span | null {
  if (choice.span === "season") return choice.year === null ? null : { kind: "season", year: choice.year };
  return { kind: choice.span };
}

// What the panel asks the record book; nothing for the ratings or a season
// span without a year.
export function panel_request(choice: PanelChoice): PanelRequest | null {
  if (choice.group === "ratings") return null;
  const span = span_of(choice);
  if (span === null) return null;
  if (choice.category === null) return { command: "leaders", span, scope: choice.scope };
  return {
    command: "leaderboard",
    span,
    scope: choice.scope,
    stat: choice.category,
    pitching: choice.group === "pitching",
  };
}

export function request_key(request: PanelRequest | null): string {
  return request === null ? "none" : JSON.stringify(request);
}

// A full ranking asks for the page it shows, and its filter when one is
// set; leaders have no pages.
export function with_page(
  request: PanelRequest | null,
  page: RankingPage | null,
  filter: RankingFilterArg | null = null,
): PanelRequest | null {
  if (request === null || request.command !== "leaderboard" || page === null) return request;
  return filter === null ? { ...request, page } : { ...request, page, filter };
}

// Choosing a scope kind: the user's own conference (the first one when he
// has none) or his program.
export function scope_for(
  kind: Scope["kind"],
  meta: Pick<RecordsMeta, "conferences" | "programs">,
  own: { program: number | null; conference: number | null },
): Scope {
  if (kind === "conference") {
    const id =
      own.conference !== null && meta.conferences.some((c) => c.id === own.conference)
        ? own.conference
        : meta.conferences[0]?.id;
    return id === undefined ? { kind: "national" } : { kind: "conference", id };
  }
  if (kind === "program") {
    const id = own.program ?? [...meta.programs].sort((a, b) => collator.compare(a.school, b.school))[0]?.id;
    return id === undefined ? { kind: "national" } : { kind: "program", id };
  }
  return { kind: "national" };
}

export function board_size(mode: LeadersMode): number {
  return mode === "records" ? 10 : 5;
}

export function group_tables(book: RecordBook, group: StatGroup): StatTable[] {
  return group === "pitching" ? book.pitching : group === "batting" ? book.batting : [];
}

// The open category's table in the answer, if the answer holds it.
export function open_table(book: RecordBook, choice: Pick<PanelChoice, "group" | "category">): StatTable | undefined {
  if (choice.category === null) return undefined;
  return group_tables(book, choice.group).find((t) => t.stat === choice.category);
}

export const RATES_NOTE = {
  career: {
    text: "Rates: 300 PA or 100 IP",
    title:
      "Career rates need 300 PA or 100 IP. A scoped career counts only its seasons in that scope. Counting categories need a positive total.",
  },
  other: {
    text: "Rates: 2 PA or 1 IP per team game",
    title:
      "Rates need 2 PA or 1 IP per team game. Includes the postseason and the season in progress. Counting categories need a positive total.",
  },
} as const;

export function rates_note(choice: Pick<PanelChoice, "span" | "group">): { text: string; title?: string } {
  if (choice.group === "ratings") return { text: "Current roster ratings" };
  return choice.span === "career" ? RATES_NOTE.career : RATES_NOTE.other;
}

// ---- The full ranking ----

export type RankingSort = "rank" | "player" | "school";
export type RankingFilter = { search: string; position: Position | "all"; sort: RankingSort; mine: boolean };
export const NO_FILTER: RankingFilter = { search: "", position: "all", sort: "rank", mine: false };
export const PAGE_SIZES = [25, 50, 100] as const;

const collator = new Intl.Collator(undefined, { sensitivity: "base" });

// The positions that occur, in the roster's order.
export function listed_positions(rows: readonly LeaderRow[]): Position[] {
  const seen = new Set(rows.map((r) => r.position));
  return POSITIONS.filter((p) => seen.has(p));
}

// Whether anything hides rows (the sort hides none).
export function filter_set(filter: RankingFilter): boolean {
  return filter.search.trim() !== "" || filter.position !== "all" || filter.mine;
}

// What the back end is asked to show: the search trimmed (it matches
// ignoring case), the position, the user's program for "Your program" and
// the order; null while nothing is set. The back end never re-ranks, so
// shared ranks stay shared.
export function ranking_filter(filter: RankingFilter, userProgramId: number | null): RankingFilterArg | null {
  const search = filter.search.trim();
  const programId = filter.mine ? userProgramId : null;
  if (search === "" && filter.position === "all" && programId === null && filter.sort === "rank") return null;
  return { search, position: filter.position === "all" ? null : filter.position, programId, sort: filter.sort };
}

// The page a full ranking asks the back end for, filtered or not.
export function ranking_page(page: number, size: number): RankingPage {
  return { offset: Math.max(0, page) * size, limit: size };
}

// What a paged answer says of the whole ranking, or null for a whole list:
// the lines shown, every line, where the page starts, the listed positions.
export type PagedRanking = { total: number; all: number; offset: number; positions: Position[] };

export function paged_ranking(book: Leaderboard): PagedRanking | null {
  if (book.total === undefined) return null;
  const listed = new Set(book.positions ?? []);
  return {
    total: book.total,
    all: book.all ?? book.total,
    offset: book.offset ?? 0,
    positions: POSITIONS.filter((p) => listed.has(p)),
  };
}

export function page_total(count: number, size: number): number {
  return Math.max(1, Math.ceil(count / size));
}

// The page shown, held inside the page count.
export function page_at(page: number, count: number, size: number): number {
  return Math.min(Math.max(0, page), page_total(count, size) - 1);
}

export function page_rows<T>(rows: readonly T[], page: number, size: number): T[] {
  const at = page_at(page, rows.length, size);
  return rows.slice(at * size, at * size + size);
}

// What a ranking with no rows to show says.
export function empty_ranking(all: number): string {
  return all === 0 ? "No qualifiers" : "No matching entries";
}

// ---- Home's team leaders ----

export const TEAM_LEADER_CODES = ["AVG", "HR", "RBI", "ERA", "SO", "SV"] as const;

export type TeamLeader = { code: string; format: StatFormat; row: LeaderRow };

export function team_leaders(book: RecordBook): TeamLeader[] {
  const tables = [...book.batting, ...book.pitching];
  const out: TeamLeader[] = [];
  for (const code of TEAM_LEADER_CODES) {
    const table = tables.find((t) => t.stat === code && t.rows.length > 0);
    const row = table?.rows[0];
    if (table && row) out.push({ code, format: table.format, row });
  }
  return out;
}
