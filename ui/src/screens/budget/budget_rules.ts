// What the Budget and Finances pages show, as pure functions of the budget
// view: the books' sums and lines, the sliders' ranges and texts, the chart's
// axis, the facility cards' texts, the boosters' tiles and moves, and the
// staff's tiles. The effects themselves come from the back end.

import type {
  AllocationEffects,
  Books,
  BoosterView,
  BudgetView,
  FacilityEffect,
  FacilityKind,
  FacilityRow,
  StaffRow,
} from "../../api/commands";
import { formatMoney, formatSigned } from "../../kit/format";
import { rename } from "../../naming/naming";

// --- The books -----------------------------------------------------------------

type Line = keyof Books;

export const INCOME_LINES: ReadonlyArray<readonly [Line, string]> = [
  ["conference", "Conference distribution"],
  ["tickets", "Tickets"],
  ["postseason", "Postseason"],
  ["boosters", "Boosters"],
  ["donors", "Small donors"],
  ["camps", "Camps and sponsorships"],
  ["university", "University support"],
];

const FIXED_COST_LINES: ReadonlyArray<readonly [Line, string]> = [
  ["salaries", "Staff salaries"],
  ["scholarships", "Scholarships"],
  ["upkeep", "Facility upkeep"],
  ["travel", "Travel"],
  ["operations", "Game operations"],
  ["exit_fee", "Conference exit fee"],
];

// The exit fee's line shows only in a year that paid one.
export function fixed_cost_lines(current: Books, previous: Books | null): ReadonlyArray<readonly [Line, string]> {
  const fee = current.exit_fee > 0 || (previous?.exit_fee ?? 0) > 0;
  return FIXED_COST_LINES.filter(([key]) => key !== "exit_fee" || fee);
}

export function grant_line(grant: number | null): string | null {
  if (grant === null) return null;
  return grant > 0 ? `University grant ${formatMoney(grant)} next season.` : "University grant ended.";
}

// --- The allocation ------------------------------------------------------------

export type Amounts = { development: number; recruiting: number };

export function stored_amounts(view: BudgetView | undefined): Amounts {
  return { development: view?.current?.development ?? 0, recruiting: view?.current?.recruiting ?? 0 };
}

// Dirty only on the editable page, once there are books to set.
export function is_dirty(editable: boolean, view: BudgetView | undefined, amounts: Amounts): boolean {
  if (!editable || !view?.current) return false;
  return amounts.development !== view.current.development || amounts.recruiting !== view.current.recruiting;
}

export function reserves_after(view: BudgetView, amounts: Amounts): number {
  const stored = stored_amounts(view);
  return view.reserves - (amounts.development + amounts.recruiting - stored.development - stored.recruiting);
}

export const SLIDER_STEP = 25_000;

export type SliderRange = { max: number; marks: { at: number; label: string }[] };

// A stored amount above the usual range widens it and labels its own mark.
export function development_range(stored: number): SliderRange {
  const far = Math.max(1_000_000, stored);
  return {
    max: Math.max(2_000_000, stored),
    marks: [
      { at: 0, label: "$0" },
      { at: 500_000, label: "$500K" },
      { at: far, label: stored > 1_000_000 ? formatMoney(stored) : "$1M" },
    ],
  };
}

export function recruiting_range(stored: number): SliderRange {
  const far = Math.max(600_000, stored);
  return {
    max: Math.max(1_000_000, stored),
    marks: [
      { at: 0, label: "$0" },
      { at: 300_000, label: "$300K" },
      { at: far, label: formatMoney(far) },
    ],
  };
}

// The forecast's effects while the sliders hold unset amounts, else the view's.
export function shown_effects(view: BudgetView, dirty: boolean, forecast: AllocationEffects | null): AllocationEffects {
  return dirty && forecast ? forecast : view;
}

export function development_text(effects: AllocationEffects, view: BudgetView, dirty: boolean): string {
  const change = effects.development_input - view.development_input;
  const tail = dirty && change !== 0 ? ` (${formatSigned(change)})` : "";
  return `Development rating ${effects.development_input}${tail}`;
}

export function recruiting_text(effects: AllocationEffects): string {
  return `+${effects.bonus_pitches} pitches · +${effects.bonus_scouts} scouting a week`;
}

export function reserves_sub(view: BudgetView, dirty: boolean, after: number): string | undefined {
  if (dirty) return `→ ${formatMoney(after)} once set`;
  const spent = view.current?.allocated ?? 0;
  return spent > 0 ? `${formatMoney(spent)} allocated` : undefined;
}

