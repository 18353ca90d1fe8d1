// A coach's career in words and numbers, shared by the Career page and the
// coach profile: win percentage, signed grades, verdict chips, finish and
// ending labels, the stops' sums and the profile's muted line. Pure, so
// they are tested without drawing.

import type { CareerSeason, CoachHistory, CoachStop, Departure, Finish } from "../api/commands";
import { MINUS } from "../kit/format";
import { rename } from "../naming/naming";
import { DEPARTURE_WORDS, VERDICT_WORDS, type Word } from "./career_rules";
import { finish_label as finish_words } from "./words";

export type Tone = "good" | "bad" | "faint" | "muted" | null;
export type Label = { text: string; tone: Tone };

// ".625", "1.000"; "—" before a game counts.
export function win_pct(w: number, l: number): string {
  if (w + l === 0) return "—";
  return (w / (w + l)).toFixed(3).replace(/^0/, "");
}

// Whole numbers with the true minus sign; a grade that rounds to nothing is "0".
export function signed_grade(grade: number | null): string {
  const g = grade ?? Number.NaN;
  if (!Number.isFinite(g)) return "—";
  // Halves round away from zero, as the back end rounds.
  return signed_whole(Math.sign(g) * Math.round(Math.abs(g)));
}

export function signed_whole(n: number): string {
  if (n === 0 || !Number.isFinite(n)) return "0";
  return `${n > 0 ? "+" : MINUS}${Math.abs(n)}`;
}

export function change_tone(n: number): Tone {
  return n > 0 ? "good" : n < 0 ? "bad" : "muted";
}

function word_tone(word: Word): Tone {
  return word.tone;
}

// "Fired −14" in the bad colour; otherwise "Met +2" in the verdict's tone.
export function verdict_chip(season: Pick<CareerSeason, "verdict" | "grade" | "fired">): Label {
  const grade = signed_grade(season.grade);
  if (season.fired) return { text: `Fired ${grade}`, tone: "bad" };
  const word = VERDICT_WORDS[season.verdict];
  return { text: `${word.label} ${grade}`, tone: word_tone(word) };
}

export function finish_label(finish: Finish): Label {
  if (finish === "none") return { text: "Missed field", tone: "faint" };
  return { text: finish_words(finish), tone: finish === "champion" ? "good" : null };
}

// "Fired" stands out; leaving and retiring are quiet; an open stop is "Current".
export function ending_label(ended: Departure | null): Label {
  if (ended === null) return { text: "Current", tone: "faint" };
  return { text: DEPARTURE_WORDS[ended].label, tone: ended === "fired" ? "bad" : "muted" };
}

export function stop_years(stop: Pick<CoachStop, "first" | "last">): string {
  return `${stop.first}–${stop.last ?? ""}`;
}

export type StopSums = { w: number; l: number; tournaments: number; omaha: number; titles: number };

export function stop_sums(stops: readonly CoachStop[]): StopSums {
  const sums: StopSums = { w: 0, l: 0, tournaments: 0, omaha: 0, titles: 0 };
  for (const s of stops) {
    sums.w += s.w;
    sums.l += s.l;
    sums.tournaments += s.tournaments;
    sums.omaha += s.omaha;
    sums.titles += s.titles;
  }
  return sums;
}

// The ongoing stop: the first without an ending.
export function current_stop(stops: readonly CoachStop[]): CoachStop | null {
  return stops.find((s) => s.ended === null) ?? null;
}

// Under the profile's name: where he is now.
export function profile_line(view: Pick<CoachHistory, "retired" | "program_id" | "school" | "yours">): {
  text: string;
  program_id: number | null;
  you: boolean;
} {
  if (view.retired) return { text: "Retired", program_id: null, you: false };
  if (view.program_id === null || view.school === null) return { text: "Unemployed", program_id: null, you: false };
  return { text: view.school, program_id: view.program_id, you: view.yours };
}

// "{conference} Coach of the Year" or the national award, renamed.
export function honor_title(conference: string | null): string {
  return rename(conference === null ? "National Coach of the Year" : `${conference} Coach of the Year`);
}
