// Small answers for the screens' tests, and a transport that answers
// commands from a table and records what was sent.

import { setTransport } from "../api/client";
import type {
  BoardRow,
  ConferenceStandings,
  ProgramCard,
  RatingsLine,
  RosterPlayer,
  StandingsRow,
} from "../api/commands";
import type { JsonObject, JsonValue } from "../api/json";

export const PROGRAM: ProgramCard = {
  id: 4,
  school: "Alder State",
  nickname: "Owls",
  conference: "EA",
  city: "Alton",
  state: "IL",
  prestige: 61,
  team_ovr: 52,
  colors: { primary: "#1f3a68", secondary: "#d9b24a" },
};

export function player(id: number, over: Partial<RosterPlayer> = {}): RosterPlayer {
  const position = over.position ?? "SS";
  const pitcher = position === "SP" || position === "RP";
  return {
    id,
    first_name: "Sam",
    last_name: `Lane${id}`,
    position,
    class: "SO",
    bats: "R",
    throws: "R",
    hometown: "Alton",
    home_state: "IL",
    potential: "B",
    ovr: 50,
    ratings: pitcher ? [50, 50, 50, 50, 50] : [50, 50, 50, 50, 50, 50, 50, 50],
    ...over,
  };
}

export function board_row(id: number, over: Partial<BoardRow> = {}): BoardRow {
  const listed = over.listed ?? "SS";
  const pitcher = listed === "SP" || listed === "RP";
  return {
    id,
    name: `Sam Lane${id}`,
    class: "SO",
    potential: "B",
    listed,
    original: listed,
    ovr_at: pitcher ? [50, 50] : [40, 40, 40, 40, 40, 40, 40, 40, 40],
    trained: false,
    ...over,
  };
}

export function ratings_line(id: number, over: Partial<RatingsLine> = {}): RatingsLine {
  return { ...player(id, over), program_id: 4, school: "Alder State", conference_id: 1, conference: "EA", ...over };
}

// A standings line of a team that has not played yet.
export function standings_row(program_id: number, school: string, over: Partial<StandingsRow> = {}): StandingsRow {
  return {
    program_id,
    school,
    conf_w: 0,
    conf_l: 0,
    w: 0,
    l: 0,
    rpi_rank: null,
    rpi_prior: null,
    rpi: null,
    sos_rank: null,
    vs_top50: [0, 0],
    runs_for: 0,
    runs_against: 0,
    hits: 0,
    home_runs: 0,
    stolen_bases: 0,
    conf_rem: 0,
    last10: [0, 0],
    streak: 0,
    berth: null,
    ...over,
  };
}

export function standings_table(
  conference_id: number,
  abbrev: string,
  rows: StandingsRow[],
  over: Partial<ConferenceStandings> = {},
): ConferenceStandings {
  return { conference_id, name: `${abbrev} Conference`, abbrev, berths: 0, tier: null, up: 0, down: 0, rows, ...over };
}

export type Sent = { name: string; args: JsonObject };
type Answer = JsonValue | ((args: JsonObject) => Promise<JsonValue>);

// Answers each command from the table (a value, or a function of the
// arguments); a command missing from it fails like an unknown one.
export function answer_from(table: Record<string, Answer>): Sent[] {
  const sent: Sent[] = [];
  setTransport({
    call: (name, args) => {
      sent.push({ name, args });
      const a = table[name];
      if (a === undefined) return Promise.reject(`Command ${name} not found`);
      return typeof a === "function" ? a(args) : Promise.resolve(a);
    },
  });
  return sent;
}
