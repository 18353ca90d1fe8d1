import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../api/client";
import type { JsonObject } from "../../api/json";
import { answer_from } from "../../parts/test_data";
import { PlayerLink } from "../../parts/player_link";
import { ProfileProvider } from "./profile_links";
import { ProfileBody } from "./profile_panel";
import { CAREER_TAB_KEY } from "./profile_rules";
import { entry, profile, recruit } from "../../parts/test_profile";

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
  window.localStorage.clear();
});

function links(version: number) {
  return (
    <ProfileProvider version={version} navKey="roster" previews>
      <PlayerLink id={11}>Cal Ridley</PlayerLink>
      <PlayerLink id={11}>C. Ridley</PlayerLink>
      <PlayerLink id={12}>Dee Moss</PlayerLink>
    </ProfileProvider>
  );
}

const tick = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));
const asked = (sent: { name: string; args: JsonObject }[]) =>
  sent.filter((s) => s.name === "player_profile").map((s) => s.args.playerId);

describe("preview card", () => {
  beforeEach(() => void vi.useFakeTimers());

  it("waits 280 ms and asks once for two links of the same player", async () => {
    const sent = answer_from({ player_profile: (args) => Promise.resolve(profile({ id: args.playerId as number })) });
    render(links(1));
    const [first, second, other] = screen.getAllByRole("button");
    fireEvent.mouseEnter(first as HTMLElement);
    await tick(279);
    expect(screen.queryByRole("tooltip")).toBeNull();
    expect(asked(sent)).toEqual([]);
    await tick(1);
    expect(screen.getByRole("tooltip").textContent).toContain("Cal Ridley");
    expect(screen.getByRole("tooltip").textContent).toContain("Click name for full profile");

    fireEvent.mouseLeave(first as HTMLElement);
    await tick(120);
    expect(screen.queryByRole("tooltip")).toBeNull();

    fireEvent.mouseEnter(second as HTMLElement);
    await tick(280);
    expect(screen.getByRole("tooltip")).toBeTruthy();
    fireEvent.mouseLeave(second as HTMLElement);
    fireEvent.mouseEnter(other as HTMLElement);
    await tick(280);
    expect(asked(sent)).toEqual([11, 12]);
  });

  it("leaving the link briefly for the card keeps it open", async () => {
    answer_from({ player_profile: profile() });
    render(links(1));
    const link = screen.getAllByRole("button")[0] as HTMLElement;
    fireEvent.mouseEnter(link);
    await tick(280);
    fireEvent.mouseLeave(link);
    await tick(100);
    fireEvent.mouseEnter(screen.getByRole("tooltip"));
    await tick(200);
    expect(screen.getByRole("tooltip")).toBeTruthy();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("tooltip")).toBeNull();
  });

  it("asks again after a new data version and after a failure", async () => {
    let fail = true;
    const sent = answer_from({
      player_profile: () => {
        if (fail) return Promise.reject("database error: disk I/O error");
        return Promise.resolve(profile());
      },
    });
    const view = render(links(1));
    const hover = async () => {
      const link = screen.getAllByRole("button")[0] as HTMLElement;
      fireEvent.mouseEnter(link);
      await tick(280);
      fireEvent.mouseLeave(link);
      await tick(120);
    };
    await hover();
    expect(asked(sent)).toEqual([11]);
    fail = false;
    // The failed request was dropped: the next preview asks again.
    await hover();
    await hover();
    expect(asked(sent)).toEqual([11, 11]);
    view.rerender(links(2));
    await hover();
    await hover();
    expect(asked(sent)).toEqual([11, 11, 11]);
  });

  it("shows the failure and offers no preview while a panel is open", async () => {
    answer_from({ player_profile: () => Promise.reject("save file is damaged: no player 11") });
    render(links(1));
    const link = screen.getAllByRole("button")[0] as HTMLElement;
    fireEvent.mouseEnter(link);
    await tick(280);
    expect(screen.getByRole("tooltip").textContent).toBe("Profile unavailable. Click the name to try again.");
    fireEvent.click(link);
    expect(screen.queryByRole("tooltip")).toBeNull();
    await tick(0);
    expect(within(screen.getByRole("dialog")).getByText("save file is damaged: no player 11")).toBeTruthy();
    fireEvent.mouseEnter(screen.getAllByRole("button", { name: "Dee Moss" })[0] as HTMLElement);
    await tick(400);
    expect(screen.queryByRole("tooltip")).toBeNull();
  });
});

