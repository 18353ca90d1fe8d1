import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../api/client";
import type { GameState, Universe, UniverseEntry } from "../../api/commands";
import type { JsonObject } from "../../api/json";
import { ToastHost } from "../../kit/toast";
import { scripted, state } from "../../context/test_fixtures";
import { LeagueSetupScreen } from "./league_setup";
import { universe } from "./test_universe";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

function entry(id: string, u: Universe, over: Partial<UniverseEntry> = {}): UniverseEntry {
  return {
    id,
    name: u.name,
    builtin: id === "builtin",
    programs: u.programs.length,
    conferences: u.conferences.length,
    error: null,
    ...over,
  };
}

// A promise the test settles when it likes.
function later<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

const BIG = universe([16, 16, 16, 16], "Big League");
const SMALL = universe([5, 5, 5, 5], "Small League");
// Few enough rows to keep the board quick to query.
const MID = universe([4, 4, 5], "Mid League");

function setup(table: Record<string, (args: JsonObject) => unknown> = {}, listed?: UniverseEntry[]) {
  let entries = listed ?? [entry("builtin", BIG), entry("small", SMALL)];
  const created = vi.fn<(game: GameState) => void>();
  const back = scripted({
    list_universes: () => entries,
    universe_detail: (args) => (args.id === "small" ? SMALL : BIG),
    delete_universe: (args) => {
      entries = entries.filter((e) => e.id !== args.id);
      return null;
    },
    create_save: () => state({ user_program_id: null }),
    ...table,
  });
  setTransport(back.transport);
  render(
    <ToastHost>
      <LeagueSetupScreen onCreated={created} onExit={() => undefined} />
    </ToastHost>,
  );
  return { back, created, setEntries: (next: UniverseEntry[]) => (entries = next) };
}

const summary = () => within(screen.getByRole("region", { name: "League" }));
const value_of = (label: string) => summary().getByText(label).nextElementSibling?.textContent;
const start_button = () => screen.getByRole("button", { name: "Start Game" }) as HTMLButtonElement;
const tab = (name: string) =>
  fireEvent.click(within(screen.getByRole("group", { name: "Setup" })).getByRole("button", { name }));
const row = (name: string) => screen.getByRole("row", { name: new RegExp(name) });

