import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { setTransport } from "../../api/client";
import type { GameState, NationalGame, ScheduleRow } from "../../api/commands";
import type { JsonValue } from "../../api/json";
import { ShellContext, type ShellApi } from "../../context/context";
import { answer_from } from "../../parts/test_data";
import { ScheduleScreen } from "./schedule_screen";
import { in_view } from "./scoreboard_screen";
import { row_marks } from "../../parts/standings_table";
import { PostseasonScreen } from "./postseason_screen";
import type { BoxScore, BoxTeam, BracketView, ConferenceTable, StandingsLine } from "./wire";

afterEach(() => {
  cleanup();
  setTransport(null);
});

function shell(over: Partial<ShellApi> = {}): ShellApi {
  return {
    game: { user_program_id: 1, phase: "regular_season", promotion: 0 } as GameState,
    version: 1,
    week: 1,
    header: { eyebrow: "2026", record: null, actions: null },
    pages: { program: true, conference: true },
    openProgram: vi.fn(),
    openConference: vi.fn(),
    gameState: vi.fn(),
    changed: vi.fn(),
    ...over,
  } as unknown as ShellApi;
}

const within_shell = (api: ShellApi, node: ReactNode) => (
  <ShellContext.Provider value={api}>{node}</ShellContext.Provider>
);

const side = (id: number, school: string, innings: number[]): BoxTeam => ({
  program_id: id,
  school,
  nickname: "",
  runs: innings.reduce((a, b) => a + b, 0),
  hits: 7,
  errors: 1,
  innings,
  batting: [
    {
      player_id: id * 10 + 1,
      name: "A. Lead",
      position: "SS",
      ab: 4,
      r: 1,
      h: 2,
      rbi: 1,
      bb: 0,
      so: 1,
      doubles: 1,
      triples: 0,
      hr: 0,
      sb: 0,
      entered: null,
    },
    {
      player_id: id * 10 + 2,
      name: "B. Bench",
      position: "DH",
      ab: 1,
      r: 0,
      h: 1,
      rbi: 2,
      bb: 1,
      so: 0,
      doubles: 0,
      triples: 0,
      hr: 1,
      sb: 0,
      entered: "pinch_hitter",
    },
  ],
  pitching: [
    {
      player_id: id * 10 + 9,
      name: "C. Arm",
      outs: 25,
      h: 6,
      r: 2,
      er: 2,
      bb: 1,
      so: 8,
      hr: 0,
      pitches: 101,
      decision: "W",
    },
  ],
  star: id * 10 + 2,
});

const BOX: BoxScore = {
  id: 2,
  year: 2026,
  week: 1,
  weekday: "Fri",
  stage: "regular",
  teams: [side(9, "Visitors", [0, 1, 0, 0, 0, 0, 1, 0, 0]), side(1, "Homers", [1, 0, 0, 2, 0, 0, 0, 1])],
  home_won: true,
};

const row = (id: number, runs: [number, number] | null, managed = false): ScheduleRow => ({
  id,
  day: id,
  week: 1,
  weekday: "Fri",
  stage: "regular",
  home: true,
  conference: id === 2,
  opponent_id: 9,
  opponent: `Opp ${id}`,
  runs_for: runs ? runs[0] : null,
  runs_against: runs ? runs[1] : null,
  managed,
  rival: false,
  won: runs ? runs[0] > runs[1] : null,
});

async function show_schedule(
  table: Record<string, JsonValue | ((args: Record<string, JsonValue>) => Promise<JsonValue>)>,
  api = shell(),
) {
  const sent = answer_from({
    box_score: (args) => Promise.resolve({ ...BOX, id: args["gameId"] } as unknown as JsonValue),
    ...table,
  });
  render(within_shell(api, <ScheduleScreen />));
  // The schedule, then the box score it picks.
  await act(async () => undefined);
  await act(async () => undefined);
  return sent;
}

