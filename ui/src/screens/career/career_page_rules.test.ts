import { describe, expect, it } from "vitest";
import type { CareerSeason } from "../../api/commands";
import { season, stop } from "../../parts/coach_test_data";
import {
  best_season,
  career_tiles,
  chart_label,
  chart_layout,
  column_at,
  grade_scale,
  job_card,
  tip_shift,
} from "./career_page_rules";

// Newest first, as the back end answers.
function seasons(n: number, grade: (i: number) => number = () => 3): CareerSeason[] {
  return Array.from({ length: n }, (_, i) => season(2026 + n - i, { grade: grade(n - 1 - i) }));
}

describe("career tiles", () => {
  it("shows a first-season user his empty record and nothing graded yet", () => {
    expect(career_tiles({ seasons: [], stops: [stop(8, 2027)], reputation: 0 })).toEqual({
      record: { value: "0-0", sub: "— · 0 seasons" },
      tournaments: { value: "0", sub: "0 Championship Series · 0 titles", team: false },
      best: { value: "—", sub: "Graded at Season Review" },
      reputation: { value: "—", sub: "What other ADs see" },
    });
  });

  it("sums the stops, counts one season and one title in the singular", () => {
    const t = career_tiles({
      seasons: [season(2027, { grade: 9.5, verdict: "exceeded", w: 40, l: 18 })],
      stops: [
        stop(8, 2027, { w: 40, l: 18, tournaments: 1, omaha: 1, titles: 1 }),
        stop(3, 2020, { w: 30, l: 30, ended: "left" }),
      ],
      reputation: 61.5,
    });
    expect(t.record).toEqual({ value: "70-48", sub: ".593 · 1 season" });
    expect(t.tournaments).toEqual({ value: "1", sub: "1 Championship Series · 1 title", team: true });
    expect(t.best).toEqual({ value: "2027", sub: "Vale · 40-18 · Exceeded" });
    expect(t.reputation.value).toBe("62");
  });

  it("takes the newest of equal best grades", () => {
    const list = [
      season(2030, { grade: 5 }),
      season(2029, { grade: 7 }),
      season(2028, { grade: 7 }),
      season(2027, { grade: -3 }),
    ];
    expect(best_season(list)?.year).toBe(2029);
    expect(best_season([])).toBeNull();
  });
});

describe("current job card", () => {
  it("shows the ongoing stop with or without a mandate, and between jobs only without one", () => {
    const ongoing = stop(8, 2025);
    expect(job_card([ongoing, stop(3, 2020, { ended: "left" })], null)).toEqual({
      kind: "job",
      stop: ongoing,
      mandate: null,
    });
    expect(job_card([stop(3, 2020, { ended: "fired" })], null)).toEqual({ kind: "between" });
    expect(job_card([], null)).toEqual({ kind: "between" });
  });
});

describe("grade chart", () => {
  it("scales to the largest grade up to a multiple of 5, at least 15", () => {
    const cases: Array<[number[], number]> = [
      [[], 15],
      [[3, -2], 15],
      [[15], 15],
      [[15.1], 20],
      [[-22], 25],
      [[40, -3], 40],
    ];
    for (const [grades, c] of cases) expect(grade_scale(grades), grades.join()).toBe(c);
  });

  it("labels every third year of 30 on a 400-wide plot, the newest among them", () => {
    const layout = chart_layout(seasons(30), 400 + 40 + 72);
    expect(layout.step).toBe(3);
    const labelled = layout.columns.flatMap((c, i) => (c.year === null ? [] : [i]));
    expect(labelled).toContain(29);
    expect(labelled.length).toBe(10);
    expect(layout.columns[29]?.year).toBe("’56");
  });

  it("labels every column while they fit, and the newest of a crowded narrow chart", () => {
    expect(chart_layout(seasons(5), 800).columns.every((c) => c.year !== null)).toBe(true);
    const narrow = chart_layout(seasons(7), 40 + 72 + 80);
    expect(narrow.step).toBe(4);
    expect(narrow.columns.map((c) => c.year !== null)).toEqual([false, false, true, false, false, false, true]);
  });

  it("sizes columns for at least twelve seasons and bars to half a column, at most 28", () => {
    const few = chart_layout(seasons(2), 40 + 72 + 1200);
    expect(few.columns[0]?.width).toBe(100);
    expect(few.columns[0]?.bar.width).toBe(28);
    const many = chart_layout(seasons(40), 40 + 72 + 400);
    expect(many.columns[0]?.bar.width).toBe(5);
  });

  it("draws a grade under one unit as a sliver across the zero line, and clamps at the edge", () => {
    const layout = chart_layout([season(2028, { grade: 40 }), season(2027, { grade: 0.1 })], 600);
    const [small, big] = layout.columns;
    expect(small?.bar).toMatchObject({ sliver: true, y: 87, height: 2 });
    expect(layout.scale).toBe(40);
    expect(big?.bar).toMatchObject({ sliver: false, y: 26, height: 62, radius: 4 });
    const over = chart_layout([season(2028, { grade: -99 }), season(2027, { grade: 30 })], 600);
    expect(over.scale).toBe(99 + 1);
  });

  it("colours bars by verdict, a fired season bad, and marks where the school changes", () => {
    const list = [
      season(2030, { program_id: 3, school: "Arbor", verdict: "exceeded", grade: 9 }),
      season(2029, { verdict: "met", grade: 9, fired: true }),
      season(2028, { verdict: "met", grade: 1 }),
      season(2027, { verdict: "fell_short", grade: -6 }),
    ];
    const cols = chart_layout(list, 700).columns;
    expect(cols.map((c) => c.tone)).toEqual(["bad", "faint", "bad", "good"]);
    expect(cols.map((c) => c.school)).toEqual(["Vale", null, null, "Arbor"]);
    expect(cols.map((c) => c.divider)).toEqual([false, false, false, true]);
  });

  it.each([
    ["the plot's left edge", 0, 0],
    ["inside the first column", 0.05, 0],
    ["inside the second column", 0.1, 1],
    ["past the last season", 0.5, null],
    ["the plot's right edge", 1, null],
  ])("finds the column under the pointer at %s", (_, share, column) => {
    // Two seasons on a 1200-wide plot: columns 100 wide from x = 40.
    expect(column_at(chart_layout(seasons(2), 40 + 72 + 1200), share)).toBe(column);
  });

  it.each([
    [40, "0%"],
    [89, "0%"],
    [90, "-50%"],
    [510, "-50%"],
    [511, "-100%"],
  ])("opens the tip over a column centred at %i of 600 inwards by %s", (centre, shift) => {
    expect(tip_shift(centre, 600)).toBe(shift);
  });

  it("reads out every season's grade, oldest first", () => {
    expect(chart_label([season(2028, { grade: -3.6 }), season(2027, { grade: 8 })])).toBe(
      "Grade by season: 2027 +8, 2028 \u22124",
    );
  });
});
