import { describe, expect, it } from "vitest";
import { DEFAULT_NAMING } from "../../naming/naming";
import {
  board_groups,
  clamp_field,
  clamp_weekends,
  change_of,
  conference_count,
  conference_problems,
  field_options,
  new_conference,
  screen_universe,
  can_start,
  start_wait,
  store_edit,
  tiered,
  working_copies,
  type WorkingConference,
  type WorkingProgram,
} from "./league";
import { bids_text, field_stages, invites_text, promotion_summary, season_games } from "./rules";
import { DEFAULT_RULES } from "./league";
import { program, universe } from "./test_universe";

describe("field size", () => {
  it.each<[string, number, number, number, number[]]>([
    ["a field of 64 for 20 programs", 64, 20, 16, [16, 8]],
    ["a field of 64 for 310 programs", 64, 310, 64, [64, 32, 16, 8]],
    ["a field of 32 for 40 programs", 32, 40, 32, [32, 16, 8]],
    ["a field of 64 for exactly 64 programs", 64, 64, 64, [64, 32, 16, 8]],
    ["a field of 64 for 63 programs", 64, 63, 32, [32, 16, 8]],
    ["a field of 16 for 8 programs", 16, 8, 8, [8]],
    ["a field of 8 for 7 programs, where nothing fits", 8, 7, 8, [8]],
  ])("%s", (_, field, programs, clamped, options) => {
    expect(clamp_field(field, programs)).toBe(clamped);
    expect(field_options(programs)).toEqual(options);
  });
});

describe("conference weekends", () => {
  it.each([
    [5, 6],
    [6, 6],
    [10, 10],
    [14, 14],
    [15, 14],
    [9.6, 10],
  ])("%d keeps to %d", (typed, kept) => {
    expect(clamp_weekends(typed)).toBe(kept);
  });
});

// Working copies of a universe with conferences A (4 programs), B (4), C (5).
function league(sizes: number[] = [4, 4, 5]) {
  const detail = universe(sizes);
  return { detail, ...working_copies(detail) };
}

function move(programs: WorkingProgram[], key: string, conference: string): WorkingProgram[] {
  return programs.map((p) => (p.key === key ? { ...p, conference } : p));
}

function rename(conferences: WorkingConference[], key: string, abbrev: string, name?: string): WorkingConference[] {
  return conferences.map((c) => (c.key === key ? { ...c, abbrev, name: name ?? c.name } : c));
}

describe("conference checks", () => {
  it("pass for the universe as loaded", () => {
    const { conferences, programs } = league();
    expect(conference_problems(conferences, programs)).toEqual([]);
  });

  it.each<[string, (l: ReturnType<typeof league>) => [WorkingConference[], WorkingProgram[]], string[]]>([
    [
      "a blank abbreviation",
      (l) => [rename(l.conferences, "A", "  "), l.programs],
      ["Every conference needs an abbreviation and a name"],
    ],
    [
      "a blank name",
      (l) => [rename(l.conferences, "B", "B", " "), l.programs],
      ["Every conference needs an abbreviation and a name"],
    ],
    [
      "an abbreviation of 11 characters",
      (l) => [rename(l.conferences, "A", "ABCDEFGHIJK"), l.programs],
      ["ABCDEFGHIJK: 10 characters at most"],
    ],
    ["an abbreviation of 10 characters", (l) => [rename(l.conferences, "A", "ABCDEFGHIJ"), l.programs], []],
    [
      "a conference left with 3",
      (l) => [l.conferences, move(l.programs, "A1 College", "C")],
      ["A has 3; the minimum is 4"],
    ],
    [
      "a blank conference with too few names itself plainly",
      (l) => [rename(l.conferences, "A", ""), move(l.programs, "A1 College", "C")],
      ["Every conference needs an abbreviation and a name", "A conference has 3; the minimum is 4"],
    ],
    [
      "a new conference with one program",
      (l) => {
        const added = [...l.conferences, new_conference(l.conferences, 1)];
        return [added, move(l.programs, "C1 College", "new-1")];
      },
      ["NEW has 1; the minimum is 4"],
    ],
    [
      "an emptied conference is no problem",
      (l) => [l.conferences, l.programs.map((p) => (p.conference === "A" ? { ...p, conference: "C" } : p))],
      [],
    ],
    [
      "abbreviations differing only in case, named by the later one",
      (l) => [rename(l.conferences, "C", "a"), l.programs],
      ["Two conferences use a"],
    ],
    [
      "an empty conference still counts for clashes",
      (l) => [[...rename(l.conferences, "C", "X"), { key: "new-1", abbrev: "x", name: "New Conference" }], l.programs],
      ["Two conferences use x"],
    ],
    [
      "the same text from two conferences shows once",
      (l) => [rename(rename(l.conferences, "A", ""), "B", ""), l.programs],
      ["Every conference needs an abbreviation and a name"],
    ],
  ])("%s", (_, change, expected) => {
    const [conferences, programs] = change(league());
    expect(conference_problems(conferences, programs)).toEqual(expected);
  });
});

