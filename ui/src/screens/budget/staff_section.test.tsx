import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { StaffBudget, StaffRow } from "../../api/commands";
import { ToastHost } from "../../kit/toast";
import { scripted } from "../../context/test_fixtures";
import { StaffSection } from "./staff_section";
import { market_shown, open_spots, open_spots_text, staff_tiles } from "./staff_rules";

afterEach(() => {
  cleanup();
  setTransport(null);
});

function row(id: number, over: Partial<StaffRow> = {}): StaffRow {
  return {
    id,
    name: `Coach ${id}`,
    role: "assistant",
    recruiting: 50,
    scouting: 50,
    development: 50,
    salary: 136_000,
    pitches: 4,
    scouts: 2,
    picks: 3,
    dev_change: -2,
    ...over,
  };
}

const HEAD = row(1, { name: "Ada Lane", role: "head", salary: 0, dev_change: 0 });

function budget(assistants: number, over: Partial<StaffBudget> = {}): StaffBudget {
  return {
    staff: [HEAD, ...Array.from({ length: assistants }, (_, i) => row(10 + i))],
    staff_development: 44,
    bonus_pitches: 0,
    bonus_scouts: 0,
    assistants,
    assistant_limit: 5,
    ...over,
  };
}

function switcher(name: string): HTMLElement {
  return within(screen.getByRole("group", { name: "Staff view" })).getByRole("button", { name: new RegExp(name) });
}

async function settle() {
  await act(async () => new Promise((r) => setTimeout(r, 0)));
}

// The section inside a stand-in budget screen that keeps the view, the one
// running action and the error line.
function Screen({ start, editable = true }: { start: StaffBudget; editable?: boolean }) {
  const [view, setView] = useState(start);
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  return (
    <ToastHost>
      <div data-testid="error">{error}</div>
      <StaffSection
        view={view}
        editable={editable}
        busy={busy}
        onBusy={setBusy}
        onError={setError}
        onAnswer={setView}
      />
    </ToastHost>
  );
}

describe("staff rules", () => {
  it("totals the staff in five tiles, bonus lines only above 0", () => {
    expect(staff_tiles(budget(3))).toEqual([
      { label: "Payroll", value: "$408K", sub: "3 of 5 assistants" },
      { label: "Development", value: "44", sub: null, rating: 44 },
      { label: "Pitches a week", value: "16", sub: null },
      { label: "Scouting a week", value: "8", sub: null },
      { label: "Training picks", value: "12", sub: "Each preseason" },
    ]);
    const bonus = staff_tiles(budget(1, { bonus_pitches: 2, bonus_scouts: 1 }));
    expect(bonus[2]).toEqual({ label: "Pitches a week", value: "10", sub: "2 from budget" });
    expect(bonus[3]).toEqual({ label: "Scouting a week", value: "5", sub: "1 from budget" });
  });

  it("counts open spots: one, more, none at five", () => {
    expect([4, 3, 5, 0].map((n) => [open_spots(budget(n)), open_spots_text(open_spots(budget(n)))])).toEqual([
      [1, "open spot"],
      [2, "open spots"],
      [0, null],
      [5, "open spots"],
    ]);
  });

  it("shows the market's sixty best by rating sum", () => {
    const market = Array.from({ length: 75 }, (_, i) => row(100 + i));
    expect(market_shown(market).map((r) => r.id)).toEqual(market.slice(0, 60).map((r) => r.id));
  });
});

