import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { RatingsLine, RatingsPage, RatingsViewArg } from "../../api/commands";
import { RatingsPanel, ratings_view, type RatingsScope } from "./ratings_panel";
import { answer_from, ratings_line } from "../../parts/test_data";

afterEach(() => {
  cleanup();
  setTransport(null);
});

// 120 players: 100 hitters of Alder State (EA) and 20 pitchers of Birch
// College (WE), overalls falling with the id.
function league(): RatingsLine[] {
  return Array.from({ length: 120 }, (_, i) => {
    const id = i + 1;
    const pitcher = id > 100;
    return ratings_line(id, {
      position: pitcher ? "RP" : "SS",
      ovr: 200 - id,
      ratings: pitcher ? [60, 60, 60, 60, 60] : [id % 50, 50, 50, 50, 50, 50, 50, 50],
      ...(pitcher ? { program_id: 7, school: "Birch College", conference_id: 2, conference: "WE" } : {}),
    });
  });
}

// The back end's page of the league, for the columns these tests sort by.
function page_of(lines: RatingsLine[], view: RatingsViewArg): RatingsPage {
  const needle = view.search.toLowerCase();
  const kept = lines.filter(
    (l) =>
      (view.conferenceId === null || l.conference_id === view.conferenceId) &&
      (view.programId === null || l.program_id === view.programId) &&
      (view.position === null || l.position === view.position) &&
      (view.classLabel === null || l.class === view.classLabel) &&
      `${l.first_name} ${l.last_name} ${l.school} ${l.conference}`.toLowerCase().includes(needle),
  );
  const value = (l: RatingsLine) => {
    if (view.sort === "ovr") return l.ovr;
    const hitting = /^hitting-(\d)$/.exec(view.sort);
    const pitcher = l.position === "SP" || l.position === "RP";
    return hitting && !pitcher ? (l.ratings[Number(hitting[1])] ?? -1) : -1;
  };
  const sorted = [...kept].sort((a, b) => (view.desc ? -1 : 1) * (value(a) - value(b)));
  const offset =
    view.offset < sorted.length ? view.offset : Math.max(0, Math.floor((sorted.length - 1) / view.limit) * view.limit);
  return { rows: sorted.slice(offset, offset + view.limit), total: sorted.length, all: lines.length, offset };
}

async function show(lines: RatingsLine[] | string = league(), scope: RatingsScope = { kind: "national" }) {
  let calls = 0;
  answer_from({
    player_ratings: (args) =>
      ++calls === 1 && typeof lines === "string"
        ? Promise.reject(lines)
        : Promise.resolve(page_of(typeof lines === "string" ? [] : lines, (args as { view: RatingsViewArg }).view)),
  });
  const view = render(<RatingsPanel scope={scope} userProgramId={4} version={1} />);
  await act(async () => undefined);
  return view;
}

function shown_ids(): string[] {
  return [...screen.getByRole("table", { name: "Player ratings" }).querySelectorAll("tbody tr[data-key]")].map(
    (tr) => (tr as HTMLElement).dataset.key ?? "",
  );
}

// Read straight from their elements: whole-page queries are slow on a page
// of fifty full rows.
function count_text(): string {
  return document.querySelector(".ratings-count")?.textContent ?? "";
}

function status_text(): string {
  return document.querySelector(".pager-status")?.textContent ?? "";
}

function pager_text(): string {
  return (document.querySelector(".pager") as HTMLElement).textContent ?? "";
}

// Every change waits for the page it asks for.
async function settle() {
  await act(async () => undefined);
}

describe("ratings_view", () => {
  const sort = { key: "ovr", desc: true };
  const none = { search: "", position: "all" as const, classLabel: "all" };
  it.each([
    [
      "the nation's first page",
      { kind: "national" } as RatingsScope,
      none,
      0,
      { conferenceId: null, programId: null, search: "", position: null, classLabel: null, offset: 0 },
    ],
    [
      "a conference, trimmed search, a position and class, page three",
      { kind: "conference", id: 2 } as RatingsScope,
      { search: "  Birch ", position: "RP" as const, classLabel: "--" },
      2,
      { conferenceId: 2, programId: null, search: "Birch", position: "RP", classLabel: "--", offset: 100 },
    ],
    [
      "a program",
      { kind: "program", id: 7 } as RatingsScope,
      none,
      -1,
      { conferenceId: null, programId: 7, search: "", position: null, classLabel: null, offset: 0 },
    ],
  ])("%s", (_, scope, filter, page, asked) => {
    expect(ratings_view(scope, filter, sort, page, 50)).toEqual({ ...asked, sort: "ovr", desc: true, limit: 50 });
  });
});

