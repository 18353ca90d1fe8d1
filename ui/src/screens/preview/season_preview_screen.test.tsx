import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SeasonPreview } from "../../api/commands";
import { rename } from "../../naming/naming";
import { DEFAULT_BRACKET } from "./season_preview_rules";
import { SeasonPreviewBody } from "./season_preview_screen";

afterEach(cleanup);

const player = (id: number, slot: string) => ({
  slot,
  player: {
    id,
    name: `Sam Lane${id}`,
    position: "SS" as const,
    class: "JR",
    ovr: 55,
    line: ".301/.380/.450, 6 HR",
    war: 1.2,
  },
});

function preview(over: Partial<SeasonPreview> = {}): SeasonPreview {
  return {
    year: 2027,
    school: "Alder State",
    conference: "EA",
    poll_rank: 31,
    conf_poll_rank: 2,
    conf_size: 8,
    power: 57.26,
    power_rank: 12,
    units: [
      { label: "Lineup", value: 58.1, national: 11, conference: 2, last: null },
      { label: "Defense", value: 51.2, national: 40, conference: 3, last: null },
      { label: "Rotation", value: 60.3, national: 3, conference: 1, last: null },
      { label: "Bullpen", value: 49.9, national: 52, conference: 5, last: null },
    ],
    projection: {
      wins: 33.4,
      losses: 22.6,
      conf_wins: 16.2,
      conf_losses: 13.8,
      conf_place: 2,
      win_counts: Array.from({ length: 57 }, (_, n) => (Math.abs(n - 33) < 5 ? 10 : 0)),
      conf_title: 0.22,
      conf_tournament: 0.18,
      field: 0.61,
      national_seed: 0.12,
      super_regional: 0.2,
      cws: 0.04,
      champion: 0,
    },
    conference_table: [
      {
        program_id: 4,
        school: "Alder State",
        poll_rank: 31,
        power: 57.3,
        wins: 33,
        losses: 23,
        conf_wins: 16,
        conf_losses: 14,
        conf_title: 0.22,
        field: 0.61,
      },
      {
        program_id: 9,
        school: "Birch Tech",
        poll_rank: 8,
        power: 60.1,
        wins: 38,
        losses: 18,
        conf_wins: 19,
        conf_losses: 11,
        conf_title: 0.5,
        field: 0.9,
      },
    ],
    last: null,
    last_regular: null,
    last_poll_rank: null,
    schedule: [
      {
        week: 1,
        days: ["Fri", "Sat", "Sun"],
        opponent_id: 9,
        opponent: "Birch Tech",
        home: true,
        conference: true,
        poll_rank: 8,
        power: 60.1,
        win_prob: 0.44,
        expected_wins: 1.32,
        record: null,
      },
      {
        week: 2,
        days: ["Tue"],
        opponent_id: 12,
        opponent: "Cedar",
        home: false,
        conference: false,
        poll_rank: null,
        power: 45,
        win_prob: 0.7,
        expected_wins: 0.7,
        record: [1, 0],
      },
    ],
    sos_rank: 21,
    home_games: 30,
    away_games: 26,
    ranked_series: 1,
    returning: 27,
    newcomers: [],
    departures: [],
    war_returning: null,
    lineup: [player(1, "1"), player(2, "2")],
    staff: [player(3, "SP1")],
    breakouts: [],
    outlook: ["Alder State opens unranked.", "The rotation leads the way."],
    ...over,
  };
}

