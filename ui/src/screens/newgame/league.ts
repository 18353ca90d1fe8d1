// The league a new game is set up from, as the setup screen holds it: the
// universe it was loaded from (never changed), the working conferences and
// programs the user rearranges, the programs edited in the dialog, and what
// follows from them: the universe that is sent, whether it changed, the
// conference checks and the tiers. Pure functions; the screen keeps the state.

import type { Rules, Universe, UniverseProgram } from "../../api/commands";

export const FIELD_SIZES = [64, 32, 16, 8] as const;
export const ABBREV_MAX_CHARS = 10;
export const MIN_CONFERENCE_PROGRAMS = 4;
export const SEASON_WEEKENDS = 14;
export const MIN_CONFERENCE_WEEKENDS = 6;
export const MAX_PROMOTION = 3;

export const DEFAULT_RULES: Readonly<Rules> = Object.freeze({
  field: 64,
  automatic_bids: true,
  conference_tournaments: "standard",
  hosting_standards: true,
  conference_weekends: 10,
  midweek_games: true,
  coach_firing: true,
  conference_invites: true,
  promotion: 0,
});

// A conference of the detail is keyed by its abbreviation; one added on the
// screen by "new-" and a counter, so renaming never loses its members.
export type WorkingConference = { key: string; abbrev: string; name: string };

// Keyed by the school's name in the detail, whatever it is renamed to.
export type WorkingProgram = {
  key: string;
  school: string;
  nickname: string;
  prestige: number;
  primary: string;
  secondary: string;
  conference: string;
};

// Edited programs by their school in the detail.
export type ProgramEdits = ReadonlyMap<string, UniverseProgram>;

export const NEW_KEY_PREFIX = "new-";

// The field sizes a universe of this many programs can play.
export function field_options(programs: number): number[] {
  const fitting = FIELD_SIZES.filter((size) => size <= programs);
  return fitting.length > 0 ? fitting : [8];
}

// A field larger than the universe steps down to the largest size it holds.
export function clamp_field(field: number, programs: number): number {
  if (field <= programs) return field;
  return FIELD_SIZES.find((size) => size <= programs) ?? 8;
}

export function clamp_weekends(weekends: number): number {
  return Math.min(SEASON_WEEKENDS, Math.max(MIN_CONFERENCE_WEEKENDS, Math.round(weekends)));
}

export function working_copies(detail: Universe): { conferences: WorkingConference[]; programs: WorkingProgram[] } {
  return {
    conferences: detail.conferences.map((c) => ({ key: c.abbrev, abbrev: c.abbrev, name: c.name })),
    programs: detail.programs.map((p) => ({
      key: p.school,
      school: p.school,
      nickname: p.nickname,
      prestige: p.prestige,
      primary: p.primary,
      secondary: p.secondary,
      conference: p.conference,
    })),
  };
}

// The universe that is tiered, saved and started: the detail's programs in
// the detail's order with their edits and working conferences, and only the
// conferences that hold programs.
export function screen_universe(
  detail: Universe,
  conferences: readonly WorkingConference[],
  programs: readonly WorkingProgram[],
  edits: ProgramEdits,
  name: string = detail.name,
): Universe {
  const by_key = new Map(conferences.map((c) => [c.key, c]));
  const conference_of = new Map(programs.map((p) => [p.key, p.conference]));
  const used = new Set(programs.map((p) => p.conference));
  return {
    name,
    naming: detail.naming,
    conferences: conferences
      .filter((c) => used.has(c.key))
      .map((c) => ({ abbrev: c.abbrev.trim(), name: c.name.trim() })),
    programs: detail.programs.map((p) => {
      const program = edits.get(p.school) ?? p;
      const key = conference_of.get(p.school);
      const working = key === undefined ? undefined : by_key.get(key);
      return { ...program, conference: working ? working.abbrev.trim() : p.conference };
    }),
  };
}

export function is_realigned(
  detail: Universe,
  conferences: readonly WorkingConference[],
  programs: readonly WorkingProgram[],
): boolean {
  const stored = new Map(detail.conferences.map((c) => [c.abbrev, c]));
  for (const c of conferences) {
    const was = stored.get(c.key);
    if (!was || was.abbrev !== c.abbrev || was.name !== c.name) return true;
  }
  const home = new Map(detail.programs.map((p) => [p.school, p.conference]));
  return programs.some((p) => home.get(p.key) !== p.conference);
}

export type Change = { realigned: boolean; edited: boolean; changed: boolean; word: "edited" | "realigned" };

export function change_of(
  detail: Universe,
  conferences: readonly WorkingConference[],
  programs: readonly WorkingProgram[],
  edits: ProgramEdits,
): Change {
  const realigned = is_realigned(detail, conferences, programs);
  const edited = edits.size > 0;
  return { realigned, edited, changed: realigned || edited, word: edited ? "edited" : "realigned" };
}

export function members(programs: readonly WorkingProgram[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const p of programs) counts.set(p.conference, (counts.get(p.conference) ?? 0) + 1);
  return counts;
}

