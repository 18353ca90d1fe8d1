import { describe, expect, it } from "vitest";
import type { PitchRival, PitchStanding, PitchView, RecruitingCoach, SigningLine } from "../../api/commands";
import { ordinal } from "../../parts/words";
import { recruit } from "./test_rows";
import {
  DEFAULT_FILTERS,
  bank_label,
  board_count_text,
  can_pitch,
  card_name,
  confirm_state,
  gap_text,
  line_hint,
  line_text,
  need_label,
  board_view,
  pitch_result_text,
  potential_key,
  results_count,
  results_title,
  result_ladder,
  reveal_text,
  scouts_left_after,
  selected_id,
  signing_head,
  signing_leads,
  receipt_shown,
  standing_text,
  type Filters,
} from "./recruiting_rules";

const line = (place: number, ahead: string[], next: string | null = null): SigningLine => ({
  place,
  out: 0,
  ahead: ahead.map((school) => ({ school, colors: { primary: "#000", secondary: "#fff" }, open: 2 })),
  next: next === null ? null : { school: next, colors: { primary: "#000", secondary: "#fff" }, open: 1 },
});

const card = (min: number, max: number) => ({ cost: { min, max }, effect: { min: 1, max: 4 } });

describe("words", () => {
  it.each([
    [1, "1st"],
    [2, "2nd"],
    [3, "3rd"],
    [4, "4th"],
    [11, "11th"],
    [12, "12th"],
    [13, "13th"],
    [21, "21st"],
    [22, "22nd"],
    [111, "111th"],
    [112, "112th"],
    [101, "101st"],
  ])("ordinal %i is %s", (n, text) => expect(ordinal(n)).toBe(text));

  it.each([
    [1, "High"],
    [0.7, "High"],
    [0.69, "Med"],
    [0.35, "Med"],
    [0.34, "Low"],
    [0, "Low"],
  ])("need %f reads %s", (need, label) => expect(need_label(need)).toBe(label));

  it.each([
    [2, 4, "Phone Call"],
    [3, 4, "Film Session"],
    [4, 5, "Film Session"],
    [5, 5, "Campus Visit"],
    [6, 6, "Campus Visit"],
    [6, 7, "Home Visit"],
    [7, 8, "Home Visit"],
    [8, 8, "Official Visit"],
    [7, 9, "Official Visit"],
  ])("a card costing %i to %i is a %s", (min, max, name) => expect(card_name(card(min, max))).toBe(name));

  it.each([
    [null, "Out", null],
    [line(3, ["Ashford", "Belmont"]), "2 ahead", "Ashford"],
    [line(1, [], "Carver"), "You're up", "Carver next"],
    [line(1, []), "You're up", null],
  ])("the line cell of %j", (l, text, school) => expect(line_text(l)).toEqual({ text, school }));

  it("names the schools ahead and counts the rest", () => {
    expect(line_hint(line(6, ["A", "B", "C"]))).toBe("Ahead of you: A, B, C, +2");
    expect(line_hint(line(2, ["A"]))).toBe("Ahead of you: A");
    expect(line_hint(line(1, [], "Z"))).toBe("Z gets him if you pass");
  });

  it.each([
    [recruit({ signed_with: "Ashford" }), "\u2013", "plain"],
    [recruit({ gap: 0 }), "0", "plain"],
    [recruit({ gap: 7 }), "+7", "good"],
    [recruit({ gap: -4 }), "\u22124", "muted"],
  ])("the gap of %#", (row, text, tone) => expect(gap_text(row)).toEqual({ text, tone }));

  it.each([
    [{ lo: 40, hi: 50 }, { lo: 46, hi: 48 }, "+2", "up"],
    [{ lo: 40, hi: 50 }, { lo: 43, hi: 45 }, "\u22121", "flat"],
    [{ lo: 40, hi: 50 }, { lo: 40, hi: 44 }, "\u22123", "down"],
    [null, { lo: 40, hi: 44 }, "\u00b10", "flat"],
  ])("the reveal from %j to %j", (before, after, text, move) =>
    expect(reveal_text(before, after)).toEqual({ text, move }),
  );

  it.each([
    [5, 10, 4],
    [9, 10, 0],
    [10, 10, 0],
  ])("a scout with %i of %i used leaves %i", (used, max, left) => expect(scouts_left_after(used, max)).toBe(left));

  it("counts the board and caps it at 400", () => {
    expect(board_count_text(12)).toBe("12 recruits");
    expect(board_count_text(400)).toBe("400 recruits");
    expect(board_count_text(1200)).toBe("Top 400 of 1200");
  });

  it("orders potential grades from A+ down with none last", () => {
    const grades = ["A+", "A", "A-", "B+", "C", "D-", null];
    expect(grades.map(potential_key)).toEqual([12, 11, 10, 9, 5, 1, -1]);
  });
});

