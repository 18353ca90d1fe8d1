import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { GameState, RushmoreView, Scope } from "../../api/commands";
import type { JsonObject } from "../../api/json";
import { candidate } from "../../parts/rushmore_test_data";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted } from "../../context/test_fixtures";
import { mountain_title } from "./history_rules";
import { RushmoreTab } from "./rushmore_tab";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const SHELL = {
  game: { save_id: "s1", user_program_id: 1, phase: "preseason", year: 2032 } as GameState,
  version: 1,
  header: { eyebrow: "2032 · Preseason", record: null, actions: null },
  pages: { program: false, conference: false },
  team: { conference: "WE" },
  openConference: () => undefined,
} as unknown as ShellApi;

const META = {
  conferences: [
    { id: 1, name: "East", abbrev: "EA" },
    { id: 2, name: "West", abbrev: "WE" },
  ],
  programs: [
    { id: 1, school: "School 1" },
    { id: 2, school: "School 2" },
  ],
};

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

function view(over: Partial<RushmoreView> = {}): RushmoreView {
  return {
    faces: [candidate(1, { carved: 2031 }), candidate(2, { picked_by: "Coach Reed" })],
    next: [candidate(3, { name: "Next Up" })],
    events: [
      {
        year: 2032,
        player_id: 2,
        name: "Pat Player2",
        school: "School 1",
        replaced_id: 7,
        replaced: "Old Face",
        picked_by: "Coach Reed",
      },
      { year: 2031, player_id: 1, name: "Pat Player1", school: "", replaced_id: null, replaced: null, picked_by: null },
    ],
    editable: false,
    seasons: 3,
    ...over,
  };
}

async function open(answer: (scope: Scope) => RushmoreView, more: Record<string, (args: JsonObject) => unknown> = {}) {
  const script = scripted({ rushmore: (args) => answer(args.scope as unknown as Scope), ...more });
  setTransport(script.transport);
  render(
    <ShellContext.Provider value={SHELL}>
      <RushmoreTab meta={META} />
    </ShellContext.Provider>,
  );
  await settle();
  return script;
}

async function toProgram() {
  fireEvent.click(screen.getByRole("button", { name: "Program" }));
  await settle();
}

const slots = () => screen.getAllByRole("article").map((a) => a.getAttribute("aria-label"));