// "Set Budget": enabled only for unset amounts the reserves can pay.
export function set_budget_state(
  dirty: boolean,
  after: number,
  running: boolean,
): { enabled: boolean; title?: string } {
  const short = after < 0 ? { title: `Short ${formatMoney(-after)}` } : {};
  return { enabled: dirty && after >= 0 && !running, ...short };
}

export function budget_set_toast(amounts: Amounts): { title: string; body: string } {
  return {
    title: "Budget set",
    body: `Development ${formatMoney(amounts.development)} · Recruiting ${formatMoney(amounts.recruiting)}`,
  };
}

// --- By season -------------------------------------------------------------------

const TICK_STEPS = [
  100_000, 250_000, 500_000, 1_000_000, 2_000_000, 2_500_000, 5_000_000, 10_000_000, 20_000_000, 25_000_000, 50_000_000,
];

export function tick_step(max: number): number {
  return TICK_STEPS.find((step) => max / step <= 4) ?? 100_000_000;
}

// From 0 by the step until past the maximum; always at least one step.
export function axis_ticks(max: number): number[] {
  const step = tick_step(max);
  const ticks = [0];
  do ticks.push(ticks.length * step);
  while ((ticks[ticks.length - 1] as number) < max);
  return ticks;
}

// Both ways from 0: revenue above, fixed costs below.
export function mirrored_ticks(max: number): number[] {
  const up = axis_ticks(max);
  return [
    ...up
      .slice(1)
      .reverse()
      .map((t) => -t),
    ...up,
  ];
}

export function season_label(year: number): string {
  return `'${String(year % 100).padStart(2, "0")}`;
}

export const REVENUE_PARTS: ReadonlyArray<readonly [string, (b: Books) => number]> = [
  ["Tickets and postseason", (b) => b.tickets + b.postseason],
  ["Boosters and donors", (b) => b.boosters + b.donors],
  ["Conference and camps", (b) => b.conference + b.camps],
  ["University", (b) => b.university],
];

const COST_PARTS: ReadonlyArray<readonly [string, Line]> = [
  ["Salaries", "salaries"],
  ["Scholarships", "scholarships"],
  ["Upkeep", "upkeep"],
  ["Travel", "travel"],
  ["Operations", "operations"],
  ["Exit fee", "exit_fee"],
];

// The fixed costs the chart draws: the exit fee only when some year paid one.
export function cost_parts(history: readonly Books[]): ReadonlyArray<readonly [string, Line]> {
  const fee = history.some((b) => b.exit_fee > 0);
  return COST_PARTS.filter(([, key]) => key !== "exit_fee" || fee);
}

export function chart_top(history: readonly Books[]): number {
  return Math.max(0, ...history.map((b) => b.revenue), ...history.map((b) => b.fixed_costs));
}

export function net_note(books: Books): string {
  return `${formatMoney(books.net_profit, true)} net`;
}

// --- Facilities --------------------------------------------------------------------

export const FACILITY_NOTES: Record<FacilityKind, string> = {
  stadium: "Seats. Crowds beyond them are turned away. Hosting a regional takes level 2, a super regional level 3.",
  clubhouse: "Recruit interest +3 a level.",
  indoor: "Hitters' growth. Level 2 is standard; each level is 8%.",
  dev_center: "Pitchers' growth. Level 2 is standard; each level is 8%.",
  field: "+$1.25 a ticket a level. Hosting takes level 2.",
};

export function effect_text(kind: FacilityKind, effect: FacilityEffect): string {
  if (effect.growth !== null) {
    const who = kind === "indoor" ? "Hitters" : "Pitchers";
    const pct = Math.round((effect.growth - 1) * 100);
    return `${who} ${pct === 0 ? "standard" : `${formatSigned(pct)}%`} growth`;
  }
  if (effect.appeal !== null) return `+${effect.appeal} with every recruit`;
  if (effect.ticket !== null) return `+$${effect.ticket.toFixed(2)} a ticket`;
  return "";
}

function payback_phrase(seasons: number | null): string {
  if (seasons === null) return "";
  return ` · pays back in ${seasons} ${seasons === 1 ? "season" : "seasons"}`;
}