describe("the board", () => {
  const f = (over: Partial<Filters>): Filters => ({ ...DEFAULT_FILTERS, ...over });
  const first_look = {
    tab: "all",
    positions: [],
    stars: null,
    reach: 0,
    range: 0,
    need: "all",
    search: "",
    sort: null,
    desc: true,
    offset: 0,
    limit: 400,
  };
  it.each([
    ["the first look: the board's order, its first 400", "all", f({}), null, first_look],
    [
      "the filters as set, the search trimmed",
      "pitched",
      f({ positions: ["SS", "2B"], stars: 3, reach: 10, range: 500, need: "med", search: "  oR " }),
      null,
      {
        ...first_look,
        tab: "pitched",
        positions: ["SS", "2B"],
        stars: 3,
        reach: 10,
        range: 500,
        need: "med",
        search: "oR",
      },
    ],
    [
      "a column's order",
      "favorites",
      f({}),
      { key: "name", desc: false },
      { ...first_look, tab: "favorites", sort: "name", desc: false },
    ],
  ] as const)("asks for %s", (_, tab, filters, sort, view) => expect(board_view(tab, filters, sort)).toEqual(view));

  it("keeps the clicked recruit while listed, on Signing Day also an unsigned one filtered out", () => {
    const a = recruit({ id: 1 });
    const b = recruit({ id: 2 });
    const hidden = recruit({ id: 3 });
    const gone = recruit({ id: 4, signed_with: "Ashford" });
    const all = [a, b, hidden, gone];
    expect(selected_id([a, b], all, 2, "pitching")).toBe(2);
    expect(selected_id([a, b], all, 3, "pitching")).toBe(1);
    expect(selected_id([a, b], all, 3, "signing")).toBe(3);
    expect(selected_id([a, b], all, 4, "signing")).toBe(1);
    expect(selected_id([], all, null, "pitching")).toBeNull();
  });

  it("offers no pitch to a recruit pitched this week, a signed one, or from a used-up coach", () => {
    const coach: RecruitingCoach = { coach_id: 1, name: "Pat Quinn", role: "head", recruiting: 60, used: 1, max: 4 };
    expect(can_pitch(recruit(), coach, "pitching")).toBe(true);
    expect(can_pitch(recruit({ pitched_this_week: true }), coach, "pitching")).toBe(false);
    expect(can_pitch(recruit({ signed_with: "Ashford" }), coach, "pitching")).toBe(false);
    expect(can_pitch(recruit(), { ...coach, used: 4 }, "pitching")).toBe(false);
    expect(can_pitch(recruit(), coach, "signing")).toBe(false);
  });
});

describe("Signing Day", () => {
  it.each([
    // leads, picks, open
    [3, 0, 5, "Pass on All", false, "5 spots left after this wave"],
    [3, 2, 5, "Sign 2 · Pass 1", false, "3 spots left after this wave"],
    [3, 3, 5, "Sign 3", false, "2 spots left after this wave"],
    [0, 0, 4, "Next Wave", false, "4 spots left after this wave"],
    [0, 0, 0, "Finish Signing", false, "0 spots left after this wave"],
    [3, 3, 2, "Sign 3", true, "2 spots open"],
    [2, 1, 0, "Sign 1 · Pass 1", true, "0 spots open"],
  ])("%i leads, %i picked, %i open: %s", (leads, picks, open, label, disabled, note) => {
    const state = confirm_state(leads, picks, open);
    expect(state).toEqual({ label, disabled, note, error: disabled });
  });

  it.each([
    [120, 4, 35, 2, 3, "120 unsigned nationally · Class rank 4th · 2 recruits pick you first"],
    [120, 12, 20, 1, 3, "120 unsigned nationally · Class rank 12th · 1 recruit picks you first"],
    [80, 30, 0, 0, 3, "80 unsigned nationally · No one picks you first"],
    [80, 30, 10, 2, 0, "80 unsigned nationally · Class rank 30th · Roster full"],
  ])("the panel's head with %i unsigned, rank %i (%i pts)", (board, rank, points, leads, open, text) =>
    expect(signing_head(board, rank, points, leads, open)).toBe(text),
  );

  it("lists the unsigned leads by stars then need", () => {
    const rows = [
      recruit({ id: 1, leading: true, stars: 3, need: 0.2 }),
      recruit({ id: 2, leading: true, stars: 3, need: 0.9 }),
      recruit({ id: 3, leading: true, stars: 4, need: 0.1 }),
      recruit({ id: 4, leading: true, stars: 5, signed_with: "Mine U" }),
      recruit({ id: 5, leading: false, stars: 5 }),
    ];
    expect(signing_leads(rows).map((r) => r.id)).toEqual([3, 2, 1]);
  });

  it.each([
    [1, 1, "Wave 1"],
    [2, 4, "Waves 2\u20134"],
  ])("results of waves %i to %i are titled %s", (first, last, title) => expect(results_title(first, last)).toBe(title));

  it.each([
    [3, false, "3 Signed"],
    [0, false, "No Signings"],
    [0, true, "Signing Complete"],
  ])("%i signed (done %s) reads %s", (n, done, text) => expect(results_count(n, done)).toBe(text));
});

