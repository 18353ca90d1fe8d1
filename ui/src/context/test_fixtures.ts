// Small game states and schedule games for the shell's tests.

import type { GameState, Weekday } from "../api/commands";
import type { JsonObject, JsonValue } from "../api/json";
import type { Transport } from "../api/transport";
import { DEFAULT_NAMING } from "../naming/naming";
import type { ScheduleGame } from "./actions";

export function state(over: Partial<GameState> = {}): GameState {
  return {
    naming: { ...DEFAULT_NAMING },
    save_id: "spring",
    name: "Spring",
    year: 2027,
    phase: "regular_season",
    user_program_id: 7,
    transfers_enabled: true,
    next_day: 14,
    week: 3,
    can_advance: false,
    recruiting_week: 0,
    recruiting_stage: "closed",
    signing_wave: 0,
    game_day: null,
    standing: null,
    promotion: 0,
    ...over,
  };
}

let next_id = 1;
export function game(week: number, weekday: Weekday, over: Partial<ScheduleGame> = {}): ScheduleGame {
  return {
    id: next_id++,
    week,
    weekday,
    stage: "regular",
    conference: false,
    home: true,
    opponent: "Harbor State",
    runs_for: null,
    runs_against: null,
    won: null,
    ...over,
  };
}

type Answer = (args: JsonObject) => unknown;

// A transport answering from a table of commands; anything else fails as the
// back end would for a command it doesn't know. Records every call.
export function scripted(table: Record<string, Answer>) {
  const calls: Array<{ name: string; args: JsonObject }> = [];
  const transport: Transport = {
    call: (name, args) => {
      calls.push({ name, args });
      const answer = table[name];
      if (!answer) return Promise.reject(`Command ${name} not found`);
      try {
        return Promise.resolve(answer(args) as JsonValue);
      } catch (reason) {
        return Promise.reject(reason);
      }
    },
  };
  return { calls, transport, names: () => calls.map((c) => c.name) };
}
