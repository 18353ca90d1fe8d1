import { act, cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { ConferenceSummaryRow, GameState, RevenueReview } from "../../api/commands";
import { DEFAULT_NAMING, setNaming } from "../../naming/naming";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted } from "../../context/test_fixtures";
import {
  bar_scale,
  layout_for,
  members_text,
  movement_badge,
  next_payout_note,
  prestige_note,
  spotlights,
} from "./conference_summary_rules";
import { ConferenceSummaryScreen, ConferenceSummaryView } from "./conference_summary_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
  setNaming(null);
});

function row(
  conference_id: number,
  conference: string,
  over: Partial<ConferenceSummaryRow> = {},
): ConferenceSummaryRow {
  return {
    conference_id,
    conference,
    name: `${conference} Conference`,
    members_before: 10,
    members: 10,
    prestige_before: 50,
    prestige: 50,
    payout_before: 1_100_000,
    payout: 1_100_000,
    rank_before: conference_id,
    rank: conference_id,
    bids: 0,
    omaha: 0,
    best_finish: "none",
    ...over,
  };
}

function review(conference_id: number, over: Partial<RevenueReview> = {}): RevenueReview {
  return {
    conference_id,
    conference: "C",
    name: "C Conference",
    members: 10,
    average_prestige: 50,
    starting_average_prestige: 50,
    projected_payout: 1_100_000,
    previous_payout: 1_080_000,
    ...over,
  };
}

const SHELL = {
  game: { user_program_id: 7, phase: "postseason_wrap", promotion: 0, year: 2028 } as GameState,
  version: 1,
  header: { eyebrow: "2028 · Season Review", record: null, actions: null },
  openConference: () => undefined,
} as unknown as ShellApi;

async function settle() {
  await act(async () => new Promise((r) => setTimeout(r, 0)));
}

describe("conference summary rules", () => {
  it("badges a row by its movement", () => {
    expect(movement_badge(row(1, "A", { rank: null }))).toEqual({ kind: "out" });
    expect(movement_badge(row(1, "A", { rank_before: null }))).toEqual({ kind: "new" });
    expect(movement_badge(row(3, "A", { rank_before: 3 }))).toBeNull();
    expect(movement_badge(row(2, "A", { rank_before: 5 }))).toEqual({
      kind: "up",
      size: 3,
      text: "↑\u20093",
      spoken: "Up 3",
    });
    expect(movement_badge(row(6, "A", { rank_before: 4 }))).toEqual({
      kind: "down",
      size: 2,
      text: "↓\u20092",
      spoken: "Down 2",
    });
  });

  it("spotlights the largest change above zero among ranked rows, ties to the first listed", () => {
    const rows = [
      row(1, "A", { rank_before: 3, payout: 1_200_000 }),
      row(2, "B", { rank_before: 4, payout: 1_200_000 }),
      row(3, "C", { rank_before: 1, payout: 900_000 }),
      row(4, "D", { rank: null, rank_before: 9, payout: null, payout_before: 2_000_000 }),
    ];
    const s = spotlights(rows);
    expect(s.climb?.row.conference).toBe("A");
    expect(s.climb?.value).toBe(2);
    expect(s.raise?.row.conference).toBe("A");
    expect(s.cut?.row.conference).toBe("C");
    expect(s.cut?.value).toBe(200_000);
    const still = spotlights([row(1, "A"), row(2, "B", { rank_before: null, payout_before: null })]);
    expect(still).toEqual({ climb: null, raise: null, cut: null });
  });

  it("writes the member count and last year's rank", () => {
    expect(members_text(row(1, "A", { members_before: 9, members: 11, rank_before: 2 }))).toBe(
      "9 → 11 schools · 2nd last year",
    );
    expect(members_text(row(1, "A", { members_before: 0, members: 11, rank_before: null }))).toBe("11 schools");
    expect(members_text(row(1, "A", { rank_before: 11 }))).toBe("10 schools · 11th last year");
  });

  it("notes the next payout and prestige against their baselines", () => {
    expect(next_payout_note(row(1, "A", { payout: 1_100_000 }), review(1, { previous_payout: 1_080_000 }), 2028)).toBe(
      "+$20K vs. your 2027 books",
    );
    expect(next_payout_note(row(1, "A"), review(1, { previous_payout: null }), 2028)).toBe("Per school, at Budget");
    expect(prestige_note(row(1, "A", { prestige: 52.25, prestige_before: 50 }))).toBe("+2.3 from 50.0");
    expect(prestige_note(row(1, "A", { prestige_before: null }))).toBe("No season baseline");
  });

  it("scales bars to the largest payout of either year, at least 1", () => {
    expect(
      bar_scale([
        row(1, "A", { payout: 900, payout_before: 1_500 }),
        row(2, "B", { payout: null, payout_before: null }),
      ]),
    ).toBe(1_500);
    expect(bar_scale([])).toBe(1);
  });

  it("drops the Season column at 1,180 px and stacks at 900 px", () => {
    expect([1400, 1181, 1180, 901, 900].map(layout_for)).toEqual([
      { season: true, stacked: false },
      { season: true, stacked: false },
      { season: false, stacked: false },
      { season: false, stacked: false },
      { season: false, stacked: true },
    ]);
  });
});