describe("the pitch", () => {
  const rival = (school: string, interest: number, rank: number): PitchRival => ({
    program_id: rank + 100,
    school,
    interest,
    rank,
  });
  const standing = (over: Partial<PitchStanding>): PitchStanding => ({
    start_rank: 4,
    rank: 4,
    interest: 50,
    above: null,
    below: null,
    passed: [],
    to_pass: null,
    ...over,
  });
  const me = 99;

  it.each([
    // the standing the back end placed, the line beside it
    [standing({ above: rival("Carver", 60, 3), below: rival("Dale", 40, 5), to_pass: 11 }), "+11 to pass Carver"],
    // A tie the user loses on the back end's order still needs one point.
    [standing({ interest: 60, above: rival("Carver", 60, 3), to_pass: 1 }), "+1 to pass Carver"],
    [standing({ rank: 1, interest: 81, below: rival("Ashford", 80, 2) }), "Leads Ashford by 1"],
    // Equal interest the user holds on the back end's order is a tie, not a lead.
    [standing({ rank: 1, interest: 80, below: rival("Ashford", 80, 2) }), "Tied with Ashford"],
    [standing({ rank: 1, interest: 81 }), "Leads"],
    [standing({ start_rank: 40, rank: 11, above: rival("S9", 91, 10) }), "Outside top 10"],
    [null, "Outside top 10"],
  ])("%# reads %s", (s, text) => expect(standing_text(s)).toBe(text));

  it.each([
    [standing({ above: rival("Carver", 60, 3) }), "3 Carver 60 above | 4 You 50 you"],
    [
      standing({ start_rank: 4, rank: 1, interest: 81, passed: [rival("Ashford", 80, 2), rival("Belmont", 70, 3)] }),
      "1 You 81 you | 2 Ashford 80 passed | 3 Belmont 70 passed",
    ],
    [
      standing({ start_rank: 40, rank: 10, interest: 92, above: rival("S8", 93, 9), passed: [rival("S9", 91, 11)] }),
      "9 S8 93 above | 10 You 92 you | 11 S9 91 passed",
    ],
    [standing({ start_rank: 40, rank: 11, above: rival("S9", 91, 10) }), ""],
    [null, ""],
  ])("the ladder of %# reads %s", (s, text) => {
    const ladder = result_ladder(s, me);
    expect(ladder.map((r) => `${r.rank} ${r.school} ${r.total} ${r.role}`).join(" | ")).toBe(text);
    expect(ladder.filter((r) => r.role === "you").map((r) => r.program_id)).toEqual(text ? [me] : []);
  });

  const view = (over: Partial<PitchView>): PitchView => ({
    recruit_id: 1,
    coach_id: 1,
    budget: 12,
    remaining: 4,
    gained: 9,
    status: "open",
    hand: null,
    plays: [],
    result: null,
    standing: null,
    ...over,
  });

  it.each([
    [view({ status: "banked", result: 9 }), 6, 4, "+9 Interest · Up to 4th (+2)"],
    [view({ status: "exhausted", result: 9, remaining: 0 }), 6, 6, "+9 Budget spent · Holds 6th"],
    [view({ status: "busted", result: 0, remaining: -2 }), 6, 6, "Busted \u22129 · holds 6th"],
    [view({ status: "busted", result: 0, remaining: -2 }), 14, 14, "Busted \u22129"],
  ])("the result of %#", (v, start, end, text) => expect(pitch_result_text(v, start, end)).toBe(text));

  it.each([
    [0, "End Pitch"],
    [7, "Bank +7"],
  ])("with %i gained the bank button reads %s", (gained, label) => expect(bank_label(gained)).toBe(label));
});

describe("the receipt belongs to its week", () => {
  const receipt = { recruitId: 7, week: 1, mode: "pitching" as const, lines: [] };
  it.each([
    ["the same recruit and week", 7, 1, "pitching", true],
    ["another recruit", 8, 1, "pitching", false],
    ["a later week", 7, 2, "pitching", false],
    ["Signing Day", 7, 1, "signing", false],
  ] as const)("%s", (_, id, week, mode, shown) => {
    expect(receipt_shown(receipt, id, week, mode)).toBe(shown ? receipt : null);
  });
});
