import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../api/client";
import type { JsonValue } from "../../api/json";
import { ToastHost } from "../../kit/toast";
import { candidate } from "../../parts/rushmore_test_data";
import { answer_from, player, PROGRAM } from "../../parts/test_data";
import { profile, season } from "../../parts/test_profile";
import type { TurnoverView } from "./turnover_rules";
import { TurnoverScreen } from "./turnover_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

// Two seniors and two returning players.
function roster(without: number[] = []) {
  const players = [
    player(1, { class: "SR", position: "SS", first_name: "Ty", last_name: "Oakes" }),
    player(2, { class: "JR", position: "CF", first_name: "Bo", last_name: "Hale", ovr: 47 }),
    player(3, { class: "SR", position: "SP", first_name: "Al", last_name: "Reyes" }),
    player(4, { class: "FR", position: "C", first_name: "Jo", last_name: "Penn" }),
  ];
  return { program: PROGRAM, players: players.filter((p) => !without.includes(p.id)) };
}

type Table = Record<string, JsonValue | ((args: Record<string, JsonValue>) => Promise<JsonValue>)>;

async function show(view: TurnoverView, table: Table) {
  const sent = answer_from({ roster: roster(), ...table });
  const onChanged = vi.fn();
  const setBusy = vi.fn();
  const props = { view, programId: 4, header: (title: string) => <h1>{title}</h1>, onChanged, setBusy };
  const view_of = render(
    <ToastHost>
      <TurnoverScreen {...props} version={1} />
    </ToastHost>,
  );
  await act(async () => undefined);
  // What the shell does on a change: a new version.
  const bump = async () => {
    view_of.rerender(
      <ToastHost>
        <TurnoverScreen {...props} version={2} />
      </ToastHost>,
    );
    await act(async () => undefined);
  };
  return { sent, onChanged, setBusy, bump };
}

const rows = (name: string) =>
  Array.from(screen.getByRole("table", { name }).querySelectorAll("tbody tr[data-key]")).map((r) =>
    r.getAttribute("data-key"),
  );
const tile = (label: string) => screen.getByText(label, { selector: ".stat-label" }).nextElementSibling?.textContent;
const pane = () => document.querySelector(".detail-pane") as HTMLElement;

describe("the departing view", () => {
  it("lists the seniors with their counts and the first one's card, graduating, with his career", async () => {
    const { sent } = await show("departing", {
      player_profile: profile({ id: 1, position: "SS", seasons: [season(2026), season(2027)] }),
    });
    expect(screen.getByRole("heading", { name: "Departing Players" })).toBeTruthy();
    expect(rows("Departing players")).toEqual(["1", "3"]);
    expect([tile("Departing"), tile("Returning"), tile("Open Slots")]).toEqual(["2", "2", "32"]);
    expect(
      screen.getByText("These seniors are graduating. Next, review your returning players before recruiting."),
    ).toBeTruthy();
    expect(within(pane()).getByText("Graduating")).toBeTruthy();
    expect(within(pane()).getByText("Career · 2 seasons")).toBeTruthy();
    expect(sent.find((s) => s.name === "player_profile")?.args).toEqual({ playerId: 1 });
    expect(within(pane()).queryByRole("button", { name: "Cut Player" })).toBeNull();
  });

  it("keeps the career placeholder when the profile fails to load", async () => {
    await show("departing", { player_profile: () => Promise.reject("no save is open") });
    expect(within(pane()).getByText("Graduating")).toBeTruthy();
    expect(within(pane()).queryByText(/^Career/)).toBeNull();
    expect(within(pane()).queryByText("no save is open")).toBeNull();
    expect(pane().querySelector(".skeleton, [aria-busy='true']")).not.toBeNull();
  });

  it("says so when nobody departs", async () => {
    await show("departing", { roster: roster([1, 3]) });
    expect(within(pane()).getByText("No departing players")).toBeTruthy();
    expect([tile("Departing"), tile("Returning"), tile("Open Slots")]).toEqual(["0", "2", "32"]);
  });
});