describe("Schedule", () => {
  const games = [row(1, [5, 1]), row(2, [4, 2]), row(3, [3, 2]), row(4, [1, 6]), row(5, null), row(6, null, true)];

  it("runs the record down the played rows and opens the last game's box", async () => {
    const sent = await show_schedule({ schedule: games as unknown as JsonValue });
    const table = screen.getByRole("table", { name: "Schedule" });
    const records = [...table.querySelectorAll("tbody tr")].map((tr) => tr.children[4]?.textContent);
    expect(records).toEqual(["1-0", "2-0", "3-0", "3-1", "", ""]);
    expect(sent.filter((s) => s.name === "box_score").map((s) => s.args)).toEqual([{ gameId: 4 }]);
    // The home side skipped the ninth.
    const line = screen.getByRole("table", { name: "Line score" });
    const home = line.querySelectorAll("tbody tr")[1] as HTMLElement;
    expect(home.children[9]?.textContent).toBe("x");
    const batting = screen.getByRole("table", { name: "Batting" });
    expect(within(batting).getByText("PH")).toBeTruthy();
    expect(batting.querySelector("tfoot")?.textContent).toContain("5");
    expect(screen.getByText("HR:").parentElement?.textContent).toBe("HR: B. Bench");
    expect(screen.getByText("8.1")).toBeTruthy();
  });

  it("marks the box score's loser as the back end answers, a stored tie going to the away side", async () => {
    const tied = side(1, "Homers", [1, 0, 0, 1, 0, 0, 0, 0, 0]);
    const cases: [string, BoxScore, string][] = [
      ["the home side won", BOX, "Visitors"],
      ["a stored tie", { ...BOX, teams: [BOX.teams[0], tied], home_won: false }, "Homers"],
    ];
    for (const [name, box, loser] of cases) {
      await show_schedule({
        schedule: games as unknown as JsonValue,
        box_score: (args) => Promise.resolve({ ...box, id: args["gameId"] } as unknown as JsonValue),
      });
      const marked = [...document.querySelectorAll(".box-team.is-loser")].map((t) => t.textContent);
      expect(marked, name).toEqual([`${loser}${box.teams[loser === "Homers" ? 1 : 0].runs}`]);
      cleanup();
    }
  });

  it("marks each played game won or lost with its score and leaves the rest blank", async () => {
    await show_schedule({ schedule: games as unknown as JsonValue });
    const cells = [...screen.getByRole("table", { name: "Schedule" }).querySelectorAll("tbody tr")].map(
      (tr) => tr.children[3],
    );
    expect(cells.map((td) => td?.textContent)).toEqual(["W 5-1", "W 4-2", "W 3-2", "L 1-6", "", ""]);
    expect(cells.map((td) => td?.firstElementChild?.className ?? "")).toEqual([
      "result-w",
      "result-w",
      "result-w",
      "result-l",
      "",
      "",
    ]);
  });

  it("keeps the box disabled while its toggle runs and leaves it on a refusal", async () => {
    let refuse: (why: string) => void = () => undefined;
    await show_schedule({
      schedule: games as unknown as JsonValue,
      set_managed: () => new Promise((_, reject) => (refuse = reject)),
    });
    const box = screen.getByRole("checkbox", { name: "Play vs Opp 5" }) as HTMLInputElement;
    expect(box.checked).toBe(false);
    fireEvent.click(box);
    expect(box.disabled).toBe(true);
    await act(async () => refuse("That game is already played"));
    expect(box.disabled).toBe(false);
    expect(box.checked).toBe(false);
    expect(screen.getByText("That game is already played")).toBeTruthy();
  });

  it("says no games played before the first result", async () => {
    await show_schedule({ schedule: [row(5, null)] as unknown as JsonValue });
    expect(screen.getByText("No games played")).toBeTruthy();
  });
});

describe("Scoreboard filters", () => {
  const game = (over: Partial<NationalGame>): NationalGame =>
    ({
      id: 1,
      weekday: "Tue",
      home_id: 1,
      home: "North State",
      away_id: 50,
      away: "Coastal Tech",
      ...over,
    }) as NationalGame;
  const conf = new Set([1, 2, 3]);
  it.each([
    [
      "a member against an outsider stays in its conference",
      game({}),
      { day: "all", conference: conf, search: "" },
      true,
    ],
    ["two outsiders leave it", game({ home_id: 60 }), { day: "all", conference: conf, search: "" }, false],
    ["the day filter keeps its day", game({}), { day: "Tue", conference: null, search: "" }, true],
    ["and drops the others", game({ weekday: "Sat" }), { day: "Tue", conference: null, search: "" }, false],
    ["search is trimmed and case-blind", game({}), { day: "all", conference: null, search: "  coastal " }, true],
    ["search misses", game({}), { day: "all", conference: null, search: "valley" }, false],
  ])("%s", (_, g, filters, shown) => expect(in_view(g, filters)).toBe(shown));
});

