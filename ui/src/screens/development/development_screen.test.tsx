import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { ClassLabel, DevelopmentReportRow } from "../../api/commands";
import { answer_from, player, PROGRAM } from "../../parts/test_data";
import { class_rows, highlights, shows_classes, summary } from "./development_rules";
import { DevelopmentScreen } from "./development_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

function row(
  id: number,
  before: number,
  after: number,
  cls: ClassLabel = "SO",
  over: Partial<DevelopmentReportRow> = {},
): DevelopmentReportRow {
  return {
    player_id: id,
    name: `Sam Lane${id}`,
    position: "SS",
    class: cls,
    potential: "B+",
    ovr_before: before,
    ovr_after: after,
    expected: 4.5,
    ratings: [],
    ...over,
  };
}

const ids = (rows: readonly DevelopmentReportRow[]) => rows.map((r) => r.player_id);

describe("development rules", () => {
  it("sums the tiles", () => {
    expect(summary([])).toEqual({ players: 0, average: 0, improved: 0, best: null });
    expect(summary([row(1, 50, 55), row(2, 50, 50), row(3, 50, 48)])).toEqual({
      players: 3,
      average: 1,
      improved: 1,
      best: 5,
    });
  });

  it("lists the highlights, flat and falling players included in a short list", () => {
    const rows = [row(1, 50, 53), row(2, 50, 50, "FR"), row(3, 50, 48), row(4, 50, 49, "FR")];
    const lists = highlights(rows);
    expect(ids(lists.jumps)).toEqual([1, 2, 4]);
    expect(ids(lists.freshmen)).toEqual([2, 4]);
    expect(ids(lists.stalled)).toEqual([3, 4, 2]);
    expect(ids(highlights([row(1, 50, 51)]).stalled)).toEqual([]);
  });

  it("breaks the gain down by class, leaving out players without one", () => {
    const rows = [row(1, 50, 54, "SR"), row(2, 50, 52, "FR"), row(3, 50, 51, "FR"), row(4, 50, 60, "--")];
    expect(class_rows(rows)).toEqual([
      { label: "FR", players: 2, average: 1.5 },
      { label: "SR", players: 1, average: 4 },
    ]);
    expect(shows_classes(rows)).toBe(true);
    expect(shows_classes([row(1, 50, 54), row(2, 50, 51), row(3, 50, 50, "--")])).toBe(false);
  });
});

async function show(report: DevelopmentReportRow[], history: unknown = []) {
  const sent = answer_from({
    development_report: report as never,
    roster: { program: PROGRAM, players: [player(1), player(2)] },
    player_history: history as never,
  });
  render(<DevelopmentScreen programId={4} version={1} />);
  await act(async () => undefined);
  return sent;
}

const tile = (label: string) =>
  (screen.getByText(label, { selector: ".stat-label" }).closest(".stat-tile") as HTMLElement).querySelector(
    ".stat-value",
  )?.textContent;

describe("DevelopmentScreen", () => {
  it("shows empty tiles and no growth before any development", async () => {
    await show([]);
    expect([tile("Players"), tile("Average gain"), tile("Improved"), tile("Best")]).toEqual([
      "0",
      "0.0",
      "0 of 0",
      "--",
    ]);
    expect(screen.queryByText("Biggest jumps")).toBeNull();
    expect(screen.queryByText("By class")).toBeNull();
    expect(screen.getByRole("table", { name: "All players" }).querySelectorAll("tbody tr")).toHaveLength(0);
    expect(within(document.querySelector(".detail-pane") as HTMLElement).getByText("No growth recorded")).toBeTruthy();
  });

  it("selects the largest gain first and another player on a click", async () => {
    const ratings = [
      { name: "contact", before: 50, after: 54 },
      { name: "c_glove", before: 40, after: 39 },
    ];
    const sent = await show(
      [row(1, 50, 56, "FR", { ratings }), row(2, 52, 53, "JR")],
      [
        { year: 2027, ovr: 50 },
        { year: 2028, ovr: 56 },
      ],
    );
    const pane = document.querySelector(".detail-pane") as HTMLElement;
    expect(within(pane).getByText("Avg +4.5")).toBeTruthy();
    expect(within(pane).getByText("Catcher glove")).toBeTruthy();
    expect(within(pane).getByRole("img", { name: "OVR by season: 50, 56" })).toBeTruthy();
    // Everybody gained: nobody stalled.
    expect(within(screen.getByRole("region", { name: "Stalled" })).getByText("None")).toBeTruthy();
    expect(screen.getByText("By class")).toBeTruthy();

    fireEvent.click(
      screen.getByRole("table", { name: "All players" }).querySelector('tbody tr[data-key="2"]') as HTMLElement,
    );
    await act(async () => undefined);
    expect(within(pane).queryByText("Rating changes")).toBeNull();
    expect(sent.filter((s) => s.name === "player_history").map((s) => s.args.playerId)).toEqual([1, 2]);
  });

  it("shows a failed load in place", async () => {
    answer_from({
      development_report: () => Promise.reject("no save is open"),
      roster: { program: PROGRAM, players: [] },
    });
    render(<DevelopmentScreen programId={4} version={1} />);
    await act(async () => undefined);
    expect(screen.getByText("no save is open")).toBeTruthy();
  });
});
