import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { ConferenceYear, GameState, LedgerRow, TeamSeason } from "../api/commands";
import { ShellContext, type ShellApi } from "../context/context";
import { scripted } from "../context/test_fixtures";
import { candidate } from "./rushmore_test_data";
import { ConferenceHistoryView, HonorsSection, LeagueView, ProgramHistoryView } from "./history_views";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const SHELL = {
  game: { save_id: "s1", user_program_id: 2, phase: "preseason", year: 2028 } as GameState,
  version: 1,
  pages: { program: false, conference: false },
  openConference: () => undefined,
  openProgram: () => undefined,
} as unknown as ShellApi;

function ledger(program_id: number, school: string, conference: string): LedgerRow {
  return {
    program_id,
    school,
    conference,
    seasons: 2,
    w: 60,
    l: 40,
    titles: program_id === 1 ? 1 : 0,
    finals: 0,
    omaha: 0,
    tourneys: 0,
    conf_titles: 0,
    conf_tourneys: 0,
    best: "none",
    best_year: 2027,
    last_title: null,
    prestige: 55,
    prestige_start: 50,
  };
}

function team(program_id: number, finish: TeamSeason["finish"]): TeamSeason {
  return {
    program_id,
    school: `School ${program_id}`,
    conference: "EA",
    w: 30,
    l: 20,
    conf_w: 15,
    conf_l: 9,
    rpi_rank: null,
    finish,
  };
}

async function show(node: React.ReactNode, table: Record<string, () => unknown>) {
  const script = scripted(table);
  setTransport(script.transport);
  render(<ShellContext.Provider value={SHELL}>{node}</ShellContext.Provider>);
  await act(async () => new Promise((r) => setTimeout(r, 0)));
  return script;
}

describe("the league view", () => {
  const rows = [ledger(1, "Alder", "EA"), ledger(2, "Birch", "WE"), ledger(3, "Cedar", "WE")];

  it("filters by search and conference and says how many it shows", async () => {
    await show(<LeagueView meta={{ conferences: [{ id: 1, name: "East", abbrev: "EA" }] }} />, {
      program_ledger: () => rows,
    });
    expect(screen.getByText("3 programs · 2 seasons")).toBeTruthy();
    fireEvent.change(screen.getByRole("searchbox", { name: "School" }), { target: { value: "zz" } });
    expect(screen.getByText("No matching programs")).toBeTruthy();
    expect(screen.getByText("0 programs · 2 seasons")).toBeTruthy();
    fireEvent.change(screen.getByRole("searchbox", { name: "School" }), { target: { value: "" } });
    const schools = screen
      .getAllByRole("row")
      .slice(1)
      .map((r) => r.textContent ?? "");
    expect(schools.map((t) => t.slice(0, 5))).toEqual(["Alder", "Birch", "Cedar"]);
    // The user's program is the selected row.
    expect(screen.getByText("Birch").closest("tr")?.classList.contains("is-selected")).toBe(true);
  });

  it("says so before the first season closes", async () => {
    await show(<LeagueView meta={undefined} />, { program_ledger: () => [] });
    expect(screen.getByText("No completed seasons")).toBeTruthy();
  });
});

describe("the program history view", () => {
  it("shows nothing closed and an empty cabinet", async () => {
    const script = await show(<ProgramHistoryView programId={4} />, {
      program_history: () => [],
      program_honors: () => [],
      rushmore: () => ({ faces: [], next: [], events: [], editable: false, seasons: 0 }),
    });
    expect(script.names().sort()).toEqual(["program_history", "program_honors", "rushmore"]);
    expect(script.calls.filter((c) => c.name !== "rushmore").every((c) => c.args["programId"] === 4)).toBe(true);
    expect(script.calls.find((c) => c.name === "rushmore")?.args).toEqual({ scope: { kind: "program", id: 4 } });
    expect(screen.queryByText(/Mount Rushmore/)).toBeNull();
    expect(screen.getByText("No completed seasons")).toBeTruthy();
    expect(screen.getByText("No national honors yet")).toBeTruthy();
    expect(screen.getAllByText("x0")).toHaveLength(12);
  });

  it("opens with the school's compact mountain once it has a face", async () => {
    await show(<ProgramHistoryView programId={4} />, {
      program_history: () => [],
      program_honors: () => [],
      rushmore: () => ({
        faces: [candidate(9, { school: "Alder State", program_id: 4 })],
        next: [],
        events: [],
        editable: true,
        seasons: 3,
      }),
    });
    expect(screen.getByText("Alder State · Mount Rushmore")).toBeTruthy();
    expect(screen.getAllByText("Vacant")).toHaveLength(3);
    expect(screen.queryByRole("button", { name: /Pick|Replace|Reset/ })).toBeNull();
  });

  it("retries a failed honors load", async () => {
    let fail = true;
    await show(<HonorsSection programId={4} />, {
      program_honors: () => {
        if (fail) throw "database error: locked";
        return [];
      },
    });
    expect(screen.getByText("database error: locked")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(screen.getByText("No national honors yet")).toBeTruthy();
  });
});

describe("the conference history", () => {
  const years: ConferenceYear[] = [
    { year: 2027, regular: team(2, "none"), tournament: null, bids: 0, deepest: null },
    { year: 2026, regular: team(1, "cws"), tournament: team(2, "regional"), bids: 2, deepest: team(1, "cws") },
  ];

  it("names a year without bids, highlights the user's program and sums its tiles", async () => {
    await show(<ConferenceHistoryView conferenceId={1} summary />, { conference_history: () => years });
    expect(screen.getByText("No bids")).toBeTruthy();
    expect(screen.getByText("National bids")).toBeTruthy();
    const mine = screen.getAllByText("School 2").map((n) => n.closest(".hx-team")?.className);
    expect(mine).toEqual(["hx-team is-user", "hx-team is-user"]);
    expect(screen.getAllByText("School 1")[0]?.closest(".hx-team")?.className).toBe("hx-team");
  });

  it("leaves the tiles out without a summary", async () => {
    await show(<ConferenceHistoryView conferenceId={1} />, { conference_history: () => years });
    expect(screen.queryByText("National bids")).toBeNull();
  });
});
