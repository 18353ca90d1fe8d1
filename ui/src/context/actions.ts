// The phase actions in every screen's header, the "More sims" menu and the
// notice that reports a simulation's results. Pure descriptions: the game
// shell draws them and runs what they name.

import type { GameState, ScheduleRow, SimScope } from "../api/commands";
import type { Toast } from "../kit/toast";
import { type HasScreen, type ViewKey, view_fits } from "./navigation";

// What the shell reads of the user's schedule.
export type ScheduleGame = Pick<
  ScheduleRow,
  "id" | "week" | "weekday" | "stage" | "conference" | "home" | "opponent" | "runs_for" | "runs_against" | "won"
>;

export type Command =
  | { kind: "advance" }
  | { kind: "sim"; scope: SimScope }
  | { kind: "play_next_game" }
  | { kind: "end_recruiting_week" }
  | { kind: "finish_signing" };

// An action either runs a command or only changes the screen.
export type Run = Command | { kind: "go"; view: ViewKey };

export type MenuEntry = { label: string; note?: string; run: Run };

export type PhaseAction = {
  label: string;
  run: Run;
  primary?: boolean;
  confirm?: string;
  title?: string;
  disabled?: boolean;
  menu?: MenuEntry[];
};

// Simulating actions compare the schedule before and after to report results.
export function is_simulating(run: Run): boolean {
  return run.kind === "sim" || run.kind === "play_next_game";
}

export type ActionFacts = {
  game: GameState;
  view: ViewKey; // the screen shown
  has: HasScreen;
  schedule: readonly ScheduleGame[] | null;
  unused_picks: number;
  coach_points: number;
  budget_unset: boolean;
  // In the postseason, whether the user's program has a game to stop at;
  // null until the brackets have been read.
  postseason_game?: boolean | null;
  // In a recruiting week, the staff's pitches and scoutings not yet used.
  recruiting_left?: { pitches: number; scouts: number } | null;
};

function plural(n: number, one: string, many: string): string {
  return n === 1 ? one : many;
}

const sim = (scope: SimScope): Run => ({ kind: "sim", scope });
const advance: Run = { kind: "advance" };

// The season review walks through its screens in this order before the
// budget; a screen not built yet is stepped over.
const REVIEW_TITLES: ReadonlyArray<readonly [ViewKey, string]> = [
  ["phase", "Team Review"],
  ["national", "National Review"],
  ["conference-summary", "Conference Summary"],
  ["promotion", "Promotion & Relegation"],
  ["awards", "Awards"],
  ["evaluation", "Evaluation"],
];

function review_actions(f: ActionFacts): PhaseAction[] {
  const { game, view, has } = f;
  const open = REVIEW_TITLES.filter(([key]) => view_fits(key, game) && has(key, game.phase));
  const at = open.findIndex(([key]) => key === view);
  if (at >= 0 && view !== "evaluation") {
    const next = open[at + 1];
    if (next) return [{ label: next[1], run: { kind: "go", view: next[0] } }];
  }
  if (game.can_advance) {
    const action: PhaseAction = { label: "Continue to Budget", run: advance };
    // Beside the offers' Take Job, staying is a choice of the same weight.
    if (view === "evaluation") action.primary = true;
    if (f.coach_points > 0) {
      action.confirm = `Continue With ${f.coach_points} ${plural(f.coach_points, "Point", "Points")} Unplaced`;
      action.title = "Your coach has rating points to place";
    }
    return [action];
  }
  if (view === "evaluation" || !has("evaluation", game.phase)) {
    return [{ label: "Take a Job to Continue", run: advance, disabled: true }];
  }
  return [{ label: "Choose Your Next Job", run: { kind: "go", view: "evaluation" } }];
}

// Ending a week loses what the staff hasn't used, so it asks first, and
// points at the staff's automatic week, which spends it.
function end_week(week: number, left: { pitches: number; scouts: number } | null): PhaseAction {
  const action: PhaseAction = { label: `End Week ${week}`, run: { kind: "end_recruiting_week" }, primary: true };
  if (left === null) return action;
  const unused = [
    left.pitches > 0 ? `${left.pitches} ${plural(left.pitches, "Pitch", "Pitches")}` : "",
    left.scouts > 0 ? `${left.scouts} ${plural(left.scouts, "Scouting", "Scoutings")}` : "",
  ].filter(Boolean);
  if (unused.length === 0) return action;
  action.confirm = `End With ${unused.join(" and ")} Unused`;
  action.title = "What the staff hasn't used is lost; CPU Finish Week on the Recruiting screen spends it";
  return action;
}

