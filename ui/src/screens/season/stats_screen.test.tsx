import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { TeamBattingLine, TeamFieldingRow, TeamPitchingLine } from "../../api/commands";
import { babip, batting_avg, era, k9, k_bb, share, whip } from "../../parts/stat_rates";
import { StatsTables } from "../../parts/team_stats_tables";

afterEach(cleanup);

function bat(over: Partial<TeamBattingLine> = {}): TeamBattingLine {
  return {
    player_id: 1,
    name: "Al Bo",
    position: "SS",
    g: 10,
    pa: 40,
    ab: 36,
    r: 5,
    h: 12,
    doubles: 2,
    triples: 1,
    hr: 1,
    rbi: 8,
    bb: 3,
    so: 6,
    hbp: 1,
    sb: 2,
    cs: 0,
    sf: 0,
    war: 0.04,
    ...over,
  };
}

function pitch(over: Partial<TeamPitchingLine> = {}): TeamPitchingLine {
  return {
    player_id: 2,
    name: "Cy Di",
    position: "SP",
    g: 3,
    gs: 3,
    w: 2,
    l: 1,
    sv: 0,
    outs: 20,
    h: 15,
    r: 6,
    er: 5,
    bb: 4,
    so: 18,
    hr: 1,
    hbp: 0,
    fip_base: 10,
    war: 0.6,
    ...over,
  };
}

function field(position: TeamFieldingRow["position"], player_id: number): TeamFieldingRow {
  return {
    player_id,
    name: `P${player_id}`,
    year: 2027,
    program_id: 1,
    position,
    g: 3,
    pa: 10,
    outs: 27,
    po: 5,
    a: 2,
    e: 0,
    oaa: 0.3,
    fld: 0.2,
    rng: 0.1,
    arm: 0,
    frm: 1.25,
  };
}

describe("Stats", () => {
  it("says no games are played before the first game", () => {
    render(<StatsTables stats={{ batting: [], pitching: [], fielding: [] }} />);
    expect(screen.getByText("No games played")).toBeTruthy();
  });

  it("shows innings as baseball writes them and fills Frm only for catchers", () => {
    render(
      <StatsTables stats={{ batting: [bat()], pitching: [pitch()], fielding: [field("C", 3), field("SS", 4)] }} />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Pitching" }));
    expect(screen.getByRole("cell", { name: "6.2" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Fielding" }));
    expect(screen.queryByRole("group", { name: "Stat detail" })).toBeNull();
    const rows = within(screen.getByRole("table")).getAllByRole("row").slice(1);
    const frm = rows.map((r) => within(r).getAllByRole("cell").at(-2)?.textContent);
    expect(frm.sort()).toEqual(["", "1.3"]);
  });

  it("computes rates with their empty cases", () => {
    expect(batting_avg(bat({ ab: 0, h: 0 }))).toEqual({ sort: 0, text: "---" });
    expect(batting_avg(bat()).text).toBe(".333");
    expect(babip(bat({ ab: 3, so: 3, hr: 0, sf: 0 })).text).toBe("---");
    expect(share(3, 40).text).toBe("7.5%");
    expect(era(pitch({ outs: 0 }))).toEqual({ sort: 99, text: "---" });
    expect(era(pitch()).text).toBe("6.75");
    expect(whip(pitch()).text).toBe("2.85");
    expect(k9(pitch({ outs: 0 }), 1)).toEqual({ sort: 0, text: "---" });
    expect(k9(pitch(), 1).text).toBe("24.3");
    expect(k_bb(pitch({ bb: 0 })).text).toBe("---");
  });
});