// What the next level would bring.
export function forecast_text(row: FacilityRow): string {
  const next = row.next;
  if (!next) return "";
  if (row.kind === "stadium") {
    if (next.new_fans === null) return "";
    if (next.new_fans <= 0) return "No new seats would sell at today's crowds";
    return `Sells ${next.new_fans} more a game${payback_phrase(next.payback_seasons)}`;
  }
  const text = effect_text(row.kind, next.effect);
  return row.kind === "field" ? text + payback_phrase(next.payback_seasons) : text;
}

export function condition_badge(row: FacilityRow): { text: string; tip: string } | null {
  if (row.level === 0 || row.condition === "good") return null;
  const text = row.condition === "new" ? "New" : row.condition === "dated" ? "Dated" : "Worn";
  const stadium = row.kind === "stadium";
  const tip =
    row.condition === "new"
      ? stadium
        ? "Draws 10% bigger crowds"
        : "Opened within three seasons"
      : stadium
        ? "Draws smaller crowds"
        : `Plays at level ${row.effective}`;
  return { text, tip };
}

export type Fact = readonly [string, string];

// The card's facts, in order; `books` are the current books for the crowds.
export function facility_facts(row: FacilityRow, books: Books | null): Fact[] {
  const facts: Fact[] = [];
  if (row.capacity !== null && row.capacity !== 0) facts.push(["Seats", row.capacity.toLocaleString("en-US")]);
  if (row.kind === "stadium" && books && books.home_games > 0) {
    const away = books.demand - books.fans;
    facts.push([
      "Crowds",
      `${books.fans.toLocaleString("en-US")} a game${away > 0 ? ` · ${away.toLocaleString("en-US")} turned away` : ""}`,
    ]);
  }
  if (row.level > 0 || row.effect.growth !== null) {
    const text = effect_text(row.kind, row.effect);
    if (text) facts.push(["Effect", text]);
  }
  if (row.earned !== null && row.earned > 0)
    facts.push([
      "Earned",
      `${formatMoney(row.earned)}${row.kind === "stadium" ? ` from level ${row.level} seats` : " last season"}`,
    ]);
  if (row.payback) {
    const p = row.payback;
    facts.push([
      "Payback",
      p.paid_year === null
        ? `${formatMoney(Math.max(0, p.returned))} of ${formatMoney(p.cost)}`
        : `Paid back ${p.paid_year}`,
    ]);
  }
  facts.push(["Upkeep", formatMoney(row.upkeep)]);
  return facts;
}

// The line under the facts: what is building, what comes next, or the top.
export function next_line(row: FacilityRow): string {
  if (row.building) {
    const [level, year] = row.building;
    return row.renovating ? `Renovating · reopens ${year}` : `Level ${level} opens ${year}`;
  }
  if (!row.next) return "Top level";
  const forecast = forecast_text(row);
  return `Level ${row.next.level}: ${formatMoney(row.next.cost)} · opens ${row.next.ready_year}${forecast ? ` · ${forecast}` : ""}`;
}

export type FacilityAction = { cost: number; enabled: boolean; title?: string };

// Build and Renovate, when the card offers them: none while building or on
// the read-only page.
export function facility_actions(
  row: FacilityRow,
  reserves: number,
  editable: boolean,
  running: boolean,
): {
  build: FacilityAction | null;
  renovate: FacilityAction | null;
  short: string | null;
} {
  const offer = editable && row.building === null;
  const action = (cost: number): FacilityAction => ({
    cost,
    enabled: !running && cost <= reserves,
    ...(cost > reserves ? { title: `Short ${formatMoney(cost - reserves)}` } : {}),
  });
  const build = offer && row.next ? action(row.next.cost) : null;
  const renovate = offer && row.renovation ? action(row.renovation.cost) : null;
  return {
    build,
    renovate,
    short: build && row.next && row.next.cost > reserves ? `Short ${formatMoney(row.next.cost - reserves)}` : null,
  };
}

// After a Build or Renovate: the card as the answered view shows it.
export function project_toast(
  kind: "build" | "renovate",
  before: FacilityRow,
  after: FacilityRow | undefined,
): { title: string; body?: string; tone: "good" } {
  const year = after?.building?.[1];
  const body = year === undefined ? {} : { body: `${kind === "build" ? "Opens" : "Reopens"} ${year}` };
  if (kind === "renovate") return { title: `${before.label}: renovation under way`, ...body, tone: "good" };
  const level = after?.building?.[0] ?? before.level + 1;
  return { title: `${before.label}: level ${level} under way`, ...body, tone: "good" };
}

// --- Boosters ----------------------------------------------------------------------

