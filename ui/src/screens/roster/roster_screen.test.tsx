import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { HometownMap, RosterPlayer } from "../../api/commands";
import { home_map, home_player } from "../../parts/hometown_test_data";
import { RosterScreen } from "./roster_screen";
import { answer_from, player, PROGRAM } from "../../parts/test_data";

afterEach(() => {
  cleanup();
  setTransport(null);
});

async function show(players: RosterPlayer[], history: unknown = [], hometowns?: () => Promise<HometownMap>) {
  answer_from({
    roster: { program: PROGRAM, players },
    player_history: history as never,
    ...(hometowns ? { hometown_map: hometowns } : {}),
  });
  render(<RosterScreen programId={4} version={1} prestigeRank={{ rank: 3, of: 12 }} />);
  await act(async () => undefined);
}

function pane(): HTMLElement {
  return document.querySelector(".detail-pane") as HTMLElement;
}

describe("RosterScreen", () => {
  it("lists the group's players and shows the best of them without a choice", async () => {
    await show([
      player(1, { position: "C", ovr: 58, first_name: "Cal" }),
      player(2, { position: "SS", ovr: 61, first_name: "Abe" }),
      player(3, { position: "CF", ovr: 61, first_name: "Dee" }),
      player(4, { position: "SP", ovr: 70, first_name: "Ike" }),
    ]);
    expect(screen.getByRole("button", { name: /Hitters/ }).textContent).toContain("3");
    expect(screen.getByText("No. 3 of 12 nationally")).toBeTruthy();
    const rows = [...screen.getByRole("table", { name: "Hitters" }).querySelectorAll("tbody tr")].map(
      (tr) => (tr as HTMLElement).dataset.key,
    );
    expect(rows).toEqual(["1", "2", "3"]);
    // Two at 61: the first in the list wins.
    expect(within(pane()).getByText("Abe Lane2")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: /Pitchers/ }));
    expect(within(pane()).getByText("Ike Lane4")).toBeTruthy();
    expect(within(pane()).getByText("Sta")).toBeTruthy();
  });

  it("dims the ratings a position doesn't use and shows the chosen player", async () => {
    await show([
      player(1, { position: "DH", ratings: [71, 62, 55, 44, 33, 40, 41, 52] }),
      player(2, { position: "C", ovr: 80 }),
    ]);
    fireEvent.click(screen.getByRole("table").querySelector('tbody tr[data-key="1"]') as HTMLElement);
    const card = pane();
    expect(within(card).getByText("Sam Lane1")).toBeTruthy();
    expect(within(card).getByText("Sophomore · R/R · Alton, IL")).toBeTruthy();
    // Speed counts nowhere for a DH: its tile has no heat band.
    const speed = within(card).getByText("Spd").closest(".stat-tile") as HTMLElement;
    expect(speed.className).not.toContain("heat");
    const contact = within(card).getByText("Con").closest(".stat-tile") as HTMLElement;
    expect(contact.className).toContain("h70");
  });

  it("charts the overall by season once there are two seasons", async () => {
    await show(
      [player(1)],
      [
        { year: 2027, ovr: 48 },
        { year: 2028, ovr: 53 },
      ],
    );
    expect(screen.getByText("OVR by season")).toBeTruthy();
    expect(screen.getByRole("img", { name: "OVR by season: 48, 53" })).toBeTruthy();
  });

  it("shows no chart for a player who never developed", async () => {
    await show([player(1)], [{ year: 2027, ovr: 48 }]);
    expect(screen.queryByText("OVR by season")).toBeNull();
  });

  it("says so when a group has nobody", async () => {
    await show([player(1, { position: "SS" })]);
    fireEvent.click(screen.getByRole("button", { name: /Pitchers/ }));
    expect(within(pane()).getByText("No players")).toBeTruthy();
  });

  describe("Map view", () => {
    const roster = [player(1, { position: "C", ovr: 58 }), player(4, { position: "SP", ovr: 70, first_name: "Ike" })];

    it("draws the current players only, with the prestige tile first, and shows a clicked player in the pane", async () => {
      const map = home_map([
        home_player({ id: 1, current: true, hometown: "Alton", home_state: "IL", lat: 38.89, lon: -90.18, miles: 640 }),
        home_player({ id: 4, current: true, hometown: "Alton", home_state: "IL", lat: 38.89, lon: -90.18, miles: 640 }),
        home_player({
          id: 8,
          current: false,
          hometown: "Dover",
          home_state: "DE",
          lat: 39.16,
          lon: -75.52,
          miles: 1100,
        }),
      ]);
      await show(roster, [], () => Promise.resolve(map));
      fireEvent.click(screen.getByRole("button", { name: "Map" }));
      await act(async () => undefined);
      expect(screen.getByRole("img", { name: `Hometowns of 2 ${PROGRAM.school} players` })).toBeTruthy();
      expect(screen.getByText("No. 3 of 12 nationally")).toBeTruthy();
      expect(screen.queryByText("Players")).toBeNull();
      expect(screen.queryByRole("group", { name: "Roster group" })).toBeNull();
      // The best overall shows first; a click walks the town from him.
      expect(within(pane()).getByText("Ike Lane4")).toBeTruthy();
      fireEvent.click(document.querySelector('circle[data-town="Alton, IL"]') as Element);
      expect(within(pane()).getByText("Sam Lane1")).toBeTruthy();
    });

    it("shows the back end's text in place of the map when the load fails", async () => {
      await show(roster, [], () => Promise.reject("database error: disk I/O error"));
      fireEvent.click(screen.getByRole("button", { name: "Map" }));
      await act(async () => undefined);
      expect(screen.getByText(/database error: disk I\/O error/)).toBeTruthy();
      expect(screen.queryByRole("img", { name: /Hometowns of/ })).toBeNull();
      expect(screen.getByRole("button", { name: "Retry" })).toBeTruthy();
    });
  });
});