// Pages of fifty and a hundred full rows take a while to draw in jsdom on a
// busy machine; the wait is no speed target.
describe("RatingsPanel", { timeout: 30_000 }, () => {
  it("pages the matching players, fifty at first", async () => {
    await show();
    expect(count_text()).toBe("120 players");
    expect(status_text()).toBe("1–50 of 120");
    expect(pager_text()).toContain("Page 1 of 3");
    expect(shown_ids()).toHaveLength(50);
    expect(shown_ids()[0]).toBe("1");
    expect((screen.getByLabelText("Previous page") as HTMLButtonElement).disabled).toBe(true);

    fireEvent.click(screen.getByLabelText("Last page"));
    await settle();
    expect(status_text()).toBe("101–120 of 120");
    expect(shown_ids()).toHaveLength(20);
    expect((screen.getByLabelText("Next page") as HTMLButtonElement).disabled).toBe(true);

    fireEvent.click(within(screen.getByLabelText("Rows per page")).getByText("100"));
    await settle();
    expect(status_text()).toBe("1–100 of 120");
    expect(pager_text()).toContain("Page 1 of 2");
  });

  it("searches names, schools and conferences within the scope, and Reset keeps the scope", async () => {
    await show(league(), { kind: "conference", id: 2 });
    expect(count_text()).toBe("20 players");
    fireEvent.change(screen.getByLabelText("Player, school, or conference"), { target: { value: "  BIRCH " } });
    await settle();
    expect(count_text()).toBe("20 players");
    fireEvent.change(screen.getByLabelText("Player, school, or conference"), { target: { value: "alder" } });
    await settle();
    expect(screen.getByText("No matching players")).toBeTruthy();
    expect(document.querySelector(".pager")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Reset" }));
    await settle();
    expect(count_text()).toBe("20 players");
    expect(screen.queryByRole("button", { name: "Reset" })).toBeNull();
  });

  it("filters by position and class", async () => {
    await show();
    fireEvent.click(screen.getByRole("button", { name: "All positions" }));
    await settle();
    fireEvent.click(screen.getByRole("option", { name: "RP" }));
    await settle();
    expect(count_text()).toBe("20 players");
    fireEvent.click(screen.getByRole("button", { name: "All classes" }));
    await settle();
    fireEvent.click(screen.getByRole("option", { name: "Unclassified" }));
    await settle();
    expect(count_text()).toBe("0 players");
    fireEvent.click(screen.getByRole("button", { name: "Reset" }));
    await settle();
    expect(count_text()).toBe("120 players");
  });

  it("goes back to the first page when the filters change", async () => {
    await show();
    fireEvent.click(screen.getByLabelText("Next page"));
    await settle();
    expect(status_text()).toBe("51–100 of 120");
    fireEvent.change(screen.getByLabelText("Player, school, or conference"), { target: { value: "Lane1" } });
    await settle();
    // Lane1, Lane10..Lane19, Lane100..Lane120.
    expect(status_text()).toBe("1–32 of 32");
  });

  it("sorts pitchers below every hitter by a hitting rating", async () => {
    await show();
    fireEvent.click(screen.getByTitle("Contact").querySelector("button") as HTMLElement);
    await settle();
    fireEvent.click(screen.getByLabelText("Last page"));
    await settle();
    // Descending by contact: the twenty pitchers (-1) fill the last page.
    expect(shown_ids()).toEqual(Array.from({ length: 20 }, (_, i) => String(101 + i)));
    const header = screen.getByTitle("Contact");
    expect(header.getAttribute("aria-sort")).toBe("descending");
    expect(header.getAttribute("title")).toBe("Contact");
  });

  it("highlights the user's players", async () => {
    await show();
    const row = screen.getByRole("table").querySelector('tbody tr[data-key="1"]') as HTMLElement;
    expect(row.className).toContain("is-me");
  });

  it("says when the league has nobody", async () => {
    await show([]);
    expect(screen.getByText("No rostered players")).toBeTruthy();
  });

  it("shows a failure with its retry", async () => {
    await show("database error: disk I/O error");
    expect(screen.getByText("database error: disk I/O error")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Retry ratings" }));
    await settle();
    await act(async () => undefined);
    expect(screen.getByText("No rostered players")).toBeTruthy();
  });
});
