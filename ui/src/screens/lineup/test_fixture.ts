// A small lineup view for the screen's tests: twelve hitters (101-112) and
// ten pitchers (201-210), every number fixed. The first nine hitters bat in
// id order at C..DH; 110 (a catcher), 111 (a shortstop) and 112 (a centre
// fielder) sit on the bench and back up their spots.

import type { Card, HitPosition, HitterRow, LineupModel, PitcherRow, Readiness } from "../../api/commands";
import { HIT_POSITIONS } from "./card";

const NAMES = [
  "Abe Catcher",
  "Ben First",
  "Cal Second",
  "Dan Short",
  "Eli Third",
  "Finn Left",
  "Gus Center",
  "Hal Right",
  "Ike Dh",
  "Jay Backstop",
  "Kit Glove",
  "Lou Runner",
];
const BENCH_AT: HitPosition[] = ["C", "SS", "CF"];

export const FRESH: Readiness = {
  percent: 100,
  pitches_7_days: 0,
  consecutive_days: 0,
  pitched_today: false,
  start_available: true,
  relief_available: true,
  start_ready_in: 0,
  relief_ready_in: 0,
};

function hitter(k: number): HitterRow {
  const listed = k < 9 ? (HIT_POSITIONS[k] as HitPosition) : (BENCH_AT[k - 9] as HitPosition);
  return {
    player_id: 101 + k,
    name: NAMES[k] as string,
    listed,
    bats: (["R", "L", "S"] as const)[k % 3] as "R" | "L" | "S",
    ovr_at: HIT_POSITIONS.map((p, i) => (p === listed ? 60 : 45) + ((k + i) % 5)),
    batting: [50 + k, 48 + k, 46 + k, 44 + k],
    fielding: [40 + k, 42 + k, 44 + k, 46 + k],
    stats: null,
    fielding_stats: [],
    condition: 100,
  };
}

function pitcher(k: number): PitcherRow {
  return {
    player_id: 201 + k,
    name: `Pitcher ${String.fromCharCode(65 + k)}`,
    listed: k < 5 ? "SP" : "RP",
    sp: 60 - k,
    rp: 50 + k,
    stamina: 60 - 2 * k,
    pitching: [60 - 2 * k, 55, 50, 52, 48],
    stats: null,
    readiness: FRESH,
    start_limit: 100,
    relief_limit: 45,
  };
}

export function staff_card(): Card {
  return {
    order: HIT_POSITIONS.map((position, k) => ({ player_id: 101 + k, position })),
    rotation: [201, 202, 203, 204],
    closer: 206,
    setup: 207,
    depth: [
      { position: "C", backup: 110, rest_below: 70 },
      { position: "SS", backup: 111, rest_below: 60 },
      { position: "CF", backup: 112, rest_below: 60 },
    ],
  };
}

export function lineup_view(over: Partial<LineupModel> = {}): LineupModel {
  const card = staff_card();
  return {
    custom: false,
    card,
    auto: card,
    hitters: Array.from({ length: 12 }, (_, k) => hitter(k)),
    pitchers: Array.from({ length: 10 }, (_, k) => pitcher(k)),
    readiness_day: 8,
    next_game_day: 8,
    sits: [],
    weekly_starts: HIT_POSITIONS.map(() => Array.from({ length: 101 }, (_, r) => 4 - (r * 2) / 100)),
    ...over,
  };
}
