import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { JsonObject } from "../../api/json";
import type { GameState, TeamSeason, TimelineYear } from "../../api/commands";
import { award } from "../../parts/award_test_data";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted } from "../../context/test_fixtures";
import { HistoryPage } from "./history_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const SHELL = {
  game: { save_id: "s1", user_program_id: 4, phase: "preseason", year: 2028 } as GameState,
  version: 1,
  header: { eyebrow: "2028 · Preseason", record: null, actions: null },
  pages: { program: false, conference: false },
  team: { conference: "WE" },
  openConference: () => undefined,
} as unknown as ShellApi;

const META = {
  years: [2027],
  award_years: [2027],
  conferences: [
    { id: 1, name: "East", abbrev: "EA" },
    { id: 2, name: "West", abbrev: "WE" },
  ],
  programs: [],
};

const team = (program_id: number, finish: TeamSeason["finish"], rpi_rank: number | null): TeamSeason => ({
  program_id,
  school: `School ${program_id}`,
  conference: program_id < 4 ? "EA" : "WE",
  w: 40,
  l: 20,
  conf_w: 20,
  conf_l: 10,
  rpi_rank,
  finish,
});

const YEAR: TimelineYear = {
  year: 2027,
  champion: team(5, "champion", 30),
  runner_up: team(4, "finals", 1),
  final_series: "2-1",
  omaha: [team(5, "champion", 30), team(4, "finals", 1), team(3, "cws", 3), team(1, "cws", null)],
  rpi_top: team(4, "finals", 1),
  preseason_top: null,
  awards: [award({ player_id: 9, name: "Al Fox", kind: "player_of_year", conference_id: null })],
  stories: [
    {
      label: "National champion",
      title: "School 5 wins the national title",
      detail: null,
      program_id: 5,
      player_id: null,
    },
    {
      label: "Record book",
      title: "Al Fox sets the season home run record with 40",
      detail: "School 5 · old mark 30, 2024",
      program_id: 5,
      player_id: 9,
    },
  ],
};

async function open(timeline: () => unknown, conference_history: (args: JsonObject) => unknown = () => []) {
  const script = scripted({
    records_meta: () => META,
    history_timeline: timeline,
    awards: () => [],
    conference_history,
  });
  setTransport(script.transport);
  render(
    <ShellContext.Provider value={SHELL}>
      <HistoryPage />
    </ShellContext.Provider>,
  );
  await act(async () => new Promise((r) => setTimeout(r, 0)));
  return script;
}

describe("the History page", () => {
  it("opens on the timeline with each year's champion, field, awards and stories", async () => {
    const script = await open(() => [YEAR]);
    expect(script.names()).toEqual(["records_meta", "history_timeline"]);
    expect(screen.getByRole("button", { name: "Timeline" }).getAttribute("aria-pressed")).toBe("true");
    const year = screen.getByRole("region", { name: "Season 2027" });
    expect(within(year).getByText("Won the National Finals 2-1", { exact: false })).toBeTruthy();
    expect(within(year).getByRole("list", { name: "Championship Series" }).textContent).toBe("School 3 3School 1");
    expect(within(year).getByRole("article", { name: "Player of the Year" }).textContent).toContain("Al Fox");
    expect(within(year).getByRole("article", { name: "Freshman of the Year" }).textContent).toContain("Not awarded");
    const stories = within(year).getByRole("list", { name: "Stories of 2027" });
    expect(
      within(stories)
        .getAllByRole("listitem")
        .map((li) => li.textContent),
    ).toEqual([
      "National championSchool 5 wins the national title",
      "Record bookAl Fox sets the season home run record with 40School 5 · old mark 30, 2024",
    ]);
  });

  it("says so before the first season has closed", async () => {
    await open(() => []);
    expect(screen.getByText("No completed seasons")).toBeTruthy();
  });

  it("shows a failed timeline with its text and a retry", async () => {
    const script = await open(() => {
      throw "database error: disk I/O error";
    });
    expect(screen.getByText("database error: disk I/O error")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Retry timeline" }));
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(script.names().filter((n) => n === "history_timeline")).toHaveLength(2);
  });

  it("switches to the awards browser with the user's conference chosen", async () => {
    const script = await open(() => [YEAR]);
    fireEvent.click(screen.getByRole("button", { name: "Awards" }));
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(script.calls.at(-1)).toEqual({ name: "awards", args: { year: 2027 } });
    expect(screen.getByRole("heading", { name: "National" })).toBeTruthy();
    expect(screen.getByRole("heading", { name: "West" })).toBeTruthy();
  });

  it("turns the timeline to the user's conference with its champions scope", async () => {
    const script = await open(
      () => [YEAR],
      (args) =>
        args.conferenceId === 2
          ? [
              {
                year: 2027,
                regular: team(4, "finals", 1),
                tournament: team(5, "champion", 30),
                bids: 2,
                deepest: team(5, "champion", 30),
              },
            ]
          : [],
    );
    fireEvent.click(
      within(screen.getByRole("group", { name: "Champions scope" })).getByRole("button", { name: "Conference" }),
    );
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(script.calls.at(-1)).toEqual({ name: "conference_history", args: { conferenceId: 2 } });
    expect(screen.queryByRole("region", { name: "Season 2027" })).toBeNull();
    expect(screen.getByRole("table").textContent).toContain("School 4");
  });
});