function mean(values: readonly number[]): number | null {
  return values.length ? Math.round(values.reduce((a, b) => a + b, 0) / values.length) : null;
}

export type TileText = { value: string; sub?: string; change?: number };

export function booster_tiles(view: BudgetView): {
  gave: TileText;
  enthusiasm: TileText;
  capacity: TileText;
  count: TileText;
} {
  const { boosters, departed, current, previous } = view;
  const gave_amount = current ? current.boosters : boosters.reduce((a, b) => a + b.last_gift, 0);
  const gave: TileText = {
    value: formatMoney(gave_amount),
    ...(current && previous ? { change: current.boosters - previous.boosters } : {}),
  };

  const mood = mean(boosters.map((b) => b.enthusiasm));
  const moved = mean(boosters.flatMap((b) => (b.enthusiasm_change === null ? [] : [b.enthusiasm_change])));
  const enthusiasm: TileText = {
    value: mood === null ? "—" : String(mood),
    ...(current && moved !== null ? { sub: `${formatSigned(moved)} after ${current.year}` } : {}),
  };

  const capacity_amount = boosters.reduce((a, b) => a + b.capacity, 0);
  const untapped = capacity_amount - gave_amount;
  const capacity: TileText = {
    value: formatMoney(capacity_amount),
    ...(untapped > 0 ? { sub: `${formatMoney(untapped)} untapped` } : {}),
  };

  const joined = boosters.filter((b) => b.new).length;
  const parts = [joined > 0 ? `${joined} new` : "", departed.length > 0 ? `${departed.length} left` : ""].filter(
    Boolean,
  );
  const count: TileText = { value: String(boosters.length), ...(parts.length ? { sub: parts.join(" · ") } : {}) };
  return { gave, enthusiasm, capacity, count };
}

export type BoosterMove = { kind: "Wish met" | "Joined" | "Left"; booster: BoosterView; details: string[] };

// What moved at the last season close: met wishes, newcomers, departures.
export function booster_moves(view: BudgetView): BoosterMove[] {
  const met = view.boosters.flatMap((b): BoosterMove[] =>
    b.met === null ? [] : [{ kind: "Wish met", booster: b, details: [b.met] }],
  );
  const joined = view.boosters
    .filter((b) => b.new)
    .map((b): BoosterMove => ({
      kind: "Joined",
      booster: b,
      details: [rename(b.background), `Up to ${formatMoney(b.capacity)} a year`],
    }));
  const left = view.departed.map((b): BoosterMove => ({
    kind: "Left",
    booster: b,
    details: [`Enthusiasm ${b.enthusiasm}`, `Gave ${formatMoney(b.last_gift)}`],
  }));
  return [...met, ...joined, ...left];
}

// The gift's change from the year before, when there is one to show.
export function gift_change(b: BoosterView): number | null {
  if (b.prior_gift === null || b.prior_gift === 0 || b.prior_gift === b.last_gift) return null;
  return b.last_gift - b.prior_gift;
}

// --- Staff -------------------------------------------------------------------------

export function staff_tiles(view: BudgetView): {
  payroll: TileText;
  pitches: TileText;
  scouting: TileText;
  picks: TileText;
} {
  const { staff } = view;
  const sum = (f: (c: StaffRow) => number) => staff.reduce((a, c) => a + f(c), 0);
  const from_budget = (bonus: number) => (bonus > 0 ? { sub: `${bonus} from budget` } : {});
  return {
    payroll: {
      value: formatMoney(sum((c) => c.salary)),
      sub: `${view.assistants} of ${view.assistant_limit} assistants`,
    },
    pitches: { value: String(sum((c) => c.pitches) + view.bonus_pitches), ...from_budget(view.bonus_pitches) },
    scouting: { value: String(sum((c) => c.scouts) + view.bonus_scouts), ...from_budget(view.bonus_scouts) },
    picks: { value: String(sum((c) => c.picks)), sub: "Each preseason" },
  };
}

// The open spots line, and why a hire is refused at a full staff.
export function staff_room(view: Pick<BudgetView, "assistants" | "assistant_limit">): {
  open: string | null;
  hire_block: string | null;
} {
  const spots = view.assistant_limit - view.assistants;
  if (spots <= 0) return { open: null, hire_block: "Staff full" };
  return { open: `${spots} open ${spots === 1 ? "spot" : "spots"}`, hire_block: null };
}

export function role_text(c: StaffRow): string {
  return c.role === "head" ? "Head coach" : "Assistant";
}
