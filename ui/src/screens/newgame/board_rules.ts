// The conference board's small rules: the short name a conference shows, and
// the choices of its two pickers (a program to add to the shown conference,
// a conference to move a program to). Pure; the board only draws them.

import type { SelectOption } from "../../kit/select";
import { MIN_CONFERENCE_PROGRAMS, type WorkingConference, type WorkingProgram } from "./league";

const collator = new Intl.Collator();

// A conference whose abbreviation was cleared still needs something to show.
export function abbrev_label(conference: WorkingConference): string {
  return conference.abbrev.trim() || "—";
}

// Too few members, though not none: an empty conference is simply unused.
export function short_count(n: number): boolean {
  return n >= 1 && n < MIN_CONFERENCE_PROGRAMS;
}

// Every program of another conference, by school, with where it is now;
// the first choice is the picker's resting "Choose…".
export function add_options(
  programs: readonly WorkingProgram[],
  shown: string | undefined,
  abbrev_of: ReadonlyMap<string, string>,
): SelectOption[] {
  const others = programs
    .filter((p) => p.conference !== shown)
    .sort((a, b) => collator.compare(a.school, b.school))
    .map((p) => ({ value: p.key, label: p.school, sub: abbrev_of.get(p.conference) ?? p.conference }));
  return [{ value: "", label: "Choose…" }, ...others];
}

// Each conference with how many programs it holds now.
export function move_options(
  conferences: readonly WorkingConference[],
  counts: ReadonlyMap<string, number>,
): SelectOption[] {
  return conferences.map((c) => ({ value: c.key, label: abbrev_label(c), sub: String(counts.get(c.key) ?? 0) }));
}
