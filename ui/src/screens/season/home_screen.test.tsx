import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import { ShellContext, type ShellApi } from "../../context/context";
import { state } from "../../context/test_fixtures";
import type { ScheduleRow } from "../../api/commands";
import type { JsonObject, JsonValue } from "../../api/json";
import { answer_from, standings_row, standings_table } from "../../parts/test_data";
import { RpiSparkline } from "./home_parts";
import { HomeScreen } from "./home_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

describe("RPI sparkline", () => {
  it("draws a single week as its dot alone at the right edge", () => {
    const { container } = render(<RpiSparkline ranks={[12]} trend="flat" />);
    expect(container.querySelector("polyline")).toBeNull();
    const dot = container.querySelector("circle") as SVGCircleElement;
    expect(dot.getAttribute("cx")).toBe("115");
    expect(dot.getAttribute("cy")).toBe("22");
    expect(dot.getAttribute("r")).toBe("3.5");
    expect(container.querySelector("svg")?.getAttribute("aria-label")).toBe("RPI by week: 12");
  });

  it("labels the path and colours the last dot by the week's move", () => {
    const { container } = render(<RpiSparkline ranks={[30, 12, 8]} trend="up" />);
    expect(container.querySelector("svg")?.getAttribute("aria-label")).toBe("RPI by week: 30, 12, 8");
    expect(container.querySelector("circle")?.getAttribute("class")).toContain("is-up");
    const points = container.querySelector("polyline")?.getAttribute("points")?.split(" ");
    expect(points?.[0]).toBe("5,39");
    expect(points?.[2]).toBe("115,5");
  });
});

function shell(over: Partial<ShellApi> = {}): ShellApi {
  const nothing = () => undefined;
  return {
    game: state({ user_program_id: 11 }),
    version: 1,
    week: 2,
    view: "home",
    programTarget: null,
    conferenceTarget: null,
    conferenceTab: "standings",
    pages: { program: true, conference: true },
    setConferenceTab: nothing,
    team: null,
    prestigeRank: null,
    go: nothing,
    openProgram: nothing,
    openConference: nothing,
    back: nothing,
    gameState: nothing,
    changed: nothing,
    gameFinished: nothing,
    setBudgetUnset: nothing,
    setDeparturesBusy: nothing,
    header: { eyebrow: "2027 · Regular season", record: null, actions: null },
    ...over,
  };
}

// Fourteen programs in standing order, ids 1 to 14.
function standings(n = 14) {
  return [
    standings_table(
      1,
      "CL",
      Array.from({ length: n }, (_, i) =>
        standings_row(i + 1, `School ${i + 1}`, {
          conf_w: 20 - i,
          conf_l: i,
          w: 30 - i,
          l: 5 + i,
          rpi_rank: i + 1,
          rpi: 0.6,
          sos_rank: 1,
        }),
      ),
      { name: "Coast League", berths: 8 },
    ),
  ];
}

// The one home_week answer of a program before its first game, with
// `over` in place of its members.
function home_week(over: JsonObject = {}): JsonObject {
  return {
    games: [],
    rpi: [],
    streak: 0,
    last_ten: { w: 0, l: 0, n: 0 },
    series_opponent: null,
    record: { bars: [], run_differential: 0 },
    schedule: [],
    standings: standings() as unknown as JsonValue,
    rpi_moves: [],
    week_notes: [],
    mandate: null,
    leaders: { batting: [], pitching: [] },
    postseason_run: null,
    roster: null,
    last_box: null,
    ranks: null,
    errors: [],
    ...over,
  };
}

async function show_home(over: JsonObject) {
  const sent = answer_from({ home_week: home_week(over) });
  render(
    <ShellContext.Provider value={shell()}>
      <HomeScreen programId={11} />
    </ShellContext.Provider>,
  );
  await act(async () => undefined);
  return sent;
}

