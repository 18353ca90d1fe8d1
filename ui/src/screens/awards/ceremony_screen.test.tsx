import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { GameState } from "../../api/commands";
import { award, ceremony, coach } from "../../parts/award_test_data";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted } from "../../context/test_fixtures";
import { AwardsCeremonyScreen } from "./ceremony_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
  window.localStorage.clear();
});

const SHELL = {
  game: { save_id: "s1", user_program_id: 1, phase: "postseason_wrap", year: 2027 } as GameState,
  version: 1,
  header: { eyebrow: "2027 · Season Review", record: null, actions: null },
  pages: { program: false, conference: false },
  openConference: () => undefined,
} as unknown as ShellApi;

const DATA = ceremony({
  finalists: [award({ player_id: 1, name: "Al Brown" }), award({ player_id: 2, name: "Bo Cole", program_id: 5 })],
  awards: [
    award({ player_id: 1, name: "Al Brown" }),
    award({ player_id: 4, name: "Di Pick", kind: "all_american", slot: "SS" }),
  ],
  coach_finalists: [coach({ poll_rank: null })],
});

async function open() {
  const script = scripted({ award_ceremony: () => DATA });
  setTransport(script.transport);
  render(
    <ShellContext.Provider value={SHELL}>
      <AwardsCeremonyScreen />
    </ShellContext.Provider>,
  );
  await act(async () => new Promise((r) => setTimeout(r, 0)));
  return script;
}

describe("the award ceremony", () => {
  it("asks for the current year and starts at step 1 with the winner held back", async () => {
    const script = await open();
    expect(script.calls).toEqual([{ name: "award_ceremony", args: { year: 2027 } }]);
    expect(screen.getByText("1 of 14")).toBeTruthy();
    expect(screen.getByText("2 finalists")).toBeTruthy();
    const announce = screen.getByRole("button", { name: "Announce Winner" });
    expect(document.activeElement).toBe(announce);
    fireEvent.click(announce);
    expect(screen.getByRole("article", { name: "Player of the Year: Al Brown" }).textContent).toContain("Winner");
    expect(screen.getByRole("button", { name: "Next: Pitcher of the Year" })).toBeTruthy();
  });

  it("shows a dash for the expectation of a coach without a preseason ranking", async () => {
    await open();
    fireEvent.click(
      within(screen.getByRole("complementary", { name: "Ceremony steps" })).getAllByRole("button", {
        name: /^Coach of the Year/,
      })[0] as HTMLElement,
    );
    const card = screen.getByRole("article", { name: "Coach of the Year: Pat Coach" });
    expect(card.querySelector(".aw-figure:nth-child(2) dd")?.textContent).toBe("—");
  });

  it("opens a watched season on the summary, and Replay returns to step 1", async () => {
    window.localStorage.setItem("awards-shown:s1:2027", "1");
    await open();
    expect(screen.getByText("Your program")).toBeTruthy();
    expect(screen.queryByText("Your honors")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Replay" }));
    expect(screen.getByText("1 of 14")).toBeTruthy();
  });

  it("remembers the season once the summary is reached", async () => {
    await open();
    fireEvent.click(screen.getByRole("button", { name: "Skip to Winners" }));
    expect(screen.getByText("Your program")).toBeTruthy();
    expect(window.localStorage.getItem("awards-shown:s1:2027")).toBe("1");
  });
});
