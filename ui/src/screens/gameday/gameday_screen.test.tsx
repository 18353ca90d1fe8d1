import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { GameDayView, Pregame, Slot } from "../../api/commands";
import type { JsonObject } from "../../api/json";
import { ToastHost } from "../../kit/toast";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted, state } from "../../context/test_fixtures";
import { GameDayScreen } from "./gameday_screen";
import { play, view } from "./test_fixture";

afterEach(() => {
  cleanup();
  setTransport(null);
  window.localStorage.clear();
});

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

function shell(over: Partial<ShellApi> = {}): ShellApi {
  return {
    game: state({ game_day: { game_id: 77, started: false } }),
    version: 0,
    week: 3,
    view: "game",
    programTarget: null,
    conferenceTarget: null,
    conferenceTab: "",
    pages: { program: true, conference: true },
    setConferenceTab: () => undefined,
    team: null,
    prestigeRank: null,
    go: () => undefined,
    openProgram: () => undefined,
    openConference: () => undefined,
    back: () => undefined,
    gameState: () => undefined,
    changed: () => undefined,
    gameFinished: () => undefined,
    setBudgetUnset: () => undefined,
    setDeparturesBusy: () => undefined,
    header: { eyebrow: "2027 · Regular season", record: "4-2 (1-0)", actions: null },
    ...over,
  };
}

async function open(table: Parameters<typeof scripted>[0]) {
  const back = scripted(table);
  setTransport(back.transport);
  render(
    <ToastHost>
      <ShellContext.Provider value={shell()}>
        <GameDayScreen />
      </ShellContext.Provider>
    </ToastHost>,
  );
  await settle();
  return back;
}

// The pregame view as the back end would answer the pick: the order it names.
function pregame(args: JsonObject): GameDayView {
  const v = view();
  const pick = args.pick as Pregame;
  if (pick.order) v.state.teams[1].lineup = pick.order.map((s: Slot) => ({ id: s.player_id, position: s.position }));
  return v;
}

const picks = (back: ReturnType<typeof scripted>) =>
  back.calls.filter((c) => c.name === "game_day").map((c) => c.args.pick as Pregame);