// A played game of the user's schedule.
// A played game of the user's schedule; `won` is the back end's word.
function result(
  id: number,
  runs_for: number,
  runs_against: number,
  over: Partial<ScheduleRow> = {},
): JsonObject & ScheduleRow {
  return {
    id,
    day: id,
    week: 1,
    weekday: "Fri",
    stage: "regular",
    home: true,
    conference: false,
    opponent_id: 3,
    opponent: "School 3",
    runs_for,
    runs_against,
    managed: false,
    rival: false,
    won: runs_for > runs_against,
    ...over,
  };
}

describe("Home", () => {
  it("lists a long conference's top four and the rows around the user", async () => {
    await show_home({});
    const table = screen.getByRole("table", { name: "Coast League standings" });
    const places = within(table)
      .getAllByRole("row")
      .slice(1)
      .map((r) => within(r).getAllByRole("cell")[0]?.textContent);
    expect(places).toEqual(["1", "2", "3", "4", "···", "9", "10", "11", "12", "13"]);
    expect(table.querySelector("tr.is-user")?.textContent).toContain("School 11");
  });

  it("before the first game shows no result panels, and makes one call for the week before the current one", async () => {
    const sent = await show_home({});
    expect(screen.queryByText(/Last game/)).toBeNull();
    expect(screen.queryByText("Recent")).toBeNull();
    expect(screen.queryByText("The week ahead")).toBeNull();
    expect(screen.queryByText(/Run differential/)).toBeNull();
    expect(sent).toEqual([{ name: "home_week", args: { programId: 11, week: 2 } }]);
  });

  it("draws the record tile's bars and run differential as answered", async () => {
    await show_home({
      schedule: [result(1, 5, 1), result(2, 2, 3)],
      record: {
        bars: [
          { win: true, height: 100 },
          { win: false, height: 25 },
        ],
        run_differential: 3,
      },
    });
    expect(screen.getByText("Run differential +3")).toBeTruthy();
    const bars = [...document.querySelectorAll(".home-bars span")].map((b) => [
      b.className,
      (b as HTMLElement).style.height,
    ]);
    expect(bars).toEqual([
      ["is-win", "50%"],
      ["is-loss", "12.5%"],
    ]);
    cleanup();
    await show_home({
      schedule: [result(1, 1, 4)],
      record: { bars: [{ win: false, height: 100 }], run_differential: -3 },
    });
    expect(screen.getByText("Run differential -3")).toBeTruthy();
  });

  it("reads each recent game's result from the answer, a stored tie going to the away side", async () => {
    await show_home({
      schedule: [result(1, 3, 3, { home: false, won: true }), result(2, 2, 2, { won: false }), result(3, 6, 1)],
    });
    const recent = [...document.querySelectorAll(".home-recent-game .num")].map((e) => e.textContent);
    expect(recent).toEqual(["W 6-1", "L 2-2", "W 3-3"]);
  });

  it("shows the league's notes, and none when the answer has none", async () => {
    await show_home({
      week_notes: [
        { program_id: 3, school: "School 3", label: "Winning streak", title: "School 3 has won 8 straight" },
      ],
    });
    expect(screen.getByText("Around the league")).toBeTruthy();
    expect(screen.getByText("School 3 has won 8 straight")).toBeTruthy();
    cleanup();
    await show_home({ week_notes: [] });
    expect(screen.queryByText("Around the league")).toBeNull();
  });

  it("shows a failed read in place with a retry that draws the page", async () => {
    let calls = 0;
    answer_from({
      home_week: () =>
        ++calls === 1 ? Promise.reject("database error: disk I/O error") : Promise.resolve(home_week()),
    });
    render(
      <ShellContext.Provider value={shell({ game: state({ user_program_id: 11, phase: "postseason" }) })}>
        <HomeScreen programId={11} />
      </ShellContext.Provider>,
    );
    await act(async () => undefined);
    const line = screen.getByText(/database error: disk I\/O error/).closest(".retry-line") as HTMLElement;
    await act(async () => fireEvent.click(within(line).getByRole("button", { name: "Retry" })));
    expect(calls).toBe(2);
    expect(screen.getByRole("table", { name: "Coast League standings" })).toBeTruthy();
  });

  it("shows each failed member's error above a page that still draws the rest", async () => {
    await show_home({
      schedule: [result(1, 5, 1)],
      record: { bars: [{ win: true, height: 100 }], run_differential: 4 },
      leaders: null,
      errors: ["database error: disk I/O error", "save file is damaged: no program 11"],
    });
    const lines = [...document.querySelectorAll(".error-line")].map((e) => e.textContent);
    expect(lines).toEqual(["database error: disk I/O error", "save file is damaged: no program 11"]);
    expect(screen.queryByRole("button", { name: "Retry" })).toBeNull();
    expect(screen.getByText("Run differential +4")).toBeTruthy();
    expect(screen.getByText(/Last game/)).toBeTruthy();
    expect(screen.getByRole("table", { name: "Coast League standings" })).toBeTruthy();
    expect(screen.queryByText("Team leaders")).toBeNull();
  });

  it("shows the mandate tile with what the mandate answers, and none without a mandate", async () => {
    const mandate = {
      goal: { kind: "tournament", rpi: 40 },
      expectation: 61.5,
      rpi: 22,
      pace: "behind",
      security: 31,
      status: "hot_seat",
      seasons: 3,
      grace: 0,
      firing: true,
    };
    await show_home({ mandate });
    expect(screen.getByText("Mandate · National Tournament")).toBeTruthy();
    expect(screen.getByText("Behind").className).toBe("tone-bad");
    expect(screen.getByText("RPI 22nd · needs top 40")).toBeTruthy();
    expect(screen.getByText("Hot Seat").className).toBe("tone-bad");
    expect(screen.getByText("31 · Season 3")).toBeTruthy();
    cleanup();
    await show_home({ mandate: { ...mandate, rpi: null, pace: null, grace: 1, seasons: 2, firing: false } });
    expect(screen.getByText("RPI top 40")).toBeTruthy();
    expect(screen.getByText("Needs RPI top 40")).toBeTruthy();
    expect(screen.getByText("31 · Firing off")).toBeTruthy();
    cleanup();
    await show_home({ mandate: null });
    expect(screen.queryByText(/Mandate/)).toBeNull();
  });

  it("lists the RPI top 10 without a switch until there are moves, then the risers and fallers", async () => {
    const rpi_rows = () =>
      within(screen.getByRole("table", { name: "RPI list" }))
        .getAllByRole("row")
        .map((r) =>
          within(r)
            .getAllByRole("cell")
            .map((c) => c.textContent),
        );
    await show_home({});
    expect(screen.queryByRole("group", { name: "RPI list" })).toBeNull();
    expect(rpi_rows().map((r) => r[0])).toEqual(["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"]);
    cleanup();

    const move = (program_id: number, rank: number, prior: number) => ({
      program_id,
      school: `School ${program_id}`,
      w: 3,
      l: 1,
      rank,
      prior,
    });
    await show_home({ rpi_moves: [move(4, 4, 12), move(2, 2, 5), move(6, 6, 1), move(1, 1, 1)] });
    const list = screen.getByRole("group", { name: "RPI list" });
    expect(within(list).getByRole("button", { name: "Top 10" })).toHaveProperty("ariaPressed", "true");
    fireEvent.click(within(list).getByRole("button", { name: "Risers" }));
    expect(rpi_rows()).toEqual([
      ["4", "School 4", "▲8", "3-1"],
      ["2", "School 2", "▲3", "3-1"],
    ]);
    fireEvent.click(within(list).getByRole("button", { name: "Fallers" }));
    expect(rpi_rows()).toEqual([["6", "School 6", "▼5", "3-1"]]);
  });
});