describe("the Rushmore view", () => {
  it("names the mountain by its kind, falling back to the kind's word", () => {
    expect([
      mountain_title("national", "East", "School 1"),
      mountain_title("conference", "East", null),
      mountain_title("conference", null, null),
      mountain_title("program", null, "School 1"),
      mountain_title("program", null, null),
    ]).toEqual(["National", "East", "Conference", "School 1", "Program"]);
  });

  it("shows the nation's mountain with two faces and two vacant slots, and no edits even when the answer allows them", async () => {
    const script = await open(() => view({ editable: true }));
    expect(script.calls[0]).toEqual({ name: "rushmore", args: { scope: { kind: "national" } } });
    expect(slots()).toEqual(["Face 1", "Face 2", "Face 3", "Face 4"]);
    expect(within(screen.getByRole("article", { name: "Face 3" })).getByText("Vacant")).toBeTruthy();
    expect(within(screen.getByRole("article", { name: "Face 1" })).getByText("Carved 2031")).toBeTruthy();
    expect(within(screen.getByRole("article", { name: "Face 2" })).getByText("Coach's pick · Coach Reed")).toBeTruthy();
    expect(screen.queryByRole("button", { name: /Pick|Replace|Reset/ })).toBeNull();
    expect(screen.getByText("National · Mount Rushmore")).toBeTruthy();
    const log = screen.getAllByRole("listitem").map((li) => li.textContent);
    expect(log).toContain("2032 Pat Player2 · School 1 replaces Old Face Coach's pick · Coach Reed");
    expect(log).toContain("2031 Pat Player1");
  });

  it("tells a new save when the first faces arrive, only while the mountain is empty and young", async () => {
    await open(() => view({ faces: [], next: [], events: [], seasons: 1 }));
    expect(
      screen.getByText("Faces are carved from finished careers. The first arrive after two seasons."),
    ).toBeTruthy();
    expect(screen.getByText("Nobody else has met the bar")).toBeTruthy();
    expect(screen.getByText("Nothing carved yet")).toBeTruthy();
    cleanup();
    await open(() => view({ faces: [], next: [], events: [], seasons: 2 }));
    expect(screen.queryByText(/The first arrive after two seasons/)).toBeNull();
  });

  it("on the user's school picks through the dialog, never offering a face, and reloads", async () => {
    let faces = view().faces;
    const script = await open((scope) => view({ faces, editable: scope.kind === "program" }), {
      rushmore_candidates: () => [
        candidate(1),
        candidate(5, { name: "Zed Quill" }),
        candidate(6, { name: "Amos Hart" }),
      ],
      rushmore_pick: (args) => {
        faces = [...faces, candidate(Number(args.playerId), { name: "Zed Quill", picked_by: "Coach Reed" })];
        return null;
      },
    });
    fireEvent.click(screen.getByRole("button", { name: "Program" }));
    await settle();
    expect(script.calls.at(-1)).toEqual({ name: "rushmore", args: { scope: { kind: "program", id: 1 } } });
    expect(screen.getAllByRole("button", { name: "Pick" })).toHaveLength(2);
    expect(screen.getAllByRole("button", { name: "Replace" })).toHaveLength(2);
    expect(screen.getAllByRole("button", { name: "Reset" })).toHaveLength(1);

    fireEvent.click(screen.getAllByRole("button", { name: "Pick" })[0]!);
    await settle();
    const dialog = within(screen.getByRole("dialog", { name: "Pick a face" }));
    expect(dialog.getByRole("heading", { name: "Pick a Face" })).toBeTruthy();
    expect(dialog.getByText("2 eligible")).toBeTruthy();
    fireEvent.change(dialog.getByRole("searchbox", { name: "Player" }), { target: { value: "  qUILL " } });
    expect(dialog.getByText("1 eligible")).toBeTruthy();
    fireEvent.click(dialog.getByRole("button", { name: "Carve" }));
    await settle();
    expect(script.calls.find((c) => c.name === "rushmore_pick")?.args).toEqual({ playerId: 5, replaceId: null });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(slots()).toEqual(["Face 1", "Face 2", "Face 3", "Face 4"]);
    expect(within(screen.getByRole("article", { name: "Face 3" })).getByText("Coach's pick · Coach Reed")).toBeTruthy();
  });

  it("keeps the dialog open with the back end's refusal and the buttons enabled again", async () => {
    await open(() => view({ editable: true }), {
      rushmore_candidates: () => [candidate(5)],
      rushmore_pick: () => {
        throw "choose a face to replace";
      },
    });
    await toProgram();
    fireEvent.click(screen.getAllByRole("button", { name: "Replace" })[0]!);
    await settle();
    const dialog = within(screen.getByRole("dialog", { name: "Pick a face" }));
    expect(dialog.getByRole("heading", { name: "Replace Pat Player1" })).toBeTruthy();
    fireEvent.click(dialog.getByRole("button", { name: "Carve" }));
    await settle();
    expect(dialog.getByText("choose a face to replace")).toBeTruthy();
    expect((dialog.getByRole("button", { name: "Carve" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("resets a pick and shows a refused reset above the mountain", async () => {
    const script = await open(() => view({ editable: true }), {
      rushmore_unpick: () => {
        throw "that player isn't on the mountain";
      },
    });
    await toProgram();
    fireEvent.click(screen.getByRole("button", { name: "Reset" }));
    await settle();
    expect(script.calls.find((c) => c.name === "rushmore_unpick")?.args).toEqual({ playerId: 2 });
    expect(screen.getByText("that player isn't on the mountain")).toBeTruthy();
    expect(slots()).toHaveLength(4);
  });

  it("shows a running reset as busy and takes no other edit meanwhile", async () => {
    let finish: (v: null) => void = () => {};
    const script = await open(() => view({ editable: true }), {
      rushmore_unpick: () => new Promise((r) => (finish = r)),
    });
    await toProgram();
    fireEvent.click(screen.getByRole("button", { name: "Reset" }));
    await settle();
    expect(screen.getByRole("button", { name: "Reset" }).getAttribute("aria-busy")).toBe("true");
    for (const name of ["Pick", "Replace"])
      for (const b of screen.getAllByRole("button", { name })) expect((b as HTMLButtonElement).disabled).toBe(true);
    const loads = script.names().filter((n) => n === "rushmore").length;
    finish(null);
    await settle();
    expect(script.names().filter((n) => n === "rushmore")).toHaveLength(loads + 1);
  });

  it("shows a failed load with a retry", async () => {
    let fail = true;
    const script = await open(() => {
      if (fail) throw "database error: disk I/O error";
      return view();
    });
    expect(screen.getByText("database error: disk I/O error")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await settle();
    expect(script.names().filter((n) => n === "rushmore")).toHaveLength(2);
    expect(slots()).toHaveLength(4);
  });
});
