import { cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { OddsRow } from "../api/commands";
import { setNaming, type Naming } from "../naming/naming";
import { OddsCell, OddsSection } from "./odds";
import {
  ODDS_LOADING,
  ODDS_NONE,
  odds_change,
  odds_heading,
  odds_of,
  odds_percent,
  odds_sort,
  odds_state,
} from "./odds_rules";

afterEach(() => {
  cleanup();
  setNaming();
});

describe("odds texts", () => {
  it("writes a chance by its thresholds", () => {
    const rows: [number, string][] = [
      [-0.1, "—"],
      [0, "—"],
      [0.001, "<1%"],
      [0.004999, "<1%"],
      [0.005, "1%"],
      [0.456, "46%"],
      [0.995, "100%"],
      [0.9951, ">99%"],
      [1, "100%"],
      [1.2, "100%"],
    ];
    for (const [value, text] of rows) expect(odds_percent(value), String(value)).toBe(text);
  });

  it("moves by whole shown points with an arrow in its colour", () => {
    expect(odds_change(0.456, 0.444)).toEqual({ text: "↑2", tone: "good" });
    expect(odds_change(0.1, 0.35)).toEqual({ text: "↓25", tone: "bad" });
    expect(odds_change(0.451, 0.449)).toEqual({ text: "—", tone: "faint" });
  });

  it("keeps the state of a screen's odds and sorts a missing chance below none", () => {
    const row: OddsRow = { program_id: 4, now: { conf_title: 0.2, field: 0.5, cws: 0 }, opening: null };
    expect(odds_state(null)).toBe(ODDS_NONE);
    const loaded = odds_state([row]);
    expect(odds_of(loaded, 4)).toBe(row);
    expect(odds_of(loaded, 5)).toBeUndefined();
    expect(odds_of(ODDS_LOADING, 4)).toBeUndefined();
    expect([odds_sort(undefined), odds_sort(0), odds_sort(0.5)]).toEqual([-1, 0, 0.5]);
  });

  // A universe's name may be cut short in the narrow column, so the tooltip
  // must hold it whole; a header the universe leaves alone keeps its tooltip.
  const REAL: Partial<Naming> = { playoff: "NCAA Tournament", series: "College World Series", series_trip: "Omaha" };
  const OWN: Partial<Naming> = { playoff: "Grand Bracket", series: "Summit Series", series_trip: "Summit Week" };
  const TRIP = ["Omaha", "Reaches the College World Series"] as const;
  const FIELD = ["Field", "Makes the NCAA field"] as const;
  // The column holds the longest word whole: "Championship" needs about 90
  // pixels of the header's capitals, more than the 84 the chances start at.
  it.each([
    ["Championship Series", "Reaches the Championship Series", 122, null, TRIP],
    ["Field", "Makes the National Tournament", 84, null, FIELD],
    ["Omaha", "Reaches the College World Series", 84, REAL, TRIP],
    ["Summit Week", "Summit Week: Reaches the Summit Series", 84, OWN, TRIP],
    ["Field", "Makes the Grand Bracket", 84, OWN, FIELD],
  ] as const)("heads a chance %j with the tooltip %j", (label, title, width, naming, [written, tip]) => {
    setNaming(naming);
    expect(odds_heading(written, tip, 84)).toEqual({ label, title, width });
  });
});

describe("odds cells and section", () => {
  it("draws a dot without a value and a faint empty bar at zero", () => {
    const { container } = render(
      <>
        <OddsCell value={undefined} />
        <OddsCell value={0} />
        <OddsCell value={0.456} />
      </>,
    );
    const cells = container.querySelectorAll(".odds-cell");
    expect(cells[0]?.textContent).toBe("·");
    expect(cells[1]?.className).toContain("is-faint");
    expect(cells[1]?.textContent).toBe("—");
    expect((cells[1]?.querySelector(".odds-bar") as HTMLElement).style.width).toBe("0%");
    expect(cells[2]?.className).not.toContain("is-faint");
    expect((cells[2]?.querySelector(".odds-bar") as HTMLElement).style.width).toBe("45.6%");
  });

  it("heads Now and Opening Day only with an opening line", () => {
    const now = { conf_title: 0.456, field: 0.9, cws: 0.1 };
    const { unmount } = render(<OddsSection odds={{ program_id: 1, now, opening: null }} />);
    expect(screen.queryByText("Opening Day")).toBeNull();
    expect(screen.getAllByRole("row").map((r) => r.textContent)).toEqual([
      "Conference title46%",
      "National Tournament90%",
      "Championship Series10%",
    ]);
    unmount();

    render(<OddsSection odds={{ program_id: 1, now, opening: { conf_title: 0.444, field: 0.9, cws: 0.2 } }} />);
    expect(screen.getByText("Now")).toBeTruthy();
    expect(screen.getByText("Opening Day")).toBeTruthy();
    const title = screen.getByRole("row", { name: /Conference title/ });
    expect(within(title).getByText("↑2").className).toContain("is-good");
    expect(within(screen.getByRole("row", { name: /National Tournament/ })).getByText("—").className).toContain(
      "is-faint",
    );
    expect(within(screen.getByRole("row", { name: /Championship Series/ })).getByText("↓10").className).toContain(
      "is-bad",
    );
  });
});
