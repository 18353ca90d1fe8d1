import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { ConferenceStandings, Finish, GameState, PollRow, StandingsRow } from "../../api/commands";
import { ShellContext, type ShellApi } from "../../context/context";
import { answer_from } from "../../parts/test_data";
import { ODDS_NONE, odds_percent, odds_state } from "../../parts/odds_rules";
import { final_rpi_key, finish_key, finish_name, last_share, move_text, rankings_rows } from "./rankings_rules";
import { RankingsScreen, RankingsView } from "./rankings_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

function row(
  program_id: number,
  school: string,
  rpi_rank: number | null,
  over: Partial<StandingsRow> = {},
): StandingsRow {
  return {
    program_id,
    school,
    conf_w: 0,
    conf_l: 0,
    w: rpi_rank === null ? 0 : 5,
    l: rpi_rank === null ? 0 : 3,
    rpi_rank,
    rpi_prior: null,
    rpi: rpi_rank === null ? null : 0.6 - rpi_rank / 100,
    sos_rank: rpi_rank,
    vs_top50: [0, 0],
    runs_for: 30,
    runs_against: 20,
    hits: 0,
    home_runs: 0,
    stolen_bases: 0,
    conf_rem: 0,
    last10: [5, 3],
    streak: 2,
    berth: null,
    ...over,
  };
}

function conference(rows: StandingsRow[], abbrev = "C1"): ConferenceStandings {
  return { conference_id: 1, name: "One", abbrev, berths: 4, tier: null, up: 0, down: 0, rows };
}

const POLL: PollRow[] = [
  {
    rank: 1,
    program_id: 2,
    school: "Bravo",
    conference: "One",
    prestige: 70,
    power: 71.4,
    units: [70, 60, 65, 55],
    last: { w: 40, l: 20, rpi_rank: 8, finish: "super" },
  },
  {
    rank: 2,
    program_id: 1,
    school: "Alpha",
    conference: "One",
    prestige: 50,
    power: 60.2,
    units: [50, 50, 50, 50],
    last: null,
  },
];

// The view drop-down's shown choice, and picking another.
const shown_view = () => screen.getByRole("button", { name: "Rankings" }).textContent;
const choose_view = (name: string) => {
  fireEvent.click(screen.getByRole("button", { name: "Rankings" }));
  fireEvent.click(screen.getByRole("option", { name }));
};

const header_texts = () =>
  within(screen.getAllByRole("table")[0] as HTMLElement)
    .getAllByRole("columnheader")
    .map((h) => (h.textContent ?? "").replace(/[▴▾]/g, ""));

