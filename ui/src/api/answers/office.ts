// The coach's office: his ratings, the mandate, the books, facilities and
// budget, the season's evaluation and a coach's career.

import type { Finish } from "./league";
import type { StaffRow } from "./players";

// The three coach ratings travel as one list: recruiting, scouting, development.
export type RatingTriple = readonly [recruiting: number, scouting: number, development: number];

// The user's head coach: his three ratings and the points not yet placed.
export type CoachRatings = { recruiting: number; scouting: number; development: number; points: number };

// What a set of ratings gives: weekly pitches and the pitch budget, weekly
// scoutings, training picks, and where each stepped value rises next.
export type CoachEffects = {
  pitches: number;
  budget: number;
  scouts: number;
  picks: number;
  next: [recruiting: number | null, scouting: number | null, development: number | null];
};

export type GoalKind = "omaha" | "super" | "tournament" | "rpi";
export type Goal = { kind: GoalKind; rpi: number };
export type Pace = "ahead" | "on_track" | "behind";
export type SecurityBand = "secure" | "stable" | "hot_seat" | "danger";

// What the university expects of the user's coach while a season runs.
export type Mandate = {
  goal: Goal;
  expectation: number;
  rpi: number | null;
  pace: Pace | null;
  security: number;
  status: SecurityBand;
  seasons: number;
  grace: number;
  firing: boolean;
};

// One offseason's books of a program, in whole dollars (the ticket price in
// cents): the season's income, the fixed costs, and what was allocated.
export type Books = {
  year: number;
  conference: number;
  tickets: number;
  postseason: number;
  boosters: number;
  donors: number;
  camps: number;
  university: number;
  salaries: number;
  scholarships: number;
  upkeep: number;
  travel: number;
  operations: number;
  exit_fee: number;
  development: number;
  recruiting: number;
  projects: number;
  home_games: number;
  demand: number;
  fans: number;
  ticket_price: number;
  // The back end's sums: income, the fixed costs (salaries to the exit fee),
  // income less fixed costs, and what was allocated.
  revenue: number;
  fixed_costs: number;
  net_profit: number;
  allocated: number;
};

// A year's books with the reserves they left behind.
export type BooksHistory = Books & { reserves: number };

export type FacilityKind = "stadium" | "clubhouse" | "indoor" | "dev_center" | "field";
export type FacilityCondition = "new" | "good" | "dated" | "worn";

// What a facility does: growth for the two training halls, appeal with
// recruits for the clubhouse, dollars a ticket for the field.
export type FacilityEffect = { growth: number | null; appeal: number | null; ticket: number | null };

export type FacilityNext = {
  level: number;
  cost: number;
  ready_year: number;
  upkeep: number;
  capacity: number | null;
  effect: FacilityEffect;
  new_fans: number | null;
  gain: number | null;
  payback_seasons: number | null;
};

export type FacilityRow = {
  kind: FacilityKind;
  label: string;
  level: number;
  opened_year: number;
  condition: FacilityCondition;
  effective: number;
  capacity: number | null;
  upkeep: number;
  effect: FacilityEffect;
  earned: number | null;
  payback: { cost: number; returned: number; paid_year: number | null } | null;
  // [the level being built, the year it opens]
  building: [number, number] | null;
  renovating: boolean;
  next: FacilityNext | null;
  renovation: { cost: number; ready_year: number } | null;
};

export type BoosterView = {
  id: number;
  name: string;
  background: string;
  capacity: number;
  enthusiasm: number;
  wish: string;
  last_gift: number;
  prior_gift: number | null;
  enthusiasm_change: number | null;
  met: string | null;
  new: boolean;
  player_id: number | null;
};

// What an allocation buys: the development input and the weekly bonuses.
export type AllocationEffects = { development_input: number; bonus_pitches: number; bonus_scouts: number };

// The user's program's money and assets, as every budget command answers.
export type BudgetView = AllocationEffects & {
  reserves: number;
  current: Books | null;
  previous: Books | null;
  history: BooksHistory[];
  grant: number | null;
  facilities: FacilityRow[];
  boosters: BoosterView[];
  departed: BoosterView[];
  staff: StaffRow[];
  staff_development: number;
  assistants: number;
  assistant_limit: number;
};

// Season Review's evaluation: the season's grade and verdict, job security,
// the offers, the program's invites priced and the league's carousel.
export type OfferStatus = "open" | "accepted" | "declined";
export type OfferEntry = {
  program_id: number;
  school: string;
  nickname: string;
  conference: string;
  prestige: number;
  team_ovr: number;
  w: number;
  l: number;
  finish: Finish;
  opened: "fired" | "retired";
  status: OfferStatus;
};
export type InviteEntry = {
  conference_id: number;
  abbrev: string;
  name: string;
  members: number;
  prestige: number;
  payout: number;
  current_payout: number;
  travel: number;
  current_travel: number;
  exit_fee: number;
  swap_id: number;
  swap_school: string;
  status: OfferStatus;
};
export type InvitesView = { on: boolean; next: number | null; champion: boolean; from: string; invites: InviteEntry[] };
export type CarouselEntry = {
  program_id: number;
  school: string;
  prestige: number;
  coach_id: number;
  coach: string;
  seasons: number;
  departure: Departure;
  yours: boolean;
};
export type EvaluationView = {
  year: number;
  school: string;
  expectation: number | null;
  score: number | null;
  goal: Goal;
  rpi: number | null;
  finish: Finish;
  w: number;
  l: number;
  class_rank: number | null;
  expected_class_rank: number | null;
  recruiting: number | null;
  grade: number | null;
  verdict: Verdict;
  grades: Array<number | null>;
  security_before: number;
  security: number;
  status: SecurityBand;
  seasons: number;
  fired: boolean;
  firing: boolean;
  moved_to: string | null;
  offers: OfferEntry[];
  invites: InvitesView;
  carousel: CarouselEntry[];
  points: number;
  coach: CoachRatings;
};

// A coach's career: his graded seasons and his stops, one per unbroken run
// at a program, newest first.
export type Verdict = "exceeded" | "met" | "fell_short" | "failed";
export type Departure = "fired" | "retired" | "left";
export type CareerSeason = {
  year: number;
  program_id: number;
  school: string;
  w: number;
  l: number;
  finish: Finish;
  rpi: number | null;
  expectation: number | null;
  score: number | null;
  grade: number | null;
  verdict: Verdict;
  security: number;
  fired: boolean;
};
export type CoachStop = {
  program_id: number;
  school: string;
  first: number;
  last: number | null;
  w: number;
  l: number;
  titles: number;
  omaha: number;
  tournaments: number;
  prestige_start: number;
  prestige_end: number;
  ended: Departure | null;
};
export type TurnedDownOffer = { year: number; program_id: number; school: string; prestige: number };
export type CoachingCareer = {
  name: string;
  seasons: CareerSeason[];
  stops: CoachStop[];
  turned_down: TurnedDownOffer[];
  reputation: number | null;
  firing: boolean;
  coach: CoachRatings;
  coach_id: number;
};
export type HistorySeason = Pick<
  CareerSeason,
  "year" | "program_id" | "school" | "w" | "l" | "finish" | "rpi" | "fired"
>;
// A coach-of-the-year award; `conference` is null for the national one.
export type CoachHonor = { year: number; program_id: number; school: string; conference: string | null };
export type CoachHistory = {
  name: string;
  yours: boolean;
  retired: boolean;
  program_id: number | null;
  school: string | null;
  seasons: HistorySeason[];
  stops: CoachStop[];
  honors: CoachHonor[];
};
