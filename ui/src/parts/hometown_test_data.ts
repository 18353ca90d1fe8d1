// Hometown map players for the tests: a factory with plain defaults.

import type { HometownMap, HometownPlayer } from "../api/commands";

let next_id = 1;

export function home_player(over: Partial<HometownPlayer> = {}): HometownPlayer {
  const id = over.id ?? next_id++;
  return {
    id,
    first_name: "Sam",
    last_name: `Lee${id}`,
    position: "SS",
    hometown: "Baton Rouge",
    home_state: "LA",
    lat: 30.45,
    lon: -91.19,
    miles: 0,
    first_year: 2030,
    last_year: 2031,
    current: false,
    ...over,
  };
}

export function home_map(players: HometownPlayer[], state = "LA"): HometownMap {
  return { campus: { city: "Baton Rouge", state, lat: 30.45, lon: -91.19 }, players };
}
