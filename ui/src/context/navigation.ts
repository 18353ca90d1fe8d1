// Where the user can go: the navigation table with its phase rules, the view
// each phase opens on, and which views fit the phase. Pure, so the rules are
// tested without drawing anything.

import type { GameState, Phase } from "../api/commands";
import type { IconName } from "../kit/icons";
import type { NavItem } from "../kit/frame";
import { phase_index } from "./phases";

export type ViewKey =
  | "game"
  | "phase"
  | "cuts"
  | "positions"
  | "training"
  | "lineup"
  | "schedule"
  | "national"
  | "conference-summary"
  | "promotion"
  | "awards"
  | "evaluation"
  | "home"
  | "roster"
  | "stats"
  | "finances"
  | "scoreboard"
  | "standings"
  | "postseason"
  | "rankings"
  | "class-rankings"
  | "leaderboards"
  | "career"
  | "history"
  | "program"
  | "conference";

// Whether a view's screen has been built (the phase matters for `phase`).
export type HasScreen = (view: ViewKey, phase: Phase) => boolean;

// The phases with a screen of their own under `phase`, with its entry.
export const PHASE_ENTRIES: Readonly<Partial<Record<Phase, { label: string; icon: IconName }>>> = {
  preseason: { label: "Preview", icon: "preview" },
  postseason_wrap: { label: "Team Review", icon: "review" },
  program_investment: { label: "Budget", icon: "money" },
  roster_attrition: { label: "Departing Players", icon: "turnover" },
  recruiting: { label: "Recruiting", icon: "recruit" },
  class_rankings: { label: "Class Rankings", icon: "recruit" },
  development: { label: "Development", icon: "growth" },
};

export function has_phase_screen(phase: Phase): boolean {
  return PHASE_ENTRIES[phase] !== undefined;
}

// The screen a phase opens on.
export function phase_home_view(phase: Phase): ViewKey {
  if (has_phase_screen(phase)) return "phase";
  return phase === "postseason" ? "postseason" : "home";
}

// The view a game state opens on: Game Day while a game of the day waits.
export function opening_view(game: GameState): ViewKey {
  return game.game_day ? "game" : phase_home_view(game.phase);
}

export const REVIEW_VIEWS: readonly ViewKey[] = ["national", "conference-summary", "promotion", "awards", "evaluation"];

// Whether a view belongs to the phase; one that doesn't shows as `home`.
export function view_fits(view: ViewKey, game: Pick<GameState, "phase" | "promotion">): boolean {
  const phase = game.phase;
  switch (view) {
    case "phase":
      return has_phase_screen(phase);
    case "cuts":
      return phase === "roster_attrition";
    case "positions":
    case "training":
      return phase === "preseason";
    case "class-rankings":
      return phase === "development";
    case "promotion":
      return phase === "postseason_wrap" && game.promotion > 0;
    default:
      return REVIEW_VIEWS.includes(view) ? phase === "postseason_wrap" : true;
  }
}

// The view actually drawn: one that doesn't fit the phase, or whose screen
// isn't there, shows as `home`.
export function shown_view(view: ViewKey, game: Pick<GameState, "phase" | "promotion">, has: HasScreen): ViewKey {
  return view_fits(view, game) && has(view, game.phase) ? view : "home";
}

export type NavFacts = {
  game: Pick<GameState, "phase" | "promotion" | "game_day">;
  view: ViewKey;
  unused_picks: number;
  coach_points: number;
};

type Row = {
  key: ViewKey;
  label: string;
  icon?: IconName;
  group?: string;
  task?: boolean;
  shown: (f: NavFacts) => boolean;
  badge?: (f: NavFacts) => number;
};

const is =
  (...phases: Phase[]) =>
  (f: NavFacts) =>
    phases.includes(f.game.phase);
const always = () => true;

