// The lineup card as the screen edits it: the fixed tables the screen shows
// (positions, rotation turns, day labels), the edits the user makes to the
// working card, and what follows from a card and the view's conditions (who
// sits next game, expected starts per week, the tiles, the rest slider's
// marks). Pure functions; the back end checks every card again when it is
// saved.

import type { Card, Depth, HitPosition, HitterRow, LineupModel, PitcherRow, Slot } from "../../api/commands";

export const HIT_POSITIONS: readonly HitPosition[] = ["C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "DH"];
// The order in which the staff fills spots, and in which the depth chart rests starters.
export const FILL_ORDER: readonly HitPosition[] = ["C", "SS", "CF", "2B", "3B", "RF", "LF", "1B", "DH"];

export const POSITION_NAMES: Record<HitPosition, string> = {
  C: "Catcher",
  "1B": "First Base",
  "2B": "Second Base",
  SS: "Shortstop",
  "3B": "Third Base",
  LF: "Left Field",
  CF: "Center Field",
  RF: "Right Field",
  DH: "Designated Hitter",
};

export const TURN_DAYS = ["Friday", "Saturday", "Sunday", "Tuesday"] as const;
export const TURN_SHORT = ["Fri", "Sat", "Sun", "Tue"] as const;
const WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;

export function position_index(p: HitPosition): number {
  return HIT_POSITIONS.indexOf(p);
}

export function weekday(day: number): string {
  return WEEKDAYS[((day % 7) + 7) % 7] ?? "Mon";
}

export function day_label(day: number): string {
  return `${weekday(day)}, Week ${Math.floor(day / 7) + 1}`;
}

export function short_name(name: string): string {
  const blank = name.indexOf(" ");
  return blank < 0 ? name : name.slice(blank + 1);
}

// ---- Ratings that count at a position ----------------------------------------

export type Glove = { label: string; index: number };

// The glove a position asks for (an index into the fielding ratings), none at DH.
export function glove_at(p: HitPosition): Glove | null {
  if (p === "C") return { label: "C Glove", index: 0 };
  if (p === "1B" || p === "2B" || p === "SS" || p === "3B") return { label: "IF Glove", index: 1 };
  if (p === "LF" || p === "CF" || p === "RF") return { label: "OF Glove", index: 2 };
  return null;
}

export function arm_counts(p: HitPosition): boolean {
  return p !== "1B" && p !== "DH";
}

export function rating_at(h: HitterRow, p: HitPosition): number {
  return h.ovr_at[position_index(p)] ?? 0;
}

// ---- Reading a card ------------------------------------------------------------

export function same_card(a: Card, b: Card): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

export function hitter_map(view: LineupModel): Map<number, HitterRow> {
  return new Map(view.hitters.map((h) => [h.player_id, h]));
}

export function pitcher_map(view: LineupModel): Map<number, PitcherRow> {
  return new Map(view.pitchers.map((p) => [p.player_id, p]));
}

export function bench(view: LineupModel, card: Card): HitterRow[] {
  const starting = new Set(card.order.map((s) => s.player_id));
  return view.hitters.filter((h) => !starting.has(h.player_id));
}

export function depth_at(card: Card, p: HitPosition): Depth | undefined {
  return card.depth.find((d) => d.position === p);
}

export function slot_at(card: Card, p: HitPosition): number {
  return card.order.findIndex((s) => s.position === p);
}

// ---- Batting-order edits -------------------------------------------------------

// Puts a player into a batting spot. A hitter already in the order trades spots
// with the one there (positions stay with the spots); one off the bench takes
// the spot, and the hitter he replaces takes over whatever he backed up.
export function put_in_slot(card: Card, slot: number, player: number): Card {
  const here = card.order[slot];
  if (!here || here.player_id === player) return card;
  const elsewhere = card.order.findIndex((s) => s.player_id === player);
  const order = card.order.map((s) => ({ ...s }));
  if (elsewhere >= 0) {
    (order[elsewhere] as Slot).player_id = here.player_id;
    (order[slot] as Slot).player_id = player;
    return { ...card, order };
  }
  (order[slot] as Slot).player_id = player;
  const depth = card.depth.map((d) => (d.backup === player ? { ...d, backup: here.player_id } : d));
  return { ...card, order, depth };
}

// Gives a spot a position; the spot that held it takes the old one.
export function set_slot_position(card: Card, slot: number, position: HitPosition): Card {
  const here = card.order[slot];
  if (!here || here.position === position) return card;
  const order = card.order.map((s, i) => {
    if (i === slot) return { ...s, position };
    if (s.position === position) return { ...s, position: here.position };
    return s;
  });
  return { ...card, order };
}

// Moves a hitter, with his position, to another place in the order.
export function move_slot(card: Card, from: number, to: number): Card {
  if (from === to || from < 0 || to < 0 || from >= card.order.length || to >= card.order.length) return card;
  const order = card.order.slice();
  const [moved] = order.splice(from, 1);
  order.splice(to, 0, moved as Slot);
  return { ...card, order };
}

// ---- Depth-chart edits ---------------------------------------------------------

// Names a backup for a spot, keeping its rest line. A spot that had nobody and
// gets the staff's own choice takes the staff's line with him; anyone else
// starts at 0, never resting the starter until the user says so.
export function set_backup(
  card: Card,
  position: HitPosition,
  player: number | null,
  staff: readonly Depth[] | null,
): Card {
  const entry = depth_at(card, position);
  if (player === null) {
    if (!entry) return card;
    return { ...card, depth: card.depth.map((d) => (d === entry ? { ...d, backup: null } : d)) };
  }
  const suggested = staff?.find((d) => d.position === position);
  const staff_line = !entry?.backup && suggested?.backup === player ? suggested.rest_below : null;
  if (!entry) return { ...card, depth: [...card.depth, { position, backup: player, rest_below: staff_line ?? 0 }] };
  return {
    ...card,
    depth: card.depth.map((d) => (d === entry ? { ...d, backup: player, rest_below: staff_line ?? d.rest_below } : d)),
  };
}

export function set_rest(card: Card, position: HitPosition, rest_below: number): Card {
  const entry = depth_at(card, position);
  if (!entry) return card;
  return { ...card, depth: card.depth.map((d) => (d === entry ? { ...d, rest_below } : d)) };
}

// ---- Pitching-staff edits ------------------------------------------------------

export type Role = "closer" | "setup";

// Puts a pitcher into a rotation turn. One who starts elsewhere trades turns;
// a closer or setup man hands his role to the starter he replaces.
export function put_in_turn(card: Card, turn: number, player: number): Card {
  const leaving = card.rotation[turn];
  if (leaving === player) return card;
  const rotation = card.rotation.slice();
  const elsewhere = rotation.indexOf(player);
  if (elsewhere >= 0 && leaving !== undefined) rotation[elsewhere] = leaving;
  rotation[turn] = player;
  const next = { ...card, rotation };
  if (elsewhere < 0 && leaving !== undefined) {
    if (card.closer === player) next.closer = leaving;
    if (card.setup === player) next.setup = leaving;
  }
  return next;
}

// Gives a pitcher a relief role; the closer and the setup man trade places
// when one takes the other's. None clears the role.
export function set_role(card: Card, role: Role, player: number | null): Card {
  const other: Role = role === "closer" ? "setup" : "closer";
  const next = { ...card, [role]: player };
  if (player !== null && card[other] === player) next[other] = card[role];
  return next;
}

export function role_of(card: Card, player: number): string | null {
  const turn = card.rotation.indexOf(player);
  if (turn >= 0) return `${TURN_SHORT[turn] ?? "Tue"} SP`;
  if (card.closer === player) return "Closer";
  if (card.setup === player) return "Setup";
  return null;
}

// ---- What follows from a card -------------------------------------------------

export type WorkingSit = { position: HitPosition; starter: number; backup: number };

// Who the depth chart rests next game on this card, by the conditions the
// view has: spot by spot in fill order, a starter below his rest line sits
// for a fresher backup who is neither starting nor used at an earlier spot.
export function working_sits(card: Card, hitters: ReadonlyMap<number, HitterRow>): WorkingSit[] {
  const starting = new Set(card.order.map((s) => s.player_id));
  const used = new Set<number>();
  const out: WorkingSit[] = [];
  for (const position of FILL_ORDER) {
    const entry = depth_at(card, position);
    const slot = card.order.find((s) => s.position === position);
    if (!entry || entry.backup === null || !slot) continue;
    const starter = hitters.get(slot.player_id);
    const backup = hitters.get(entry.backup);
    if (!starter || !backup || starting.has(entry.backup) || used.has(entry.backup)) continue;
    if (starter.condition < entry.rest_below && backup.condition > starter.condition) {
      used.add(entry.backup);
      out.push({ position, starter: starter.player_id, backup: backup.player_id });
    }
  }
  return out;
}

// Starts per four-game week of the starter at a spot: all four without a backup.
export function expected_starts(view: LineupModel, entry: Depth | undefined): number {
  if (!entry || entry.backup === null) return 4;
  const row = view.weekly_starts[position_index(entry.position)];
  return row?.[Math.min(100, Math.max(0, entry.rest_below))] ?? 4;
}

export function format_starts(n: number): string {
  const tenth = Math.round(n * 10) / 10;
  return Number.isInteger(tenth) ? String(tenth) : tenth.toFixed(1);
}

export function lineup_ovr(card: Card, hitters: ReadonlyMap<number, HitterRow>): number {
  if (card.order.length === 0) return 0;
  const sum = card.order.reduce((n, s) => {
    const h = hitters.get(s.player_id);
    return n + (h ? rating_at(h, s.position) : 0);
  }, 0);
  return Math.round(sum / card.order.length);
}

export function out_of_position(card: Card, hitters: ReadonlyMap<number, HitterRow>): number {
  return card.order.filter((s) => s.position !== "DH" && hitters.get(s.player_id)?.listed !== s.position).length;
}

export function mean_rounded(values: readonly number[]): number {
  if (values.length === 0) return 0;
  return Math.round(values.reduce((a, b) => a + b, 0) / values.length);
}

// Two marks closer than this would overlap on the rest slider; they are drawn as one.
const MARK_MERGE = 12;

export type RestMark = { at: number; label: string };

// The marks on a spot's rest slider: the starter's condition now and the
// staff's line for the same backup, merged half-way when they would overlap.
export function rest_marks(now: number | undefined, staff: number | undefined): RestMark[] {
  if (now !== undefined && staff !== undefined && Math.abs(now - staff) < MARK_MERGE) {
    return [{ at: Math.round((now + staff) / 2), label: "Now · Staff" }];
  }
  const marks: RestMark[] = [];
  if (now !== undefined) marks.push({ at: now, label: "Now" });
  if (staff !== undefined) marks.push({ at: staff, label: "Staff" });
  return marks;
}