describe("season preview page", () => {
  it("shows a first season with its empty states and no changes", () => {
    render(<SeasonPreviewBody p={preview()} rules={DEFAULT_BRACKET} onEdit={() => {}} />);
    expect(screen.getByText("NR")).toBeTruthy();
    expect(screen.getByText(/Picked 2nd of 8 in the/)).toBeTruthy();
    expect(screen.getByText("First season")).toBeTruthy();
    expect(screen.getByText("No one from last season's roster left.")).toBeTruthy();
    expect(screen.getByText("No freshmen")).toBeTruthy();
    expect(screen.getByText("No gains recorded")).toBeTruthy();
    expect(screen.getByText("27 returning · 0 new")).toBeTruthy();
    expect(screen.queryByText(/from last year|Even with last year/)).toBeNull();
    expect(screen.getByRole("img", { name: "Projected 33 wins, likely 31 to 36" })).toBeTruthy();
  });

  it("shows last season, unit changes, departures and risers", () => {
    const units = preview().units.map((u, i) => ({ ...u, last: [58.0, 49.0, 62.1, 49.9][i]! }));
    const p = preview({
      units,
      poll_rank: 7,
      last: {
        program_id: 4,
        school: "Alder State",
        conference: "EA",
        year: 2026,
        w: 35,
        l: 21,
        conf_w: 17,
        conf_l: 13,
        conf_rank: 2,
        rpi_rank: 30,
        class_rank: null,
        finish: "none",
        prestige_before: 50,
        prestige_after: 52,
        runs_for: 300,
        runs_against: 250,
        coach_id: 1,
        coach: "Coach",
      },
      last_regular: [33, 20],
      last_poll_rank: 12,
      departures: [{ id: 40, name: "Old Hand", position: "CF", class: "SR", ovr: 60, line: ".280, 9 HR", war: 2.34 }],
      breakouts: [{ id: 41, name: "Big Jump", position: "RP", before: 44, after: 51 }],
      war_returning: 0.724,
    });
    render(<SeasonPreviewBody p={p} rules={DEFAULT_BRACKET} onEdit={() => {}} />);
    expect(screen.getByText("No. 7")).toBeTruthy();
    expect(screen.getByText("33-20")).toBeTruthy();
    expect(screen.getByText("RPI 30 · Preseason No. 12")).toBeTruthy();
    const unit = (label: string) => within(screen.getByRole("group", { name: label }));
    expect(unit("Lineup").getByText("Even with last year")).toBeTruthy();
    expect(unit("Defense").getByText("+2.2 from last year")).toBeTruthy();
    expect(unit("Rotation").getByText("\u22121.8 from last year")).toBeTruthy();
    expect(screen.getByText("2.3 WAR").getAttribute("title")).toBe(".280, 9 HR");
    expect(screen.getByText("+7")).toBeTruthy();
    expect(screen.getByText("27 returning · 0 new · 72% of WAR back")).toBeTruthy();
    expect(screen.getByText("Last season (33)")).toBeTruthy();
  });

  it("writes the odds, the schedule's series and the conference table", () => {
    render(<SeasonPreviewBody p={preview()} rules={{ field: 16, conference_tournaments: "none" }} onEdit={() => {}} />);
    expect(screen.queryByText("Conference tournament")).toBeNull();
    expect(screen.getByText("Super regional").closest("[title]")?.getAttribute("title")).toBe("Made the field");
    expect(screen.getByText("National seed").closest("[title]")?.getAttribute("title")).toBe("A top-8 seed");
    expect(screen.getByText("National title").closest("div")?.textContent).toContain("OTB");
    const schedule = within(screen.getByRole("table", { name: "Schedule" }));
    expect(schedule.getByText("Fri–Sun")).toBeTruthy();
    expect(schedule.getByText("1.3 of 3")).toBeTruthy();
    expect(schedule.getByText("1-0")).toBeTruthy();
    const table = within(screen.getByRole("table", { name: "EA outlook" }));
    expect(table.getByText(rename("NCAA"))).toBeTruthy();
    expect(table.getByText("Alder State").closest("tr")?.className).toContain("sp-is-user");
  });

  it("opens Lineup & Staff from either Edit button and shows the chance of n or more wins on hover", () => {
    const onEdit = vi.fn();
    render(<SeasonPreviewBody p={preview()} rules={DEFAULT_BRACKET} onEdit={onEdit} />);
    for (const button of screen.getAllByRole("button", { name: "Edit" })) fireEvent.click(button);
    expect(onEdit).toHaveBeenCalledTimes(2);
    const chart = screen.getByRole("img", { name: /Projected/ });
    chart.getBoundingClientRect = () => ({
      left: 0,
      width: 420,
      top: 0,
      height: 150,
      right: 420,
      bottom: 150,
      x: 0,
      y: 0,
      toJSON: () => ({}),
    });
    fireEvent.mouseMove(chart, { clientX: 210 });
    expect(screen.getByText(/^\d+\+ wins$/)).toBeTruthy();
    fireEvent.mouseLeave(chart);
    expect(screen.getByText("33 wins")).toBeTruthy();
  });
});
