// The Evaluation screen's rules: the verdict band, the four tiles, the
// grades note, the invites' and offers' texts and when their buttons show.
// Pure, so the screen only draws.

import type { EvaluationView, InviteEntry, InvitesView, OfferEntry } from "../../api/commands";
import { MINUS, formatMoney } from "../../kit/format";
import { SECURITY_WORDS, VERDICT_WORDS, goal_short, type WordTone } from "../../parts/career_rules";
import { DEPARTURE_WORDS } from "../../parts/career_rules";
import { finish_label } from "../../parts/coach_rules";
import { ordinal } from "../../parts/words";

export type Tone = "good" | "bad" | null;

// "+3.5", "−12.0": one decimal, "+" from zero up.
export function signed_tenth(g: number | null): string {
  if (g === null || !Number.isFinite(g)) return "—";
  return `${g >= 0 ? "+" : MINUS}${Math.abs(g).toFixed(1)}`;
}

function whole(n: number | null): string {
  return n === null || !Number.isFinite(n) ? "—" : String(Math.round(n));
}

function unit(n: number, one: string, many: string): string {
  return n === 1 ? one : many;
}

export type Band = { tone: WordTone; eyebrow: string; heading: string; sentence: string };

const VERDICT_SENTENCES: Record<EvaluationView["verdict"], string> = {
  exceeded: "Beat the mandate.",
  met: "Met the mandate.",
  fell_short: "Short of the mandate.",
  failed: "Well short of the mandate.",
};

function security_sentence(v: Pick<EvaluationView, "status" | "firing">): string {
  if (v.status === "danger") return v.firing ? "Next miss is a firing." : "Security at the bottom.";
  if (v.status === "hot_seat") return "On the hot seat.";
  return "";
}

export function verdict_band(v: EvaluationView): Band {
  const eyebrow = `${v.year} · ${v.school} · Season ${v.seasons}`;
  if (v.moved_to !== null) return { tone: "good", eyebrow, heading: "New Job", sentence: `Hired by ${v.moved_to}.` };
  if (v.fired) {
    return {
      tone: "bad",
      eyebrow,
      heading: "Fired",
      sentence: `Fired after ${v.seasons} ${unit(v.seasons, "season", "seasons")} at ${v.school}.`,
    };
  }
  const word = VERDICT_WORDS[v.verdict];
  return {
    tone: word.tone,
    eyebrow,
    heading: word.label,
    sentence: `${VERDICT_SENTENCES[v.verdict]} ${security_sentence(v)}`.trim(),
  };
}

export type Tile = { value: string; faint?: string; sub: string; subTone: Tone; word?: { label: string; tone: Tone } };

export function score_tile(v: EvaluationView): Tile {
  return {
    value: whole(v.score),
    // The bare pair read as a fraction: the second figure is the bar set.
    faint: `/ ${whole(v.expectation)} expected`,
    sub: `${signed_tenth(v.grade)} grade`,
    subTone: VERDICT_WORDS[v.verdict].tone,
  };
}

export function mandate_tile(v: EvaluationView): Tile {
  const parts: string[] = [];
  if (v.finish !== "none") parts.push(finish_label(v.finish).text);
  if (v.rpi !== null) parts.push(`RPI ${ordinal(v.rpi)}`);
  return { value: goal_short(v.goal), sub: parts.length === 0 ? "No postseason" : parts.join(" · "), subTone: null };
}

export type RecruitingTile = { value: string; sub: string; part: { text: string; tone: Tone } | null };

export function recruiting_tile(v: EvaluationView): RecruitingTile {
  const value = v.class_rank === null ? "—" : `${ordinal(v.class_rank)} class`;
  if (v.class_rank === null || v.expected_class_rank === null) return { value, sub: "Not your class", part: null };
  const r = v.recruiting;
  const part =
    r !== null && r !== 0 && Number.isFinite(r)
      ? { text: signed_tenth(r), tone: (r > 0 ? "good" : "bad") as Tone }
      : null;
  return { value, sub: `Expected ${ordinal(v.expected_class_rank)}`, part };
}

export function security_tile(v: EvaluationView): Tile {
  const word = SECURITY_WORDS[v.status];
  const change = v.security - v.security_before;
  const sub = change === 0 ? "No change" : `${change > 0 ? "+" : MINUS}${Math.abs(change)}`;
  return {
    value: String(v.security),
    word: { label: word.label, tone: word.tone },
    sub,
    subTone: change > 0 ? "good" : change < 0 ? "bad" : null,
  };
}

export function grade_tone(g: number | null): Tone {
  return g !== null && g >= 0 ? "good" : "bad";
}

// ---- Invites ------------------------------------------------------------

// The section shows only while invites are in play and the coach kept his job.
export function invites_shown(v: EvaluationView): boolean {
  return v.invites.on && !v.fired;
}

export function invites_empty(i: InvitesView): string {
  if (i.next !== null) return `No invites until ${i.next}.`;
  return i.champion ? "No invites." : "Win the conference to draw invites.";
}

export type Difference = { text: string; tone: Tone } | null;

// Higher is better for a payout; travel reverses the tones.
export function money_difference(now: number, then: number, higher_is_good: boolean): Difference {
  const d = now - then;
  if (d === 0) return null;
  const good = d > 0 === higher_is_good;
  return { text: formatMoney(d, true), tone: good ? "good" : "bad" };
}

export function invite_facts(i: InviteEntry) {
  return {
    band: `${i.members} schools · Prestige ${i.prestige.toFixed(1)}`,
    payout: formatMoney(i.payout),
    payout_change: money_difference(i.payout, i.current_payout, true),
    travel: formatMoney(i.travel),
    travel_change: money_difference(i.travel, i.current_travel, false),
    exit_fee: formatMoney(i.exit_fee / 5),
  };
}

// "Join" only on an open invite while none has been taken and the section
// is live (nothing in flight, no job taken).
export function can_join(invites: readonly InviteEntry[], invite: InviteEntry, disabled: boolean): boolean {
  return !disabled && invite.status === "open" && invites.some((i) => i.status === "open");
}

export function invites_disabled(v: EvaluationView, busy: boolean): boolean {
  return busy || v.moved_to !== null;
}

// ---- Offers -------------------------------------------------------------

export function offers_title(v: EvaluationView): string {
  return v.fired && v.moved_to === null ? "Offers · Take one to continue" : "Offers";
}

export function offer_opening(o: OfferEntry): string {
  return `Coach ${DEPARTURE_WORDS[o.opened].label.toLowerCase()}`;
}

export function offer_finish(o: OfferEntry): string | null {
  return o.finish === "none" ? null : finish_label(o.finish).text;
}

export function season_count(n: number): string {
  return `${n} ${unit(n, "season", "seasons")}`;
}

export const STATUS_WORDS: Record<"accepted" | "declined", Record<"offer" | "invite", string>> = {
  accepted: { offer: "Accepted", invite: "Joined" },
  declined: { offer: "Declined", invite: "Declined" },
};
