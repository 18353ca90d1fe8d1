// Small SVG charts of values by season, coloured from the theme: a player's
// overall rating as bars, one statistic as a trend line with a hover
// read-out, and revenue stacked above zero with expenses below it.
//
//   <OverallBars points={[{ label: "2027", value: 48 }, …]} />
//   <TrendChart name="AVG" points={…} domain={[0.2, 0.4]} ticks={[0.2, 0.3, 0.4]} format={…} />
//   <StackChart name="Revenue" negativeName="Expenses" series={…} negatives={…}
//               points={…} ticks={[-2e6, 0, 2e6, 4e6]} format={formatMoney} />
//
// TrendChart and StackChart take the width of their container and draw
// nothing until it has one; OverallBars has a fixed size.

import {
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type PointerEvent,
  type ReactNode,
  type RefObject,
} from "react";
import "./charts.css";

export type BarPoint = { label: string; value: number };
export type TrendPoint = { label: string; value: number | null; note?: string };
export type StackPoint = {
  label: string;
  parts: readonly number[];
  negatives: readonly number[];
  // Further lines of the read-out, each in the chart's format or its own.
  rows?: readonly (readonly [string, number, Format?])[];
};
export type ChartSeries = { name: string; color: string };

type Format = (value: number) => string;

function clamp(v: number, lo: number, hi: number): number {
  return Math.min(hi, Math.max(lo, v));
}

// How many points apart the axis labels stand so that each gets `spacing`
// pixels; the last point always keeps its label.
export function label_step(count: number, plot_width: number, spacing: number): number {
  return Math.max(1, Math.ceil(count / Math.max(1, Math.floor(plot_width / spacing))));
}

export function is_labelled(index: number, count: number, step: number): boolean {
  return index % step === (count - 1) % step;
}

// The share of an element's box the pointer is at, the same under any zoom.
function pointer_share(event: PointerEvent<Element>): { x: number; y: number } {
  const r = event.currentTarget.getBoundingClientRect();
  return {
    x: r.width > 0 ? (event.clientX - r.left) / r.width : 0,
    y: r.height > 0 ? (event.clientY - r.top) / r.height : 0,
  };
}