describe("GameDayScreen", { timeout: 30_000 }, () => {
  it("sends the whole nine as the order after an edit, and Card Lineup sends null", async () => {
    const back = await open({ game_day: pregame });
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Harbor State at Mill Valley");
    expect(screen.getByText("Click a hitter to change him")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Move Al Ash down" }));
    await settle();
    const sent = picks(back).at(-1);
    expect(sent?.starter).toBeNull();
    expect(sent?.order?.map((s) => s.player_id)).toEqual([2, 1, 3, 4, 5, 6, 7, 8, 9]);
    expect(sent?.order?.[1]).toEqual({ player_id: 1, position: "C" });
    expect(screen.getByText("Today only")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Card Lineup" }));
    await settle();
    expect(picks(back).at(-1)).toEqual({ starter: null, order: null });
    expect(screen.getByText("Click a hitter to change him")).toBeTruthy();
  });

  it("puts a bench man into a spot from the spot's panel", async () => {
    const back = await open({ game_day: pregame });
    fireEvent.click(screen.getByRole("button", { name: "Al Cole" }));
    const panel = screen.getByRole("group", { name: "Batting 3rd · 2B" });
    fireEvent.click(panel.querySelectorAll<HTMLButtonElement>(".gd-candidate")[0] as HTMLButtonElement);
    await settle();
    // Everyone rates the same in the fixture, so the lower id heads the list:
    // Ash, already batting first, trades spots with Cole.
    expect(picks(back).at(-1)?.order?.slice(0, 3)).toEqual([
      { player_id: 3, position: "C" },
      { player_id: 2, position: "1B" },
      { player_id: 1, position: "2B" },
    ]);
  });

  it("lets the staff play the game: unmark it, sim the day, report the box score's result", async () => {
    const box = {
      teams: [
        { school: "Harbor State", runs: 3 },
        { school: "Mill Valley", runs: 5 },
      ],
    };
    const back = await open({
      game_day: pregame,
      set_managed: () => state(),
      sim: () => state(),
      box_score: () => box,
    });
    fireEvent.click(screen.getByRole("button", { name: "Sim Game" }));
    fireEvent.click(screen.getByRole("button", { name: "Staff Plays It" }));
    await settle();
    expect(back.names().slice(-3)).toEqual(["set_managed", "sim", "box_score"]);
    expect(back.calls.find((c) => c.name === "set_managed")?.args).toEqual({ gameId: 77, on: false });
    expect(back.calls.find((c) => c.name === "sim")?.args).toEqual({ scope: "day" });
    expect(screen.getByText("W 5-3 vs Harbor State")).toBeTruthy();
  });

  it("shows No game today when the first call fails", async () => {
    await open({
      game_day: () => {
        throw "no game today";
      },
    });
    expect(screen.getByText("No game today")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Play Ball" })).toBeNull();
  });

  it("sends the chosen call with Next Batter and shows a refusal unchanged", async () => {
    window.localStorage.setItem("gameday.speed", "instant");
    const live = view({ started: true });
    const back = await open({
      game_day: () => live,
      game_action: (args) => {
        const action = args.action as { kind: string; call?: string };
        if (action.kind === "pitcher") throw "your team is batting";
        const next = view({ started: true });
        next.state.plays = [play()];
        return next;
      },
    });
    fireEvent.click(screen.getByRole("button", { name: "Walk Him" }));
    fireEvent.click(screen.getByRole("button", { name: "Next Batter" }));
    await settle();
    expect(back.calls.find((c) => c.name === "game_action")?.args.action).toEqual({ kind: "call", call: "walk" });
    expect(screen.getAllByText("Opp1 strikes out").length).toBeGreaterThan(0);
    // The call goes back to normal once a play has come in.
    expect(screen.getByRole("button", { name: "Pitch to Him" }).getAttribute("aria-pressed")).toBe("true");

    fireEvent.click(screen.getByRole("button", { name: "Al Mace" }));
    fireEvent.click(screen.getByRole("button", { name: "Bring In Mace" }));
    await settle();
    expect(screen.getByText("your team is batting")).toBeTruthy();
  });

  it("takes Enter for Next Batter, but not while a request is in flight or a control has the keys", async () => {
    window.localStorage.setItem("gameday.speed", "instant");
    let answer: ((v: GameDayView) => void) | null = null;
    const back = scripted({ game_day: () => view({ started: true }) });
    setTransport({
      call: (name, args) => {
        if (name !== "game_action") return back.transport.call(name, args);
        back.calls.push({ name, args });
        return new Promise((resolve) => (answer = resolve as (v: GameDayView) => void));
      },
    });
    render(
      <ToastHost>
        <ShellContext.Provider value={shell()}>
          <GameDayScreen />
        </ShellContext.Provider>
      </ToastHost>,
    );
    await settle();
    const actions = () => back.calls.filter((c) => c.name === "game_action");

    fireEvent.keyDown(screen.getByRole("button", { name: "Walk Him" }), { key: "Enter" });
    expect(actions()).toHaveLength(0);
    fireEvent.keyDown(document.body, { key: "Enter" });
    expect(actions()).toHaveLength(1);
    fireEvent.keyDown(document.body, { key: "p" });
    fireEvent.keyDown(document.body, { key: "Enter" });
    expect(actions()).toHaveLength(1);
    await act(async () => answer?.(view({ started: true })));
    await settle();
    expect(screen.getByRole("button", { name: "Play" })).toBeTruthy();
  });

  it("shows a finished game as its final: scoreboard and decisions, Done, the dugout's box", async () => {
    const final = view({ started: true });
    const s = final.state;
    Object.assign(s, { over: true, inning: 9, top: false, outs: 1, calls: [], advice: null, odds: null });
    s.plays = [
      play({
        inning: 9,
        top: false,
        event: "single",
        runs: 1,
        moves: [
          { player: 2, from: 2, to: 4 },
          { player: 1, from: 0, to: 1 },
        ],
      }),
    ];
    Object.assign(s.teams[0], { runs: 2, innings: [0, 0, 0, 0, 2, 0, 0, 0, 0] });
    Object.assign(s.teams[1], { runs: 3, innings: [0, 0, 0, 0, 0, 2, 0, 0, 1] });
    const line = {
      started: false,
      outs: 3,
      bf: 4,
      pitches: 15,
      h: 1,
      r: 0,
      er: 0,
      bb: 0,
      so: 1,
      hbp: 0,
      hr: 0,
      def: 0,
    };
    s.teams[0].pitching = [{ ...line, player_id: 32, started: true, decision: "L" }];
    s.teams[1].pitching = [
      { ...line, player_id: 12, started: true, decision: null },
      { ...line, player_id: 13, decision: "W" },
    ];
    await open({ game_day: () => final });
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Final");
    expect(screen.getByText("W: Al Mace · L: Al Nash")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Done" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Next Batter" })).toBeNull();
    expect(screen.getByRole("button", { name: "Box" }).getAttribute("aria-pressed")).toBe("true");
    // The field and the play-by-play belong to a game still on.
    expect(screen.queryByLabelText("Field")).toBeNull();
    expect(screen.queryByText("Play-by-play")).toBeNull();
    // The line score no longer points at a half inning or counts its outs.
    expect(screen.queryByLabelText("Inning")).toBeNull();
    expect(document.querySelector(".gd-half, .gd-out")).toBeNull();
  });

  it("auto-play stops at a scoring chance and says why", async () => {
    window.localStorage.setItem("gameday.speed", "instant");
    let n = 0;
    const back = await open({
      game_day: () => view({ started: true }),
      game_action: () => {
        n += 1;
        const next = view({ started: true });
        next.state.plays = Array.from({ length: n }, () => play());
        if (n === 2) next.state.bases = [null, 25, null];
        return next;
      },
    });
    fireEvent.click(screen.getByRole("button", { name: "Play" }));
    await settle();
    await settle();
    await settle();
    expect(back.names().filter((c) => c === "game_action")).toHaveLength(2);
    expect(screen.getByText("Paused · Scoring chance")).toBeTruthy();
  });
});
