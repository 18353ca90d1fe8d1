// The Lineup screen's state: the last view the back end answered, the working
// card the user edits, the tab and what is selected on it, the staff's depth
// chart for the working order, and the command in flight with its failure.

import type { Card, Depth, HitPosition, LineupModel } from "../../api/commands";
import { same_card, type Role } from "./card";

export type Tab = "batting" | "depth" | "pitching";
export type PitchPick = { kind: "turn"; turn: number } | { kind: "role"; role: Role };
export type Busy = "save" | "cpu" | null;

export type EditorState = {
  view: LineupModel | null;
  card: Card | null;
  tab: Tab;
  slot: number;
  position: HitPosition;
  pitch: PitchPick;
  staff: Depth[] | null;
  busy: Busy;
  error: string | null;
};

export type EditorAction =
  | { kind: "loaded"; view: LineupModel }
  | { kind: "saved"; view: LineupModel }
  | { kind: "edit"; card: Card }
  | { kind: "undo" }
  | { kind: "tab"; tab: Tab }
  | { kind: "slot"; slot: number }
  | { kind: "position"; position: HitPosition }
  | { kind: "pitch"; pitch: PitchPick }
  | { kind: "staff"; depth: Depth[] | null }
  | { kind: "busy"; busy: Busy }
  | { kind: "failed"; error: string };

export const INITIAL: EditorState = {
  view: null,
  card: null,
  tab: "batting",
  slot: 0,
  position: "C",
  pitch: { kind: "turn", turn: 0 },
  staff: null,
  busy: null,
  error: null,
};

export function is_dirty(s: EditorState): boolean {
  return s.view !== null && s.card !== null && !same_card(s.card, s.view.card);
}

export function editor(s: EditorState, a: EditorAction): EditorState {
  switch (a.kind) {
    case "loaded":
      // Edits not yet saved outlive a reload (a simulated day, another
      // screen's change): the user still decides what becomes of them.
      return { ...s, view: a.view, card: is_dirty(s) ? s.card : a.view.card };
    case "saved":
      return { ...s, view: a.view, card: a.view.card, busy: null, error: null };
    case "edit":
      return { ...s, card: a.card, busy: null, error: null };
    case "undo":
      return s.view ? { ...s, card: s.view.card, error: null } : s;
    case "tab":
      return { ...s, tab: a.tab, slot: INITIAL.slot, position: INITIAL.position, pitch: INITIAL.pitch };
    case "slot":
      return { ...s, slot: a.slot };
    case "position":
      return { ...s, position: a.position };
    case "pitch":
      return { ...s, pitch: a.pitch };
    case "staff":
      return { ...s, staff: a.depth };
    case "busy":
      return { ...s, busy: a.busy, error: a.busy ? null : s.error };
    case "failed":
      return { ...s, busy: null, error: a.error };
  }
}