// Whole-screen tests: generous time for a shared, busy machine.
describe("LeagueSetupScreen", { timeout: 20000 }, () => {
  it("starts the built-in universe under the trimmed name, from the button or Enter", async () => {
    const { back, created } = setup();
    await settle();
    expect(value_of("Universe")).toBe("Big League");
    expect(value_of("Schools")).toBe("64");
    expect(start_button().disabled).toBe(true);
    expect(screen.getByText("Name the save to start")).toBeTruthy();
    const name = screen.getByLabelText("Save name");
    expect(document.activeElement).toBe(name);
    fireEvent.change(name, { target: { value: "   " } });
    fireEvent.submit(name);
    expect(back.names()).not.toContain("create_save");
    fireEvent.change(name, { target: { value: "  Spring Ball " } });
    expect(start_button().disabled).toBe(false);
    expect(screen.queryByText("Name the save to start")).toBeNull();
    fireEvent.submit(name);
    await settle();
    const call = back.calls.find((c) => c.name === "create_save");
    expect(call?.args.name).toBe("Spring Ball");
    expect((call?.args.universe as Universe).programs).toHaveLength(64);
    expect(call?.args.rules).toMatchObject({ field: 64, promotion: 0, conference_weekends: 10 });
    expect(created).toHaveBeenCalledTimes(1);
  });

  it("a universe of 20 programs sets a field of 64 to 16 and offers only 16 and 8", async () => {
    setup();
    await settle();
    fireEvent.click(row("Small League"));
    await settle();
    expect(value_of("Field")).toBe("16");
    tab("Rules");
    const sizes = within(screen.getByRole("group", { name: "Field" })).getAllByRole("button");
    expect(sizes.map((b) => b.textContent)).toEqual(["16", "8"]);
    expect(screen.getByRole("button", { name: "16", pressed: true })).toBeTruthy();
  });

  it("drops a universe that answers after another was chosen", async () => {
    const slow = later<Universe>();
    setup({ universe_detail: (args) => (args.id === "small" ? slow.promise : BIG) });
    await settle();
    fireEvent.click(row("Small League"));
    fireEvent.click(row("Big League"));
    await settle();
    slow.resolve(SMALL);
    await settle();
    expect(value_of("Universe")).toBe("Big League");
    expect(value_of("Field")).toBe("64");
  });

  it("a deleted universe hands the selection back to the built-in one", async () => {
    const { back } = setup();
    await settle();
    fireEvent.click(row("Small League"));
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    fireEvent.click(screen.getByRole("button", { name: "Delete Small League" }));
    await settle();
    expect(back.calls.find((c) => c.name === "delete_universe")?.args).toEqual({ id: "small" });
    expect(screen.queryByRole("row", { name: /Small League/ })).toBeNull();
    expect(value_of("Universe")).toBe("Big League");
    expect(screen.getByText("Universe deleted")).toBeTruthy();
    expect(back.calls.filter((c) => c.name === "universe_detail").map((c) => c.args.id)).toEqual([
      "builtin",
      "small",
      "builtin",
    ]);
  });

  it("a listed universe that can't be read shows its error and can't be started", async () => {
    const broken = entry("broken", SMALL, {
      name: "Broken",
      programs: 0,
      conferences: 0,
      error: "programs.csv, line 3: missing school",
    });
    const { back } = setup({}, [entry("builtin", BIG), broken]);
    await settle();
    fireEvent.click(row("Broken"));
    await settle();
    expect(summary().getByText("programs.csv, line 3: missing school")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Save name"), { target: { value: "X" } });
    expect(start_button().disabled).toBe(true);
    expect(back.calls.filter((c) => c.name === "universe_detail").map((c) => c.args.id)).toEqual(["builtin"]);
  });

  it("with promotion on, Start Game waits for the tiers and a late tiering of an older universe is dropped", async () => {
    const first = later<Universe>();
    const second = later<Universe>();
    const answers = [first, second];
    const { back } = setup({ tier_universe: () => answers.shift()?.promise });
    await settle();
    fireEvent.change(screen.getByLabelText("Save name"), { target: { value: "Ladder" } });
    tab("Rules");
    fireEvent.click(
      within(screen.getByRole("group", { name: "Promotion and relegation" })).getByRole("button", { name: "2" }),
    );
    await settle();
    expect(back.names()).toContain("tier_universe");
    expect(start_button().disabled).toBe(true);
    expect(value_of("Tiers")).toBe("0");
    // Another universe is chosen before the tiers of the first arrive.
    tab("Universe");
    fireEvent.click(row("Small League"));
    await settle();
    first.resolve({ ...BIG, conferences: [{ abbrev: "T1", name: "Tier 1" }] });
    await settle();
    expect(start_button().disabled).toBe(true);
    second.resolve({
      ...SMALL,
      conferences: [
        { abbrev: "T1", name: "Tier 1" },
        { abbrev: "T2", name: "Tier 2" },
      ],
    });
    await settle();
    expect(value_of("Tiers")).toBe("2");
    expect(value_of("Conference invites")).toBe("Off");
    expect(start_button().disabled).toBe(false);
  });

  it("keeps the last tiers while a newer tiering is asked for and shows a failed one under Start Game", async () => {
    const answers = [later<Universe>(), later<Universe>(), later<Universe>()];
    const pending = [...answers];
    const two_tiers = {
      ...BIG,
      conferences: [
        { abbrev: "T1", name: "Tier 1" },
        { abbrev: "T2", name: "Tier 2" },
      ],
    };
    const { back } = setup({ tier_universe: () => pending.shift()?.promise });
    await settle();
    fireEvent.change(screen.getByLabelText("Save name"), { target: { value: "Ladder" } });
    tab("Rules");
    const promotion = () => within(screen.getByRole("group", { name: "Promotion and relegation" }));
    fireEvent.click(promotion().getByRole("button", { name: "2" }));
    await settle();
    answers[0]?.resolve(two_tiers);
    await settle();
    expect(value_of("Tiers")).toBe("2");
    expect(start_button().disabled).toBe(false);
    // A new setting asks again; the tiers already shown stay while it runs.
    fireEvent.click(promotion().getByRole("button", { name: "3" }));
    await settle();
    expect(back.names().filter((n) => n === "tier_universe")).toHaveLength(2);
    expect(value_of("Tiers")).toBe("2");
    expect(start_button().disabled).toBe(false);
    answers[1]?.reject("the universe has no programs");
    await settle();
    const foot = screen.getByRole("button", { name: "Start Game" }).parentElement as HTMLElement;
    expect(within(foot).getByText("the universe has no programs")).toBeTruthy();
    expect(value_of("Tiers")).toBe("2");
    // The next answer clears the failure.
    fireEvent.click(promotion().getByRole("button", { name: "1" }));
    await settle();
    answers[2]?.resolve(two_tiers);
    await settle();
    expect(screen.queryByText("the universe has no programs")).toBeNull();
    // Off drops the preview.
    fireEvent.click(promotion().getByRole("button", { name: "Off" }));
    await settle();
    expect(value_of("Conferences")).toBe("4");
  });

  it("a conference with too few programs blocks Start Game; a failed start keeps the screen as it was", async () => {
    const { back } = setup(
      { create_save: () => Promise.reject('a save named "Spring" already exists'), universe_detail: () => MID },
      [entry("builtin", MID)],
    );
    await settle();
    fireEvent.change(screen.getByLabelText("Save name"), { target: { value: "Spring" } });
    tab("Conferences");
    const list = within(screen.getByRole("navigation", { name: "Conferences" }));
    fireEvent.click(list.getByRole("button", { name: "New Conference" }));
    expect(list.getByRole("button", { name: "NEW New Conference, 0 programs", pressed: true })).toBeTruthy();
    // Back to A and move one of its programs into the new conference.
    fireEvent.click(list.getByRole("button", { name: "A A Conference, 4 programs" }));
    fireEvent.click(screen.getByLabelText("Move A1 College"));
    fireEvent.click(within(screen.getByRole("listbox", { name: "Move A1 College" })).getByText("NEW"));
    expect(summary().getByText("NEW has 1; the minimum is 4")).toBeTruthy();
    expect(value_of("Universe")).toBe("Mid League · realigned");
    expect(start_button().disabled).toBe(true);
    expect((screen.getByRole("button", { name: "Save as Universe" }) as HTMLButtonElement).disabled).toBe(true);
    // Reset brings the universe back as loaded.
    fireEvent.click(screen.getByRole("button", { name: "Reset" }));
    expect(value_of("Universe")).toBe("Mid League");
    expect(start_button().disabled).toBe(false);
    fireEvent.click(start_button());
    await settle();
    expect(screen.getByText('a save named "Spring" already exists')).toBeTruthy();
    expect(start_button().disabled).toBe(false);
    expect(back.names().filter((n) => n === "create_save")).toHaveLength(1);
  });

  it("saves a realigned universe under a new name and switches to it", async () => {
    const saved: Universe[] = [];
    const { back, setEntries } = setup(
      {
        universe_detail: (args) => (args.id === "builtin" ? MID : (saved[0] as Universe)),
        save_universe: (args) => {
          const u = args.universe as unknown as Universe;
          if (u.name === "Mid League Realigned")
            return Promise.reject('a universe named "Mid League Realigned" already exists');
          saved.push(u);
          setEntries([entry("builtin", MID), entry("mine", u)]);
          return entry("mine", u);
        },
      },
      [entry("builtin", MID)],
    );
    await settle();
    tab("Conferences");
    fireEvent.change(screen.getByLabelText("Name"), { target: { value: "Alpha Conference" } });
    fireEvent.click(screen.getByRole("button", { name: "Save as Universe" }));
    const dialog = within(screen.getByRole("dialog", { name: "Save universe" }));
    const name = dialog.getByLabelText("Name") as HTMLInputElement;
    expect(name.value).toBe("Mid League Realigned");
    fireEvent.click(dialog.getByRole("button", { name: "Save" }));
    await settle();
    expect(dialog.getByText('a universe named "Mid League Realigned" already exists')).toBeTruthy();
    fireEvent.change(name, { target: { value: " Mine " } });
    fireEvent.click(dialog.getByRole("button", { name: "Save" }));
    await settle();
    expect(saved[0]?.name).toBe("Mine");
    expect(saved[0]?.conferences[0]).toEqual({ abbrev: "A", name: "Alpha Conference" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("Universe saved")).toBeTruthy();
    expect(value_of("Universe")).toBe("Mine");
    expect(back.calls.filter((c) => c.name === "universe_detail").map((c) => c.args.id)).toEqual(["builtin", "mine"]);
  });

  it("an import failure stays in the dialog; a success selects the new universe", async () => {
    let fail = true;
    const imported = universe([4, 4], "Imported");
    const { back, setEntries } = setup({
      import_universe: () => {
        if (fail) return Promise.reject('programs.csv, line 2: no "school" column');
        setEntries([entry("builtin", BIG), entry("imported", imported)]);
        return entry("imported", imported);
      },
      universe_detail: (args) => (args.id === "imported" ? imported : BIG),
    });
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Import" }));
    const dialog = within(screen.getByRole("dialog", { name: "Import universe" }));
    const importing = () => dialog.getByRole("button", { name: "Import" }) as HTMLButtonElement;
    fireEvent.change(dialog.getByLabelText("Name"), { target: { value: " Imported " } });
    expect(importing().disabled).toBe(true);
    const file = new File(["conference,school\n"], "programs.csv", { type: "text/csv" });
    fireEvent.change(dialog.getByLabelText("Universe files"), { target: { files: [file] } });
    expect(within(dialog.getByRole("list", { name: "Chosen files" })).getByText("programs.csv")).toBeTruthy();
    fireEvent.click(importing());
    await settle();
    await settle();
    expect(dialog.getByText('programs.csv, line 2: no "school" column')).toBeTruthy();
    expect(back.calls.find((c) => c.name === "import_universe")?.args).toEqual({
      name: "Imported",
      files: [{ name: "programs.csv", text: "conference,school\n" }],
    });
    fail = false;
    fireEvent.click(importing());
    await settle();
    await settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("Imported · 8 schools")).toBeTruthy();
    expect(value_of("Universe")).toBe("Imported");
    expect(screen.getByRole("row", { name: /Imported/, selected: true })).toBeTruthy();
  });
});
