import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { BudgetView } from "../../api/commands";
import type { JsonObject } from "../../api/json";
import { ToastHost } from "../../kit/toast";
import { answer_from } from "../../parts/test_data";
import { BudgetScreen, FORECAST_DELAY_MS } from "./budget_screen";
import { books, budget_view, coach, facility, first_view } from "./test_view";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const forecast = (args: JsonObject) =>
  Promise.resolve({
    development_input: Math.min(80, 20 + Math.floor(Number(args.development) / 10_000)),
    bonus_pitches: Math.floor(Number(args.recruiting) / 100_000),
    bonus_scouts: Math.floor(Number(args.recruiting) / 150_000),
  });

async function show(
  view: BudgetView,
  { editable = true, more = {} }: { editable?: boolean; more?: Record<string, unknown> } = {},
) {
  const unset: boolean[] = [];
  const sent = answer_from({ budget: view, allocation_forecast: forecast, ...(more as object) } as never);
  render(
    <ToastHost>
      <BudgetScreen editable={editable} version={1} onUnset={(u) => unset.push(u)} />
    </ToastHost>,
  );
  await act(async () => undefined);
  return { sent, unset };
}

const slider = (name: string) => screen.getByRole("slider", { name }) as HTMLInputElement;
const set_budget = () => screen.getByRole("button", { name: "Set Budget" }) as HTMLButtonElement;
const wait = (ms: number) => act(() => new Promise((r) => setTimeout(r, ms)));
const tile = (label: string) =>
  screen.getAllByText(label, { selector: ".stat-label" })[0]?.closest(".stat-tile") as HTMLElement;