describe("conference summary screen", () => {
  const rows = [
    row(1, "C", {
      rank_before: 3,
      members_before: 9,
      members: 10,
      payout_before: 1_000_000,
      bids: 1,
      omaha: 2,
      best_finish: "champion",
    }),
    row(2, "B", { payout_before: 1_200_000, bids: 3, best_finish: "cws" }),
    row(3, "A", { rank_before: null, members_before: 0, prestige_before: null, payout_before: null }),
    row(4, "Z", { rank: null, rank_before: 1, members: 0, prestige: null, payout: null, best_finish: "regional" }),
  ];
  const header_texts = () =>
    within(screen.getByRole("table", { name: "Conference rankings" }))
      .getAllByRole("columnheader")
      .map((h) => h.textContent);
  const cells = (i: number) =>
    within(
      within(screen.getByRole("table", { name: "Conference rankings" })).getAllByRole("row")[i + 1] as HTMLElement,
    ).getAllByRole("cell");

  it("draws the band, spotlights and every conference", async () => {
    const script = scripted({ conference_summary: () => rows, conference_revenue_review: () => review(1) });
    setTransport(script.transport);
    setNaming({ ...DEFAULT_NAMING, series_trip: "Riverside", series_short: "RWS" });
    window.innerWidth = 1400;
    render(
      <ShellContext.Provider value={SHELL}>
        <ConferenceSummaryScreen />
      </ShellContext.Provider>,
    );
    await settle();
    expect(script.calls.map((c) => [c.name, c.args])).toEqual([
      ["conference_summary", {}],
      ["conference_revenue_review", { programId: 7 }],
    ]);
    const band = screen.getByRole("region", { name: "Your conference" });
    expect(band.textContent).toContain("Ranked 1st of 3");
    expect(within(band).getByLabelText("Up 2")).toBeTruthy();
    expect(band.textContent).toContain("$1.10M");
    expect(band.textContent).toContain("+$20K vs. your 2027 books");

    expect(within(screen.getByRole("group", { name: "Biggest climb" })).getByRole("button").textContent).toBe(
      "C Conference",
    );
    expect(screen.getByRole("group", { name: "Biggest climb" }).textContent).toContain("↑\u20092 to 1st");
    expect(screen.getByRole("group", { name: "Largest raise" }).textContent).toContain("+$100K per school");
    expect(screen.getByRole("group", { name: "Largest cut" }).textContent).toContain("−$100K per school");

    expect(header_texts()).toEqual(["Rank", "Conference", "Season", "Avg prestige", "Payout per school"]);
    expect(cells(0)[1]?.textContent).toBe("C Conference9 → 10 schools · 3rd last year");
    expect(cells(0)[2]?.textContent).toBe("1 bid · 2 Riverside Champion");
    expect(cells(1)[2]?.textContent).toBe("3 bids Best: RWS");
    expect(cells(2)[0]?.textContent).toBe("3 New");
    expect(cells(2)[2]?.textContent).toBe("No season");
    expect(cells(2)[4]?.textContent).toBe("$1.10M—");
    expect(cells(3)[0]?.textContent).toBe("— Out");
    expect(cells(3)[4]?.textContent).toBe("——");
    expect(cells(1)[4]?.textContent).toBe("$1.10M−$100K");
    // A zero change is a muted zero in money form.
    expect(cells(0)[3]?.textContent).toBe("50.00.0");
  });

  it("leaves out the band without a review and narrows the page", () => {
    render(
      <ShellContext.Provider value={SHELL}>
        <ConferenceSummaryView rows={rows} review={null} year={2028} width={900} />
      </ShellContext.Provider>,
    );
    expect(screen.queryByRole("region", { name: "Your conference" })).toBeNull();
    expect(header_texts()).toEqual(["Rank", "Conference", "Avg prestige", "Payout per school"]);
    expect(document.querySelector(".cs-spots")?.className).toContain("is-stacked");
  });

  it("a first Season Review has no books to compare", () => {
    render(
      <ShellContext.Provider value={SHELL}>
        <ConferenceSummaryView
          rows={[row(1, "C", { prestige_before: null, rank_before: null })]}
          review={review(1, { previous_payout: null })}
          year={2027}
          width={1400}
        />
      </ShellContext.Provider>,
    );
    const band = screen.getByRole("region", { name: "Your conference" });
    expect(band.textContent).toContain("Per school, at Budget");
    expect(band.textContent).toContain("No season baseline");
    expect(screen.getByRole("group", { name: "Biggest climb" }).textContent).toContain("None");
  });

  it("shows a failed load with a retry", async () => {
    setTransport(
      scripted({
        conference_summary: () => rows,
        conference_revenue_review: () => {
          throw "database error: disk I/O error";
        },
      }).transport,
    );
    render(
      <ShellContext.Provider value={SHELL}>
        <ConferenceSummaryScreen />
      </ShellContext.Provider>,
    );
    await settle();
    expect(screen.getByText("database error: disk I/O error")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Retry" })).toBeTruthy();
    expect(screen.queryByRole("table")).toBeNull();
  });
});