export function phase_actions(f: ActionFacts): PhaseAction[] {
  const { game } = f;
  if (game.game_day) {
    return [
      { label: game.game_day.started ? "Resume Game" : "Game Day", run: { kind: "go", view: "game" }, primary: true },
    ];
  }
  switch (game.phase) {
    case "preseason": {
      const action: PhaseAction = { label: "Start Season", run: advance, primary: true };
      const n = f.unused_picks;
      if (n > 0) action.confirm = `Start With ${n} ${plural(n, "Pick", "Picks")} Unused`;
      return [action];
    }
    case "regular_season": {
      if (game.can_advance) return [{ label: "Start Postseason", run: advance, primary: true }];
      const week = game.week ?? 1;
      return [
        { label: "Play Next Game", run: { kind: "play_next_game" }, title: "Sim to your next game and manage it" },
        { label: `Sim Week ${week}`, run: sim("week"), primary: true, menu: more_sims(f.schedule ?? [], week) },
      ];
    }
    case "postseason": {
      if (game.can_advance) return [{ label: "Season Review", run: advance, primary: true }];
      const to_end: MenuEntry = { label: "Sim to End of Postseason", run: sim("phase") };
      // The record calls a program alive through the conference tournaments
      // even when it is out of its own: the brackets say whether a game waits.
      if (game.standing === "alive" && f.postseason_game !== false) {
        return [
          { label: "Sim Day", run: sim("day"), menu: [{ label: "Sim this Round", run: sim("round") }, to_end] },
          { label: "Play Next Game", run: { kind: "play_next_game" }, primary: true },
        ];
      }
      return [
        {
          label: "Sim this Round",
          run: sim("round"),
          primary: true,
          title: "Finish the current round across all brackets",
          menu: [{ label: "Sim Day", run: sim("day") }, to_end],
        },
      ];
    }
    case "postseason_wrap":
      return review_actions(f);
    case "program_investment": {
      const action: PhaseAction = { label: "Continue to Roster Turnover", run: advance };
      if (f.budget_unset) {
        action.confirm = "Drop Unset Budget and Continue";
        action.title = "The sliders hold an amount you haven't set";
      }
      return [action];
    }
    case "roster_attrition":
      if (f.view === "cuts" || !f.has("cuts", game.phase)) return [{ label: "Start Recruiting", run: advance }];
      return [{ label: "Continue to Cut Players", run: { kind: "go", view: "cuts" } }];
    case "recruiting":
      if (game.can_advance) return [{ label: "Continue to Class Rankings", run: advance }];
      if (game.recruiting_stage === "signing") {
        return [
          {
            label: "Auto-Sign Rest",
            run: { kind: "finish_signing" },
            confirm: "Staff Signs the Rest",
            title: "Your staff makes every remaining signing",
          },
        ];
      }
      return [end_week(game.recruiting_week, f.recruiting_left ?? null)];
    case "class_rankings":
      return [{ label: "Continue to Development", run: advance }];
    case "development":
      return [{ label: `Start ${game.year + 1} Preseason`, run: advance }];
  }
}

const WEEKEND = new Set(["Fri", "Sat", "Sun"]);

// The regular season's further sims, from the user's schedule and the week
// about to be played.
export function more_sims(schedule: readonly ScheduleGame[], week: number): MenuEntry[] {
  const regular = schedule.filter((g) => g.stage === "regular");
  const last = Math.max(week, ...regular.map((g) => g.week));
  const conference_weeks = regular.filter((g) => g.conference).map((g) => g.week);
  const entries: MenuEntry[] = [];
  if (conference_weeks.length > 0) {
    const first = Math.min(...conference_weeks);
    if (first > week + 1)
      entries.push({ label: "Sim to Conference Play", note: `Week ${first}`, run: sim({ to_week: first }) });
  }
  for (let n = week + 1; n <= last; n++) {
    const weekend = regular.find((g) => g.week === n && WEEKEND.has(g.weekday));
    const note = weekend ? `${weekend.home ? "vs" : "at"} ${weekend.opponent}` : "Bye";
    entries.push({ label: `Sim to Week ${n}`, note, run: sim({ to_week: n }) });
  }
  entries.push({ label: "Sim to End of Season", run: sim("phase") });
  return entries;
}

function decided(g: ScheduleGame): g is ScheduleGame & { runs_for: number; runs_against: number } {
  return g.runs_for !== null && g.runs_against !== null;
}

// What a simulation changed for the user: the games with a score now that
// had none before.
export function result_notice(before: readonly ScheduleGame[], after: readonly ScheduleGame[]): Toast | null {
  const played_before = new Set(before.filter(decided).map((g) => g.id));
  const fresh = after.filter(decided).filter((g) => !played_before.has(g.id));
  if (fresh.length === 0) return null;
  const all = after.filter(decided);
  const overall_w = all.filter((g) => g.won === true).length;
  const body = `${overall_w}-${all.length - overall_w} overall`;
  const w = fresh.filter((g) => g.won === true).length;
  const l = fresh.length - w;
  const only = fresh.length === 1 ? fresh[0] : undefined;
  if (only) {
    const won = only.won === true;
    return {
      title: `${won ? "W" : "L"} ${only.runs_for}-${only.runs_against} ${only.home ? "vs" : "at"} ${only.opponent}`,
      body,
      tone: won ? "good" : "bad",
    };
  }
  const toast: Toast = { title: `Went ${w}-${l}`, body };
  if (w !== l) toast.tone = w > l ? "good" : "bad";
  return toast;
}