describe("the Staff section", () => {
  it("shows the head coach without a staff change or salary, and the open spots with the Market button", () => {
    render(<Screen start={budget(3)} />);
    const table = screen.getByRole("table", { name: "Your staff" });
    const head = within(table).getAllByRole("row")[1];
    expect(head?.textContent).toBe("Ada LaneHead coach505050423——");
    expect(within(table).getAllByRole("button", { name: "Release" })).toHaveLength(3);
    expect(document.querySelector(".staff-spots")?.textContent).toBe("2 open spotsMarket");
  });

  it("cuts the market to the sixty best sums, then sorts by Rec, and disables Hire when the staff is full", async () => {
    const market = Array.from({ length: 70 }, (_, i) =>
      row(100 + i, { recruiting: i === 65 ? 99 : 30 + (i % 40), development: 60 }),
    );
    setTransport(scripted({ coach_market: () => market }).transport);
    render(<Screen start={budget(5)} />);
    expect(document.querySelector(".staff-spots")).toBeNull();
    fireEvent.click(switcher("Market"));
    await settle();
    const rows = within(screen.getByRole("table", { name: "Coach market" }))
      .getAllByRole("row")
      .slice(1);
    expect(rows).toHaveLength(60);
    expect(rows.some((r) => r.textContent?.startsWith("Coach 165"))).toBe(false);
    expect(rows[0]?.textContent?.startsWith("Coach 139")).toBe(true); // recruiting 69, the best of the sixty
    for (const hire of screen.getAllByRole("button", { name: "Hire" })) {
      expect((hire as HTMLButtonElement).disabled).toBe(true);
      expect(hire.getAttribute("title")).toBe("Staff full");
    }
  });

  it("reads only on the Finances form, with the market still there to browse", async () => {
    setTransport(scripted({ coach_market: () => [row(100)] }).transport);
    render(<Screen start={budget(3)} editable={false} />);
    expect(screen.queryByRole("button", { name: "Release" })).toBeNull();
    expect(document.querySelector(".staff-spots")?.textContent).toBe("2 open spots");
    fireEvent.click(switcher("Market"));
    await settle();
    expect(screen.getByRole("table", { name: "Coach market" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Hire" })).toBeNull();
    expect(within(screen.getByRole("table", { name: "Coach market" })).getAllByRole("columnheader")).toHaveLength(9);
  });

  it("says so when the computer programs have hired every free coach", async () => {
    setTransport(scripted({ coach_market: () => [] }).transport);
    render(<Screen start={budget(3)} editable={false} />);
    fireEvent.click(switcher("Market"));
    await settle();
    expect(screen.getByText("No free coaches")).toBeTruthy();
    expect(screen.queryByRole("table", { name: "Coach market" })).toBeNull();
  });

  it("hires and releases with their toasts and reloads the market after", async () => {
    const hired = row(100, { name: "Cal Moss", salary: 186_000 });
    const script = scripted({
      coach_market: () => [row(100, { name: "Cal Moss", salary: 186_000, dev_change: 3 })],
      hire_coach: () => budget(3, { staff: [HEAD, row(10), row(11), hired] }),
      fire_coach: () => budget(2, { staff: [HEAD, row(11), hired] }),
    });
    setTransport(script.transport);
    render(<Screen start={budget(2)} />);
    fireEvent.click(switcher("Market"));
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Hire" }));
    await settle();
    expect(screen.getByRole("status").textContent).toContain("Hired Cal Moss");
    expect(screen.getByRole("status").textContent).toContain("$186K a year");
    fireEvent.click(switcher("Your staff"));
    const release = within(screen.getByRole("table", { name: "Your staff" })).getAllByRole("button", {
      name: "Release",
    })[0];
    fireEvent.click(release as HTMLElement);
    fireEvent.click(screen.getByRole("button", { name: "Release Coach 10" }));
    await settle();
    expect(screen.getByRole("status").textContent).toContain("Released Coach 10");
    expect(script.calls.map((c) => [c.name, c.args])).toEqual([
      ["coach_market", {}],
      ["hire_coach", { coachId: 100 }],
      ["coach_market", {}], // the market shown is read again at once
      ["fire_coach", { coachId: 10 }],
    ]);
    fireEvent.click(switcher("Market"));
    await settle();
    expect(script.names().filter((n) => n === "coach_market")).toHaveLength(3);
  });

  it("leaves the tables as they were when a release is refused, and shows the text", async () => {
    setTransport(
      scripted({
        fire_coach: () => {
          throw "that coach isn't one of your assistants";
        },
      }).transport,
    );
    render(<Screen start={budget(2)} />);
    const before = screen.getByRole("table", { name: "Your staff" }).textContent;
    fireEvent.click(screen.getAllByRole("button", { name: "Release" })[0] as HTMLElement);
    fireEvent.click(screen.getByRole("button", { name: "Release Coach 10" }));
    await settle();
    expect(screen.getByTestId("error").textContent).toBe("that coach isn't one of your assistants");
    expect(screen.getByRole("table", { name: "Your staff" }).textContent).toBe(before);
  });
});