describe("the departing view's Legacy column", () => {
  const header = (label: string) =>
    Array.from(screen.getByRole("table", { name: "Departing players" }).querySelectorAll("thead th")).find((th) =>
      th.textContent?.includes(label),
    );
  const cell = (id: number) =>
    screen.getByRole("table", { name: "Departing players" }).querySelector(`tr[data-key="${id}"] .legacy-cell`)
      ?.textContent ?? null;
  const row_text = (id: number) =>
    screen.getByRole("table", { name: "Departing players" }).querySelector(`tr[data-key="${id}"]`)?.textContent ?? "";

  it("shows each candidate's Legacy and all-time place, and a dash for a player who is none", async () => {
    const { sent } = await show("departing", {
      rushmore_candidates: [
        candidate(9, { score: 0.91 }),
        candidate(3, { score: 0.425 }),
        candidate(12, { score: 0.2 }),
      ],
    });
    expect(sent.filter((s) => s.name === "rushmore_candidates")).toHaveLength(1);
    expect(header("Legacy")?.getAttribute("title")).toBe(
      "Mount Rushmore score: 60% WAR, 30% awards, 10% team success, against the school's best",
    );
    expect(cell(3)).toBe("43#2");
    expect(cell(1)).toBeNull();
    expect(row_text(1)).toContain("—");
    // Sorted by Legacy, players without one below everyone.
    const sort = () => fireEvent.click(header("Legacy")?.querySelector("button") as HTMLElement);
    sort();
    const first = rows("Departing players");
    sort();
    expect([first, rows("Departing players")]).toEqual([
      ["3", "1"],
      ["1", "3"],
    ]);
  });

  it("shows dashes when nobody has finished a career yet", async () => {
    await show("departing", { rushmore_candidates: [] });
    expect(header("Legacy")).toBeDefined();
    expect([row_text(1), row_text(3)].every((t) => t.endsWith("—"))).toBe(true);
  });

  it("is absent when the call fails and never asked for on the cut view", async () => {
    await show("departing", { rushmore_candidates: () => Promise.reject("choose a program first") });
    expect(header("Legacy")).toBeUndefined();
    cleanup();
    const { sent } = await show("cuts", { rushmore_candidates: [candidate(4)] });
    expect(sent.filter((s) => s.name === "rushmore_candidates")).toHaveLength(0);
    expect(screen.queryByText("Legacy")).toBeNull();
  });
});

describe("the cut view", () => {
  it("lists the returning players and arms the cut with the player's name", async () => {
    await show("cuts", {});
    expect(screen.getByRole("heading", { name: "Cut Players" })).toBeTruthy();
    expect(rows("Returning players")).toEqual(["4", "2"]);
    expect(
      screen.getByText("Cuts are optional and permanent. Each cut opens another roster slot for recruiting."),
    ).toBeTruthy();
    fireEvent.click(
      screen.getByRole("table", { name: "Returning players" }).querySelector('tr[data-key="2"]') as HTMLElement,
    );
    fireEvent.click(within(pane()).getByRole("button", { name: "Cut Player" }));
    expect(within(pane()).getByRole("button", { name: "Cut Bo Hale" })).toBeTruthy();
  });

  it("releases the player, says so, clears the choice and reloads the roster", async () => {
    let settle: (v: JsonValue) => void = () => undefined;
    let released = false;
    const { sent, onChanged, setBusy, bump } = await show("cuts", {
      roster: () => Promise.resolve(released ? roster([2]) : roster()),
      release_player: () => new Promise((resolve) => (settle = resolve)),
    });
    fireEvent.click(
      screen.getByRole("table", { name: "Returning players" }).querySelector('tr[data-key="2"]') as HTMLElement,
    );
    fireEvent.click(within(pane()).getByRole("button", { name: "Cut Player" }));
    fireEvent.click(within(pane()).getByRole("button", { name: "Cut Bo Hale" }));
    // Busy while it runs: the shell is told and the button can't be pressed again.
    expect(setBusy.mock.calls).toEqual([[true]]);
    expect((within(pane()).getByRole("button", { name: "Cut Player" }) as HTMLButtonElement).disabled).toBe(true);

    released = true;
    await act(async () => settle(null));
    expect(sent.filter((s) => s.name === "release_player")).toEqual([
      { name: "release_player", args: { playerId: 2 } },
    ]);
    expect(setBusy.mock.calls).toEqual([[true], [false]]);
    expect(screen.getByText("Released Bo Hale")).toBeTruthy();
    expect(screen.getByText("CF · JR · 47 OVR")).toBeTruthy();
    expect(onChanged).toHaveBeenCalledTimes(1);

    await bump();
    expect(sent.filter((s) => s.name === "roster")).toHaveLength(2);
    expect(rows("Returning players")).toEqual(["4"]);
    expect([tile("Returning"), tile("Open Slots")]).toEqual(["1", "33"]);
    // The pane moves on to the first returning player.
    expect(within(pane()).getByText("Jo Penn")).toBeTruthy();
  });

  it("shows a refusal in the card and leaves the lists as they were", async () => {
    const { onChanged, setBusy } = await show("cuts", {
      release_player: () => Promise.reject("players can only be released during roster turnover"),
    });
    fireEvent.click(within(pane()).getByRole("button", { name: "Cut Player" }));
    // Without a choice the card is the first returning player in roster order.
    await act(async () => fireEvent.click(within(pane()).getByRole("button", { name: "Cut Bo Hale" })));
    expect(within(pane()).getByText("players can only be released during roster turnover")).toBeTruthy();
    expect(rows("Returning players")).toEqual(["4", "2"]);
    expect(tile("Open Slots")).toBe("32");
    expect(setBusy.mock.calls).toEqual([[true], [false]]);
    expect(onChanged).not.toHaveBeenCalled();
    expect((within(pane()).getByRole("button", { name: "Cut Player" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("says so when nobody returns", async () => {
    await show("cuts", { roster: roster([2, 4]) });
    expect(within(pane()).getByText("No returning players")).toBeTruthy();
    expect(tile("Open Slots")).toBe("34");
  });
});
