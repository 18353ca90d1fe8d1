import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { BattingLines, PitchingLines, type BattingCounts, type PitchingCounts } from "./box_lines";

afterEach(cleanup);

const bat = (player_id: number, ab: number, h: number, so: number): BattingCounts => ({
  player_id,
  ab,
  r: 0,
  h,
  rbi: h,
  bb: 0,
  so,
});
const arm = (player_id: number, outs: number): PitchingCounts => ({
  player_id,
  outs,
  h: 1,
  r: 0,
  er: 0,
  bb: 0,
  so: 2,
  pitches: 15,
});

// Every row's cell texts, head and totals included.
function texts(label: string): string[][] {
  const table = screen.getByRole("table", { name: label });
  return Array.from(table.querySelectorAll("tr")).map((r) => Array.from(r.children).map((c) => c.textContent ?? ""));
}

describe("a side's batting and pitching lines", () => {
  it("total the batting counts over every line, a player batting twice counted twice", () => {
    const rows = [bat(1, 4, 2, 1), bat(2, 1, 0, 1), bat(1, 1, 1, 0)];
    render(
      <BattingLines
        rows={rows}
        label="Batting"
        className="b"
        head="Batting"
        nameClass="n"
        totals
        rowKey={(r, i) => `${r.player_id}-${i}`}
        name={(r) => `#${r.player_id}`}
      />,
    );
    expect(texts("Batting")).toEqual([
      ["Batting", "AB", "R", "H", "RBI", "BB", "SO"],
      ["#1", "4", "0", "2", "2", "0", "1"],
      ["#2", "1", "0", "0", "0", "0", "1"],
      ["#1", "1", "0", "1", "1", "0", "0"],
      ["Totals", "6", "0", "3", "3", "0", "2"],
    ]);
  });

  it.each([
    [0, "0.0"],
    [2, "0.2"],
    [25, "8.1"],
  ])("give %i outs as %s innings, with no totals row", (outs, innings) => {
    render(
      <PitchingLines
        rows={[arm(9, outs)]}
        label="Pitching"
        className="p"
        head="Pitching"
        nameClass="n"
        name={() => "Arm"}
      />,
    );
    expect(texts("Pitching")).toEqual([
      ["Pitching", "IP", "H", "R", "ER", "BB", "SO", "PC"],
      ["Arm", innings, "1", "0", "0", "0", "2", "15"],
    ]);
  });

  it("make the name its row's header where no name class is given, and title the heads when asked", () => {
    render(
      <BattingLines rows={[bat(3, 3, 1, 0)]} label="Lines" className="b" head="Ours" titles name={() => "Cole"} />,
    );
    expect(screen.getByRole("rowheader", { name: "Cole" })).toBeTruthy();
    expect(screen.getByRole("columnheader", { name: "AB" }).getAttribute("title")).toBe("At bats");
  });
});
