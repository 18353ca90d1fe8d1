import { act, cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { EvaluationView, Finish, Goal, RosterAnswer, SeasonRow, TeamRank, TeamStats } from "../../api/commands";
import type { JsonValue } from "../../api/json";
import { rename } from "../../naming/naming";
import { ShellContext, type ShellApi } from "../../context/context";
import { state } from "../../context/test_fixtures";
import { TeamReviewHead, TeamReviewScreen } from "./team_review_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const row: SeasonRow = {
  program_id: 7,
  school: "Harbor State",
  conference: "WE",
  year: 2027,
  w: 40,
  l: 20,
  conf_w: 20,
  conf_l: 10,
  conf_rank: 2,
  rpi_rank: 18,
  class_rank: null,
  finish: "super",
  prestige_before: 50,
  prestige_after: 52,
  runs_for: 300,
  runs_against: 250,
  coach_id: null,
  coach: null,
};

function judged(goal: Goal, finish: Finish, rpi: number | null) {
  return { goal, finish, rpi } as EvaluationView;
}

describe("Team Review's mandate fact", () => {
  it.each([
    [
      "a tournament goal reached by a regional",
      { kind: "tournament", rpi: 0 },
      "regional",
      30,
      "Make the NCAA Tournament",
      "Met",
    ],
    [
      "a tournament goal missed at the conference",
      { kind: "tournament", rpi: 0 },
      "conference",
      12,
      "Make the NCAA Tournament",
      "Missed",
    ],
    [
      "a super goal reached by going further",
      { kind: "super", rpi: 0 },
      "champion",
      1,
      "Reach a Super Regional",
      "Met",
    ],
    ["an Omaha goal stopped at a super regional", { kind: "omaha", rpi: 0 }, "super", 5, "Reach Omaha", "Missed"],
    ["an RPI goal at its bound", { kind: "rpi", rpi: 25 }, "none", 25, "Finish in the RPI top 25", "Met"],
    ["an RPI goal just outside", { kind: "rpi", rpi: 25 }, "regional", 26, "Finish in the RPI top 25", "Missed"],
    ["an RPI goal without a rank", { kind: "rpi", rpi: 25 }, "none", null, "Finish in the RPI top 25", "Missed"],
  ] as Array<[string, Goal, Finish, number | null, string, string]>)("%s", (_, goal, finish, rpi, text, chip) => {
    render(<TeamReviewHead row={row} evaluation={judged(goal, finish, rpi)} />);
    const fact = screen.getByRole("group", { name: "Mandate" });
    expect(fact.textContent).toContain(rename(text));
    expect(fact.querySelector(".tr-mandate-chip")?.textContent).toBe(chip);
    expect(fact.querySelector(".tr-mandate-chip")?.className).toContain(chip === "Met" ? "is-met" : "is-missed");
  });

  it("is left out without an evaluation", () => {
    render(<TeamReviewHead row={row} />);
    expect(screen.queryByRole("group", { name: "Mandate" })).toBeNull();
  });
});

// ---- The whole page ----

// The five reads the page waits for.
const TEAM_REVIEW_READS = ["season_review", "evaluation", "team_stats", "team_ranks", "roster"] as const;

const stats: TeamStats = {
  batting: [
    {
      player_id: 21,
      name: "Sam Ortiz",
      position: "CF",
      g: 56,
      pa: 240,
      ab: 210,
      r: 50,
      h: 70,
      doubles: 14,
      triples: 3,
      hr: 11,
      rbi: 48,
      bb: 24,
      so: 40,
      hbp: 3,
      sb: 18,
      cs: 4,
      sf: 3,
      war: 3.4,
    },
  ],
  pitching: [
    {
      player_id: 31,
      name: "Ty Brandt",
      position: "SP",
      g: 15,
      gs: 15,
      w: 9,
      l: 3,
      sv: 0,
      outs: 270,
      h: 80,
      r: 35,
      er: 30,
      bb: 25,
      so: 101,
      hr: 7,
      hbp: 4,
      fip_base: 90,
      war: 2.8,
    },
  ],
  fielding: [],
};

const ranks: TeamRank[] = [
  ["avg", "AVG", "Batting average", "batting", "rate", 0.301, 0.27, 4, 10],
  ["era", "ERA", "Earned run average", "pitching", "per", 3.1, 4.4, 95, 7],
  ["e", "E", "Errors", "fielding", "count", 61, 70.3, 50, 5],
].map(([key, label, title, group, kind, value, league, national, conference]) => ({
  key,
  label,
  title,
  group,
  kind,
  value,
  league,
  national,
  teams: 120,
  conference,
  conference_teams: 10,
})) as TeamRank[];

const roster: RosterAnswer = {
  program: {
    id: 7,
    school: "Harbor State",
    nickname: "Gulls",
    conference: "WE",
    city: "Harbor",
    state: "ME",
    prestige: 52,
    team_ovr: 60,
    colors: { primary: "#123456", secondary: "#fedcba" },
  },
  players: [],
};

