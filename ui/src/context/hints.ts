// One-time hints that greet some phases, and the Game Day speed, both kept
// in the page's local storage across saves and restarts. A read that fails
// counts as absent; a write that fails is ignored.

import type { Phase } from "../api/commands";

export type Hint = { title: string; text: string };

export const HINTS: Readonly<Partial<Record<Phase, Hint>>> = {
  preseason: {
    title: "Preseason",
    text: "Set the lineup and spend your training picks. The staff sets the lineup if you don't.",
  },
  regular_season: { title: "Regular season", text: "Sim by the week, or Play Next Game to manage one yourself." },
};

export const HINTS_OFF_KEY = "hints.off";
export const hint_seen_key = (phase: string) => `hints.seen.${phase}`;
export const GAMEDAY_SPEED_KEY = "gameday.speed";

function read(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string | null): void {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
  } catch {
    // Storage refused: the hint may show again, nothing worse.
  }
}

export function hints_on(): boolean {
  return read(HINTS_OFF_KEY) !== "1";
}

// The phase's hint the first time it opens, marking it shown.
export function hint_for(phase: string): Hint | null {
  const hint = (HINTS as Record<string, Hint | undefined>)[phase];
  if (!hint || !hints_on() || read(hint_seen_key(phase)) === "1") return null;
  write(hint_seen_key(phase), "1");
  return hint;
}

// Switching hints on shows every hint again the next time its phase opens.
export function set_hints(on: boolean): void {
  if (!on) {
    write(HINTS_OFF_KEY, "1");
    return;
  }
  write(HINTS_OFF_KEY, null);
  for (const phase of Object.keys(HINTS)) write(hint_seen_key(phase), null);
}

export type GameDaySpeed = "normal" | "fast" | "instant";
const SPEEDS: readonly GameDaySpeed[] = ["normal", "fast", "instant"];

export function gameday_speed(): GameDaySpeed {
  const stored = read(GAMEDAY_SPEED_KEY);
  return SPEEDS.find((s) => s === stored) ?? "normal";
}

export function set_gameday_speed(speed: GameDaySpeed): void {
  write(GAMEDAY_SPEED_KEY, speed);
}