// What keeps the rearranged conferences from being started or saved, each
// text once, in the order first met.
export function conference_problems(
  conferences: readonly WorkingConference[],
  programs: readonly WorkingProgram[],
): string[] {
  const counts = members(programs);
  const problems: string[] = [];
  const seen = new Set<string>();
  const note = (text: string) => {
    if (!problems.includes(text)) problems.push(text);
  };
  for (const c of conferences) {
    const a = c.abbrev.trim();
    const n = counts.get(c.key) ?? 0;
    if (a === "" || c.name.trim() === "") note("Every conference needs an abbreviation and a name");
    else if ([...a].length > ABBREV_MAX_CHARS) note(`${a}: ${ABBREV_MAX_CHARS} characters at most`);
    if (n >= 1 && n < MIN_CONFERENCE_PROGRAMS)
      note(`${a === "" ? "A conference" : a} has ${n}; the minimum is ${MIN_CONFERENCE_PROGRAMS}`);
    const lower = a.toLowerCase();
    if (a !== "" && seen.has(lower)) note(`Two conferences use ${a}`);
    seen.add(lower);
  }
  return problems;
}

// "NEW", else "NEW2", "NEW3" …: the first no working conference uses.
export function new_conference(conferences: readonly WorkingConference[], counter: number): WorkingConference {
  const taken = new Set(conferences.map((c) => c.abbrev.toLowerCase()));
  let abbrev = "NEW";
  for (let n = 2; taken.has(abbrev.toLowerCase()); n += 1) abbrev = `NEW${n}`;
  return { key: `${NEW_KEY_PREFIX}${counter}`, abbrev, name: "New Conference" };
}

// The working programs placed in the tiers the back end answered: its
// program at each position is the detail's program at the same position.
export function tiered(
  detail: Universe,
  tiers: Universe,
  programs: readonly WorkingProgram[],
): { conferences: WorkingConference[]; programs: WorkingProgram[] } {
  const tier_of = new Map<string, string>();
  detail.programs.forEach((p, i) => {
    const answered = tiers.programs[i];
    if (answered) tier_of.set(p.school, answered.conference);
  });
  return {
    conferences: tiers.conferences.map((c) => ({ key: c.abbrev, abbrev: c.abbrev, name: c.name })),
    programs: programs.map((p) => ({ ...p, conference: tier_of.get(p.key) ?? p.conference })),
  };
}

// With promotion on, the tiers answered (none until they arrive); otherwise
// the conferences that hold programs.
export function conference_count(
  promotion_on: boolean,
  tiers: Universe | null,
  programs: readonly WorkingProgram[],
): number {
  if (promotion_on) return tiers?.conferences.length ?? 0;
  return new Set(programs.map((p) => p.conference)).size;
}

// Storing a program from the dialog: back to its stored values drops the
// edit; the working program takes the new texts, keeping key and conference.
export function same_program(a: UniverseProgram, b: UniverseProgram): boolean {
  return (
    a.school === b.school &&
    a.nickname === b.nickname &&
    a.city === b.city &&
    a.state === b.state &&
    a.lat === b.lat &&
    a.lon === b.lon &&
    a.prestige === b.prestige &&
    a.primary === b.primary &&
    a.secondary === b.secondary
  );
}

export function store_edit(
  detail: Universe,
  edits: ProgramEdits,
  programs: readonly WorkingProgram[],
  key: string,
  edited: UniverseProgram,
): { edits: Map<string, UniverseProgram>; programs: WorkingProgram[] } {
  const next = new Map(edits);
  const stored = detail.programs.find((p) => p.school === key);
  if (stored && same_program(stored, edited)) next.delete(key);
  else next.set(key, edited);
  return {
    edits: next,
    programs: programs.map((p) =>
      p.key === key
        ? {
            ...p,
            school: edited.school,
            nickname: edited.nickname,
            prestige: edited.prestige,
            primary: edited.primary,
            secondary: edited.secondary,
          }
        : p,
    ),
  };
}

// The left column of the board: conferences with members (and new ones)
// first, then the empty ones.
export function board_groups(
  conferences: readonly WorkingConference[],
  programs: readonly WorkingProgram[],
): { active: WorkingConference[]; empty: WorkingConference[] } {
  const counts = members(programs);
  const active: WorkingConference[] = [];
  const empty: WorkingConference[] = [];
  for (const c of conferences)
    ((counts.get(c.key) ?? 0) > 0 || c.key.startsWith(NEW_KEY_PREFIX) ? active : empty).push(c);
  return { active, empty };
}

// Why Start Game waits, said under it; null once it can go (or while the
// universe itself is still loading).
export function start_wait(state: {
  loaded: boolean;
  saveName: string;
  problems: number;
  waitingForTiers: boolean;
}): string | null {
  if (!state.loaded) return null;
  if (state.saveName.trim() === "") return "Name the save to start";
  if (state.problems > 0)
    return state.problems === 1
      ? "Fix the conference problem first"
      : `Fix the ${state.problems} conference problems first`;
  if (state.waitingForTiers) return "Sorting the programs into tiers…";
  return null;
}

// Whether Start Game may go: the universe is loaded, nothing makes it wait,
// and no save is already being made.
export function can_start(state: Parameters<typeof start_wait>[0] & { creating: boolean }): boolean {
  return state.loaded && !state.creating && start_wait(state) === null;
}
