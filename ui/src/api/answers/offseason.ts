// The offseason's answers: recruiting pitches, the schedule swaps, the
// conference close and promotions, and the recruiting board and signing.

import type { Finish } from "./league";
import type { Colors, Position } from "./players";

// A recruiting pitch as the card game shows it: three cards while it is
// open, each a range of cost and of effect; the result once it has ended.
export type PitchRange = { min: number; max: number };
export type PitchCard = { cost: PitchRange; effect: PitchRange };
// A card of the open hand carries its chance to bust the points left, 0 to 1.
export type HandCard = PitchCard & { bust: number };
export type PitchPlay = { card: PitchCard; cost: number; effect: number };
export type PitchStatus = "open" | "banked" | "exhausted" | "busted";
export type PitchView = {
  recruit_id: number;
  coach_id: number;
  budget: number;
  remaining: number;
  gained: number;
  status: PitchStatus;
  hand: HandCard[] | null;
  plays: PitchPlay[];
  result: number | null;
  standing: PitchStanding | null;
};
// Where the user stands in the recruit's race, placed by the back end: when
// the pitch began, and with what it has gained so far (nothing once busted).
export type PitchRival = { program_id: number; school: string; interest: number; rank: number };
export type PitchStanding = {
  start_rank: number;
  rank: number;
  interest: number;
  above: PitchRival | null;
  below: PitchRival | null;
  passed: PitchRival[];
  // What the user's interest must gain to pass `above`; null with no one ahead.
  to_pass: number | null;
};

// A program as the swap screens show it: rank and power from its preseason
// ranking of the year (null without one), miles from the user's campus.
export type OpponentCard = {
  program_id: number;
  school: string;
  conference: string;
  rank: number | null;
  power: number | null;
  miles: number | null;
};

// One series of the user's regular season: a Tuesday game, or one week's
// other games against one opponent; it carries its first game's id and flags.
export type SlateSeries = {
  game_id: number;
  week: number;
  midweek: boolean;
  home: boolean;
  conference: boolean;
  games: number;
  opponent: OpponentCard;
};

// A program the series could be traded for, with the program it meets now.
export type SwapOption = OpponentCard & { opponent_id: number; opponent: string };

export type SwapOptions = {
  week: number;
  midweek: boolean;
  home: boolean;
  current: OpponentCard;
  options: SwapOption[];
};

// A conference before and after the closed season, and its postseason.
export type ConferenceSummaryRow = {
  conference_id: number;
  conference: string;
  name: string;
  members_before: number;
  members: number;
  prestige_before: number | null;
  prestige: number | null;
  payout_before: number | null;
  payout: number | null;
  rank_before: number | null;
  rank: number | null;
  bids: number;
  omaha: number;
  best_finish: Finish;
};

// A program that changes tier at the season close, under the tier it leaves.
export type PromotionMover = {
  program_id: number;
  school: string;
  conf_w: number;
  conf_l: number;
  conf_rank: number;
  rpi_rank: number | null;
  to: string;
};

export type PromotionTier = {
  conference_id: number;
  abbrev: string;
  name: string;
  tier: number;
  promoted: PromotionMover[];
  relegated: PromotionMover[];
};

// The year's moves between tiers, tiers with movers only, top first; `home`
// the conference the asked program played the year in.
export type PromotionsView = {
  moving: number;
  home: number | null;
  tiers: PromotionTier[];
};

// What a program's conference pays it at the next budget, and paid last.
export type RevenueReview = {
  conference_id: number;
  conference: string;
  name: string;
  members: number;
  average_prestige: number;
  starting_average_prestige: number | null;
  projected_payout: number;
  previous_payout: number | null;
};

