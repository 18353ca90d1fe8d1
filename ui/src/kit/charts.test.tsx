import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  is_labelled,
  label_step,
  line_pieces,
  nearest_index,
  overall_y,
  OverallBars,
  side_labels,
  stack_scale,
  stack_segments,
  StackChart,
  trend_scale,
  TrendChart,
  type ChartSeries,
  type TrendPoint,
} from "./charts";

let width = 400;
beforeEach(() => {
  width = 400;
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(() => width);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function labelled(count: number, plot_width: number, spacing: number): number[] {
  const step = label_step(count, plot_width, spacing);
  return Array.from({ length: count }, (_, i) => i).filter((i) => is_labelled(i, count, step));
}

describe("axis labels", () => {
  it.each([
    ["30 seasons on a 320px plot label every 5th, ending at the last", 30, 320, 48, [4, 9, 14, 19, 24, 29]],
    ["a few seasons all get labels", 4, 320, 48, [0, 1, 2, 3]],
    ["a plot too narrow for one label still labels the last point", 5, 20, 48, [4]],
    ["31 seasons keep the last and step back from it", 31, 320, 48, [0, 6, 12, 18, 24, 30]],
    ["budget bars space labels by 44", 12, 176, 44, [2, 5, 8, 11]],
    ["a single season", 1, 320, 48, [0]],
  ])("%s", (_, count, plot, spacing, expected) => {
    expect(labelled(count, plot, spacing)).toEqual(expected);
  });
});

describe("scales", () => {
  it("overall bars keep values on the 20 to 80 scale", () => {
    const h = 76;
    expect(overall_y(80, h)).toBe(18);
    expect(overall_y(95, h)).toBe(18);
    expect(overall_y(20, h)).toBe(76);
    expect(overall_y(5, h)).toBe(76);
    expect(overall_y(50, h)).toBe(47);
  });

  it("a trend of one point sits in the middle of the plot", () => {
    const s = trend_scale(400, 200, 1, [0, 1]);
    expect(s.x(0)).toBe(48 + 320 / 2);
  });

  it("a trend domain with equal ends does not divide by zero", () => {
    const s = trend_scale(400, 200, 3, [0.3, 0.3]);
    expect(Number.isFinite(s.y(0.3))).toBe(true);
    expect(Number.isFinite(s.y(0.5))).toBe(true);
  });

  it.each([
    ["the top end at the top", 0.4, false, 24],
    ["values above the domain at the top", 0.9, false, 24],
    ["values below it at the bottom", 0.1, false, 172],
    ["an inverted scale puts the low end on top", 0.2, true, 24],
  ])("trend values: %s", (_, v, invert, y) => {
    expect(trend_scale(400, 200, 5, [0.2, 0.4], invert).y(v)).toBeCloseTo(y, 9);
  });

  it.each([
    [0.5, 5, 2],
    [0.49, 5, 2],
    [0.6, 5, 2],
    [0.63, 5, 3],
    [-0.2, 5, 0],
    [1.4, 5, 4],
    [0.7, 1, 0],
  ])("the pointer at %s of a plot of %s points picks point %s", (share, count, index) => {
    expect(nearest_index(share, count)).toBe(index);
  });

  it("stack values above the last tick are drawn at the top of the scale", () => {
    const s = stack_scale(628, 240, 4, [-1000, 0, 1000, 2000]);
    expect(s.y(2000)).toBe(16);
    expect(s.y(9000)).toBe(16);
    expect(s.y(-5000)).toBe(16 + 196);
  });

  it("a stack scale of one tick, or none, still divides by something", () => {
    expect(Number.isFinite(stack_scale(628, 240, 4, [0]).y(0))).toBe(true);
    const none = stack_scale(628, 240, 4, []);
    expect([none.low, none.high]).toEqual([0, 1]);
  });
});

describe("trend line", () => {
  it("a missing season breaks the line into pieces", () => {
    const points: TrendPoint[] = [1, 2, null, 4, 5].map((v, i) => ({ label: String(2020 + i), value: v }));
    expect(line_pieces(points)).toEqual([
      [0, 1],
      [3, 4],
    ]);
    const { container } = render(<TrendChart name="HR" points={points} domain={[0, 5]} />);
    expect(container.querySelectorAll("polyline.chart-line")).toHaveLength(2);
    expect(container.querySelectorAll("circle.chart-dot")).toHaveLength(4);
    expect(screen.getByRole("img").getAttribute("aria-label")).toBe(
      "HR by season: 2020 1, 2021 2, 2022 none, 2023 4, 2024 5",
    );
  });

  it("draws nothing until its container has a width", () => {
    width = 0;
    const { container } = render(<TrendChart name="HR" points={[{ label: "2027", value: 3 }]} domain={[0, 5]} />);
    expect(container.querySelector("svg")).toBeNull();
  });

  it("writes its ticks through the tick format", () => {
    const { container } = render(
      <TrendChart
        name="ERA"
        points={[{ label: "2027", value: 3 }]}
        domain={[0, 6]}
        ticks={[0, 3, 6]}
        format={(v) => v.toFixed(2)}
        tickFormat={(v) => String(v)}
      />,
    );
    expect([...container.querySelectorAll("text.chart-tick")].map((t) => t.textContent)).toEqual(["0", "3", "6"]);
  });
});

describe("overall bars", () => {
  it("reads its values and marks the latest season", () => {
    const { container } = render(
      <OverallBars
        points={[
          { label: "FR", value: 44 },
          { label: "SO", value: 52 },
        ]}
      />,
    );
    expect(screen.getByRole("img").getAttribute("aria-label")).toBe("OVR by season: 44, 52");
    const bars = [...container.querySelectorAll("g > rect")];
    expect(bars.map((b) => b.getAttribute("fill"))).toEqual(["var(--border-strong)", "var(--team-accent)"]);
  });
});

const SERIES: ChartSeries[] = [
  { name: "Tickets", color: "#111" },
  { name: "Boosters", color: "#222" },
  { name: "Television", color: "#333" },
];
const COSTS: ChartSeries[] = [
  { name: "Salaries", color: "#444" },
  { name: "Facilities", color: "#555" },
];

describe("stacked budget bars", () => {
  const scale = stack_scale(628, 240, 4, [-1000, 0, 1000, 2000]);

  it("stacks revenue up from zero and expenses down, each part but the first a little apart", () => {
    const segments = stack_segments({ label: "2027", parts: [500, 300, 0], negatives: [400, 200] }, scale);
    const zero = scale.y(0);
    expect(segments.map((s) => [s.negative, s.series])).toEqual([
      [false, 0],
      [false, 1],
      [true, 0],
      [true, 1],
    ]);
    const [tickets, boosters, salaries, facilities] = segments as [
      (typeof segments)[0],
      (typeof segments)[0],
      (typeof segments)[0],
      (typeof segments)[0],
    ];
    expect(tickets.bottom).toBe(zero);
    expect(boosters.bottom).toBeCloseTo(tickets.top - 2, 9);
    expect(boosters.top).toBeCloseTo(scale.y(800), 9);
    expect(salaries.top).toBeCloseTo(zero + 2, 9);
    expect(facilities.top).toBeCloseTo(scale.y(-400) + 4, 9);
    expect(facilities.bottom).toBeCloseTo(scale.y(-600), 9);
  });

  it("draws no revenue bar for parts of zero and never a negative part", () => {
    expect(stack_segments({ label: "2027", parts: [0, 0, 0], negatives: [] }, scale)).toEqual([]);
    expect(stack_segments({ label: "2027", parts: [-300, 200], negatives: [-50] }, scale).map((s) => s.series)).toEqual(
      [1],
    );
  });

  it("labels the last bar's tall parts and drops labels that would crowd", () => {
    const segments = [
      { series: 0, negative: false, top: 100, bottom: 150, value: 1 },
      { series: 1, negative: false, top: 90, bottom: 98, value: 1 },
      { series: 2, negative: false, top: 60, bottom: 88, value: 1 },
      { series: 0, negative: true, top: 154, bottom: 180, value: 1 },
    ];
    expect(side_labels(segments, SERIES, "Expenses")).toEqual([
      { text: "Expenses", y: 167 },
      { text: "Tickets", y: 125 },
      { text: "Television", y: 74 },
    ]);
    const crowded = [
      { series: 0, negative: false, top: 120, bottom: 140, value: 1 },
      { series: 0, negative: true, top: 141, bottom: 145, value: 1 },
    ];
    expect(side_labels(crowded, SERIES, "Expenses").map((l) => l.text)).toEqual(["Expenses"]);
  });

  it("reads revenue and expenses by season and lists every series in the legend", () => {
    const { container } = render(
      <StackChart
        name="Revenue"
        negativeName="Expenses"
        series={SERIES}
        negatives={COSTS}
        points={[
          { label: "2027", parts: [500, 300, 0], negatives: [400, 200] },
          { label: "2028", parts: [0, 0, 0], negatives: [100, 0] },
        ]}
        ticks={[-1000, 0, 1000]}
        format={(v) => `$${v}`}
      />,
    );
    expect(screen.getByRole("img").getAttribute("aria-label")).toBe(
      "Revenue and Expenses by season: 2027: revenue $800, Expenses $600, 2028: revenue $0, Expenses $100",
    );
    expect([...container.querySelectorAll(".legend-item")].map((l) => l.textContent)).toEqual([
      "Tickets",
      "Boosters",
      "Television",
      "Salaries",
      "Facilities",
    ]);
    expect(container.querySelectorAll(".chart-part")).toHaveLength(5);
  });
});