describe("BudgetScreen", () => {
  it("before the first books shows only the reserves, then facilities, boosters and staff", async () => {
    await show(first_view());
    expect(within(tile("Reserves")).getByText("First books close after the season")).toBeTruthy();
    expect(screen.queryByText("Net profit")).toBeNull();
    expect(screen.queryByRole("slider")).toBeNull();
    expect(screen.queryByRole("button", { name: "Set Budget" })).toBeNull();
    for (const label of ["Facilities", "Boosters", "Staff"])
      expect(screen.getAllByText(label).length).toBeGreaterThan(0);
  });

  it("is clean again once a slider is moved and put back", async () => {
    const { unset } = await show(budget_view());
    expect(set_budget().disabled).toBe(true);
    fireEvent.change(slider("Player development"), { target: { value: "400000" } });
    expect(screen.getByText("Unsaved")).toBeTruthy();
    expect(set_budget().disabled).toBe(false);
    expect(within(tile("Reserves")).getByText("→ $900K once set")).toBeTruthy();
    fireEvent.change(slider("Player development"), { target: { value: "300000" } });
    expect(screen.queryByText("Unsaved")).toBeNull();
    expect(set_budget().disabled).toBe(true);
    expect(unset).toEqual([false, true, false]);
  });

  it("won't set amounts the reserves can't pay", async () => {
    await show(budget_view());
    fireEvent.change(slider("Player development"), { target: { value: "1300000" } });
    fireEvent.change(slider("Recruiting"), { target: { value: "250000" } });
    const after = screen.getByText(/^Reserves after/);
    expect(after.textContent).toBe("Reserves after \u2212$50K");
    expect(after.className).toContain("tone-bad");
    expect(set_budget().disabled).toBe(true);
    expect(set_budget().title).toBe("Short $50K");
  });

  it("widens a slider to a stored amount above its range and labels the mark", async () => {
    await show(budget_view({ current: books(2027, { development: 2_500_000 }) }));
    expect(slider("Player development").max).toBe("2500000");
    expect(screen.getByText("$2.50M", { selector: ".slider-mark" })).toBeTruthy();
  });

  it("says when the university grant ended, and nothing without one", async () => {
    await show(budget_view({ grant: 0 }));
    expect(screen.getByText("University grant ended.")).toBeTruthy();
    cleanup();
    await show(budget_view({ grant: null }));
    expect(screen.queryByText(/University grant/)).toBeNull();
  });

  it("has no open spot line with five assistants", async () => {
    await show(
      budget_view({
        staff: [coach(1, "head"), ...[2, 3, 4, 5, 6].map((id) => coach(id, "assistant"))],
        assistants: 5,
      }),
    );
    expect(screen.queryByText(/open spot/)).toBeNull();
    cleanup();
    await show(budget_view());
    expect(document.querySelector(".staff-spots")?.textContent).toContain("3 open spots");
  });

  it("asks the forecast once the sliders rest and shows its effects", async () => {
    const { sent } = await show(budget_view());
    await wait(FORECAST_DELAY_MS + 40);
    sent.splice(0);
    fireEvent.change(slider("Player development"), { target: { value: "500000" } });
    fireEvent.change(slider("Player development"), { target: { value: "600000" } });
    fireEvent.change(slider("Recruiting"), { target: { value: "300000" } });
    await wait(FORECAST_DELAY_MS + 40);
    expect(sent.filter((s) => s.name === "allocation_forecast").map((s) => s.args)).toEqual([
      { development: 600_000, recruiting: 300_000 },
    ]);
    expect(screen.getByText("Development rating 80 (+22)")).toBeTruthy();
    expect(screen.getByText("+3 pitches · +2 scouting a week")).toBeTruthy();
  });

  it("drops a forecast the sliders have moved past", async () => {
    let release: (() => void) | undefined;
    await show(budget_view(), {
      more: {
        allocation_forecast: (args: JsonObject) =>
          Number(args.development) === 400_000
            ? new Promise((r) => (release = () => r({ development_input: 11, bonus_pitches: 0, bonus_scouts: 0 })))
            : forecast(args),
      },
    });
    fireEvent.change(slider("Player development"), { target: { value: "400000" } });
    await wait(FORECAST_DELAY_MS + 40);
    fireEvent.change(slider("Player development"), { target: { value: "450000" } });
    await wait(FORECAST_DELAY_MS + 40);
    await act(async () => release?.());
    expect(screen.getByText("Development rating 65 (+7)")).toBeTruthy();
  });

  it("sets the budget with a toast and takes the answered view", async () => {
    const saved = budget_view({ reserves: 900_000, current: books(2027, { development: 400_000 }) });
    const { sent, unset } = await show(budget_view(), { more: { set_allocation: saved } });
    fireEvent.change(slider("Player development"), { target: { value: "400000" } });
    await act(async () => {
      fireEvent.click(set_budget());
    });
    expect(sent.find((s) => s.name === "set_allocation")?.args).toEqual({ development: 400_000, recruiting: 200_000 });
    expect(screen.getByText("Budget set")).toBeTruthy();
    expect(screen.getByText("Development $400K · Recruiting $200K")).toBeTruthy();
    expect(screen.queryByText("Unsaved")).toBeNull();
    expect(unset.at(-1)).toBe(false);
  });

  it("shows a refused action's text and keeps the view", async () => {
    await show(budget_view(), { more: { start_project: () => Promise.reject("not enough in reserves") } });
    const card = screen.getByRole("article", { name: "Clubhouse" });
    fireEvent.click(within(card).getByRole("button", { name: "Build" }));
    await act(async () => {
      fireEvent.click(within(card).getByRole("button", { name: "Build for $900K" }));
    });
    expect(screen.getByText("not enough in reserves")).toBeTruthy();
    expect(within(card).getByText(/^Level 2: \$900K/)).toBeTruthy();
  });

  it("read-only: the same sections without actions", async () => {
    const view = budget_view({
      facilities: [facility("stadium", { renovation: { cost: 100_000, ready_year: 2028 }, condition: "dated" })],
    });
    const { unset } = await show(view, { editable: false });
    expect(screen.getByRole("heading", { name: "Finances" })).toBeTruthy();
    expect(slider("Player development").disabled).toBe(true);
    expect(slider("Recruiting").disabled).toBe(true);
    fireEvent.change(slider("Player development"), { target: { value: "400000" } });
    expect(screen.queryByText("Unsaved")).toBeNull();
    expect(screen.queryByRole("button", { name: /Set Budget|Build|Renovate|Reset/ })).toBeNull();
    expect(screen.getByText("Revenue", { selector: "th *, th" })).toBeTruthy();
    expect(unset).toEqual([]);
  });
});
