// A small Game Day view: the user's nine (ids 1-9, bench 10-11), their nine
// (21-29), starters 12 and 32, relievers 13 and 33. Tests override what they need.

import type { GameDayView, PlayEvent, PlayerSheet, TeamState } from "../../api/commands";

const POSITIONS = ["C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "DH"] as const;

function hitter(last: string, listed: string): PlayerSheet {
  return {
    name: `Al ${last}`,
    last,
    face_key: last,
    class: "JR",
    listed: listed as PlayerSheet["listed"],
    hand: "R",
    ratings: [50, 50, 50, 50, 50, 50, 50, 50],
    ovr: [40, 45, 50, 55, 60, 65, 70, 75, 52],
    condition: 100,
    readiness: null,
    limit: null,
    batting: null,
    pitching: null,
  };
}

function pitcher(last: string): PlayerSheet {
  return {
    ...hitter(last, "SP"),
    ratings: [60, 55, 50, 45, 40],
    ovr: [58, 52],
    condition: null,
    readiness: {
      percent: 100,
      pitches_7_days: 0,
      consecutive_days: 0,
      pitched_today: false,
      start_available: true,
      relief_available: true,
      start_ready_in: 0,
      relief_ready_in: 0,
    },
    limit: 95,
  };
}

export const OUR_NAMES = ["Ash", "Birch", "Cole", "Dunn", "Eads", "Fry", "Gale", "Hart", "Ives", "Jory", "Kemp"];

function team(first: number, starter: number, reliever: number, bench: number[]): TeamState {
  return {
    lineup: POSITIONS.map((position, i) => ({ id: first + i, position })),
    up: 0,
    pitcher: { id: starter, pitches: 0, limit: 95, fatigue: 0 },
    bench,
    bullpen: [reliever],
    runs: 0,
    hits: 0,
    errors: 0,
    innings: [],
    batting: [],
    pitching: [],
  };
}

export function view(over: { started?: boolean; user_side?: 0 | 1 } = {}): GameDayView {
  const players: Record<string, PlayerSheet> = {};
  OUR_NAMES.forEach((n, i) => (players[String(i + 1)] = hitter(n, POSITIONS[i] ?? "RF")));
  players["12"] = pitcher("Lowe");
  players["13"] = { ...pitcher("Mace"), listed: "RP" };
  for (let i = 0; i < 9; i++) players[String(21 + i)] = hitter(`Opp${i + 1}`, POSITIONS[i] ?? "RF");
  players["32"] = pitcher("Nash");
  players["33"] = { ...pitcher("Orr"), listed: "RP" };
  const user_side = over.user_side ?? 1;
  const ours = team(1, 12, 13, [10, 11]);
  const theirs = team(21, 32, 33, []);
  const started = over.started ?? false;
  return {
    game_id: 77,
    started,
    stage: "regular",
    week: 3,
    weekday: "Fri",
    user_side,
    teams: [
      {
        program_id: 5,
        school: "Harbor State",
        nickname: "Gulls",
        colors: { primary: "#112233", secondary: "#ffffff" },
        w: 4,
        l: 2,
      },
      {
        program_id: 7,
        school: "Mill Valley",
        nickname: "Otters",
        colors: { primary: "#334455", secondary: "#eeeeee" },
        w: 3,
        l: 3,
      },
    ],
    players,
    state: {
      inning: 1,
      top: true,
      outs: 0,
      over: false,
      bases: [null, null, null],
      teams: user_side === 1 ? [theirs, ours] : [ours, theirs],
      plays: [],
      subs: [],
      calls: user_side === 1 ? ["normal", "walk"] : ["normal"],
      advice: null,
      odds: { reach: 0.31, k: 0.22, hr: 0.03 },
      bench_odds: [],
      pen_odds: [],
    },
    starters: started ? [] : [12, 13],
    card: started ? [] : POSITIONS.map((position, i) => ({ player_id: i + 1, position })),
    start_odds: started ? [] : [{ id: 12, odds: { reach: 0.3, k: 0.2, hr: 0.02 } }],
    bat_odds: [],
  };
}

export function play(over: Partial<PlayEvent> = {}): PlayEvent {
  return {
    inning: 1,
    top: true,
    batter: 21,
    pitcher: 12,
    event: "strikeout",
    outs: 0,
    runs: 0,
    bases: 0,
    pitches: 4,
    zone: null,
    moves: [{ player: 21, from: 0, to: 0 }],
    ...over,
  };
}