describe("the universe that is sent", () => {
  it("keeps the detail's order, drops empty conferences and trims the names", () => {
    const { detail, programs } = league();
    let conferences: WorkingConference[] = [
      ...working_copies(detail).conferences,
      { key: "new-1", abbrev: " NEW ", name: " Fresh League " },
    ];
    conferences = conferences.filter((c) => c.key !== "A");
    const moved = programs.map((p) => (p.conference === "A" ? { ...p, conference: "new-1" } : p));
    const sent = screen_universe(detail, conferences, moved, new Map());
    expect(sent.conferences).toEqual([
      { abbrev: "B", name: "B Conference" },
      { abbrev: "C", name: "C Conference" },
      { abbrev: "NEW", name: "Fresh League" },
    ]);
    expect(sent.programs.map((p) => p.school)).toEqual(detail.programs.map((p) => p.school));
    expect(sent.programs.filter((p) => p.conference === "NEW")).toHaveLength(4);
  });

  it("follows a renamed conference and takes edited programs whole", () => {
    const { detail, conferences, programs } = league();
    const edited = { ...program("A", "Renamed U", 12), conference: "A" };
    const edit = store_edit(detail, new Map(), programs, "A2 College", edited);
    const sent = screen_universe(detail, rename(conferences, "A", "ZED"), edit.programs, edit.edits, "Copy");
    expect(sent.name).toBe("Copy");
    expect(sent.conferences[0]).toEqual({ abbrev: "ZED", name: "A Conference" });
    expect(sent.programs[1]).toEqual({ ...edited, conference: "ZED" });
  });
});

describe("changes", () => {
  it("a moved program realigns; moving it back does not", () => {
    const { detail, conferences, programs } = league();
    const moved = move(programs, "A1 College", "B");
    expect(change_of(detail, conferences, moved, new Map())).toMatchObject({ changed: true, word: "realigned" });
    expect(change_of(detail, conferences, move(moved, "A1 College", "A"), new Map()).changed).toBe(false);
  });

  it("a new conference without members realigns", () => {
    const { detail, conferences, programs } = league();
    expect(change_of(detail, [...conferences, new_conference(conferences, 1)], programs, new Map()).realigned).toBe(
      true,
    );
  });

  it("an edit saved back to the stored values leaves the universe unchanged", () => {
    const { detail, conferences, programs } = league();
    const stored = detail.programs[0]!;
    const first = store_edit(detail, new Map(), programs, stored.school, { ...stored, prestige: 3 });
    expect(change_of(detail, conferences, first.programs, first.edits)).toMatchObject({
      changed: true,
      edited: true,
      word: "edited",
    });
    expect(first.programs[0]!.prestige).toBe(3);
    const back = store_edit(detail, first.edits, first.programs, stored.school, { ...stored });
    expect(back.edits.size).toBe(0);
    expect(change_of(detail, conferences, back.programs, back.edits).changed).toBe(false);
    expect(back.programs[0]).toEqual(programs[0]);
  });
});

describe("new conferences", () => {
  it.each<[string[], string]>([
    [["A", "B"], "NEW"],
    [["new"], "NEW2"],
    [["NEW", "new2", "NEW3"], "NEW4"],
  ])("beside %j the next is %s", (taken, abbrev) => {
    const conferences = taken.map((a) => ({ key: a, abbrev: a, name: a }));
    expect(new_conference(conferences, 7)).toEqual({ key: "new-7", abbrev, name: "New Conference" });
  });

  it("an empty new conference stays with the active ones; an emptied old one moves under No members", () => {
    const { conferences, programs } = league();
    const added = [...conferences, new_conference(conferences, 1)];
    const groups = board_groups(
      added,
      programs.map((p) => (p.conference === "B" ? { ...p, conference: "A" } : p)),
    );
    expect(groups.active.map((c) => c.key)).toEqual(["A", "C", "new-1"]);
    expect(groups.empty.map((c) => c.key)).toEqual(["B"]);
  });
});