describe("Standings row marks", () => {
  const line = (id: number, berth: StandingsLine["berth"] = null) => ({ program_id: id, berth }) as StandingsLine;
  const table = (berths: number, up = 0, down = 0): ConferenceTable =>
    ({ berths, up, down, rows: [1, 2, 3, 4, 5, 6].map((id) => line(id)) }) as unknown as ConferenceTable;
  it.each([
    ["cut after the last berth", table(4), 4, line(4), "is-cut"],
    ["no cut when every row goes", table(6), 6, line(6), ""],
    ["no cut without a tournament", table(0), 1, line(1), ""],
    ["own and out", table(4), 5, line(9, "out"), "is-me is-out"],
    ["promotion zone", table(0, 2, 2), 2, line(2), "is-up"],
    ["relegation zone", table(0, 2, 2), 5, line(5), "is-down"],
  ])("%s", (_, t, place, row, marks) => expect(row_marks(t, place, 9, row)).toBe(marks));
});

describe("Postseason", () => {
  const team = (seed: number, id: number, w: number, l: number) => ({
    seed,
    program_id: id,
    school: `School ${id}`,
    out: l >= 2,
    w,
    l,
  });
  const gameOf = (id: number, slot: number, played: boolean) => ({
    id,
    slot,
    day: 120,
    home_id: 1,
    away_id: 2,
    home_runs: played ? 5 : null,
    away_runs: played ? 3 : null,
  });
  const final: BracketView = {
    id: 9,
    stage: "final",
    number: 1,
    name: "National Finals",
    format: "series",
    champion_id: 1,
    teams: [team(1, 1, 2, 1), team(2, 2, 1, 2)],
    games: [gameOf(91, 1, true), gameOf(92, 2, true), gameOf(93, 3, true)],
  };
  const regional: BracketView = {
    id: 3,
    stage: "regional",
    number: 1,
    name: "School 1 Regional",
    format: "double_elim",
    champion_id: null,
    teams: [team(1, 1, 1, 0), team(2, 2, 0, 1), team(3, 3, 0, 0), team(4, 4, 0, 0)],
    games: [gameOf(31, 1, true), gameOf(32, 2, false)],
  };

  async function show(brackets: BracketView[], run: JsonValue = null) {
    answer_from({
      brackets: brackets as unknown as JsonValue,
      league_rules: { field: 64 },
      postseason_run: { run, has_game: false },
    });
    render(within_shell(shell(), <PostseasonScreen />));
    await act(async () => undefined);
  }

  it("waits for the postseason", async () => {
    await show([]);
    expect(screen.getByText("Postseason not started")).toBeTruthy();
  });

  it("crowns the champion, follows the user's run and labels the games", async () => {
    await show([regional, final], { kind: "champion", bracket: "National Finals" });
    expect(screen.getByRole("status").textContent).toContain("School 1");
    expect(screen.getByRole("status").textContent).toContain("2-1");
    const run = screen.getByText("Your run").closest("section") as HTMLElement;
    expect(
      within(run)
        .getAllByText(/Won|Live|Out/)
        .map((e) => e.textContent),
    ).toEqual(["Live", "Won"]);
    // The run's line reads the back end's answer.
    expect(screen.getByLabelText("Your program").textContent).toContain("Won the National Finals.");
    const card = screen.getByRole("region", { name: "National Finals" });
    // The two schools are links to their programs: the line reads across them.
    expect(card.querySelector(".bracket-champ")?.textContent).toMatch(/^School 1 def\. School 2 /);
    fireEvent.click(screen.getByRole("button", { name: "Regionals" }));
    const reg = screen.getByRole("region", { name: "School 1 Regional" });
    expect(within(reg).getByText("G1")).toBeTruthy();
    expect((within(reg).getByText("G2").closest("button") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Field" }));
    expect(screen.getByText("Super 1")).toBeTruthy();
  });

  it("opens the user's bracket from the run's line", async () => {
    const seen: string[] = [];
    const scroll = Element.prototype.scrollIntoView;
    Element.prototype.scrollIntoView = function (this: Element) {
      seen.push(this.getAttribute("aria-label") ?? "");
    };
    onTestFinished(() => {
      Element.prototype.scrollIntoView = scroll;
    });
    await show([regional, final], {
      kind: "next",
      bracket: "School 1 Regional",
      opponent: "School 2",
      home: true,
      game_id: 32,
    });
    // The latest stage's tab is open; the name in the line opens the regional.
    expect(screen.queryByRole("region", { name: "School 1 Regional" })).toBeNull();
    fireEvent.click(within(screen.getByLabelText("Your program")).getByRole("button", { name: "School 1 Regional" }));
    await act(async () => undefined);
    const card = screen.getByRole("region", { name: "School 1 Regional" });
    expect(document.activeElement).toBe(card);
    expect(seen).toEqual(["School 1 Regional"]);
    // A bracket the user's program is not in is not linked.
    cleanup();
    await show([regional, final], { kind: "eliminated", bracket: "School 9 Regional", by: null });
    expect(within(screen.getByLabelText("Your program")).queryByRole("button")).toBeNull();
  });
});
