import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { GameState } from "../api/commands";
import type { ScheduleGame } from "../context/actions";
import { ToastHost } from "../kit/toast";
import { ShellHeader, useShell } from "../context/context";
import { GameShell } from "./game_shell";
import { PHASE_SCREENS, SCREENS } from "./screens";
import { game, scripted, state } from "../context/test_fixtures";

afterEach(() => {
  cleanup();
  delete SCREENS.game;
  delete SCREENS.conference;
  setTransport(null);
  localStorage.clear();
});

const card = {
  id: 7,
  school: "Ridgeway",
  nickname: "Herons",
  conference: "NCC",
  city: "Ridgeway",
  state: "OR",
  prestige: 61,
  team_ovr: 55,
  colors: { primary: "#13294B", secondary: "#FFC72C" },
};

function Harness({ start }: { start: GameState }) {
  const [current, setCurrent] = useState(start);
  return (
    <ToastHost>
      <GameShell game={current} onGameState={setCurrent} onExit={() => undefined} />
    </ToastHost>
  );
}

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

// The header's year, phase and record line, as one text.
const eyebrow = () => document.querySelector(".page-header .eyebrow")?.textContent;

function deferred<T>() {
  let resolve!: (v: T) => void;
  const promise = new Promise<T>((res) => (resolve = res));
  return { promise, resolve };
}

function toasts(): Array<[string, string]> {
  return Array.from(document.querySelectorAll(".toast")).map((t) => [
    t.querySelector("strong")?.textContent ?? "",
    t.className.includes("toast-good") ? "good" : t.className.includes("toast-bad") ? "bad" : "",
  ]);
}

