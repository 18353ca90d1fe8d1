// Small profiles, seasons and game-log entries for the tests of the screens
// that show a player's profile.

import type { GameLogEntry, PlayerProfile, ProfileSeason } from "../api/commands";

export function profile(over: Partial<PlayerProfile> = {}): PlayerProfile {
  return {
    id: 11,
    first_name: "Cal",
    last_name: "Ridley",
    position: "SS",
    playing: null,
    class: "SO",
    status: "rostered",
    bats: "R",
    throws: "R",
    hometown: "Alton",
    home_state: "IL",
    program: {
      id: 4,
      school: "Alder State",
      nickname: "Owls",
      conference: "EA",
      colors: { primary: "#1f3a68", secondary: "#d9b24a" },
    },
    stars: null,
    national_rank: null,
    position_rank: null,
    recruit_position: null,
    signed: null,
    potential: "B",
    ovr: 55,
    ratings: [60, 50, 52, 48, 30, 58, 35, 55],
    seasons: [],
    fielding: [],
    games: [],
    rating_history: [],
    honors: [],
    booster: null,
    ...over,
  };
}

// Nobody has seen a recruit's ratings.
export function recruit(over: Partial<PlayerProfile> = {}): PlayerProfile {
  return profile({
    status: "recruit",
    class: "--",
    program: null,
    potential: null,
    ovr: null,
    ratings: null,
    stars: 4,
    national_rank: 80,
    position_rank: 9,
    recruit_position: "SS",
    ...over,
  });
}

export function season(year: number, over: Partial<ProfileSeason> = {}): ProfileSeason {
  return {
    year,
    program_id: 4,
    school: "Alder State",
    class: "FR",
    batting: {
      g: 40,
      pa: 160,
      ab: 140,
      r: 20,
      h: 42,
      doubles: 8,
      triples: 1,
      hr: 4,
      rbi: 22,
      bb: 15,
      so: 30,
      hbp: 3,
      sb: 5,
      cs: 2,
      sf: 2,
    },
    pitching: { g: 0, gs: 0, w: 0, l: 0, sv: 0, outs: 0, h: 0, r: 0, er: 0, bb: 0, so: 0, hr: 0, hbp: 0, fip_base: 0 },
    war: 1.2,
    ...over,
  };
}

let next_game = 100;

export function entry(week: number, won: boolean, over: Partial<GameLogEntry> = {}): GameLogEntry {
  return {
    game_id: next_game++,
    week,
    weekday: "Fri",
    stage: "regular",
    home: true,
    opponent: "Harbor State",
    opponent_id: 9,
    runs_for: won ? 5 : 2,
    runs_against: won ? 3 : 4,
    won,
    batting: { position: "SS", ab: 4, r: 1, h: 2, doubles: 1, triples: 0, hr: 0, rbi: 1, bb: 0, so: 1, sb: 0 },
    pitching: null,
    ...over,
  };
}
