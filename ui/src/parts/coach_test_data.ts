// Small careers for the tests of the Career page and the coach profile.

import type { CareerSeason, CoachHistory, CoachingCareer, CoachStop } from "../api/commands";

export function season(year: number, over: Partial<CareerSeason> = {}): CareerSeason {
  return {
    year,
    program_id: 8,
    school: "Vale",
    w: 35,
    l: 21,
    finish: "regional",
    rpi: 12,
    expectation: 60,
    score: 62,
    grade: 2,
    verdict: "met",
    security: 55,
    fired: false,
    ...over,
  };
}

export function stop(program_id: number, first: number, over: Partial<CoachStop> = {}): CoachStop {
  return {
    program_id,
    school: `School ${program_id}`,
    first,
    last: null,
    w: 0,
    l: 0,
    titles: 0,
    omaha: 0,
    tournaments: 0,
    prestige_start: 50,
    prestige_end: 50,
    ended: null,
    ...over,
  };
}

export function career(over: Partial<CoachingCareer> = {}): CoachingCareer {
  return {
    name: "Ada Lane",
    seasons: [],
    stops: [stop(8, 2027, { school: "Vale" })],
    turned_down: [],
    reputation: 0,
    firing: true,
    coach: { recruiting: 60, scouting: 50, development: 40, points: 0 },
    coach_id: 12,
    ...over,
  };
}

export function history(over: Partial<CoachHistory> = {}): CoachHistory {
  return {
    name: "Cal Moss",
    yours: false,
    retired: false,
    program_id: 4,
    school: "Arbor",
    seasons: [],
    stops: [stop(4, 2027, { school: "Arbor" })],
    honors: [],
    ...over,
  };
}