// Whole-shell renders are slow on a busy machine; the limit only stops a hang.
describe("GameShell", { timeout: 30_000 }, () => {
  it("runs a simulated week one action at a time and reports what it played", async () => {
    localStorage.setItem("hints.off", "1");
    const week3: ScheduleGame[] = [
      game(3, "Fri", { id: 31, opponent: "Lakeside" }),
      game(3, "Sat", { id: 32, opponent: "Lakeside" }),
      game(3, "Sun", { id: 33, opponent: "Lakeside" }),
      game(5, "Fri", { id: 51, conference: true, opponent: "Coastal", home: false }),
    ];
    let played = false;
    const sim = deferred<GameState>();
    const back = scripted({
      roster: () => ({ program: card, players: [] }),
      list_programs: () => [card, { ...card, id: 8, prestige: 80 }, { ...card, id: 9, prestige: 20 }],
      standings: () => [{ rows: [{ program_id: 7, w: played ? 2 : 0, l: played ? 1 : 0, conf_w: 0, conf_l: 0 }] }],
      schedule: () =>
        played
          ? week3.map((g, i) =>
              g.week === 3 ? { ...g, runs_for: i === 1 ? 2 : 6, runs_against: i === 1 ? 5 : 1, won: i !== 1 } : g,
            )
          : week3,
      sim: () => sim.promise,
      take_unlocks: () => [],
    });
    setTransport(back.transport);
    render(<Harness start={state({ week: 3 })} />);
    await settle();

    expect(screen.getByText("Ridgeway")).toBeTruthy();
    expect(eyebrow()).toBe("2027 · Regular Season");
    const play = screen.getByRole("button", { name: "Play Next Game" }) as HTMLButtonElement;
    const before_click = back.calls.length;
    fireEvent.click(screen.getByRole("button", { name: "Sim Week 3" }));
    await settle();
    // One at a time: everything waits while the week plays.
    expect(play.disabled).toBe(true);
    expect(screen.getByRole("button", { name: /Sim Week 3/ }).getAttribute("aria-busy")).toBe("true");

    played = true;
    await act(async () => sim.resolve(state({ week: 4, next_day: 21 })));
    await settle();
    // The schedule before and after the sim tells what was played.
    const during = back.names().slice(before_click);
    expect(during.slice(0, 2)).toEqual(["schedule", "sim"]);
    expect(during.slice(2)).toContain("schedule");
    expect(back.calls.find((c) => c.name === "sim")?.args).toEqual({ scope: "week" });
    expect(toasts()).toEqual([["Went 2-1", "good"]]);
    expect(screen.getByText("2-1 overall")).toBeTruthy();
    expect(eyebrow()).toBe("2027 · Regular Season · 2-1 (0-0)");
    expect(screen.getByRole("button", { name: "Sim Week 4" })).toBeTruthy();
    expect(play.disabled).toBe(false);
  });

  it("shows a failed action's text in the header and keeps the game as it was", async () => {
    localStorage.setItem("hints.off", "1");
    setTransport(
      scripted({
        list_programs: () => [card],
        standings: () => [],
        training: () => ({ max: 3, used: 3 }),
        advance: () => Promise.reject("choose a program first"),
      }).transport,
    );
    render(<Harness start={state({ phase: "preseason", week: null })} />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Start Season" }));
    await settle();
    expect(screen.getByText("choose a program first")).toBeTruthy();
    expect(eyebrow()).toBe("2027 · Preseason");
  });

  it("greets the phase with its hint, and shows the unlocks of one action in list order", async () => {
    const unlocks = [
      { id: "first_win", name: "Opening Day", description: "Win a game", unlocked: 1 },
      { id: "conference_title", name: "Regular Season Champions", description: "Win your conference", unlocked: 1 },
      { id: "champion", name: "National Champions", description: "Win the national title", unlocked: 1 },
    ];
    let taken = false;
    setTransport(
      scripted({
        list_programs: () => [card],
        roster: () => ({ program: card, players: [] }),
        standings: () => [],
        training: () => ({ max: 3, used: 1 }),
        schedule: () => [],
        advance: () => state({ phase: "regular_season", week: 1 }),
        take_unlocks: () => (taken ? [] : ((taken = true), unlocks)),
      }).transport,
    );
    render(<Harness start={state({ phase: "preseason", week: null })} />);
    await settle();
    expect(toasts()).toEqual([["Preseason", ""]]);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    localStorage.setItem("hints.off", "1");
    // Two picks unused: the start asks first.
    fireEvent.click(screen.getByRole("button", { name: "Start Season" }));
    fireEvent.click(screen.getByRole("button", { name: "Start With 2 Picks Unused" }));
    await settle();
    expect(toasts()).toEqual([
      ["Achievement · Opening Day", "good"],
      ["Achievement · Regular Season Champions", "good"],
      ["Achievement · National Champions", "good"],
    ]);
    expect(eyebrow()).toBe("2027 · Regular Season");
  });

  it("takes a phase's hint away when its phase ends", async () => {
    const next = [state({ phase: "regular_season", week: 1, can_advance: true }), state({ phase: "postseason" })];
    setTransport(
      scripted({
        list_programs: () => [card],
        roster: () => ({ program: card, players: [] }),
        standings: () => [],
        training: () => ({ max: 3, used: 3 }),
        schedule: () => [],
        postseason_run: () => ({ run: null, has_game: false }),
        advance: () => next.shift(),
        take_unlocks: () => [],
      }).transport,
    );
    render(<Harness start={state({ phase: "preseason", week: null })} />);
    await settle();
    expect(toasts()).toEqual([["Preseason", ""]]);
    fireEvent.click(screen.getByRole("button", { name: "Start Season" }));
    await settle();
    expect(toasts()).toEqual([["Regular season", ""]]);
    fireEvent.click(screen.getByRole("button", { name: "Start Postseason" }));
    await settle();
    expect(toasts()).toEqual([]);
  });

  it("moves to the new phase's page unless the user picked a page while the advance ran", async () => {
    localStorage.setItem("hints.off", "1");
    const current = () =>
      screen.getByRole("navigation", { name: "Navigation" }).querySelector("[aria-current='page']")?.textContent;
    for (const pick of [null, "Roster"]) {
      const advanced = deferred<GameState>();
      setTransport(
        scripted({
          list_programs: () => [card],
          roster: () => ({ program: card, players: [] }),
          standings: () => [],
          training: () => ({ max: 3, used: 3 }),
          schedule: () => [],
          advance: () => advanced.promise,
          take_unlocks: () => [],
        }).transport,
      );
      render(<Harness start={state({ phase: "preseason", week: null, can_advance: true })} />);
      await settle();
      expect(current()).toBe("Preview");
      fireEvent.click(screen.getByRole("button", { name: "Start Season" }));
      if (pick) fireEvent.click(screen.getByRole("button", { name: pick }));
      await settle();
      advanced.resolve(state({ phase: "regular_season", week: 1 }));
      await settle();
      expect(current()).toBe(pick ?? "Home");
      cleanup();
    }
  });

  it("opens on a waiting game, and once it is over goes Home with the fresh state and its unlocks", async () => {
    localStorage.setItem("hints.off", "1");
    SCREENS.game = function GameDay() {
      const shell = useShell();
      return (
        <>
          <ShellHeader title="Game Day" />
          <button onClick={shell.gameFinished}>Finish game {shell.game.game_day?.game_id}</button>
        </>
      );
    };
    setTransport(
      scripted({
        list_programs: () => [card],
        roster: () => ({ program: card, players: [] }),
        standings: () => [],
        schedule: () => [],
        game_state: () => state({ week: 4 }),
        take_unlocks: () => [
          { id: "game_day_win", name: "Pellmaw", description: "Win a game you managed on Game Day", unlocked: 1 },
        ],
      }).transport,
    );
    render(<Harness start={state({ week: 4, game_day: { game_id: 41, started: true } })} />);
    await settle();
    expect(screen.getByRole("button", { name: "Resume Game" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Finish game 41" }));
    await settle();
    expect(screen.queryByRole("button", { name: /Finish game/ })).toBeNull();
    expect(screen.getByRole("heading", { name: "Home" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Sim Week 4" })).toBeTruthy();
    expect(toasts()).toEqual([["Achievement · Pellmaw", "good"]]);
  });

  it("asks for the coach's points in the season review only once a screen can place them", async () => {
    localStorage.setItem("hints.off", "1");
    const table = {
      list_programs: () => [card],
      roster: () => ({ program: card, players: [] }),
      standings: () => [],
      coaching_career: () => ({ coach: { points: 2 } }),
    };
    const review = state({ phase: "postseason_wrap", week: null, can_advance: true });
    // On Home, where the review's pages lead straight to Continue.
    const team_review = PHASE_SCREENS.postseason_wrap;
    delete PHASE_SCREENS.postseason_wrap;

    // Without an evaluation or career screen: no question, no failure, a plain Continue.
    const career_screen = SCREENS.career;
    const evaluation_screen = SCREENS.evaluation;
    delete SCREENS.career;
    delete SCREENS.evaluation;
    const bare = scripted(table);
    setTransport(bare.transport);
    render(<Harness start={review} />);
    await settle();
    expect(bare.names()).not.toContain("coaching_career");
    expect(screen.queryByText(/coaching_career/)).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Continue to Budget" }));
    expect(screen.queryByRole("button", { name: /Unplaced/ })).toBeNull();
    cleanup();

    // With the career screen the points are read and Continue asks first.
    SCREENS.career = () => <ShellHeader title="Career" />;
    const full = scripted({ ...table, advance: () => state({ phase: "program_investment", week: null }) });
    setTransport(full.transport);
    render(<Harness start={review} />);
    await settle();
    expect(full.names()).toContain("coaching_career");
    fireEvent.click(screen.getByRole("button", { name: "Continue to Budget" }));
    expect(screen.getByRole("button", { name: "Continue With 2 Points Unplaced" })).toBeTruthy();
    if (career_screen) SCREENS.career = career_screen;
    else delete SCREENS.career;
    if (team_review) PHASE_SCREENS.postseason_wrap = team_review;
    if (evaluation_screen) SCREENS.evaluation = evaluation_screen;
  });

  it("opens a conference given by id under its abbreviation, and says so when there is none", async () => {
    localStorage.setItem("hints.off", "1");
    SCREENS.conference = function ConferencePage() {
      const shell = useShell();
      return <h1>Conference {shell.conferenceTarget}</h1>;
    };
    SCREENS.game = function Links() {
      const shell = useShell();
      return (
        <>
          <ShellHeader title="Game Day" />
          <button onClick={() => shell.openConference(3)}>Open 3</button>
          <button onClick={() => shell.openConference(99)}>Open 99</button>
        </>
      );
    };
    setTransport(
      scripted({
        list_programs: () => [card],
        standings: () => [],
        schedule: () => [],
        records_meta: () => ({ conferences: [{ id: 3, name: "North Coast", abbrev: "NCC" }] }),
      }).transport,
    );
    render(<Harness start={state({ game_day: { game_id: 1, started: false } })} />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Open 99" }));
    await settle();
    expect(screen.getByText("Conference unavailable")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Open 3" }));
    await settle();
    expect(screen.getByRole("heading", { name: "Conference NCC" })).toBeTruthy();
  });

  it("leads through the roster turnover and holds its actions while a cut runs", async () => {
    localStorage.setItem("hints.off", "1");
    const player = {
      id: 5,
      first_name: "Bo",
      last_name: "Hale",
      position: "CF",
      class: "JR",
      bats: "R",
      throws: "R",
      hometown: "Alton",
      home_state: "IL",
      potential: "B",
      ovr: 47,
      ratings: [50, 50, 50, 50, 50, 50, 50, 50],
    };
    const release = deferred<null>();
    setTransport(
      scripted({
        list_programs: () => [card],
        standings: () => [],
        roster: () => ({ program: card, players: [player] }),
        player_profile: () => Promise.reject("not needed"),
        release_player: () => release.promise,
      }).transport,
    );
    render(<Harness start={state({ phase: "roster_attrition", week: null, can_advance: true })} />);
    await settle();
    expect(screen.getByRole("heading", { name: "Departing Players" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Continue to Cut Players" }));
    await settle();
    expect(screen.getByRole("heading", { name: "Cut Players" })).toBeTruthy();
    const start = screen.getByRole("button", { name: "Start Recruiting" }) as HTMLButtonElement;
    expect(start.disabled).toBe(false);
    fireEvent.click(screen.getByRole("button", { name: "Cut Player" }));
    fireEvent.click(screen.getByRole("button", { name: "Cut Bo Hale" }));
    await settle();
    expect(start.disabled).toBe(true);
    await act(async () => release.resolve(null));
    await settle();
    expect(start.disabled).toBe(false);
    expect(toasts()).toEqual([["Released Bo Hale", "good"]]);
  });
});
