import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { RosterPlayer } from "../../api/commands";
import { RosterScreen } from "./roster_screen";
import { answer_from, player, PROGRAM } from "../../parts/test_data";

afterEach(() => {
  cleanup();
  setTransport(null);
});

async function show(players: RosterPlayer[], history: unknown = []) {
  answer_from({ roster: { program: PROGRAM, players }, player_history: history as never });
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
    const rows = [...screen.getByRole("table", { name: "Hitters" }).querySelectorAll("tbody tr")].map((tr) => (tr as HTMLElement).dataset.key);
    expect(rows).toEqual(["1", "2", "3"]);
    // Two at 61: the first in the list wins.
    expect(within(pane()).getByText("Abe Lane2")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: /Pitchers/ }));
    expect(within(pane()).getByText("Ike Lane4")).toBeTruthy();
    expect(within(pane()).getByText("Sta")).toBeTruthy();
  });

  it("dims the ratings a position doesn't use and shows the chosen player", async () => {
    await show([player(1, { position: "DH", ratings: [71, 62, 55, 44, 33, 40, 41, 52] }), player(2, { position: "C", ovr: 80 })]);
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
    await show([player(1)], [
      { year: 2027, ovr: 48 },
      { year: 2028, ovr: 53 },
    ]);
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
});