export type ClassStanding = { rank: number; points: number };
export type RecruitingCoach = {
  coach_id: number;
  name: string;
  role: string;
  recruiting: number;
  used: number;
  max: number;
};
export type RecruitingState = {
  week: number;
  wave: number;
  coaches: RecruitingCoach[];
  scouts_used: number;
  scouts_max: number;
  coverage: number;
  open_slots: number;
  recommended_signings: number[];
  signed: number;
  on_board: number;
  class: ClassStanding | null;
};
// A school in a recruit's signing line: its colours and open roster spots.
export type LineEntry = { school: string; colors: Colors; open: number };
// Where the user stands in a recruit's line on Signing Day: `place` from 1,
// the first three schools ahead, the school behind, and how many schools
// are out of it.
export type SigningLine = { place: number; out: number; ahead: LineEntry[]; next: LineEntry | null };
// One recruit of the class board as the user sees him.
export type RecruitRow = {
  id: number;
  first_name: string;
  last_name: string;
  position: Position;
  hometown: string;
  home_state: string;
  stars: number;
  ovr: { lo: number; hi: number } | null;
  potential: string | null;
  scouted: boolean;
  interest: number;
  rank: number;
  pitched_this_week: boolean;
  pitches: number;
  gained: number;
  busts: number;
  favorite: boolean;
  signed_with: string | null;
  leading: boolean;
  line: SigningLine | null;
  national_rank: number;
  position_rank: number;
  miles: number;
  depth: number;
  need: number;
  rival: string | null;
  margin: number;
  gap: number;
};
// The page of the recruit board its screen shows: one tab's rows that pass
// the filters (positions, stars, the user's rank or on Signing Day his place
// in line at most `reach`, within `range` miles, the need, and the search in
// the names and home, ignoring case and accents; 0, empty and null keep
// all), in the board's order or sorted by one of its columns (their keys:
// "fav", "pos", "name", "stars", "natl", "posrk", "ovr", "pot", "need",
// "miles", "gained", "line", "interest", "gap"), by the back end.
export type RecruitTab = "all" | "favorites" | "scouted" | "unscouted" | "pitched" | "leading" | "signed" | "unsigned";
export type RecruitsViewArg = {
  tab: RecruitTab;
  positions: Position[];
  stars: number | null;
  reach: number;
  range: number;
  need: "all" | "high" | "med";
  search: string;
  sort: string | null;
  desc: boolean;
  offset: number;
  limit: number;
  // Whose signees "signed" lists; the user's program when absent.
  program?: number | null;
};
// The page, how many rows of the tab match, the class, where the page starts
// (the last page when asked past the end), each tab's matching rows, and on
// Signing Day the unsigned rows the user leads or waits on with a pitch or a
// star (empty on other days).
export type RecruitsPage = {
  rows: RecruitRow[];
  total: number;
  all: number;
  offset: number;
  counts: Record<RecruitTab, number>;
  signing: RecruitRow[];
};
export type InterestParts = {
  prestige: number;
  location: number;
  playing_time: number;
  fit: number;
  facilities: number;
};
export type InterestEntry = {
  program_id: number;
  school: string;
  rank: number;
  parts: InterestParts;
  pitches: number;
  total: number;
};
export type RecruitDetail = {
  recruit: RecruitRow;
  bats: string;
  throws: string;
  ratings: { lo: number; hi: number }[] | null;
  top: InterestEntry[];
  mine: InterestEntry | null;
  pitches: { week: number; coach: string; gain: number; busted: boolean }[];
  reach: number;
};
export type RecruitHead = { recruit_id: number; name: string; position: Position; stars: number };
export type AutoWeekReport = {
  scouted: RecruitHead[];
  pitches: (RecruitHead & { coach: string; gain: number; before: number; after: number })[];
};
export type CommittedRecruit = RecruitHead & {
  national_rank: number;
  school: string;
  colors: Colors;
  wave: number;
  passed: boolean;
};
export type SigningMove = RecruitHead & { before: SigningLine; after: SigningLine };
export type SigningReport = {
  first_wave: number;
  last_wave: number;
  signed: CommittedRecruit[];
  lost: CommittedRecruit[];
  moves: SigningMove[];
  national: CommittedRecruit[];
  national_count: number;
  class_before: ClassStanding;
  class_after: ClassStanding;
  done: boolean;
};
export type ClassRanking = {
  program_id: number;
  school: string;
  conference: string;
  rank: number;
  points: number;
  signees: number;
  five: number;
  four: number;
  three: number;
  two: number;
  one: number;
  avg_stars: number | null;
  best: string | null;
  best_id: number | null;
};
