import { act, cleanup, render, screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../api/client";
import type { GameState, OddsRow } from "../../api/commands";
import type { JsonValue } from "../../api/json";
import { setNaming } from "../../naming/naming";
import { answer_from, standings_row, standings_table } from "../../parts/test_data";
import { ShellContext, type ShellApi } from "../../context/context";
import { StandingsScreen } from "./standings_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
  setNaming();
});

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

describe("Standings odds", () => {
  const standings = [
    standings_table(1, "ONE", [standings_row(1, "Alpha"), standings_row(2, "Bravo")], { name: "One", berths: 4 }),
  ];
  const shell = {
    game: { user_program_id: 1, phase: "regular_season", promotion: 0 } as GameState,
    version: 1,
    header: { eyebrow: "2026", record: null, actions: null },
    pages: { program: true, conference: true },
    openProgram: vi.fn(),
    openConference: vi.fn(),
  } as unknown as ShellApi;
  const show = (node: ReactNode) => render(<ShellContext.Provider value={shell}>{node}</ShellContext.Provider>);
  const headers = () =>
    within(screen.getByRole("table", { name: "Standings" }))
      .getAllByRole("columnheader")
      .map((h) => h.textContent);

  it("waits with dots, fills the columns and the panel, or drops them for null", async () => {
    let answer: (rows: OddsRow[] | null) => void = () => undefined;
    answer_from({
      standings: standings as unknown as JsonValue,
      standings_odds: () => new Promise((r) => (answer = r)),
    });
    show(<StandingsScreen />);
    await settle();
    expect(headers().slice(-3)).toEqual(["Title", "Field", "Championship Series"]);
    const alpha = () =>
      screen.getByRole("table", { name: "Standings" }).querySelector('tr[data-key="1"]') as HTMLElement;
    expect(
      within(alpha())
        .getAllByRole("cell")
        .slice(-3)
        .map((c) => c.textContent),
    ).toEqual(["·", "·", "·"]);
    answer([
      {
        program_id: 1,
        now: { conf_title: 0.5, field: 0.004, cws: 0.996 },
        opening: { conf_title: 0.4, field: 0.01, cws: 0.9 },
      },
    ]);
    await settle();
    expect(
      within(alpha())
        .getAllByRole("cell")
        .slice(-3)
        .map((c) => c.textContent),
    ).toEqual(["50%", "<1%", ">99%"]);
    expect(screen.getByText("Opening Day")).toBeTruthy();
    cleanup();

    answer_from({ standings: standings as unknown as JsonValue, standings_odds: null });
    show(<StandingsScreen />);
    await settle();
    expect(headers()).not.toContain("Championship Series");
    expect(screen.queryByText("Odds")).toBeNull();
  });

  it("heads the chances in the open universe's names, each tooltip naming its column whole", async () => {
    setNaming({ playoff: "Grand Bracket", series: "Summit Series", series_trip: "Summit Week" });
    answer_from({ standings: standings as unknown as JsonValue, standings_odds: [] });
    show(<StandingsScreen />);
    await settle();
    const chances = within(screen.getByRole("table", { name: "Standings" }))
      .getAllByRole("columnheader")
      .slice(-3);
    expect(chances.map((h) => [h.textContent, h.getAttribute("title")])).toEqual([
      ["Title", "Wins or shares the regular-season title"],
      ["Field", "Makes the Grand Bracket"],
      ["Summit Week", "Summit Week: Reaches the Summit Series"],
    ]);
  });

  it("shows a failure of the odds as the screen's error", async () => {
    answer_from({
      standings: standings as unknown as JsonValue,
      standings_odds: () => Promise.reject("database error: disk I/O error"),
    });
    show(<StandingsScreen />);
    await settle();
    expect(screen.getByText("database error: disk I/O error")).toBeTruthy();
  });
});