describe("Rankings", () => {
  it("heads the page with the year and phase but not the user's record", async () => {
    answer_from({ standings: [], preseason_poll: [], standings_odds: [] });
    const shell = {
      game: { user_program_id: 1, phase: "regular_season", promotion: 0 } as GameState,
      version: 1,
      header: { eyebrow: "2027 · Regular Season", record: "2-1 (0-0)", actions: null },
    } as unknown as ShellApi;
    render(
      <ShellContext.Provider value={shell}>
        <RankingsScreen />
      </ShellContext.Provider>,
    );
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(document.querySelector(".page-header .eyebrow")?.textContent).toBe("2027 · Regular Season");
  });

  it("opens on the preseason poll before any game", () => {
    render(
      <RankingsView
        standings={[conference([row(1, "Alpha", null), row(2, "Bravo", null)])]}
        poll={POLL}
        odds={ODDS_NONE}
        userProgram={1}
      />,
    );
    expect(shown_view()).toBe("Preseason Top 25");
    expect(header_texts()).toEqual([
      "Rk",
      "Team",
      "Conference",
      "Pwr",
      "Lin",
      "Def",
      "Rot",
      "Bul",
      "Last",
      "Final RPI",
      "Finish",
    ]);
    const cells = within(screen.getAllByRole("row")[1] as HTMLElement)
      .getAllByRole("cell")
      .map((c) => c.textContent);
    expect(cells.slice(0, 4)).toEqual(["1", "Bravo", "One", "71"]);
    // The RPI views say why they are empty.
    choose_view("RPI Top 25");
    expect(screen.getByText("Rankings available once games are played")).toBeTruthy();
  });

  it("opens on the RPI once programs are ranked, with nine columns or eleven with odds", () => {
    const standings = [
      conference([row(1, "Alpha", 9, { rpi_prior: 14 }), row(2, "Bravo", 3), row(3, "Charlie", null)]),
    ];
    const { unmount } = render(<RankingsView standings={standings} poll={POLL} odds={ODDS_NONE} userProgram={1} />);
    expect(shown_view()).toBe("RPI Top 25");
    expect(header_texts()).toEqual(["RPI", "Team", "Overall", "Rating", "SoS", "vs 50", "L10", "Strk", "Diff"]);
    expect(screen.getAllByRole("row")).toHaveLength(3);
    unmount();

    const odds = odds_state([{ program_id: 1, now: { conf_title: 0.5, field: 0.4, cws: 0.001 }, opening: null }]);
    render(<RankingsView standings={standings} poll={[]} odds={odds} userProgram={1} />);
    expect(header_texts()).toHaveLength(11);
    fireEvent.click(screen.getByRole("button", { name: "Rankings" }));
    expect(screen.queryByRole("option", { name: "Preseason Top 25" })).toBeNull();
  });

  it("moves from the poll to the RPI once games are played, unless the user chose a view", () => {
    const before = [conference([row(1, "Alpha", null), row(2, "Bravo", null)])];
    const after = [conference([row(1, "Alpha", 9, { rpi_prior: 14 }), row(2, "Bravo", 3)])];
    const { rerender } = render(<RankingsView standings={before} poll={POLL} odds={ODDS_NONE} userProgram={1} />);
    expect(shown_view()).toBe("Preseason Top 25");
    rerender(<RankingsView standings={after} poll={POLL} odds={ODDS_NONE} userProgram={1} />);
    expect(shown_view()).toBe("RPI Top 25");
    // The user's row: its rank with the week's climb, marked, and shown in the pane.
    const mine = screen.getByRole("table", { name: "RPI rankings" }).querySelector('tr[data-key="1"]') as HTMLElement;
    expect(within(mine).getAllByRole("cell")[0]?.textContent).toBe("9 ↑5");
    expect(mine.className).toContain("is-me");
    expect(screen.getByRole("heading", { name: "Alpha" })).toBeTruthy();
    expect(screen.getByText("1st in the C1")).toBeTruthy();
    cleanup();

    const chosen = render(<RankingsView standings={before} poll={POLL} odds={ODDS_NONE} userProgram={1} />);
    choose_view("Preseason, all programs");
    chosen.rerender(<RankingsView standings={after} poll={POLL} odds={ODDS_NONE} userProgram={1} />);
    expect(shown_view()).toBe("Preseason, all programs");
    expect(screen.getByRole("table", { name: "Preseason poll" })).toBeTruthy();
    expect(screen.queryByRole("heading", { name: "Alpha" })).toBeNull();
  });

  it("orders by rank with the unranked last and ties by school", () => {
    const rows = rankings_rows(
      [
        conference([row(5, "Echo", null), row(4, "Delta", 2), row(3, "Zed", 1)]),
        conference([row(1, "Alpha", null), row(2, "Bravo", 1)], "C2"),
      ],
      ODDS_NONE,
    );
    expect(rows.map((r) => [r.school, r.place, r.abbrev])).toEqual([
      ["Bravo", 2, "C2"],
      ["Zed", 3, "C1"],
      ["Delta", 2, "C1"],
      ["Alpha", 1, "C2"],
      ["Echo", 1, "C1"],
    ]);
  });

  it("sorts the poll by last season's share, final rank and finish", () => {
    const last = (w: number, l: number, rpi_rank: number | null, finish: Finish) => ({
      last: { w, l, rpi_rank, finish },
    });
    expect([last(30, 10, 5, "none"), last(0, 0, null, "none"), { last: null }].map(last_share)).toEqual([0.75, 0, -1]);
    expect([last(30, 10, 5, "cws"), last(1, 1, null, "none"), { last: null }].map(final_rpi_key)).toEqual([
      5,
      Infinity,
      Infinity,
    ]);
    expect([last(30, 10, 5, "regional"), { last: null }].map(finish_key)).toEqual(["regional", ""]);

    // A header click sorts numbers high to low: the program without a last
    // season goes below one that won nothing.
    const poll: PollRow[] = [
      { ...(POLL[1] as PollRow), program_id: 7, school: "Gulf", rank: 3, last: null },
      {
        ...(POLL[1] as PollRow),
        program_id: 8,
        school: "Hale",
        rank: 4,
        last: { w: 0, l: 12, rpi_rank: null, finish: "none" },
      },
      { ...(POLL[0] as PollRow) },
    ];
    render(
      <RankingsView standings={[conference([row(1, "Alpha", null)])]} poll={poll} odds={ODDS_NONE} userProgram={1} />,
    );
    fireEvent.click(within(screen.getByRole("columnheader", { name: /^Last/ })).getByRole("button"));
    const schools = screen
      .getAllByRole("row")
      .slice(1)
      .map((r) => within(r).getAllByRole("cell")[1]?.textContent);
    expect(schools).toEqual(["Bravo", "Hale", "Gulf"]);
  });

  it("writes moves and chances", () => {
    expect(move_text(9, 14)).toBe("↑5");
    expect(move_text(14, 9)).toBe("↓5");
    expect(move_text(9, null)).toBe("");
    expect([0, 1, 0.004, 0.996, 0.456, -1].map(odds_percent)).toEqual(["—", "100%", "<1%", ">99%", "46%", "—"]);
    expect(([null, "none", "conference", "super", "cws", "finals", "champion"] as const).map(finish_name)).toEqual([
      "",
      "",
      "Conf Tournament",
      "Super Regional",
      "Championship Series",
      "National Finals",
      "National Champion",
    ]);
  });
});
