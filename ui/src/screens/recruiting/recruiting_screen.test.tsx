import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type {
  ClassRanking,
  GameState,
  PitchView,
  RecruitDetail,
  RecruitRow,
  RecruitingState,
  RecruitsPage,
  RecruitsViewArg,
} from "../../api/commands";
import { answer_from } from "../../parts/test_data";
import { ClassRankingsScreen } from "./class_rankings_screen";
import { AUTO_PITCH_KEY, RecruitingScreen } from "./recruiting_screen";
import { recruit } from "./test_rows";
import { PRIMER_KEY } from "./signing";

beforeEach(() => {
  window.localStorage.clear();
  window.localStorage.setItem(PRIMER_KEY, "1");
});
afterEach(() => {
  cleanup();
  setTransport(null);
});

const game = (week: number): GameState =>
  ({
    phase: "recruiting",
    year: 2027,
    user_program_id: 7,
    recruiting_week: week,
    recruiting_stage: week === 5 ? "signing" : week >= 6 ? "done" : "pitching",
    signing_wave: 0,
    can_advance: false,
  }) as GameState;

const state = (over: Partial<RecruitingState> = {}): RecruitingState => ({
  week: 2,
  wave: 0,
  coaches: [
    { coach_id: 11, name: "Pat Quinn", role: "head", recruiting: 70, used: 0, max: 4 },
    { coach_id: 12, name: "Lee Moss", role: "assistant", recruiting: 40, used: 3, max: 3 },
  ],
  scouts_used: 0,
  scouts_max: 4,
  coverage: 10,
  open_slots: 2,
  recommended_signings: [],
  signed: 0,
  on_board: 0,
  class: null,
  ...over,
});

const detail = (row: RecruitRow): RecruitDetail => ({
  recruit: row,
  bats: "R",
  throws: "R",
  ratings: null,
  top: [],
  mine: null,
  pitches: [],
  reach: 100,
});

const finished: PitchView = {
  recruit_id: 1,
  coach_id: 11,
  budget: 12,
  remaining: 2,
  gained: 9,
  status: "banked",
  hand: null,
  plays: [{ card: { cost: { min: 3, max: 5 }, effect: { min: 4, max: 8 } }, cost: 4, effect: 5 }],
  result: 9,
  standing: {
    start_rank: 4,
    rank: 2,
    interest: 59,
    above: { program_id: 1, school: "Ashford", interest: 80, rank: 1 },
    below: { program_id: 3, school: "Carver", interest: 59, rank: 3 },
    passed: [{ program_id: 3, school: "Carver", interest: 59, rank: 3 }],
    to_pass: 22,
  },
};

// The back end's page of the given rows: all of them, counted under every tab,
// and on Signing Day also the signing panel's.
const page_of = (rows: RecruitRow[], week: number): RecruitsPage => ({
  rows,
  total: rows.length,
  all: rows.length,
  offset: 0,
  counts: {
    all: rows.length,
    favorites: 1,
    scouted: 2,
    unscouted: 3,
    pitched: 4,
    leading: 5,
    signed: 6,
    unsigned: 7,
  },
  signing: week === 5 ? rows : [],
});

async function show(week: number, rows: RecruitRow[], st: RecruitingState, more: Record<string, unknown> = {}) {
  const sent = answer_from({
    recruits: () => Promise.resolve(page_of(rows, week)),
    recruiting_state: st,
    recruit: (args: { id: number }) => Promise.resolve(detail(rows.find((r) => r.id === args.id) as RecruitRow)),
    ...more,
  } as never);
  render(
    <RecruitingScreen
      game={game(week)}
      version={1}
      header={(t) => <h1>{t}</h1>}
      onGameState={() => undefined}
      onChanged={() => undefined}
    />,
  );
  await act(async () => undefined);
  await act(async () => undefined);
  return sent;
}

const pane = () => document.querySelector(".detail-pane") as HTMLElement;

