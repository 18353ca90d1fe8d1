import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { GameState, OpponentCard, SlateSeries, SwapOption, SwapOptions } from "../../api/commands";
import type { JsonObject } from "../../api/json";
import { ToastHost } from "../../kit/toast";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted } from "../../context/test_fixtures";
import { filter_options, rank_label, selected_series, slate_summary, swap_notice } from "./swap_rules";
import { SwapScreen } from "./swap_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

function card(program_id: number, school: string, over: Partial<OpponentCard> = {}): OpponentCard {
  return { program_id, school, conference: "MWC", rank: null, power: null, miles: 100, ...over };
}

function series(game_id: number, opponent: OpponentCard, over: Partial<SlateSeries> = {}): SlateSeries {
  return { game_id, week: 1, midweek: false, home: true, conference: false, games: 3, opponent, ...over };
}

function option(c: OpponentCard, opponent_id: number, opponent: string): SwapOption {
  return { ...c, opponent_id, opponent };
}

describe("swap rules", () => {
  it("sums the non-conference series, weighting power by games", () => {
    const slate = [
      series(1, card(10, "A", { rank: 25, power: 60 }), { midweek: true, games: 1, home: false }),
      series(2, card(11, "B", { rank: 26, power: 40 }), { games: 3 }),
      series(3, card(12, "C", { rank: 3, power: 90 }), { conference: true }),
      series(4, card(13, "D"), { games: 2, home: false }),
    ];
    expect(slate_summary(slate)).toEqual({ games: 6, power: 45, top25: 1, home: 3 });
    expect(slate_summary([series(3, card(12, "C", { rank: 3, power: 90 }), { conference: true })])).toEqual({
      games: 0,
      power: null,
      top25: 0,
      home: 0,
    });
  });

  it("shows a rank inside the top 25 only", () => {
    expect([1, 25, 26, null].map(rank_label)).toEqual(["1", "25", "", ""]);
  });

  it("filters on school or conference ignoring case", () => {
    const options = [
      option(card(1, "Panhandle State", { conference: "SWAC" }), 2, "X"),
      option(card(3, "Ridge", { conference: "PAC" }), 4, "Y"),
    ];
    expect(filter_options(options, "  pan ").map((o) => o.program_id)).toEqual([1]);
    expect(filter_options(options, "pac").map((o) => o.program_id)).toEqual([3]);
    expect(filter_options(options, "").map((o) => o.program_id)).toEqual([1, 3]);
    expect(filter_options(options, "zzz")).toEqual([]);
  });

  it("selects the clicked series while it is there, else the first non-conference one", () => {
    const slate = [series(1, card(10, "A"), { conference: true }), series(2, card(11, "B")), series(3, card(12, "C"))];
    expect(selected_series(slate, null)).toBe(2);
    expect(selected_series(slate, 3)).toBe(3);
    expect(selected_series(slate, 99)).toBe(2);
    expect(selected_series(slate, 1)).toBe(2);
    expect(selected_series([slate[0] as SlateSeries], null)).toBeNull();
  });

  it("words the notice by the user's side", () => {
    const chosen = option(card(5, "Panhandle State"), 6, "Coastal");
    expect(swap_notice(false, chosen, card(7, "Ridge"))).toEqual({
      title: "Now at Panhandle State",
      body: "Ridge plays Coastal",
    });
    expect(swap_notice(true, chosen, card(7, "Ridge")).title).toBe("Now vs Panhandle State");
  });
});

const SHELL = {
  game: { user_program_id: 1, phase: "preseason", promotion: 0 } as GameState,
  version: 1,
  header: { eyebrow: "2027 · Preseason", record: null, actions: null },
  openProgram: () => undefined,
} as unknown as ShellApi;

async function settle() {
  await act(async () => new Promise((r) => setTimeout(r, 0)));
}

function draw() {
  render(
    <ToastHost>
      <ShellContext.Provider value={SHELL}>
        <SwapScreen />
      </ShellContext.Provider>
    </ToastHost>,
  );
}

const summary_texts = () =>
  within(screen.getByRole("region", { name: "Non-conference schedule" }))
    .getAllByText((_, el) => el?.classList.contains("stat-value") ?? false)
    .map((el) => el.textContent);

