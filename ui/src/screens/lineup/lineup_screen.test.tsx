import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { Card, LineupModel } from "../../api/commands";
import { ToastHost } from "../../kit/toast";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted, state } from "../../context/test_fixtures";
import { LineupScreen } from "./lineup_screen";
import { lineup_view, staff_card } from "./test_fixture";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

function shell(over: Partial<ShellApi> = {}): ShellApi {
  return {
    game: state({ phase: "preseason" }),
    version: 0,
    week: 1,
    view: "lineup",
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
    header: { eyebrow: "2027 · Preseason", record: null, actions: null },
    ...over,
  };
}

async function open(table: Parameters<typeof scripted>[0], over: Partial<ShellApi> = {}) {
  const back = scripted(table);
  setTransport(back.transport);
  render(
    <ToastHost>
      <ShellContext.Provider value={shell(over)}>
        <LineupScreen />
      </ShellContext.Provider>
    </ToastHost>,
  );
  await settle();
  return back;
}

const save_button = () => screen.getByRole("button", { name: "Save Lineup" }) as HTMLButtonElement;
const bar_state = () => document.querySelector(".lineup-state")?.textContent;
const order_ids = () =>
  Array.from(document.querySelectorAll(".lineup-order tbody tr .lineup-name")).map((n) => n.textContent);
const tab = (name: string) => fireEvent.click(screen.getByRole("button", { name }));

