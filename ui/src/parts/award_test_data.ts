// Award rows and coach finalists for the awards tests.

import type { AwardCeremony, AwardRow, CoachFinalist } from "../api/commands";

export function award(over: Partial<AwardRow> = {}): AwardRow {
  return {
    year: 2027,
    kind: "player_of_year",
    conference_id: null,
    conference: null,
    team: 1,
    slot: null,
    player_id: 1,
    name: "Sam Player",
    position: "SS",
    class: "JR",
    program_id: 1,
    school: "State",
    nickname: "Owls",
    colors: { primary: "#123456", secondary: "#eeeeee" },
    line: ".312, 14 HR, 55 RBI",
    face_key: "1|Sam Player|Town, ST",
    extra_stats: [
      [".400", "OBP"],
      [".550", "SLG"],
      ["4.1", "WAR"],
      ["56", "G"],
      ["70", "H"],
      ["9", "SB"],
    ],
    ...over,
  };
}

export function coach(over: Partial<CoachFinalist> = {}): CoachFinalist {
  return {
    year: 2027,
    conference_id: null,
    rank: 1,
    coach_id: 11,
    name: "Pat Coach",
    program_id: 1,
    school: "State",
    nickname: "Owls",
    colors: { primary: "#123456", secondary: "#eeeeee" },
    w: 40,
    l: 18,
    rpi_rank: 12,
    finish: "super",
    poll_rank: 20,
    ...over,
  };
}

export function ceremony(over: Partial<AwardCeremony> = {}): AwardCeremony {
  return { coach_finalists: [], conference_id: 2, conference: "East", finalists: [], awards: [], ...over };
}
