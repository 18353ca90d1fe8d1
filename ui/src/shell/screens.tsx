// The screens the shell can show, one line each. A screen added here appears
// in the navigation (where its phase allows) and can be opened; until then its
// entry stays out of the sidebar and a view that names it shows Home.
//
// Screens take no props: they read the shell with `useShell()` and draw their
// header with `ShellHeader`.

import { lazy, Suspense, type ComponentType } from "react";
import type { Phase } from "../api/commands";
import { BudgetPage, FinancesPage } from "../screens/budget/pages";
import { CareerScreen } from "../screens/career/career_screen";
import { ConferencePage } from "../screens/conference/conference_page";
import { DevelopmentPage } from "../screens/development/pages";
import { HistoryPage } from "../screens/history/history_screen";
import { ChooseProgramScreen } from "../screens/newgame/choose_program";
import { LeagueSetupScreen } from "../screens/newgame/league_setup";
import { LineupScreen } from "../screens/lineup/lineup_screen";
import { ProgramPage } from "../screens/program/program_page";
import { CutsPage, DeparturesPage, LeaderboardsPage, PositionsPage, RosterPage } from "../screens/roster/pages";
import { ConferenceSummaryScreen } from "../screens/review/conference_summary_screen";
import { AwardsCeremonyScreen } from "../screens/awards/ceremony_screen";
import { PromotionScreen } from "../screens/review/promotion_screen";
import { ClassRankingsPage, RecruitingPage } from "../screens/recruiting/pages";
import { SeasonPreviewScreen } from "../screens/preview/season_preview_screen";
import { NationalReviewScreen } from "../screens/review/national_review_screen";
import { TeamReviewScreen } from "../screens/review/team_review_screen";
import { EvaluationScreen } from "../screens/review/evaluation_screen";
import { ScheduleViews } from "../screens/season/schedule_views";
import { ScoreboardScreen } from "../screens/season/scoreboard_screen";
import { PostseasonScreen } from "../screens/season/postseason_screen";
import { StandingsScreen } from "../screens/season/standings_screen";
import { HomePage } from "../screens/season/home_screen";
import { RankingsScreen } from "../screens/season/rankings_screen";
import { StatsScreen } from "../screens/season/stats_screen";
import { TrainingPage } from "../screens/training/pages";
import { Page } from "../kit/frame";
import { Skeleton } from "../kit/placeholders";
import type { ChooseProgramProps, NewGameProps } from "../context/context";
import type { HasScreen, ViewKey } from "../context/navigation";

type Screen = ComponentType;

// Game Day is big and opened only on game days: it loads when first shown.
const GameDayScreen = lazy(() =>
  import("../screens/gameday/gameday_screen").then((m) => ({ default: m.GameDayScreen })),
);
function GameDayPage() {
  return (
    <Suspense
      fallback={
        <Page>
          <Skeleton rows={10} />
        </Page>
      }
    >
      <GameDayScreen />
    </Suspense>
  );
}

// By navigation key; `program` and `conference` are the two page screens.
export const SCREENS: Partial<Record<Exclude<ViewKey, "phase">, Screen>> = {
  game: GameDayPage,
  lineup: LineupScreen,
  roster: RosterPage,
  positions: PositionsPage,
  cuts: CutsPage,
  schedule: ScheduleViews,
  national: NationalReviewScreen,
  "conference-summary": ConferenceSummaryScreen,
  awards: AwardsCeremonyScreen,
  promotion: PromotionScreen,
  evaluation: EvaluationScreen,
  scoreboard: ScoreboardScreen,
  standings: StandingsScreen,
  postseason: PostseasonScreen,
  home: HomePage,
  rankings: RankingsScreen,
  leaderboards: LeaderboardsPage,
  stats: StatsScreen,
  training: TrainingPage,
  finances: FinancesPage,
  career: CareerScreen,
  history: HistoryPage,
  "class-rankings": ClassRankingsPage,
  program: ProgramPage,
  conference: ConferencePage,
};

// The `phase` entry: the screen of each phase that has one.
export const PHASE_SCREENS: Partial<Record<Phase, Screen>> = {
  preseason: SeasonPreviewScreen,
  program_investment: BudgetPage,
  postseason_wrap: TeamReviewScreen,
  roster_attrition: DeparturesPage,
  recruiting: RecruitingPage,
  class_rankings: ClassRankingsPage,
  development: DevelopmentPage,
};

// Before the game shell: setting up a new game and choosing the program.
export const ENTRY_SCREENS: {
  newGame: ComponentType<NewGameProps>;
  chooseProgram: ComponentType<ChooseProgramProps>;
} = { newGame: LeagueSetupScreen, chooseProgram: ChooseProgramScreen };

export function screen_for(view: ViewKey, phase: Phase): Screen | undefined {
  return view === "phase" ? PHASE_SCREENS[phase] : SCREENS[view];
}

// Home always has something to show: a plain page until its screen arrives.
export const has_screen: HasScreen = (view, phase) => view === "home" || screen_for(view, phase) !== undefined;
