// The grade of every season as a bar from the zero line, oldest on the left:
// dashed lines where a grade exceeds or fails, the school written where a new
// stop begins, and a tip with the season under the pointer.

import { useState, type CSSProperties, type PointerEvent } from "react";
import { useWidth } from "../../kit/charts";
import type { CareerSeason } from "../../api/commands";
import { VerdictChip } from "../../parts/coach_parts";
import { signed_grade } from "../../parts/coach_rules";
import {
  CHART_HEIGHT,
  PLOT_BOTTOM,
  PLOT_TOP,
  ZERO_Y,
  bar_path,
  chart_label,
  chart_layout,
  grade_y,
  newest_label_y,
} from "./career_page_rules";

export function GradeChart({ seasons }: { seasons: readonly CareerSeason[] }) {
  const [box, width] = useWidth();
  const [hover, setHover] = useState<number | null>(null);
  const layout = chart_layout(seasons, width);
  const { columns, plot_left, plot_right, scale } = layout;
  const newest = columns.length - 1;

  const on_move = (event: PointerEvent<SVGRectElement>) => {
    const r = event.currentTarget.getBoundingClientRect();
    const share = r.width > 0 ? (event.clientX - r.left) / r.width : 0;
    const x = plot_left + share * (plot_right - plot_left);
    const i = columns.findIndex((c) => x >= c.x && x < c.x + c.width);
    setHover(i >= 0 ? i : null);
  };

  const hovered = hover === null ? undefined : columns[hover];
  const tip_style: CSSProperties | undefined = hovered
    ? {
        left: hovered.centre,
        top: Math.min(hovered.end, ZERO_Y) - 8,
        transform: `translate(${hovered.centre < 90 ? "0%" : hovered.centre > width - 90 ? "-100%" : "-50%"}, -100%)`,
      }
    : undefined;

  return (
    <div className="chart-box grade-chart" ref={box} style={{ height: CHART_HEIGHT }}>
      {width > 0 && (
        <svg
          className="chart"
          width={width}
          height={CHART_HEIGHT}
          viewBox={`0 0 ${width} ${CHART_HEIGHT}`}
          role="img"
          aria-label={chart_label(seasons)}
        >
          {[8, -12].map((g) => (
            <g key={g}>
              <line
                className="chart-mid"
                x1={plot_left}
                x2={plot_right}
                y1={grade_y(g, scale)}
                y2={grade_y(g, scale)}
              />
              <text className="chart-side" x={plot_right + 6} y={grade_y(g, scale)} dominantBaseline="middle">
                {g > 0 ? "Exceeded" : "Failed"}
              </text>
            </g>
          ))}
          <text x={plot_left - 6} y={PLOT_TOP} textAnchor="end" dominantBaseline="middle">
            {signed_grade(scale)}
          </text>
          <text x={plot_left - 6} y={ZERO_Y} textAnchor="end" dominantBaseline="middle">
            0
          </text>
          <text x={plot_left - 6} y={PLOT_BOTTOM} textAnchor="end" dominantBaseline="middle">
            {signed_grade(-scale)}
          </text>
          {hovered && (
            <rect
              className="grade-chart-hover"
              x={hovered.x}
              y={PLOT_TOP - 4}
              width={hovered.width}
              height={PLOT_BOTTOM - PLOT_TOP + 8}
            />
          )}
          {columns.map((c, i) => (
            <g key={c.season.year}>
              {c.divider && <line className="chart-mid" x1={c.x} x2={c.x} y1={PLOT_TOP - 14} y2={PLOT_BOTTOM} />}
              {c.school !== null && (
                <text className="grade-chart-school" x={c.x + 3} y={PLOT_TOP - 14} dominantBaseline="middle">
                  {c.school}
                </text>
              )}
              <path className={`grade-bar tone-${c.tone}`} d={bar_path(c.bar)} />
              {c.year !== null && (
                <text x={c.centre} y={CHART_HEIGHT - 8} textAnchor="middle">
                  {c.year}
                </text>
              )}
              {i === newest && (
                <text className="chart-value" x={c.centre} y={newest_label_y(c)} textAnchor="middle">
                  {signed_grade(c.season.grade)}
                </text>
              )}
            </g>
          ))}
          <line className="chart-zero" x1={plot_left} x2={plot_right} y1={ZERO_Y} y2={ZERO_Y} />
          <rect
            className="chart-hit"
            x={plot_left}
            y={PLOT_TOP}
            width={Math.max(0, plot_right - plot_left)}
            height={PLOT_BOTTOM - PLOT_TOP}
            onPointerMove={on_move}
            onPointerLeave={() => setHover(null)}
          />
        </svg>
      )}
      {hovered && (
        <div className="chart-readout grade-chart-tip" style={tip_style} aria-hidden="true">
          <div className="tone-faint num">{hovered.season.year}</div>
          <div>
            <strong>{hovered.season.school}</strong>
          </div>
          <div className="tone-muted num">{`${hovered.season.w}-${hovered.season.l}`}</div>
          <VerdictChip season={hovered.season} />
        </div>
      )}
    </div>
  );
}