describe("swap screen", () => {
  const ridge = card(20, "Ridge", { rank: 12, power: 61.4, miles: 212.4 });
  const harbor = card(30, "Harbor", { rank: 26, power: 48.6, conference: "CAA" });
  const conf = card(40, "Inland", { rank: 5, power: 70 });
  const panhandle = card(50, "Panhandle State", { rank: 3, power: 80, miles: 90, conference: "SWAC" });
  const coastal = card(60, "Coastal", { power: 50, miles: 300 });
  const slate: SlateSeries[] = [
    series(101, ridge, { midweek: true, games: 1 }),
    series(102, conf, { conference: true }),
    series(105, harbor, { week: 2, home: false }),
  ];
  const options: Record<number, SwapOptions> = {
    101: {
      week: 1,
      midweek: true,
      home: true,
      current: ridge,
      options: [option(coastal, 50, "Panhandle State"), option(panhandle, 60, "Coastal")],
    },
    105: { week: 2, midweek: false, home: false, current: harbor, options: [option(panhandle, 60, "Coastal")] },
  };

  function answer() {
    let shown = slate;
    return scripted({
      swap_slate: () => shown,
      swap_options: (args: JsonObject) => {
        const id = args.gameId as number;
        const base = options[id] as SwapOptions;
        const now = shown.find((s) => s.game_id === id)?.opponent ?? base.current;
        return { ...base, current: now, options: now.program_id === base.current.program_id ? base.options : [] };
      },
      swap_opponent: (args: JsonObject) => {
        shown = shown.map((s) => (s.game_id === args.gameId ? { ...s, opponent: panhandle } : s));
        return shown;
      },
    });
  }

  it("draws the summary, the series and the first non-conference series' panel", async () => {
    const script = answer();
    setTransport(script.transport);
    draw();
    await settle();
    // Ridge (1 game, ranked 12th, 61.4) and Harbor (3 games away, 26th, 48.6).
    expect(summary_texts()).toEqual(["4 games", "51.8", "1", "1"]);
    const rows = within(screen.getByRole("table", { name: "Series" }))
      .getAllByRole("row")
      .slice(1);
    expect(rows.map((r) => within(r).getAllByRole("cell")[1]?.textContent)).toEqual(["Tue", "Fri–Sun", "Fri–Sun"]);
    expect(within(rows[0] as HTMLElement).getAllByRole("cell")[2]?.textContent).toBe("vs 12Ridge");
    expect(within(rows[2] as HTMLElement).getAllByRole("cell")[2]?.textContent).toBe("at Harbor");
    expect(rows[1]?.className).toContain("is-conference");
    expect(rows[1]?.textContent).toContain("Conf");
    expect(screen.getByText("Week 1 · Tuesday")).toBeTruthy();
    expect(screen.getByText("212 mi")).toBeTruthy();
    expect(script.calls.filter((c) => c.name === "swap_options").map((c) => c.args.gameId)).toEqual([101]);

    // The arrow key steps over the conference series; clicking it does nothing.
    fireEvent.keyDown(screen.getByRole("table", { name: "Series" }), { key: "ArrowDown" });
    await settle();
    expect(screen.getByText("Week 2 · Fri–Sun series")).toBeTruthy();
    fireEvent.click(within(rows[1] as HTMLElement).getAllByRole("cell")[0] as HTMLElement);
    await settle();
    expect(screen.getByText("Week 2 · Fri–Sun series")).toBeTruthy();
  });

  it("filters the options, keeps the choice and swaps with a notice", async () => {
    const script = answer();
    setTransport(script.transport);
    draw();
    await settle();
    const heading_count = () =>
      screen.getByText("Swap for").parentElement?.querySelector(".section-count")?.textContent;
    // Nearest first.
    const option_rows = () =>
      within(screen.getByRole("table", { name: "Swap options" }))
        .getAllByRole("row")
        .slice(1);
    expect(option_rows().map((r) => r.textContent?.startsWith("3Panhandle State"))).toEqual([true, false]);

    fireEvent.click(option_rows()[0]?.querySelector("td") as HTMLElement);
    expect(screen.getByText("Ridge plays Coastal")).toBeTruthy();

    fireEvent.change(screen.getByRole("searchbox", { name: "Team or conference" }), { target: { value: "NOPE" } });
    expect(screen.getByText("No matches")).toBeTruthy();
    expect(heading_count()).toBe("2");
    expect(screen.getByRole("button", { name: "Play Panhandle State" })).toBeTruthy();

    fireEvent.change(screen.getByRole("searchbox", { name: "Team or conference" }), { target: { value: "swac" } });
    expect(option_rows()).toHaveLength(1);

    fireEvent.click(screen.getByRole("button", { name: "Play Panhandle State" }));
    await settle();
    expect(script.calls.find((c) => c.name === "swap_opponent")?.args).toEqual({ gameId: 101, programId: 50 });
    expect(screen.getByText("Now vs Panhandle State")).toBeTruthy();
    // The row, the summary and the panel show the new opponent at once.
    const first = within(screen.getByRole("table", { name: "Series" })).getAllByRole("row")[1] as HTMLElement;
    expect(within(first).getAllByRole("cell")[2]?.textContent).toBe("vs 3Panhandle State");
    expect(summary_texts()).toEqual(["4 games", "56.5", "1", "1"]);
    expect(screen.getByText("Week 1 · Tuesday").closest("section")?.textContent).toContain("Panhandle State");
    expect(screen.queryByRole("button", { name: /^Play / })).toBeNull();
  });

  it("shows a failed swap in the panel and changes nothing", async () => {
    const script = answer();
    setTransport({
      call: (name, args) =>
        name === "swap_opponent"
          ? Promise.reject("they don't have a non-conference game that week")
          : script.transport.call(name, args),
    });
    draw();
    await settle();
    fireEvent.click(
      within(screen.getByRole("table", { name: "Swap options" }))
        .getAllByRole("row")[1]
        ?.querySelector("td") as HTMLElement,
    );
    fireEvent.click(screen.getByRole("button", { name: "Play Panhandle State" }));
    await settle();
    expect(screen.getByText("they don't have a non-conference game that week")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Play Panhandle State" })).toBeTruthy();
  });

  it("an all-conference slate has an empty summary and panel", async () => {
    setTransport(scripted({ swap_slate: () => [series(102, conf, { conference: true })] }).transport);
    draw();
    await settle();
    expect(summary_texts()).toEqual(["0 games", "—", "0", "0"]);
    expect(screen.getByText("No non-conference games")).toBeTruthy();
  });
});