describe("tiers", () => {
  it("place each program by its position in the answer and count only once arrived", () => {
    const { detail, programs } = league([4, 4]);
    const answer = {
      ...detail,
      conferences: [
        { abbrev: "T1", name: "Tier 1" },
        { abbrev: "T2", name: "Tier 2" },
      ],
      programs: detail.programs.map((p, i) => ({ ...p, conference: i % 2 === 0 ? "T1" : "T2" })),
    };
    const view = tiered(detail, answer, programs);
    expect(view.conferences.map((c) => c.key)).toEqual(["T1", "T2"]);
    expect(view.programs.filter((p) => p.conference === "T1").map((p) => p.key)).toEqual([
      "A1 College",
      "A3 College",
      "B1 College",
      "B3 College",
    ]);
    expect(conference_count(true, null, programs)).toBe(0);
    expect(conference_count(true, answer, programs)).toBe(2);
    expect(conference_count(false, answer, programs)).toBe(2);
  });
});

describe("rule lines", () => {
  const cs = DEFAULT_NAMING.series_short;
  it.each<[number, string]>([
    [64, `16 Regionals → 8 Supers → ${cs}`],
    [32, `8 Regionals → ${cs}`],
    [16, `8 Supers → ${cs}`],
    [8, cs],
  ])("a field of %d plays %s", (field, stages) => {
    expect(field_stages(field, DEFAULT_NAMING)).toBe(stages);
  });

  it.each<[boolean, number, number, string]>([
    [true, 16, 31, "Best 16 of 31 champions by RPI"],
    [true, 64, 31, "31 conference champions"],
    [true, 16, 16, "16 conference champions"],
    [false, 64, 31, "RPI top 64"],
  ])("automatic bids %s with a field of %d and %d conferences: %s", (on, field, conferences, text) => {
    expect(bids_text(on, field, conferences)).toBe(text);
  });

  it("invites show off beside promotion without losing the rule", () => {
    const rules = { ...DEFAULT_RULES, promotion: 2 };
    expect(rules.conference_invites).toBe(true);
    expect(invites_text(rules)).toBe("Off with promotion and relegation");
    expect(promotion_summary(2)).toBe("2 up, 2 down");
    expect(promotion_summary(0)).toBe("Off");
    expect([season_games(true), season_games(false)]).toEqual([56, 42]);
  });
});

describe("why Start Game waits", () => {
  it.each([
    ["still loading", { loaded: false, saveName: "", problems: 2, waitingForTiers: true }, null],
    ["no save name", { loaded: true, saveName: "  ", problems: 2, waitingForTiers: false }, "Name the save to start"],
    [
      "one conference problem",
      { loaded: true, saveName: "Spring", problems: 1, waitingForTiers: false },
      "Fix the conference problem first",
    ],
    [
      "three conference problems",
      { loaded: true, saveName: "Spring", problems: 3, waitingForTiers: false },
      "Fix the 3 conference problems first",
    ],
    [
      "tiers on their way",
      { loaded: true, saveName: "Spring", problems: 0, waitingForTiers: true },
      "Sorting the programs into tiers…",
    ],
    ["ready", { loaded: true, saveName: "Spring", problems: 0, waitingForTiers: false }, null],
  ])("%s", (_, state, text) => {
    expect(start_wait(state)).toBe(text);
  });
});

describe("when Start Game may go", () => {
  const ready = { loaded: true, saveName: "Spring", problems: 0, waitingForTiers: false, creating: false };
  it.each([
    ["everything in place", ready, true],
    // Nothing is said while the universe loads, yet it may not start.
    ["the universe still loading", { ...ready, loaded: false }, false],
    ["a save already being made", { ...ready, creating: true }, false],
    ["a blank name", { ...ready, saveName: " " }, false],
    ["a conference problem", { ...ready, problems: 1 }, false],
    ["tiers on their way", { ...ready, waitingForTiers: true }, false],
  ])("%s", (_, state, allowed) => {
    expect(can_start(state)).toBe(allowed);
  });
});
