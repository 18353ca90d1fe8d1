// A small budget view for the screen's tests: a program after two seasons'
// books, with every facility at level 1 and a head coach and two assistants.

import type { Books, BoosterView, BudgetView, FacilityKind, FacilityRow, StaffRow } from "../../api/commands";

// The sums are the back end's; the fixture adds them up the same way so a
// changed line moves them.
export function books(year: number, over: Partial<Books> = {}): Books {
  const lines = {
    year,
    conference: 400_000,
    tickets: 300_000,
    postseason: 0,
    boosters: 200_000,
    donors: 50_000,
    camps: 50_000,
    university: 500_000,
    salaries: 700_000,
    scholarships: 400_000,
    upkeep: 100_000,
    travel: 100_000,
    operations: 50_000,
    exit_fee: 0,
    development: 300_000,
    recruiting: 200_000,
    projects: 0,
    home_games: 28,
    demand: 3_000,
    fans: 2_500,
    ticket_price: 1_200,
    ...over,
  };
  const l = lines;
  const revenue = l.conference + l.tickets + l.postseason + l.boosters + l.donors + l.camps + l.university;
  const fixed_costs = l.salaries + l.scholarships + l.upkeep + l.travel + l.operations + l.exit_fee;
  return {
    ...lines,
    revenue,
    fixed_costs,
    net_profit: revenue - fixed_costs,
    allocated: l.development + l.recruiting + l.projects,
    ...over,
  };
}

const NO_EFFECT = { growth: null, appeal: null, ticket: null };

export function facility(kind: FacilityKind, over: Partial<FacilityRow> = {}): FacilityRow {
  return {
    kind,
    label: {
      stadium: "Stadium",
      clubhouse: "Clubhouse",
      indoor: "Indoor Facility",
      dev_center: "Pitching Lab",
      field: "Playing Field",
    }[kind],
    level: 1,
    opened_year: 2015,
    condition: "good",
    effective: 1,
    capacity: kind === "stadium" ? 2_500 : null,
    upkeep: 40_000,
    effect: NO_EFFECT,
    earned: null,
    payback: null,
    building: null,
    renovating: false,
    next: {
      level: 2,
      cost: 900_000,
      ready_year: 2029,
      upkeep: 60_000,
      capacity: null,
      effect: NO_EFFECT,
      new_fans: null,
      gain: null,
      payback_seasons: null,
    },
    renovation: null,
    ...over,
  };
}

export function booster(id: number, over: Partial<BoosterView> = {}): BoosterView {
  return {
    id,
    name: `Booster ${id}`,
    background: "Car dealer",
    capacity: 100_000,
    enthusiasm: 50,
    wish: "Win 35 games",
    last_gift: 50_000,
    prior_gift: null,
    enthusiasm_change: null,
    met: null,
    new: false,
    player_id: null,
    ...over,
  };
}

export function coach(id: number, role: "head" | "assistant", over: Partial<StaffRow> = {}): StaffRow {
  return {
    id,
    name: `Coach ${id}`,
    role,
    recruiting: 50,
    scouting: 50,
    development: 50,
    salary: role === "head" ? 300_000 : 80_000,
    pitches: 4,
    scouts: 2,
    picks: 3,
    dev_change: role === "head" ? 0 : -1,
    ...over,
  };
}

export function budget_view(over: Partial<BudgetView> = {}): BudgetView {
  const current = books(2027);
  return {
    reserves: 1_000_000,
    current,
    previous: books(2026, { boosters: 150_000 }),
    history: [
      { ...books(2026), reserves: 1_200_000 },
      { ...current, reserves: 1_000_000 },
    ],
    grant: 500_000,
    development_input: 58,
    bonus_pitches: 2,
    bonus_scouts: 1,
    facilities: (["stadium", "clubhouse", "indoor", "dev_center", "field"] as const).map((k) => facility(k)),
    boosters: [booster(1), booster(2)],
    departed: [],
    staff: [coach(1, "head"), coach(2, "assistant"), coach(3, "assistant")],
    staff_development: 40,
    assistants: 2,
    assistant_limit: 5,
    ...over,
  };
}

// The same view before the first books close.
export function first_view(over: Partial<BudgetView> = {}): BudgetView {
  return budget_view({
    current: null,
    previous: null,
    history: [],
    grant: null,
    development_input: 20,
    bonus_pitches: 0,
    bonus_scouts: 0,
    ...over,
  });
}
