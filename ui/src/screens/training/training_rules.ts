// What the Training screen derives from the roster and the year's picks:
// who can be trained, the labels a pick is stored under, which ratings count
// at a position, and the texts of the train button and its toast.

import type { Position, RosterPlayer, TrainingPick, TrainingState } from "../../api/commands";
import { counts_at, is_pitcher } from "../../parts/player_rules";

export type TrainingLabel = { short: string; full: string };

// The full labels are the texts a pick is stored under.
export const HITTER_TRAINING: readonly TrainingLabel[] = [
  { short: "Con", full: "Contact" },
  { short: "Pow", full: "Power" },
  { short: "Eye", full: "Eye" },
  { short: "Spd", full: "Speed" },
  { short: "C Gl", full: "C Glove" },
  { short: "IF Gl", full: "IF Glove" },
  { short: "OF Gl", full: "OF Glove" },
  { short: "Arm", full: "Arm" },
];
export const PITCHER_TRAINING: readonly TrainingLabel[] = [
  { short: "Sta", full: "Stamina" },
  { short: "Fb", full: "Fastball" },
  { short: "Off", full: "Offspeed" },
  { short: "Ctl", full: "Control" },
  { short: "IQ", full: "IQ" },
];

export function training_labels(position: Position): readonly TrainingLabel[] {
  return is_pitcher(position) ? PITCHER_TRAINING : HITTER_TRAINING;
}

// The same ratings count as on the roster screens.
export const counts_for_training = counts_at;

export function rating_tooltip(position: Position, index: number): string {
  const full = training_labels(position)[index]?.full ?? "";
  return counts_for_training(position, index) ? full : `${full} · doesn't count at ${position}`;
}

// Incoming players are not on the field yet, so they cannot be trained.
export function trainable(players: readonly RosterPlayer[]): RosterPlayer[] {
  return players.filter((p) => p.class !== "IN");
}

export function picks_by_player(view: TrainingState | undefined): Map<number, TrainingPick[]> {
  const out = new Map<number, TrainingPick[]>();
  for (const pick of view?.picks ?? []) {
    const list = out.get(pick.player_id);
    if (list) list.push(pick);
    else out.set(pick.player_id, [pick]);
  }
  return out;
}

export function picks_left(view: TrainingState): number {
  return view.max - view.used;
}

export function train_button_text(view: TrainingState, chosen: TrainingLabel | undefined): string {
  if (picks_left(view) <= 0) return "No Picks Left";
  if (chosen === undefined) return "Pick a Rating";
  return `Train ${chosen.full}`;
}

// A gain as the screen shows it: +n above zero, 0 plain, a true minus below.
export function signed_gain(n: number): string {
  if (n > 0) return `+${n}`;
  if (n < 0) return `\u2212${-n}`;
  return "0";
}

export function toast_title(label: string, gain: number): string {
  return `${label} ${gain >= 0 ? "+" : ""}${gain}`;
}