describe("RecruitingScreen", () => {
  it("asks the back end for the page its tab, filters and column order show, with the tabs' counts", async () => {
    const sent = await show(2, [recruit({ id: 1 }), recruit({ id: 2, last_name: "Second" })], state());
    const asked = () => sent.filter((s) => s.name === "recruits").map((s) => (s.args as { view: unknown }).view);
    expect(asked()).toEqual([expect.objectContaining({ tab: "all", stars: null, sort: null, offset: 0, limit: 400 })]);
    expect(screen.getByRole("button", { name: /^Pitched/ }).textContent).toContain("4");
    expect(screen.getByText("2 recruits")).toBeTruthy();

    fireEvent.change(screen.getByLabelText("Stars"), { target: { value: "3" } });
    await act(async () => undefined);
    fireEvent.click(screen.getByRole("button", { name: /Recruit/ }));
    await act(async () => undefined);
    expect(asked().slice(1)).toEqual([
      expect.objectContaining({ tab: "all", stars: 3, sort: null }),
      expect.objectContaining({ tab: "all", stars: 3, sort: "name", desc: false }),
    ]);
  });

  it("offers coach buttons for a fresh recruit, none once he was pitched this week, and keys do nothing then", async () => {
    await show(2, [recruit({ id: 1 })], state());
    const buttons = within(pane())
      .getAllByRole("button")
      .filter((b) => b.classList.contains("coach-button"));
    expect(buttons.map((b) => (b as HTMLButtonElement).disabled)).toEqual([false, true]);
    cleanup();
    const sent = await show(2, [recruit({ id: 1, pitched_this_week: true, pitches: 1 })], state());
    expect(within(pane()).getByText("Pitched this week")).toBeTruthy();
    expect(pane().querySelector(".coach-button")).toBeNull();
    fireEvent.keyDown(document, { key: "1" });
    await act(async () => undefined);
    expect(sent.some((s) => s.name === "pitch_start" || s.name === "pitch_auto")).toBe(false);
  });

  it("with Auto-pitch on plays the whole pitch and opens the dialog finished", async () => {
    window.localStorage.setItem(AUTO_PITCH_KEY, "1");
    const sent = await show(2, [recruit({ id: 1 })], state(), { pitch_auto: finished });
    fireEvent.keyDown(document, { key: "1" });
    await act(async () => undefined);
    expect(sent.find((s) => s.name === "pitch_auto")?.args).toEqual({ recruitId: 1, coachId: 11 });
    const dialog = screen.getByRole("dialog", { name: "Pitch to Cal Ramos" });
    expect(within(dialog).getByRole("button", { name: /Done/ })).toBeTruthy();
    expect(within(dialog).queryByText("Pick a card")).toBeNull();
    // The places are the back end's, ties and all: level with Carver, ahead of him.
    expect(dialog.querySelector(".pitch-result")?.textContent).toBe("+9 Interest · Up to 2nd (+2)");
    expect(within(dialog).getByText("+22 to pass Ashford")).toBeTruthy();
    const ladder = within(dialog).getByRole("list", { name: "Result ladder" });
    expect([...ladder.querySelectorAll("li")].map((li) => li.className)).toEqual(["is-above", "is-you", "is-passed"]);
  });

  it("shows each open card's risk against the budget left", async () => {
    const open: PitchView = {
      ...finished,
      status: "open",
      remaining: 5,
      gained: 0,
      result: null,
      plays: [],
      hand: [
        { cost: { min: 2, max: 4 }, effect: { min: 1, max: 3 }, bust: 0 },
        { cost: { min: 6, max: 9 }, effect: { min: 5, max: 9 }, bust: 1 },
        { cost: { min: 4, max: 7 }, effect: { min: 3, max: 6 }, bust: 0.5 },
      ],
    };
    await show(2, [recruit({ id: 1 })], state(), { pitch_start: open });
    fireEvent.keyDown(document, { key: "1" });
    await act(async () => undefined);
    const dialog = screen.getByRole("dialog", { name: "Pitch to Cal Ramos" });
    const risks = [...dialog.querySelectorAll(".pitch-risk-text")].map((e) => e.textContent);
    expect(risks).toEqual(["Safe", "Busts", "50%"]);
    expect(within(dialog).getByRole("button", { name: /End Pitch/ })).toBeTruthy();
  });

  it("on Signing Day picks the staff's advice and disables the confirm button past the open spots", async () => {
    const rows = [1, 2, 3].map((id) => recruit({ id, leading: true, last_name: `Lead${id}` }));
    await show(5, rows, state({ week: 5, open_slots: 2, recommended_signings: [1, 2] }));
    expect(screen.getByRole("heading", { name: "Signing Day" })).toBeTruthy();
    const confirm = () => screen.getByRole("button", { name: /^Sign \d|^Pass on All/ }) as HTMLButtonElement;
    expect(confirm().textContent).toBe("Sign 2 · Pass 1");
    expect(confirm().disabled).toBe(false);
    fireEvent.click(screen.getByRole("button", { name: "Sign Cal Lead3" }));
    expect(confirm().textContent).toBe("Sign 3");
    expect(confirm().disabled).toBe(true);
    expect(screen.getByText("2 spots open").className).toContain("tone-bad");
  });
});

const ranking = (over: Partial<ClassRanking>): ClassRanking => ({
  program_id: 1,
  school: "Ashford",
  conference: "North",
  rank: 1,
  points: 0,
  signees: 0,
  five: 0,
  four: 0,
  three: 0,
  two: 0,
  one: 0,
  avg_stars: null,
  best: null,
  best_id: null,
  ...over,
});