// Task entries first, then the groups, in the order they are listed.
const ROWS: readonly Row[] = [
  {
    key: "game",
    label: "Game Day",
    icon: "play",
    task: true,
    shown: (f) => f.game.game_day !== null || f.view === "game",
  },
  { key: "phase", label: "", task: true, shown: (f) => has_phase_screen(f.game.phase) },
  { key: "cuts", label: "Cut Players", icon: "scissors", task: true, shown: is("roster_attrition") },
  { key: "positions", label: "Positions", icon: "positions", task: true, shown: is("preseason") },
  {
    key: "training",
    label: "Training",
    icon: "training",
    task: true,
    shown: is("preseason"),
    badge: (f) => f.unused_picks,
  },
  { key: "lineup", label: "Lineup & Staff", icon: "lineup", task: true, shown: is("preseason") },
  { key: "schedule", label: "Schedule", icon: "calendar", task: true, shown: is("preseason") },
  { key: "national", label: "National Review", icon: "rankings", task: true, shown: is("postseason_wrap") },
  {
    key: "conference-summary",
    label: "Conference Summary",
    icon: "standings",
    task: true,
    shown: is("postseason_wrap"),
  },
  {
    key: "promotion",
    label: "Promotion & Relegation",
    icon: "rankings",
    task: true,
    shown: (f) => f.game.phase === "postseason_wrap" && f.game.promotion > 0,
  },
  { key: "awards", label: "Awards", icon: "trophy", task: true, shown: is("postseason_wrap") },
  {
    key: "evaluation",
    label: "Evaluation",
    icon: "career",
    task: true,
    shown: is("postseason_wrap"),
    badge: (f) => f.coach_points,
  },
  { key: "home", label: "Home", icon: "home", shown: always },
  { key: "schedule", label: "Schedule", icon: "calendar", group: "Team", shown: (f) => f.game.phase !== "preseason" },
  { key: "roster", label: "Roster", icon: "roster", group: "Team", shown: always },
  { key: "lineup", label: "Lineup", icon: "lineup", group: "Team", shown: (f) => f.game.phase !== "preseason" },
  { key: "stats", label: "Stats", icon: "stats", group: "Team", shown: always },
  {
    key: "finances",
    label: "Finances",
    icon: "money",
    group: "Team",
    shown: (f) => f.game.phase !== "program_investment",
  },
  { key: "scoreboard", label: "Scoreboard", icon: "news", group: "League", shown: always },
  { key: "standings", label: "Standings", icon: "standings", group: "League", shown: always },
  {
    key: "postseason",
    label: "Postseason",
    icon: "bracket",
    group: "League",
    shown: (f) => phase_index(f.game.phase) >= phase_index("postseason"),
  },
  { key: "rankings", label: "Rankings", icon: "rankings", group: "League", shown: always },
  { key: "class-rankings", label: "Class Rankings", icon: "recruit", group: "League", shown: is("development") },
  { key: "leaderboards", label: "Leaderboards", icon: "podium", group: "League", shown: always },
  { key: "career", label: "Career", icon: "career", group: "Office", shown: always },
  { key: "history", label: "History", icon: "history", group: "Office", shown: always },
];

// The sidebar's entries for the situation, leaving out screens not built yet.
export function navigation_items(f: NavFacts, has: HasScreen): NavItem[] {
  const items: NavItem[] = [];
  for (const row of ROWS) {
    if (!row.shown(f) || !has(row.key, f.game.phase)) continue;
    const item: NavItem = { key: row.key, label: row.label };
    const entry = row.key === "phase" ? PHASE_ENTRIES[f.game.phase] : undefined;
    if (entry) {
      item.label = entry.label;
      item.icon = entry.icon;
    } else if (row.icon) {
      item.icon = row.icon;
    }
    if (row.group !== undefined) item.group = row.group;
    if (row.task) item.task = true;
    const badge = row.badge?.(f) ?? 0;
    if (badge > 0) item.badge = badge;
    items.push(item);
  }
  return items;
}

// The navigation label of a view in this phase, for titles of stand-in pages.
export function view_label(view: ViewKey, phase: Phase): string {
  if (view === "phase") return PHASE_ENTRIES[phase]?.label ?? "Home";
  const facts: NavFacts = { game: { phase, promotion: 1, game_day: null }, view, unused_picks: 0, coach_points: 0 };
  const rows = ROWS.filter((r) => r.key === view);
  return (rows.find((r) => r.shown(facts)) ?? rows[0])?.label ?? "Home";
}

// The week Home and the Scoreboard open on: the last week played.
export function current_week(game: Pick<GameState, "week" | "phase">): number {
  const week = game.week === null ? (game.phase === "preseason" ? 1 : 14) : game.week - 1;
  return Math.min(14, Math.max(1, week));
}
