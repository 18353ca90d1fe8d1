// A class board row for the recruiting pages' tests.

import type { RecruitRow } from "../../api/commands";

export function recruit(over: Partial<RecruitRow> = {}): RecruitRow {
  return {
    id: 1,
    first_name: "Cal",
    last_name: "Ramos",
    position: "SS",
    hometown: "Lakeview",
    home_state: "OR",
    stars: 3,
    ovr: { lo: 40, hi: 48 },
    potential: "B",
    scouted: false,
    interest: 50,
    rank: 5,
    pitched_this_week: false,
    pitches: 0,
    gained: 0,
    busts: 0,
    favorite: false,
    signed_with: null,
    leading: false,
    line: null,
    national_rank: 100,
    position_rank: 10,
    miles: 300,
    depth: 2,
    need: 0.5,
    rival: null,
    margin: 0,
    gap: 0,
    ...over,
  };
}
