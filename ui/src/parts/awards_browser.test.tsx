import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { GameState } from "../api/commands";
import { ShellContext, type ShellApi } from "../context/context";
import { scripted } from "../context/test_fixtures";
import { award } from "./award_test_data";
import { AwardsBrowser, type AwardsIndex } from "./awards_browser";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const SHELL = {
  game: { save_id: "s1", user_program_id: 1, phase: "preseason", year: 2028 } as GameState,
  version: 1,
  pages: { program: true, conference: true },
  openConference: () => undefined,
  openProgram: () => undefined,
} as unknown as ShellApi;

const INDEX: AwardsIndex = {
  years: [2027, 2026],
  award_years: [2027, 2026],
  conferences: [
    { id: 2, name: "East", abbrev: "EA" },
    { id: 3, name: "West", abbrev: "WE" },
  ],
  programs: [{ id: 1, school: "State" }],
};

const ROWS = [
  award({ player_id: 1, name: "Al Brown" }),
  award({ player_id: 2, name: "Bo Cole", kind: "all_american", slot: "C" }),
  award({ player_id: 3, name: "Cy Dean", conference_id: 2, conference: "EA" }),
  award({ player_id: 4, name: "Di Eve", kind: "all_conference", conference_id: 2, conference: "EA", slot: "SS" }),
];

async function show(props: Partial<Parameters<typeof AwardsBrowser>[0]> = {}, answer: () => unknown = () => ROWS) {
  const script = scripted({ awards: answer });
  setTransport(script.transport);
  render(
    <ShellContext.Provider value={SHELL}>
      <AwardsBrowser index={INDEX} programId={1} conferenceId={2} {...props} />
    </ShellContext.Provider>,
  );
  await act(async () => new Promise((r) => setTimeout(r, 0)));
  return script;
}

describe("the awards browser", () => {
  it("opens on the newest season with the national sections and the user's conference", async () => {
    const script = await show();
    expect(script.calls).toEqual([{ name: "awards", args: { year: 2027 } }]);
    expect(screen.getByRole("heading", { name: "National" })).toBeTruthy();
    expect(screen.getByRole("heading", { name: "East" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Conference page" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Next season" })).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByRole("button", { name: "Previous season" }));
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(script.calls.at(-1)).toEqual({ name: "awards", args: { year: 2026 } });
  });

  it("fixed to a conference shows no national sections, no conference choice and no link", async () => {
    await show({ fixedConference: 3 }, () => [
      ...ROWS,
      award({ player_id: 9, name: "Wes Tern", conference_id: 3, conference: "WE" }),
    ]);
    expect(screen.queryByRole("heading", { name: "National" })).toBeNull();
    expect(screen.getByRole("heading", { name: "West" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Conference page" })).toBeNull();
    expect(screen.queryByRole("button", { name: /Conference/ })).toBeNull();
    expect(screen.getByText("Wes Tern")).toBeTruthy();
    expect(screen.queryByText("Al Brown")).toBeNull();
  });

  it("says so when a conference won nothing, and when no season has awards", async () => {
    await show({ fixedConference: 3 });
    expect(screen.getByText("No conference awards this season")).toBeTruthy();
    cleanup();
    await show({ index: { ...INDEX, award_years: [] } });
    expect(screen.getByText("No awards yet")).toBeTruthy();
  });

  it("offers a retry when the season fails to load", async () => {
    let fail = true;
    const script = await show({}, () => {
      if (fail) throw "database error: disk I/O error";
      return ROWS;
    });
    expect(screen.getByText("database error: disk I/O error")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Retry awards" }));
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(script.calls.length).toBe(2);
    expect(screen.getByText("Al Brown")).toBeTruthy();
  });
});
