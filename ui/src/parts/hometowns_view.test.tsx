import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { HometownMap } from "../api/commands";
import { home_map, home_player } from "./hometown_test_data";
import { HometownsView } from "./hometowns_view";
import { answer_from } from "./test_data";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const META = {
  programs: [
    { id: 4, school: "Bayou State" },
    { id: 5, school: "Alder College" },
  ],
  award_years: [2030, 2031],
};

const MAP = home_map([
  home_player({ id: 1, current: true, first_year: null, last_year: null }),
  home_player({ id: 2, first_year: 2023, last_year: 2026 }),
  home_player({ id: 3, first_year: 2018, last_year: 2021 }),
]);

async function show(answer: (args: unknown) => Promise<HometownMap>) {
  const sent = answer_from({ hometown_map: answer });
  render(<HometownsView meta={META} userProgramId={4} version={1} />);
  await act(async () => undefined);
  return sent;
}

const drawn = () => screen.getByRole("img", { name: /^Hometowns of/ }).getAttribute("aria-label");

describe("HometownsView", () => {
  it("opens on the user's program over all time, and narrows by span", async () => {
    const sent = await show(() => Promise.resolve(MAP));
    expect(sent).toEqual([{ name: "hometown_map", args: { programId: 4 } }]);
    expect(drawn()).toBe("Hometowns of 3 Bayou State players");
    const counts: Record<string, string | null> = {};
    for (const span of ["Last 5", "Last 10", "Roster", "All-Time"]) {
      fireEvent.click(screen.getByRole("button", { name: span }));
      counts[span] = drawn();
    }
    expect(counts).toEqual({
      "Last 5": "Hometowns of 1 Bayou State players",
      "Last 10": "Hometowns of 2 Bayou State players",
      Roster: "Hometowns of 1 Bayou State players",
      "All-Time": "Hometowns of 3 Bayou State players",
    });
    expect(sent).toHaveLength(1);
  });

  it("shows a failure with its text and retries", async () => {
    let calls = 0;
    await show(() => (++calls === 1 ? Promise.reject("save file is damaged: no program 4") : Promise.resolve(MAP)));
    expect(screen.getByText(/save file is damaged: no program 4/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await act(async () => undefined);
    expect(drawn()).toBe("Hometowns of 3 Bayou State players");
  });
});