// The back end answers a page of the board's "signed" tab for the program
// asked: the given recruits of its school, best national rank first.
async function rankings(rows: ClassRanking[], recruits: RecruitRow[]) {
  const signees_page = ({ view }: { view: RecruitsViewArg }): Promise<RecruitsPage> => {
    const school = rows.find((r) => r.program_id === view.program)?.school;
    const list = recruits
      .filter((r) => view.tab === "signed" && r.signed_with === school)
      .sort((a, b) => a.national_rank - b.national_rank);
    return Promise.resolve({
      ...page_of(list.slice(view.offset, view.offset + view.limit), 0),
      total: list.length,
    });
  };
  const sent = answer_from({ class_rankings: rows, recruits: signees_page } as never);
  render(<ClassRankingsScreen programId={7} colors={null} version={1} header={(t) => <h1>{t}</h1>} />);
  await act(async () => undefined);
  await act(async () => undefined);
  return sent;
}

describe("ClassRankingsScreen", () => {
  it("before any signee shows only No signees yet, and the panel shows the user's class with None", async () => {
    await rankings([ranking({}), ranking({ program_id: 7, school: "Mine U", rank: 2 })], []);
    expect(screen.getByText("No signees yet")).toBeTruthy();
    expect(screen.queryByRole("table")).toBeNull();
    expect(within(pane()).getByText("Mine U")).toBeTruthy();
    expect(within(pane()).getByText("None")).toBeTruthy();
  });

  it("lists the first 12 of a class of 15 in the panel, and all 15 under Your signees", async () => {
    const signees = Array.from({ length: 15 }, (_, i) =>
      recruit({ id: i + 1, last_name: `S${i + 1}`, national_rank: 15 - i, signed_with: "Mine U" }),
    );
    await rankings(
      [
        ranking({
          program_id: 7,
          school: "Mine U",
          signees: 15,
          points: 300,
          three: 15,
          avg_stars: 3,
          best: "Cal S15",
          best_id: 15,
        }),
        ranking({ rank: 2 }),
      ],
      signees,
    );
    expect(pane().querySelectorAll(".detail-signee").length).toBe(12);
    expect(pane().querySelector(".detail-signee")?.textContent).toContain("Cal S15");
    expect(document.querySelectorAll(".class-signee").length).toBe(15);
    const rows = screen.getByRole("table", { name: "Every class" }).querySelectorAll("tbody tr[data-key]");
    expect(rows.length).toBe(2);
    // A star column leaves 0 blank, and a class without signees has no top signee.
    expect(rows[1]?.textContent).toContain("\u2014");
  });

  it("asks only for the pages of the classes it lists, never the whole board", async () => {
    const of = (school: string, n: number, first: number) =>
      Array.from({ length: n }, (_, i) =>
        recruit({ id: first + i, last_name: `${school}${i}`, national_rank: first + i, signed_with: school }),
      );
    const sent = await rankings(
      [
        ranking({ program_id: 7, school: "Mine U", signees: 2, points: 180, three: 2 }),
        ranking({ program_id: 3, school: "Carver", rank: 2, signees: 14, points: 150, two: 14 }),
      ],
      [...of("Mine U", 2, 1), ...of("Carver", 14, 100)],
    );
    expect(document.querySelectorAll(".class-signee").length).toBe(2);
    expect(pane().textContent).toContain("Mine U0");

    const table = screen.getByRole("table", { name: "Every class" });
    fireEvent.click(table.querySelector('tbody tr[data-key="3"]') as Element);
    await act(async () => undefined);
    await act(async () => undefined);
    expect(pane().querySelectorAll(".detail-signee").length).toBe(12);
    expect(pane().querySelector(".detail-signee")?.textContent).toContain("Carver0");

    const views = sent.filter((s) => s.name === "recruits").map((s) => (s.args as { view?: RecruitsViewArg }).view);
    expect(views).toEqual([
      expect.objectContaining({ tab: "signed", program: 7, sort: "natl", desc: true }),
      expect.objectContaining({ tab: "signed", program: 3, limit: 12 }),
    ]);
  });

  it("without the user's row shows no banner and no signees, and the panel waits for a pick", async () => {
    await rankings([ranking({ signees: 1, points: 10, one: 1 })], [recruit({ signed_with: "Ashford" })]);
    expect(screen.queryByLabelText("Your class")).toBeNull();
    expect(screen.queryByText("Your signees")).toBeNull();
    expect(screen.getByText("No class selected")).toBeTruthy();
  });
});