// Whole-screen renders are slow on a busy machine; the limit only stops a hang.
describe("LineupScreen", { timeout: 30_000 }, () => {
  it("opens on the staff's lineup with nothing to save until something changes", async () => {
    await open({ lineup: () => lineup_view() });
    expect(bar_state()).toBe("Staff lineup");
    expect(save_button().disabled).toBe(true);
    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Move Abe Catcher down" }));
    expect(bar_state()).toBe("Unsaved changes");
    expect(save_button().disabled).toBe(false);
    expect(order_ids().slice(0, 2)).toEqual(["Ben First", "Abe Catcher"]);
  });

  it("shows season columns only once someone in the order has a line", async () => {
    const view = lineup_view();
    await open({ lineup: () => view });
    const heads = () => Array.from(document.querySelectorAll(".lineup-order thead th")).map((th) => th.textContent);
    expect(heads()).not.toContain("AVG");
    cleanup();
    const hitter = view.hitters[0];
    if (hitter) {
      hitter.stats = {
        player_id: 101,
        name: "Abe Catcher",
        position: "C",
        g: 3,
        pa: 13,
        ab: 12,
        r: 2,
        h: 3,
        doubles: 1,
        triples: 0,
        hr: 1,
        rbi: 4,
        bb: 1,
        so: 2,
        hbp: 0,
        sb: 0,
        cs: 0,
        sf: 0,
        war: 0.2,
      };
    }
    await open({ lineup: () => view });
    expect(heads()).toEqual(expect.arrayContaining(["AVG", "OPS", "HR"]));
    const first = document.querySelector(".lineup-order tbody tr") as HTMLElement;
    expect(first.textContent).toContain(".250");
    expect(first.textContent).toContain(".891"); // 4/13 on base, 7/12 slugging
  });

  it("undoes every edit on every tab back to the view's card", async () => {
    await open({ lineup: () => lineup_view({ custom: true }) });
    const before = order_ids();
    fireEvent.click(screen.getByRole("button", { name: "Move Abe Catcher down" }));
    fireEvent.click(screen.getByRole("button", { name: "Move Ike Dh up" }));
    tab("Pitching Staff");
    fireEvent.click(screen.getByRole("button", { name: /Ninth inning/ }));
    fireEvent.click(screen.getByRole("button", { name: "No Closer" }));
    expect(bar_state()).toBe("Unsaved changes");

    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    expect(bar_state()).toBe("Your lineup");
    expect(save_button().disabled).toBe(true);
    expect(screen.getByRole("button", { name: /Ninth inning/ }).textContent).toContain("Pitcher F");
    tab("Batting Order");
    expect(order_ids()).toEqual(before);
  });

  it("builds each tab from the staff's card and stores nothing", async () => {
    const mine: Card = {
      ...staff_card(),
      order: staff_card().order.map((s, i, all) => ({ ...s, player_id: (all[8 - i] as typeof s).player_id })),
      rotation: [204, 203, 202, 201],
      closer: 208,
      setup: null,
      depth: [],
    };
    const staff_depth = [{ position: "C" as const, backup: 110, rest_below: 77 }];
    const back = await open({
      lineup: () => lineup_view({ custom: true, card: mine }),
      auto_depth: () => staff_depth,
    });
    const sent = () => back.names().filter((n) => n === "save_lineup" || n === "reset_lineup");

    fireEvent.click(screen.getByRole("button", { name: "CPU Build Batting Order" }));
    await settle();
    expect(order_ids()[0]).toBe("Abe Catcher");
    expect(bar_state()).toBe("Unsaved changes");

    tab("Pitching Staff");
    fireEvent.click(screen.getByRole("button", { name: "CPU Build Pitching Staff" }));
    await settle();
    expect(screen.getByRole("button", { name: /Friday/ }).textContent).toContain("Pitcher A");
    expect(screen.getByRole("button", { name: /Seventh and eighth/ }).textContent).toContain("Pitcher G");

    tab("Depth Chart");
    await settle();
    const asked = back.calls.filter((c) => c.name === "auto_depth").length;
    fireEvent.click(screen.getByRole("button", { name: "CPU Build Depth Chart" }));
    await settle();
    expect(back.calls.filter((c) => c.name === "auto_depth").length).toBe(asked + 1);
    expect(screen.getByText("1/9")).toBeTruthy();
    expect(sent()).toEqual([]);
  });

  it("saves the working card, shows the answer and tells the shell", async () => {
    let changed = 0;
    let saved: unknown = null;
    const back = await open(
      {
        lineup: () => lineup_view(),
        save_lineup: (args) => {
          saved = args.card;
          return lineup_view({ custom: true, card: args.card as Card });
        },
      },
      { changed: () => (changed += 1) },
    );
    fireEvent.click(screen.getByRole("button", { name: "Move Abe Catcher down" }));
    fireEvent.click(save_button());
    await settle();
    expect((saved as Card).order.slice(0, 2).map((s) => s.player_id)).toEqual([102, 101]);
    expect(bar_state()).toBe("Your lineup");
    expect(screen.getByText("Lineup saved")).toBeTruthy();
    expect(changed).toBe(1);
    expect(back.names()).toContain("save_lineup");
  });

  it("keeps the edits and shows the message when the save is refused", async () => {
    await open({
      lineup: () => lineup_view(),
      save_lineup: () => {
        throw "the setup man can't also close";
      },
    });
    tab("Pitching Staff");
    fireEvent.click(screen.getByRole("button", { name: /Seventh and eighth/ }));
    const relievers = screen.getByRole("complementary", { name: "Selected role" });
    fireEvent.click(within(relievers).getByText("Pitcher J"));
    fireEvent.click(save_button());
    await settle();
    expect(screen.getByText("the setup man can't also close")).toBeTruthy();
    expect(bar_state()).toBe("Unsaved changes");
    expect(screen.getByRole("button", { name: /Seventh and eighth/ }).textContent).toContain("Pitcher J");
    expect(save_button().disabled).toBe(false);
  });

  it("subs a bench hitter in, handing his backup duty to the starter he replaces", async () => {
    let saved: Card | null = null;
    await open({
      lineup: () => lineup_view(),
      save_lineup: (args) => {
        saved = args.card as Card;
        return lineup_view({ custom: true, card: saved });
      },
    });
    // The shortstop's spot, then the spare shortstop from the bench.
    fireEvent.click(within(screen.getByRole("group", { name: "In the field" })).getByRole("button", { name: /^SS/ }));
    const bench = screen.getByRole("table", { name: "Bench" });
    const row = within(bench).getByText("Kit Glove").closest("tr") as HTMLElement;
    fireEvent.click(row);
    expect(order_ids()[3]).toBe("Kit Glove");
    fireEvent.click(save_button());
    await settle();
    const card = saved as Card | null;
    expect(card?.order[3]).toEqual({ player_id: 111, position: "SS" });
    expect(card?.depth.find((d) => d.position === "SS")?.backup).toBe(104);
  });

  it("keeps unsaved edits across a reload and takes a new view otherwise", async () => {
    let view: LineupModel = lineup_view();
    const back = scripted({ lineup: () => view });
    setTransport(back.transport);
    const draw = (version: number) => (
      <ToastHost>
        <ShellContext.Provider value={shell({ version })}>
          <LineupScreen />
        </ShellContext.Provider>
      </ToastHost>
    );
    const { rerender } = render(draw(0));
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Move Abe Catcher down" }));
    view = lineup_view({ custom: true });
    rerender(draw(1));
    await settle();
    expect(order_ids()[0]).toBe("Ben First");
    expect(bar_state()).toBe("Unsaved changes");
    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    expect(bar_state()).toBe("Your lineup");
  });
});