const answers: Record<(typeof TEAM_REVIEW_READS)[number], unknown> = {
  season_review: [row],
  evaluation: judged({ kind: "tournament", rpi: 0 }, "super", 18),
  team_stats: stats,
  team_ranks: ranks,
  roster,
};

const shell = {
  game: state({ phase: "postseason_wrap" }),
  version: 1,
  pages: { program: true, conference: true },
  header: { eyebrow: "2027 · Season Review", record: null, actions: null },
  openProgram: () => undefined,
  openConference: () => undefined,
} as unknown as ShellApi;

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

// A transport that holds each read until the test answers it.
function held() {
  const waiting = new Map<string, { answer: () => void; fail: (text: string) => void }>();
  setTransport({
    call: (name) =>
      name === "rushmore_carvings"
        ? Promise.resolve([])
        : new Promise<JsonValue>((resolve, reject) => {
            waiting.set(name, {
              answer: () => resolve(answers[name as keyof typeof answers] as JsonValue),
              fail: reject,
            });
          }),
  });
  return waiting;
}

function page() {
  render(
    <ShellContext.Provider value={shell}>
      <TeamReviewScreen />
    </ShellContext.Provider>,
  );
}

describe("Team Review's page", () => {
  it.each([
    ["season_review last", [...TEAM_REVIEW_READS].reverse()],
    ["roster last", [...TEAM_REVIEW_READS]],
    ["evaluation last", ["roster", "team_ranks", "season_review", "team_stats", "evaluation"]],
  ])("waits for all five reads, %s", async (_, order) => {
    const waiting = held();
    page();
    await settle();
    expect([...waiting.keys()].sort()).toEqual([...TEAM_REVIEW_READS].sort());
    for (const name of order.slice(0, -1)) {
      await act(async () => waiting.get(name)?.answer());
      await settle();
      expect(screen.queryByRole("region", { name: "Season" })).toBeNull();
      expect(document.querySelector(".skeleton")).not.toBeNull();
    }
    await act(async () => waiting.get(order.at(-1) as string)?.answer());
    await settle();
    expect(document.querySelector(".skeleton")).toBeNull();
    expect(screen.getByRole("region", { name: "Season" })).toBeTruthy();
    expect(screen.getByRole("group", { name: "Mandate" }).textContent).toContain("Met");
  });

  it.each(TEAM_REVIEW_READS.map((name) => [name]))("shows only the failure when %s fails", async (name) => {
    const waiting = held();
    page();
    await settle();
    for (const other of TEAM_REVIEW_READS) if (other !== name) await act(async () => waiting.get(other)?.answer());
    await act(async () => waiting.get(name)?.fail("no evaluation this season"));
    await settle();
    expect(screen.getByText("no evaluation this season")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Retry" })).toBeTruthy();
    expect(screen.queryByRole("region", { name: "Season" })).toBeNull();
    expect(screen.queryByText("Standouts")).toBeNull();
  });

  it("draws the standouts, the field's tables and the players", async () => {
    const waiting = held();
    page();
    await settle();
    for (const name of TEAM_REVIEW_READS) await act(async () => waiting.get(name)?.answer());
    await settle();
    const cards = screen.getAllByRole("article").map((a) => a.getAttribute("aria-label"));
    expect(cards).toEqual(["Sam Ortiz", "Ty Brandt"]);
    expect(screen.getByRole("article", { name: "Sam Ortiz" }).textContent).toContain("3.4WAR");

    const batting = screen.getByRole("table", { name: "Batting against the field" });
    const heads = within(batting).getAllByRole("columnheader");
    expect(heads.map((h) => [h.textContent?.replace(/[▴▾]/g, ""), h.getAttribute("title")])).toEqual([
      ["Stat", null],
      ["Team", null],
      ["Lg", "Average across every program"],
      ["Nat", "National rank, of 120"],
      ["Conf", "Conference rank, of 10"],
    ]);
    const cells = within(batting).getAllByRole("cell");
    expect(cells.map((c) => c.textContent)).toEqual(["AVG", ".301", ".270", "4th", "10th"]);
    expect(cells[0]?.querySelector("[title]")?.getAttribute("title")).toBe("Batting average");
    expect(cells[3]?.querySelector(".tone-good")).not.toBeNull();
    expect(cells[4]?.querySelector(".tone-bad")).not.toBeNull();
    const pitching = within(screen.getByRole("table", { name: "Pitching against the field" })).getAllByRole("cell");
    expect(pitching.map((c) => c.textContent)).toEqual(["ERA", "3.10", "4.40", "95th", "7th"]);
    const fielding = within(screen.getByRole("table", { name: "Fielding against the field" })).getAllByRole("cell");
    expect(fielding.map((c) => c.textContent)).toEqual(["E", "61", "70", "50th", "5th"]);

    // The Stats screen's tables and switches under "Players".
    expect(screen.getByRole("table", { name: "Batting" })).toBeTruthy();
    expect(screen.getByRole("group", { name: "Stat group" })).toBeTruthy();
  });
});