// The width of a chart's box, kept up to date as the window resizes.
export function useWidth(): [RefObject<HTMLDivElement | null>, number] {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    setWidth(Math.floor(element.clientWidth));
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver((entries) => {
      const box = entries[0]?.contentRect;
      if (box) setWidth(Math.floor(box.width));
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [ref, width];
}

// --- Overall rating by season ----------------------------------------------

const OVR_LOW = 20;
const OVR_HIGH = 80;

export function overall_y(value: number, plot_height: number): number {
  return plot_height - ((clamp(value, OVR_LOW, OVR_HIGH) - OVR_LOW) / (OVR_HIGH - OVR_LOW)) * (plot_height - 18);
}

export function OverallBars({
  points,
  width = 332,
  height = 96,
}: {
  points: readonly BarPoint[];
  width?: number;
  height?: number;
}) {
  const h = height - 20;
  const slot = width / Math.max(points.length, 1);
  const bar = Math.min(40, 0.45 * slot);
  const label = "OVR by season: " + points.map((p) => p.value).join(", ");
  return (
    <svg
      className="chart chart-bars"
      width={width}
      height={height}
      viewBox={`0 0 ${width} ${height}`}
      role="img"
      aria-label={label}
    >
      <rect x={0} y={0} width={width} height={h} rx={6} fill="var(--surface-2)" />
      <line className="chart-mid" x1={0} x2={width} y1={overall_y(50, h)} y2={overall_y(50, h)} />
      {points.map((p, i) => {
        const x = slot * i + slot / 2;
        const top = overall_y(p.value, h);
        const last = i === points.length - 1;
        return (
          <g key={i}>
            <rect
              x={x - bar / 2}
              y={top}
              width={bar}
              height={h - top}
              fill={last ? "var(--team-accent)" : "var(--border-strong)"}
            />
            <text className="chart-value" x={x} y={top - 5} textAnchor="middle">
              {Math.round(p.value)}
            </text>
            <text className="chart-label" x={x} y={height - 5} textAnchor="middle">
              {p.label}
            </text>
          </g>
        );
      })}
    </svg>
  );
}

// --- One statistic by season -------------------------------------------------

const TREND_LEFT = 48;
const TREND_RIGHT = 32;
const TREND_TOP = 24;
const TREND_BOTTOM = 28;

export type TrendScale = {
  plot_width: number;
  plot_height: number;
  x: (i: number) => number;
  y: (v: number) => number;
};

export function trend_scale(
  width: number,
  height: number,
  count: number,
  [low, high]: readonly [number, number],
  invert = false,
): TrendScale {
  const plot_width = Math.max(0, width - TREND_LEFT - TREND_RIGHT);
  const plot_height = height - TREND_TOP - TREND_BOTTOM;
  const span = high - low || 1;
  return {
    plot_width,
    plot_height,
    x: (i) => (count === 1 ? TREND_LEFT + plot_width / 2 : TREND_LEFT + (i / (count - 1)) * plot_width),
    y: (v) => {
      const t = (clamp(v, Math.min(low, high), Math.max(low, high)) - low) / span;
      return TREND_TOP + (invert ? t : 1 - t) * plot_height;
    },
  };
}

// Runs of consecutive points that have values; a missing season breaks the line.
export function line_pieces(points: readonly TrendPoint[]): number[][] {
  const pieces: number[][] = [];
  let current: number[] = [];
  points.forEach((p, i) => {
    if (p.value === null) {
      if (current.length) pieces.push(current);
      current = [];
    } else {
      current.push(i);
    }
  });
  if (current.length) pieces.push(current);
  return pieces;
}

export function nearest_index(share: number, count: number): number {
  if (count <= 1) return 0;
  return clamp(Math.round(share * (count - 1)), 0, count - 1);
}

function TrendGrid({ ticks, scale, tickFormat }: { ticks: readonly number[]; scale: TrendScale; tickFormat: Format }) {
  return ticks.map((t) => (
    <g key={t}>
      <line className="chart-grid" x1={TREND_LEFT} x2={TREND_LEFT + scale.plot_width} y1={scale.y(t)} y2={scale.y(t)} />
      <text className="chart-tick" x={40} y={scale.y(t)} textAnchor="end" dominantBaseline="middle">
        {tickFormat(t)}
      </text>
    </g>
  ));
}

// The line through the seasons that have values, and a dot on each, the
// hovered one larger.
function TrendLine({
  points,
  scale,
  hover,
}: {
  points: readonly TrendPoint[];
  scale: TrendScale;
  hover: number | null;
}) {
  return (
    <>
      {line_pieces(points).map((piece) =>
        piece.length > 1 ? (
          <polyline
            key={piece[0]}
            className="chart-line"
            points={piece.map((i) => `${scale.x(i)},${scale.y(points[i]?.value ?? 0)}`).join(" ")}
          />
        ) : null,
      )}
      {points.map((p, i) =>
        p.value === null ? null : (
          <circle key={i} className="chart-dot" cx={scale.x(i)} cy={scale.y(p.value)} r={i === hover ? 5 : 3.5} />
        ),
      )}
    </>
  );
}

// The hovered season's value, above its point.
function TrendPointReadout(props: { point: TrendPoint; x: number; scale: TrendScale; width: number; format: Format }) {
  const { point, x, scale, width, format } = props;
  return (
    <TrendReadout
      x={x}
      y={point.value === null ? TREND_TOP + scale.plot_height / 2 : scale.y(point.value)}
      width={width}
    >
      <div className="readout-title">{point.label}</div>
      <div className="readout-value num">{point.value === null ? "--" : format(point.value)}</div>
      {point.note !== undefined && <div className="readout-note">{point.note}</div>}
    </TrendReadout>
  );
}

export function TrendChart(props: {
  points: readonly TrendPoint[];
  domain: readonly [number, number];
  invert?: boolean;
  ticks?: readonly number[];
  name: string;
  height?: number;
  format?: Format;
  tickFormat?: Format;
}) {
  const { points, domain, invert = false, ticks = [], name, height = 200, format = String } = props;
  const tickFormat = props.tickFormat ?? format;
  const [box, width] = useWidth();
  const [hover, setHover] = useState<number | null>(null);
  const n = points.length;
  const scale = trend_scale(width, height, n, domain, invert);
  const step = label_step(n, scale.plot_width, 48);
  const label = `${name} by season: ` + points.map((p) => `${p.label} ${p.value ?? "none"}`).join(", ");
  const hovered = hover === null ? undefined : points[hover];

  const on_move = (event: PointerEvent<SVGRectElement>) => {
    if (n > 0) setHover(nearest_index(pointer_share(event).x, n));
  };

  return (
    <div className="chart-box" ref={box} style={{ height }}>
      {width > 0 && (
        <svg
          className="chart chart-trend"
          width={width}
          height={height}
          viewBox={`0 0 ${width} ${height}`}
          role="img"
          aria-label={label}
        >
          <TrendGrid ticks={ticks} scale={scale} tickFormat={tickFormat} />
          {points.map((p, i) =>
            is_labelled(i, n, step) ? (
              <text key={i} className="chart-label" x={scale.x(i)} y={height - 8} textAnchor="middle">
                {p.label}
              </text>
            ) : null,
          )}
          {hover !== null && (
            <line
              className="chart-guide"
              x1={scale.x(hover)}
              x2={scale.x(hover)}
              y1={TREND_TOP}
              y2={TREND_TOP + scale.plot_height}
            />
          )}
          <TrendLine points={points} scale={scale} hover={hover} />
          <rect
            className="chart-hit"
            x={TREND_LEFT}
            y={TREND_TOP}
            width={scale.plot_width}
            height={Math.max(0, scale.plot_height)}
            onPointerMove={on_move}
            onPointerLeave={() => setHover(null)}
          />
        </svg>
      )}
      {hovered && hover !== null && (
        <TrendPointReadout point={hovered} x={scale.x(hover)} scale={scale} width={width} format={format} />
      )}
    </div>
  );
}

// Above the point, centred on it, but never hanging over the chart's sides.
function TrendReadout({ x, y, width, children }: { x: number; y: number; width: number; children?: ReactNode }) {
  const shift = x < 80 ? "0%" : x > width - 80 ? "-100%" : "-50%";
  const style: CSSProperties = { left: x, top: y - 10, transform: `translate(${shift}, -100%)` };
  return (
    <div className="chart-readout" style={style} aria-hidden="true">
      {children}
    </div>
  );
}

// --- Revenue and expenses by season ------------------------------------------

const STACK_LEFT = 56;
const STACK_RIGHT = 172;
const STACK_TOP = 16;
const STACK_BOTTOM = 28;
const SEGMENT_GAP = 2;
const SIDE_LABEL_SPACE = 14;
const READOUT_ROOM = 230;

export type StackScale = {
  plot_width: number;
  plot_height: number;
  low: number;
  high: number;
  slot: number;
  bar: number;
  centre: (i: number) => number;
  y: (v: number) => number;
};

export function stack_scale(width: number, height: number, count: number, ticks: readonly number[]): StackScale {
  const plot_width = Math.max(0, width - STACK_LEFT - STACK_RIGHT);
  const plot_height = height - STACK_TOP - STACK_BOTTOM;
  const low = Math.min(0, ticks[0] ?? 0);
  let high = ticks.length ? (ticks[ticks.length - 1] as number) : 1;
  // A scale of one value would divide by nothing.
  if (!(high > low)) high = low + 1;
  const slot = plot_width / Math.max(count, 1);
  return {
    plot_width,
    plot_height,
    low,
    high,
    slot,
    bar: Math.min(36, 0.56 * slot),
    centre: (i) => STACK_LEFT + slot * i + slot / 2,
    y: (v) => STACK_TOP + ((high - clamp(v, low, high)) / (high - low)) * plot_height,
  };
}

export type Segment = { series: number; negative: boolean; top: number; bottom: number; value: number };

// The drawn pieces of one bar, in pixels: revenue parts stacked up from zero
// in series order, expenses down from it, each but the first a little apart.
// Parts of zero or below are not drawn.
export function stack_segments(point: StackPoint, scale: StackScale): Segment[] {
  const segments: Segment[] = [];
  let total = 0;
  let first = true;
  point.parts.forEach((value, series) => {
    if (!(value > 0)) return;
    const top = scale.y(total + value);
    const bottom = scale.y(total) - (first ? 0 : SEGMENT_GAP);
    total += value;
    first = false;
    if (bottom > top) segments.push({ series, negative: false, top, bottom, value });
  });
  let spent = 0;
  first = true;
  point.negatives.forEach((value, series) => {
    if (!(value > 0)) return;
    const top = scale.y(-spent) + SEGMENT_GAP + (first ? 0 : SEGMENT_GAP);
    const bottom = scale.y(-(spent + value));
    spent += value;
    first = false;
    if (bottom > top) segments.push({ series, negative: true, top, bottom, value });
  });
  return segments;
}

// Names beside the last bar: the expenses' name, then each revenue part tall
// enough to carry one, leaving out any that would crowd a placed label.
export function side_labels(
  segments: readonly Segment[],
  series: readonly ChartSeries[],
  negativeName: string,
): { text: string; y: number }[] {
  const candidates: { text: string; y: number }[] = [];
  const expenses = segments.filter((s) => s.negative);
  if (expenses.length) {
    const top = Math.min(...expenses.map((s) => s.top));
    const bottom = Math.max(...expenses.map((s) => s.bottom));
    candidates.push({ text: negativeName, y: (top + bottom) / 2 });
  }
  for (const s of segments) {
    if (s.negative || s.bottom - s.top < SIDE_LABEL_SPACE) continue;
    candidates.push({ text: series[s.series]?.name ?? "", y: (s.top + s.bottom) / 2 });
  }
  const placed: { text: string; y: number }[] = [];
  for (const c of candidates) {
    if (placed.every((p) => Math.abs(p.y - c.y) >= SIDE_LABEL_SPACE)) placed.push(c);
  }
  return placed;
}

// A bar segment with its two upper corners rounded.
function rounded_top(x: number, top: number, width: number, bottom: number): string {
  const r = Math.min(4, bottom - top, width / 2);
  return (
    `M${x},${bottom}V${top + r}Q${x},${top} ${x + r},${top}` +
    `H${x + width - r}Q${x + width},${top} ${x + width},${top + r}V${bottom}Z`
  );
}

function sum(values: readonly number[]): number {
  return values.reduce((a, b) => a + b, 0);
}

// The part of a bar nearest the pointer's height, if the bar has any.
function nearest_segment(segments: readonly Segment[], y: number): Segment | undefined {
  let selected: Segment | undefined;
  let best = Infinity;
  for (const s of segments) {
    const d = y < s.top ? s.top - y : y > s.bottom ? y - s.bottom : 0;
    if (d < best) {
      best = d;
      selected = s;
    }
  }
  return selected;
}

function StackLegend({ series }: { series: readonly ChartSeries[] }) {
  return (
    <div className="chart-legend">
      {series.map((s, i) => (
        <span key={i} className="legend-item">
          <span className="legend-chip" style={{ background: s.color }} />
          {s.name}
        </span>
      ))}
    </div>
  );
}

function StackGrid({ ticks, scale, tickFormat }: { ticks: readonly number[]; scale: StackScale; tickFormat: Format }) {
  return ticks.map((t) => (
    <g key={t}>
      <line
        className={t === 0 ? "chart-zero" : "chart-grid"}
        x1={STACK_LEFT}
        x2={STACK_LEFT + scale.plot_width}
        y1={scale.y(t)}
        y2={scale.y(t)}
      />
      <text className="chart-tick" x={48} y={scale.y(t)} textAnchor="end" dominantBaseline="middle">
        {tickFormat(t)}
      </text>
    </g>
  ));
}

// One season's bar: its parts, the top revenue part rounded, and the
// season's label where there is room for it.
function StackBar(props: {
  segments: readonly Segment[];
  centre: number;
  scale: StackScale;
  series: readonly ChartSeries[];
  negatives: readonly ChartSeries[];
  selected: Segment | undefined;
  label: ReactNode;
  label_y: number;
}) {
  const { segments, centre, scale, series, negatives, selected, label, label_y } = props;
  const x = centre - scale.bar / 2;
  const top_revenue = segments.filter((s) => !s.negative).at(-1);
  return (
    <g>
      {segments.map((s) => {
        const color = (s.negative ? negatives : series)[s.series]?.color ?? "var(--series-neutral)";
        const chosen = s === selected ? " is-selected" : "";
        return s === top_revenue ? (
          <path
            key={`r${s.series}`}
            className={`chart-part${chosen}`}
            d={rounded_top(x, s.top, scale.bar, s.bottom)}
            fill={color}
          />
        ) : (
          <rect
            key={`${s.negative ? "e" : "r"}${s.series}`}
            className={`chart-part${chosen}`}
            x={x}
            y={s.top}
            width={scale.bar}
            height={s.bottom - s.top}
            fill={color}
          />
        );
      })}
      {label !== null && (
        <text className="chart-label" x={centre} y={label_y} textAnchor="middle">
          {label}
        </text>
      )}
    </g>
  );
}

type StackProps = {
  series: readonly ChartSeries[];
  negatives: readonly ChartSeries[];
  points: readonly StackPoint[];
  negativeName: string;
  ticks: readonly number[];
  name: string;
  height?: number;
  format?: Format;
  tickFormat?: Format;
};

function stack_label(name: string, negativeName: string, points: readonly StackPoint[], format: Format): string {
  return (
    `${name} and ${negativeName} by season: ` +
    points
      .map((p) => `${p.label}: revenue ${format(sum(p.parts))}, ${negativeName} ${format(sum(p.negatives))}`)
      .join(", ")
  );
}

// The names beside the last bar.
function SideLabels(props: {
  segments: readonly Segment[];
  x: number;
  series: readonly ChartSeries[];
  negativeName: string;
}) {
  return side_labels(props.segments, props.series, props.negativeName).map((l) => (
    <text key={l.text} className="chart-side" x={props.x} y={l.y} dominantBaseline="middle">
      {l.text}
    </text>
  ));
}

// The pointer's season and height over the plot, and the part it picks out.
function useStackHover(bars: readonly Segment[][], scale: StackScale) {
  const [hover, setHover] = useState<{ index: number; y: number } | null>(null);
  const n = bars.length;
  const on_move = (event: PointerEvent<SVGRectElement>) => {
    if (n === 0) return;
    const share = pointer_share(event);
    setHover({
      index: clamp(Math.floor(share.x * n), 0, n - 1),
      y: STACK_TOP + share.y * scale.plot_height,
    });
  };
  const selected = hover ? nearest_segment(bars[hover.index] ?? [], hover.y) : undefined;
  return { hover, selected, on_move, leave: () => setHover(null) };
}

export function StackChart(props: StackProps) {
  const { series, negatives, points, negativeName, ticks, name, height = 240, format = String } = props;
  const tickFormat = props.tickFormat ?? format;
  const [box, width] = useWidth();
  const n = points.length;
  const scale = stack_scale(width, height, n, ticks);
  const step = label_step(n, scale.plot_width, 44);
  const bars = points.map((p) => stack_segments(p, scale));
  const { hover, selected, on_move, leave } = useStackHover(bars, scale);
  const last = n - 1;
  const label = stack_label(name, negativeName, points, format);
  const plot_height = Math.max(0, scale.plot_height);

  return (
    <div className="chart-stack">
      <StackLegend series={[...series, ...negatives]} />
      <div className="chart-box" ref={box} style={{ height }}>
        {width > 0 && (
          <svg
            className="chart"
            width={width}
            height={height}
            viewBox={`0 0 ${width} ${height}`}
            role="img"
            aria-label={label}
          >
            {hover && (
              <rect
                x={STACK_LEFT + scale.slot * hover.index}
                y={STACK_TOP}
                width={scale.slot}
                height={plot_height}
                fill="var(--surface-2)"
              />
            )}
            <StackGrid ticks={ticks} scale={scale} tickFormat={tickFormat} />
            {bars.map((segments, i) => (
              <StackBar
                key={i}
                segments={segments}
                centre={scale.centre(i)}
                scale={scale}
                series={series}
                negatives={negatives}
                selected={selected}
                label={is_labelled(i, n, step) ? points[i]?.label : null}
                label_y={height - 8}
              />
            ))}
            {n > 0 && (
              <SideLabels
                segments={bars[last] ?? []}
                x={scale.centre(last) + scale.bar / 2 + 10}
                series={series}
                negativeName={negativeName}
              />
            )}
            <rect
              className="chart-hit"
              x={STACK_LEFT}
              y={STACK_TOP}
              width={scale.plot_width}
              height={plot_height}
              onPointerMove={on_move}
              onPointerLeave={leave}
            />
          </svg>
        )}
        {hover && points[hover.index] && (
          <StackReadout
            point={points[hover.index] as StackPoint}
            series={series}
            negatives={negatives}
            negativeName={negativeName}
            format={format}
            selected={selected}
            bar_left={scale.centre(hover.index) - scale.bar / 2}
            bar_width={scale.bar}
            zero={scale.y(0)}
            height={height}
          />
        )}
      </div>
    </div>
  );
}

function StackReadout(props: {
  point: StackPoint;
  series: readonly ChartSeries[];
  negatives: readonly ChartSeries[];
  negativeName: string;
  format: Format;
  selected: Segment | undefined;
  bar_left: number;
  bar_width: number;
  zero: number;
  height: number;
}) {
  const { point, series, negatives, negativeName, format, selected, bar_left, bar_width, zero, height } = props;
  const box = useRef<HTMLDivElement>(null);
  const [top, setTop] = useState(0);
  const target = selected ? (selected.top + selected.bottom) / 2 : zero;
  const on_left = bar_left - 14 >= READOUT_ROOM;

  // The highlighted line faces the part it stands for, inside the chart.
  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    const line = element.querySelector<HTMLElement>(".is-selected");
    const line_middle = line ? line.offsetTop + line.offsetHeight / 2 : element.offsetHeight / 2;
    setTop(clamp(target - line_middle, 0, Math.max(0, height - element.offsetHeight)));
  }, [target, height, point, selected]);

  const is = (negative: boolean, index: number) =>
    selected !== undefined && selected.negative === negative && selected.series === index;
  const rows: {
    key: string;
    name: string;
    value: number;
    color?: string;
    chosen?: boolean;
    total?: boolean;
    format?: Format;
  }[] = [];
  for (let i = series.length - 1; i >= 0; i--) {
    const s = series[i] as ChartSeries;
    rows.push({ key: `r${i}`, name: s.name, value: point.parts[i] ?? 0, color: s.color, chosen: is(false, i) });
  }
  negatives.forEach((s, i) =>
    rows.push({ key: `e${i}`, name: s.name, value: point.negatives[i] ?? 0, color: s.color, chosen: is(true, i) }),
  );
  rows.push({ key: "total", name: negativeName, value: sum(point.negatives), total: true });
  (point.rows ?? []).forEach(([name, value, own], i) =>
    rows.push({ key: `x${i}`, name, value, ...(own ? { format: own } : {}) }),
  );

  const style: CSSProperties = on_left
    ? { top, right: `calc(100% - ${bar_left - 14}px)` }
    : { top, left: bar_left + bar_width + 14 };
  return (
    <div
      ref={box}
      className={`chart-readout stack-readout ${on_left ? "is-left" : "is-right"}`}
      style={style}
      aria-hidden="true"
    >
      <span className="readout-arrow" style={{ top: target - top }} />
      <div className="readout-title">{point.label}</div>
      {rows.map((r) => (
        <div key={r.key} className={`readout-row${r.chosen ? " is-selected" : ""}${r.total ? " is-total" : ""}`}>
          {r.color && <span className="legend-chip" style={{ background: r.color }} />}
          <span className="readout-name">{r.name}</span>
          <span className="num">{(r.format ?? format)(r.value)}</span>
        </div>
      ))}
    </div>
  );
}