describe("profile panel", () => {
  it("opens from a link and closes when the screen changes", async () => {
    answer_from({ player_profile: profile() });
    const view = render(links(1));
    fireEvent.click(screen.getAllByRole("button")[0] as HTMLElement);
    await act(async () => undefined);
    expect(screen.getByRole("dialog", { name: "Cal Ridley" })).toBeTruthy();
    view.rerender(
      <ProfileProvider version={1} navKey="stats" previews>
        <PlayerLink id={11}>Cal Ridley</PlayerLink>
      </ProfileProvider>,
    );
    await act(async () => undefined);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows Standard for a stored Ratings tab without a history and keeps the stored value", () => {
    window.localStorage.setItem(CAREER_TAB_KEY, "ratings");
    render(<ProfileBody profile={profile({ seasons: [{ ...seasonRow(), year: 2027 }] })} />);
    const control = screen.getByRole("group", { name: "Career stats" });
    expect(within(control).getByRole("button", { name: "Standard" }).getAttribute("aria-pressed")).toBe("true");
    expect(within(control).queryByRole("button", { name: "Ratings" })).toBeNull();
    expect(window.localStorage.getItem(CAREER_TAB_KEY)).toBe("ratings");
    fireEvent.click(within(control).getByRole("button", { name: "Advanced" }));
    expect(window.localStorage.getItem(CAREER_TAB_KEY)).toBe("advanced");
  });

  it.each([
    {
      name: "a recruit",
      player: recruit(),
      ratings: "Scouting reports are on the Recruiting screen.",
      chip: "Recruit",
      tile: "Recruit",
    },
    {
      name: "a committed recruit",
      player: recruit({ signed: [2028, 2] }),
      ratings: "Scouting reports are on the Recruiting screen.",
      chip: "Recruit",
      tile: "Class of 2028",
    },
    {
      name: "an unsigned player",
      player: recruit({ status: "unsigned" }),
      ratings: "Not rated.",
      chip: "Unsigned",
      tile: "Recruit",
    },
  ])("describes $name without ratings", ({ player, ratings, chip, tile }) => {
    render(<ProfileBody profile={player} />);
    expect(screen.getByText(ratings)).toBeTruthy();
    expect(document.querySelector(".status-chip")?.textContent).toBe(chip);
    expect([...document.querySelectorAll(".stat-label")].map((l) => l.textContent)).toEqual(["OVR", "Potential", tile]);
    expect(screen.getByText("#9 SS · #80 overall")).toBeTruthy();
    expect(screen.getByTitle("Not scouted").textContent).toBe("?");
    expect(screen.getByText("No college games yet")).toBeTruthy();
    expect(screen.queryByRole("group", { name: "Career stats" })).toBeNull();
    expect(document.querySelector(".profile-program")).toBeNull();
  });

  it("shows where a shortstop plays beside his listing and a booster's years", () => {
    render(
      <ProfileBody
        profile={profile({
          playing: "2B",
          booster: { program_id: 4, school: "Alder State", joined: 2031, left: 2034 },
        })}
      />,
    );
    expect(document.querySelector(".pos-tag")?.textContent).toBe("2B");
    expect(screen.getByText("· listed SS")).toBeTruthy();
    expect(screen.getByText("Alder State · 2031–2034")).toBeTruthy();
    // Speed counts at second base; the catcher's glove doesn't.
    expect(screen.getByText("Spd").closest(".stat-tile")?.className).toContain("heat");
    expect(screen.getByText("C Gl").closest(".stat-tile")?.className).not.toContain("heat");
  });

  it("opens the game log on the last group with each group's record", () => {
    const games = [
      entry(1, true),
      entry(2, true),
      entry(2, false),
      entry(2, true),
      entry(9, true, { stage: "regional" }),
    ];
    render(<ProfileBody profile={profile({ games })} />);
    const nav = screen.getByRole("group", { name: "Game log weeks" });
    const week2 = within(nav).getByTitle("Week 2: 2-1");
    expect(week2.querySelector(".game-log-record")?.className).toContain("tone-good");
    const last = within(nav).getByTitle("Regional: 1-0");
    expect(last.getAttribute("aria-pressed")).toBe("true");
    expect(within(nav).getByRole("button", { name: "Next week" }).hasAttribute("disabled")).toBe(true);
    fireEvent.click(week2);
    expect(screen.getByRole("table", { name: "Game log" }).querySelectorAll("tbody tr")).toHaveLength(3);
    expect(screen.getByText("· 6-for-12, 3 RBI")).toBeTruthy();
  });
});

function seasonRow() {
  return {
    year: 2027,
    program_id: 4,
    school: "Alder State",
    class: "FR" as const,
    batting: {
      g: 1,
      pa: 4,
      ab: 4,
      r: 0,
      h: 1,
      doubles: 0,
      triples: 0,
      hr: 0,
      rbi: 0,
      bb: 0,
      so: 1,
      hbp: 0,
      sb: 0,
      cs: 0,
      sf: 0,
    },
    pitching: { g: 0, gs: 0, w: 0, l: 0, sv: 0, outs: 0, h: 0, r: 0, er: 0, bb: 0, so: 0, hr: 0, hbp: 0, fip_base: 0 },
    war: 0.1,
  };
}
