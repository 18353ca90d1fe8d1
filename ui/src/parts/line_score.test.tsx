import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { LineScoreTable, type LineScoreSide } from "./line_score";

afterEach(cleanup);

const side = (name: string, cells: string[], runs: number, className?: string): LineScoreSide => ({
  name,
  cells,
  runs,
  hits: runs + 3,
  errors: 1,
  className,
});

// Each row's cells as [text, class] pairs, head first.
function rows(): [string | null, string][][] {
  const table = screen.getByRole("table", { name: "Line score" });
  return Array.from(table.querySelectorAll("tr")).map((r) =>
    Array.from(r.children).map((c) => [c.textContent, c.className]),
  );
}

describe("the line score table", () => {
  it.each([
    ["nine innings", 9, 9],
    ["a short row pads to nine", 4, 9],
    ["extra innings widen every row", 11, 11],
  ])("%s", (_, innings, columns) => {
    const cells = Array.from({ length: innings }, (_, i) => String(i % 3));
    render(
      <LineScoreTable
        className="t"
        totalClass="tot"
        sides={[side("Away", cells, 5), side("Home", cells.slice(0, 2), 2)]}
      />,
    );
    const [head, away, home] = rows();
    expect(head?.map(([text]) => text)).toEqual([
      "",
      ...Array.from({ length: columns }, (_, i) => String(i + 1)),
      "R",
      "H",
      "E",
    ]);
    expect(away?.length).toBe(columns + 4);
    expect(home?.length).toBe(columns + 4);
    expect(away?.slice(-3).map(([text]) => text)).toEqual(["5", "8", "1"]);
    expect(home?.[3]?.[0]).toBe("");
    // Extra innings draw tighter, so the row still fits a narrow pane.
    expect(screen.getByRole("table", { name: "Line score" }).className).toBe(columns > 9 ? "t is-extra" : "t");
  });

  it.each([
    ["no inning in play", null, [], []],
    ["the top of the third", { inning: 2, side: 0 }, [3], [3]],
    ["the bottom of the first", { inning: 0, side: 1 }, [1], []],
  ] as const)("marks %s", (_, current, head_marked, away_marked) => {
    render(
      <LineScoreTable
        className="t"
        totalClass="tot"
        current={current}
        sides={[side("Away", ["1", "0", "2"], 3), side("Home", ["0", "0"], 0, "is-user")]}
      />,
    );
    const [head, away, home] = rows();
    const marked = (row: [string | null, string][] | undefined) =>
      (row ?? []).flatMap(([, cls], i) => (cls === "is-current" ? [i] : []));
    expect(marked(head)).toEqual(head_marked);
    expect(marked(away)).toEqual(away_marked);
    expect(marked(home)).toEqual(current?.side === 1 ? [current.inning + 1] : []);
    expect(screen.getAllByRole("row")[2]?.className).toBe("is-user");
  });

  it("puts the total's class on the runs head only when asked", () => {
    render(<LineScoreTable className="t" totalClass="tot" totalHead sides={[side("Away", [], 0)]} />);
    expect(screen.getByRole("columnheader", { name: "R" }).className).toBe("tot");
    cleanup();
    render(<LineScoreTable className="t" totalClass="tot" sides={[side("Away", [], 0)]} />);
    expect(screen.getByRole("columnheader", { name: "R" }).className).toBe("");
  });
});
