// Game Day's small rules: when auto-play stops, the two pace settings in local
// storage, the pregame pick's edits, the lines and numbers the screen writes,
// the staff's advice as words, the result notice and the dugout's intent
// line. Pure except the two storage helpers.

import type {
  Action,
  BoxScore,
  CallKind,
  GameDayView,
  GamePitchingLine,
  GameBattingLine,
  HitPosition,
  PlayerSheet,
  Slot,
  TeamBattingLine,
  TeamPitchingLine,
} from "../../api/commands";
import { formatInnings, formatRate, formatRunAverage, MINUS } from "../../kit/format";
import type { Toast } from "../../kit/toast";
import { stage_name } from "../../parts/words";

// ---- Settings ---------------------------------------------------------------

export type Stops = "advice" | "chances" | "late";
export const STOPS_KEY = "gameday.stops";

// The speed is the settings dialog's too; it keeps the reader and writer.
export { gameday_speed as stored_speed, set_gameday_speed as store_speed } from "../../context/hints";

export function stored_stops(): Stops {
  let v: string | null = null;
  try {
    v = window.localStorage.getItem(STOPS_KEY);
  } catch {
    // An unreadable store gives the default.
  }
  return v === "advice" || v === "late" ? v : "chances";
}

export function store_stops(stops: Stops): void {
  try {
    window.localStorage.setItem(STOPS_KEY, stops);
  } catch {
    // A storage that refuses keeps the choice for this visit only.
  }
}

// ---- Auto-play --------------------------------------------------------------

export type PauseReason = "Staff advice" | "Late and close" | "Scoring chance";

export function advice_key(view: GameDayView | null): string {
  return JSON.stringify(view?.state.advice ?? null);
}

// Checked before every step of "Play" after the first, in this order.
export function stop_reason(view: GameDayView, noted_advice: string, stops: Stops): PauseReason | null {
  const s = view.state;
  if (advice_key(view) !== noted_advice) return "Staff advice";
  const [away, home] = [s.teams[0].runs, s.teams[1].runs];
  if (stops === "late" && s.inning >= 7 && Math.abs(away - home) <= 2) return "Late and close";
  if (stops !== "advice" && (s.bases[1] !== null || s.bases[2] !== null)) return "Scoring chance";
  return null;
}

// "Sim Inning" runs until the half or the inning differs from its start.
export function half_moved(from: { inning: number; top: boolean }, view: GameDayView): boolean {
  return view.state.inning !== from.inning || view.state.top !== from.top;
}

// ---- The pregame pick -------------------------------------------------------

