import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { GameState, LeaderRow, RecordBook, StatTable } from "../api/commands";
import type { JsonObject } from "../api/json";
import { ShellContext, type ShellApi } from "../context/context";
import { scripted } from "../context/test_fixtures";
import { LeadersPanel } from "./leaders_panel";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const SHELL = {
  game: { user_program_id: 2, phase: "regular_season", year: 2027 } as GameState,
  version: 1,
  team: null,
  pages: { program: false, conference: false },
  openConference: () => undefined,
} as unknown as ShellApi;

const META = {
  years: [2027],
  award_years: [],
  conferences: [{ id: 1, name: "Big West", abbrev: "BW" }],
  programs: [{ id: 2, school: "Avon" }],
};

const line: LeaderRow = {
  rank: 1,
  pa: 12,
  outs: 0,
  player_id: 9,
  name: "Al Ames",
  position: "SS",
  program_id: 2,
  school: "Avon",
  years: "2027",
  value: 0.4,
};
const table = (stat: string, rows: LeaderRow[] = []): StatTable => ({
  stat,
  title: `${stat} title`,
  format: "avg",
  rows,
});
const BOOK: RecordBook = { batting: [table("WAR"), table("AVG", [line])], pitching: [table("WAR"), table("ERA")] };

async function settle() {
  await act(async () => new Promise((r) => setTimeout(r, 0)));
}

function draw(answers: Record<string, (args: JsonObject) => unknown>) {
  const t = scripted({ records_meta: () => META, ...answers });
  setTransport(t.transport);
  render(
    <ShellContext.Provider value={SHELL}>
      <LeadersPanel mode="leaderboards" />
    </ShellContext.Provider>,
  );
  return t;
}

describe("LeadersPanel", () => {
  it("shows every board, empty ones with No qualifiers, and follows a board into the pitching WAR ranking", async () => {
    const t = draw({ leaders: () => BOOK, leaderboard: () => BOOK });
    await settle();
    expect(screen.getAllByText("No qualifiers")).toHaveLength(1);
    expect(screen.getByText(".400")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "AVG title: full ranking" }));
    await settle();
    expect(t.calls.at(-1)).toEqual({
      name: "leaderboard",
      args: {
        span: { kind: "season", year: 2027 },
        scope: { kind: "national" },
        stat: "AVG",
        pitching: false,
        page: { offset: 0, limit: 25 },
      },
    });
    expect(screen.getByRole("table", { name: "AVG title ranking" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Pitching" }));
    await settle();
    expect(t.calls.at(-1)?.args).toMatchObject({ stat: "WAR", pitching: true });
    fireEvent.click(screen.getByRole("button", { name: /All categories/ }));
    await settle();
    expect(t.calls.at(-1)?.name).toBe("leaders");
  });

  it("asks a long ranking a page at a time, searched pages too", async () => {
    const rows = (from: number, n: number) =>
      Array.from({ length: n }, (_, i) => ({
        ...line,
        rank: from + i + 1,
        player_id: from + i,
        name: `Player ${from + i + 1}`,
      }));
    const t = draw({
      leaders: () => BOOK,
      leaderboard: (args) => {
        const page = args.page as { offset: number; limit: number };
        const filter = args.filter as { search: string } | undefined;
        if (filter !== undefined)
          return {
            batting: [table("AVG", [{ ...line, rank: 60, player_id: 99, name: "Zed Quill" }])],
            pitching: [],
            total: 1,
            all: 60,
            offset: 0,
            positions: ["SS", "C"],
          };
        const offset = Math.min(page.offset, 50);
        return {
          batting: [table("AVG", rows(offset, Math.min(page.limit, 60 - offset)))],
          pitching: [],
          total: 60,
          offset,
          positions: ["SS", "C"],
        };
      },
    });
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "AVG title: full ranking" }));
    await settle();
    expect(screen.getByText("Player 1")).toBeTruthy();
    expect(screen.getByText(/Page/).textContent).toBe("Page 1 of 3");
    fireEvent.click(screen.getByRole("button", { name: "Last page" }));
    await settle();
    expect(t.calls.at(-1)?.args).toMatchObject({ page: { offset: 50, limit: 25 } });
    expect(screen.getByText(/Page/).textContent).toBe("Page 3 of 3");
    expect(screen.getByText("Player 51")).toBeTruthy();
    expect(screen.queryByText("Player 1")).toBeNull();
    // The search goes to the back end with the first page; the search box
    // stays the same element while the page loads.
    const search = screen.getByPlaceholderText("Player, school, or year");
    fireEvent.change(search, { target: { value: " quill" } });
    await settle();
    expect(t.calls.at(-1)?.args).toMatchObject({
      page: { offset: 0, limit: 25 },
      filter: { search: "quill", position: null, programId: null, sort: "rank" },
    });
    expect(screen.getByText("Zed Quill")).toBeTruthy();
    expect(screen.getByText("1 of 60")).toBeTruthy();
    expect(screen.getByPlaceholderText("Player, school, or year")).toBe(search);
  });

  it("shows a failure with Retry rankings, and asks again", async () => {
    let fail = true;
    const t = draw({ leaders: () => (fail ? Promise.reject("database error: busy") : BOOK) });
    await settle();
    expect(screen.getByText("database error: busy")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Retry rankings" }));
    await settle();
    expect(t.names().filter((n) => n === "leaders")).toHaveLength(2);
    expect(screen.getByText(".400")).toBeTruthy();
  });

  it("drops an answer that a newer request replaced", async () => {
    const slow: Array<() => void> = [];
    const t = scripted({ records_meta: () => META });
    setTransport({
      call: (name, args) => {
        if (name !== "leaders") return t.transport.call(name, args);
        const scope = (args.scope as { kind: string }).kind;
        const book: RecordBook = {
          batting: [table("AVG", [{ ...line, name: scope === "national" ? "Old Answer" : "New Answer" }])],
          pitching: [],
        };
        return new Promise((resolve) => (scope === "national" ? slow.push(() => resolve(book)) : resolve(book)));
      },
    });
    render(
      <ShellContext.Provider value={SHELL}>
        <LeadersPanel mode="leaderboards" />
      </ShellContext.Provider>,
    );
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Program" }));
    await settle();
    slow.forEach((resolve) => resolve());
    await settle();
    expect(screen.getByText("New Answer")).toBeTruthy();
    expect(screen.queryByText("Old Answer")).toBeNull();
  });

  it("says No games played before the first game", async () => {
    const t = scripted({ records_meta: () => ({ ...META, years: [] }) });
    setTransport(t.transport);
    render(
      <ShellContext.Provider value={SHELL}>
        <LeadersPanel mode="records" />
      </ShellContext.Provider>,
    );
    await settle();
    expect(screen.getByText("No games played")).toBeTruthy();
    expect(screen.queryByRole("group", { name: "Span" })).toBeNull();
    expect(t.names()).toEqual(["records_meta"]);
  });
});
