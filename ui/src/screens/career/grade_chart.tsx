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
  column_at,
  grade_y,
  newest_label_y,
  tip_shift,
  type ChartColumn,
  type ChartLayout,
} from "./career_page_rules";

// The dashed lines where a grade exceeds or fails, and the scale's top,
// zero and bottom at the left.
function GradeGuides({ layout }: { layout: ChartLayout }) {
  const { plot_left, plot_right, scale } = layout;
  return (
    <>
      {[8, -12].map((g) => (
        <g key={g}>
          <line className="chart-mid" x1={plot_left} x2={plot_right} y1={grade_y(g, scale)} y2={grade_y(g, scale)} />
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
    </>
  );
}

// A season's bar with its year, the school where a stop begins, and the
// newest season's grade.
function SeasonColumn({ column: c, newest }: { column: ChartColumn; newest: boolean }) {
  return (
    <g>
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
      {newest && (
        <text className="chart-value" x={c.centre} y={newest_label_y(c)} textAnchor="middle">
          {signed_grade(c.season.grade)}
        </text>
      )}
    </g>
  );
}

function GradeTip({ column, width }: { column: ChartColumn; width: number }) {
  const style: CSSProperties = {
    left: column.centre,
    top: Math.min(column.end, ZERO_Y) - 8,
    transform: `translate(${tip_shift(column.centre, width)}, -100%)`,
  };
  return (
    <div className="chart-readout grade-chart-tip" style={style} aria-hidden="true">
      <div className="tone-faint num">{column.season.year}</div>
      <div>
        <strong>{column.season.school}</strong>
      </div>
      <div className="tone-muted num">{`${column.season.w}-${column.season.l}`}</div>
      <VerdictChip season={column.season} />
    </div>
  );
}

export function GradeChart({ seasons }: { seasons: readonly CareerSeason[] }) {
  const [box, width] = useWidth();
  const [hover, setHover] = useState<number | null>(null);
  const layout = chart_layout(seasons, width);
  const { columns, plot_left, plot_right } = layout;

  const on_move = (event: PointerEvent<SVGRectElement>) => {
    const r = event.currentTarget.getBoundingClientRect();
    setHover(column_at(layout, r.width > 0 ? (event.clientX - r.left) / r.width : 0));
  };
  const hovered = hover === null ? undefined : columns[hover];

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
          <GradeGuides layout={layout} />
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
            <SeasonColumn key={c.season.year} column={c} newest={i === columns.length - 1} />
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
      {hovered && <GradeTip column={hovered} width={width} />}
    </div>
  );
}