export const HIT_POSITIONS: readonly HitPosition[] = ["C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "DH"];

export function position_index(position: string): number {
  return HIT_POSITIONS.indexOf(position as HitPosition);
}

// The user's order as the view shows it: today's pick, or the card's.
export function shown_order(view: GameDayView): Slot[] {
  return view.state.teams[view.user_side].lineup.map((s) => ({ player_id: s.id, position: s.position }));
}

export function move_hitter(order: readonly Slot[], index: number, delta: -1 | 1): Slot[] {
  const to = index + delta;
  const next = [...order];
  const a = next[index];
  const b = next[to];
  if (!a || !b) return next;
  next[index] = b;
  next[to] = a;
  return next;
}

// He takes `position`; whoever held it takes his.
export function set_position(order: readonly Slot[], index: number, position: HitPosition): Slot[] {
  const mine = order[index];
  if (!mine) return [...order];
  return order.map((s, i) => {
    if (i === index) return { ...s, position };
    if (s.position === position) return { ...s, position: mine.position };
    return s;
  });
}

// `player_id` bats in the spot (at its position); a man already in the
// order trades spots with the one he replaces.
export function put_in(order: readonly Slot[], index: number, player_id: number): Slot[] {
  const spot = order[index];
  if (!spot) return [...order];
  const from = order.findIndex((s) => s.player_id === player_id);
  return order.map((s, i) => {
    if (i === index) return { ...s, player_id };
    if (i === from) return { ...s, player_id: spot.player_id };
    return s;
  });
}

// A card player sitting today goes back to the spot that now holds his card
// position.
export function start_him(order: readonly Slot[], card_slot: Slot): Slot[] {
  const index = order.findIndex((s) => s.position === card_slot.position);
  return index < 0 ? [...order] : put_in(order, index, card_slot.player_id);
}

export function sitting(card: readonly Slot[], order: readonly Slot[]): Slot[] {
  const playing = new Set(order.map((s) => s.player_id));
  return card.filter((s) => !playing.has(s.player_id));
}

// A hitter's rating at a position (C to DH), from his nine overalls.
export function rating_at(sheet: PlayerSheet | undefined, position: string): number | null {
  const i = position_index(position);
  return sheet && i >= 0 ? (sheet.ovr[i] ?? null) : null;
}

export function signed_difference(n: number): string {
  if (n > 0) return `+${n}`;
  if (n < 0) return `${MINUS}${-n}`;
  return "0";
}

// ---- Lines and numbers ------------------------------------------------------

export const percent = (chance: number) => `${Math.round(chance * 100)}%`;

export function season_batting(line: TeamBattingLine | null): string {
  if (!line || line.pa === 0) return "No at bats this season";
  return `${formatRate(line.h, line.ab)} · ${line.hr} HR · ${line.rbi} RBI`;
}

export function season_pitching(line: TeamPitchingLine | null): string {
  if (!line || line.outs === 0) return "No innings this season";
  return `${formatRunAverage(line.er, line.outs)} ERA · ${formatInnings(line.outs)} IP · ${line.so} K`;
}

export function today_batting(line: GameBattingLine | undefined): string {
  if (!line || line.pa === 0) return "";
  const parts = [`${line.h}-for-${line.ab}`];
  const counts: Array<[number, string]> = [
    [line.doubles, "2B"],
    [line.triples, "3B"],
    [line.hr, "HR"],
    [line.rbi, "RBI"],
    [line.bb, "BB"],
    [line.so, "K"],
    [line.sb, "SB"],
  ];
  for (const [n, label] of counts) if (n > 0) parts.push(n === 1 ? label : `${n} ${label}`);
  return parts.join(", ");
}

export function today_pitching(line: GamePitchingLine | undefined): string {
  const l = line ?? { outs: 0, h: 0, r: 0, bb: 0, so: 0 };
  return `${formatInnings(l.outs)} IP, ${l.h} H, ${l.r} R, ${l.bb} BB, ${l.so} K`;
}

// ---- Calls and advice -------------------------------------------------------

export function call_label(call: CallKind, batting: boolean): string {
  switch (call) {
    case "normal":
      return batting ? "Swing Away" : "Pitch to Him";
    case "bunt":
      return "Bunt";
    case "steal":
      return "Steal";
    case "walk":
      return "Walk Him";
  }
}

export function user_batting(view: GameDayView): boolean {
  return view.state.top === (view.user_side === 0);
}

export function advice_text(view: GameDayView, advice: Action, name: (id: number) => string): string {
  const s = view.state;
  const ours = s.teams[view.user_side];
  const batter = ours.lineup[ours.up]?.id;
  switch (advice.kind) {
    case "pitcher":
      return `Bring in ${name(advice.id)}`;
    case "pinch_hit":
      return `Pinch hit ${name(advice.id)} for ${batter === undefined ? "the batter" : name(batter)}`;
    case "pinch_run":
      return `Pinch run ${name(advice.id)}`;
    case "defense":
      return `${name(advice.id)} in for ${name(advice.out)}`;
    case "switch":
      return `Switch ${name(advice.a)} and ${name(advice.b)}`;
    case "call":
      return call_label(advice.call, user_batting(view));
    case "staff":
      return "Leave it to the staff";
  }
}

// ---- Header and result ------------------------------------------------------

export function context_line(eyebrow: string, view: GameDayView): string {
  const when = view.stage === "regular" ? `Week ${view.week}` : stage_name(view.stage);
  return [eyebrow, `${when} · ${view.weekday}`].join(" · ");
}

export function result_toast(view: GameDayView): Toast {
  const us = view.user_side;
  const them = us === 0 ? 1 : 0;
  return final_toast(us, view.state.teams[us].runs, view.state.teams[them].runs, view.teams[them].school);
}

// The result of a game the staff played, from its box score.
export function box_result_toast(box: BoxScore, us: GameDayView["user_side"]): Toast {
  const them = us === 0 ? 1 : 0;
  return final_toast(us, box.teams[us].runs, box.teams[them].runs, box.teams[them].school);
}

function final_toast(us: number, ours: number, theirs: number, opponent: string): Toast {
  const won = ours > theirs;
  const where = us === 1 ? "vs" : "at";
  return { title: `${won ? "W" : "L"} ${ours}-${theirs} ${where} ${opponent}`, tone: won ? "good" : "bad" };
}

// Columns of the line score: nine innings at least, more when played.
export function line_score_innings(view: GameDayView): number {
  return Math.max(9, ...view.state.teams.map((t) => t.innings.length));
}

// A side's cells in the live line score: its runs by inning so far, and "x"
// for a home half the finished game never needed.
export function live_inning_cells(view: GameDayView, side: number): string[] {
  const s = view.state;
  const innings = s.teams[side]?.innings ?? [];
  const away = s.teams[0]?.innings ?? [];
  return Array.from({ length: line_score_innings(view) }, (_, i) => {
    const unplayed = s.over && side === 1 && i >= innings.length && i < away.length;
    return unplayed ? "x" : String(innings[i] ?? "");
  });
}

export function decisions_line(view: GameDayView, name: (id: number) => string): string {
  const by: Partial<Record<"W" | "L" | "S", number>> = {};
  for (const team of view.state.teams) for (const p of team.pitching) if (p.decision) by[p.decision] = p.player_id;
  return (["W", "L", "S"] as const)
    .filter((d) => by[d] !== undefined)
    .map((d) => `${d}: ${name(by[d] as number)}`)
    .join(" · ");
}

// ---- The dugout -------------------------------------------------------------

// What the user last clicked on the field, which the dugout offers to act on.
export type Focus =
  { kind: "pitcher" } | { kind: "fielder"; id: number } | { kind: "batter" } | { kind: "runner"; base: number };

export const BASE_LABELS = ["1B", "2B", "3B"];

// The line over the dugout naming the substitution a focus asks for; none
// when the focus has no one to replace (an empty base, a man already gone).
export function dugout_intent(view: GameDayView, focus: Focus | null): string | null {
  const s = view.state;
  const ours = s.teams[view.user_side];
  const last = (id: number) => view.players[String(id)]?.last ?? "";
  if (focus?.kind === "pitcher") return `Replace ${last(ours.pitcher.id)}`;
  if (focus?.kind === "batter") {
    const hitting = s.teams[s.top ? 0 : 1];
    const batter = hitting.lineup[hitting.up]?.id;
    return batter === undefined ? null : `Pinch hit for ${last(batter)}`;
  }
  if (focus?.kind === "runner") {
    const runner = s.bases[focus.base];
    return runner === null || runner === undefined
      ? null
      : `Pinch run for ${last(runner)} · ${BASE_LABELS[focus.base]}`;
  }
  if (focus?.kind === "fielder") {
    const spot = ours.lineup.find((x) => x.id === focus.id);
    return spot ? `Replace ${last(spot.id)} · ${spot.position}` : null;
  }
  return null;
}
