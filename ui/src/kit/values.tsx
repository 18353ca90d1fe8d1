// Small value displays shared by the screens: rating chips in their heat
// bands, potential grades, stars, position tags, signed numbers and money,
// stat tiles, meters, levels, pips and mini bars. Texts come from format.ts.
//
//   <Rating value={62} />  <Rating value={[47, 55]} />  <GradeChip grade="B+" />
//   <Stars count={4} />    <SignedNumber value={-3} />   <Money value={1_250_000} />
//   <Tiles columns={3}><StatTile label="AVG" value=".312" numeric /></Tiles>
//   <Meter label="Scholarships" value={11} max={12} ticks />

import type { CSSProperties, ReactNode } from "react";
import { formatMoney, formatRange, formatSigned, gradeClass, heatClass } from "./format";
import "./values.css";

export type RatingValue = number | readonly [number, number] | null | undefined;

// A range wider than this is a scouting guess rather than a reading.
const WIDE_RANGE = 5;

export function Rating({ value, size, off = false }: { value: RatingValue; size?: "lg"; off?: boolean }) {
  const lg = size === "lg" ? " rating-lg" : "";
  if (value === null || value === undefined) {
    return <span className={`rating rating-none${lg}`}>—</span>;
  }
  if (typeof value === "number") {
    const band = off ? "" : ` ${heatClass(value)}`;
    return <span className={`rating num${band}${lg}`}>{Math.round(value)}</span>;
  }
  const [low, high] = value;
  const band = off ? "" : ` ${heatClass((low + high) / 2)}`;
  const wide = high - low > WIDE_RANGE ? " is-wide" : "";
  return <span className={`rating num${band}${wide}${lg}`}>{formatRange(Math.round(low), Math.round(high))}</span>;
}

export function GradeChip({ grade }: { grade: string | null | undefined }) {
  if (!grade) {
    return (
      <span className="grade grade-none" title="Not scouted">
        ?
      </span>
    );
  }
  return <span className={`grade ${gradeClass(grade)}`}>{grade}</span>;
}

const STAR = "M6 .8l1.55 3.3 3.6.45-2.65 2.5.68 3.57L6 8.88 2.82 10.62l.68-3.57L.85 4.55l3.6-.45z";

export function Stars({ count, of = 5 }: { count: number; of?: number }) {
  // One drawing for the row of stars: lists show hundreds of them.
  return (
    <svg
      className="stars"
      role="img"
      aria-label={`${count} stars`}
      width={of * 13 - 1}
      height={12}
      viewBox={`0 0 ${of * 13 - 1} 12`}
    >
      {Array.from({ length: of }, (_, i) => (
        <path
          key={i}
          d={STAR}
          transform={i ? `translate(${i * 13} 0)` : undefined}
          className={i < count ? "star-on" : "star-off"}
        />
      ))}
    </svg>
  );
}

const PITCHER_POSITIONS = new Set(["SP", "RP", "P"]);

export function PositionTag({ pos, quiet = false }: { pos: string; quiet?: boolean }) {
  const kind = PITCHER_POSITIONS.has(pos) ? "pos-pitch" : "pos-hit";
  return <span className={`pos-tag ${kind}${quiet ? " is-quiet" : ""}`}>{pos}</span>;
}

export function SignedNumber({
  value,
  digits = 0,
  invert = false,
  asMoney = false,
}: {
  value: number;
  digits?: number;
  invert?: boolean;
  asMoney?: boolean;
}) {
  const text = asMoney ? formatMoney(value, true) : formatSigned(value, digits);
  // The colour follows the text: a figure that rounds to zero is neutral.
  const shown_zero = !/[1-9]/.test(text);
  const good = invert ? value < 0 : value > 0;
  const tone = shown_zero ? "tone-muted" : good ? "tone-good" : "tone-bad";
  return <span className={`signed num ${tone}`}>{text}</span>;
}

export function Money({ value }: { value: number }) {
  return <span className="money num">{formatMoney(value)}</span>;
}

export type Tone = "good" | "bad" | "muted" | "team";

export function StatTile({
  label,
  value,
  sub,
  tone,
  rating,
  numeric = false,
}: {
  label: ReactNode;
  value: ReactNode;
  sub?: ReactNode;
  tone?: Tone;
  rating?: number;
  numeric?: boolean;
}) {
  const look = rating !== undefined ? ` heat ${heatClass(rating)}` : tone ? ` tone-${tone}` : "";
  return (
    <div className={`stat-tile${look}`}>
      <div className="stat-label">{label}</div>
      <div className={`stat-value${numeric ? " num" : ""}`}>{value}</div>
      {sub !== undefined && <div className="stat-sub">{sub}</div>}
    </div>
  );
}

// `columns` tiles a row; with `minWidth`, at most `columns` a row and as many
// as fit at that width, so a narrow column wraps the tiles before it cuts them.
export function Tiles({
  columns,
  minWidth,
  dense = false,
  children,
}: {
  columns: number;
  minWidth?: number;
  dense?: boolean;
  children?: ReactNode;
}) {
  const tracks =
    minWidth === undefined
      ? `repeat(${columns}, minmax(0, 1fr))`
      : `repeat(auto-fit, minmax(min(100%, max(${minWidth}px, (100% - ${columns - 1} * var(--s2)) / ${columns})), 1fr))`;
  return (
    <div className={`tiles${dense ? " is-dense" : ""}`} style={{ gridTemplateColumns: tracks }}>
      {children}
    </div>
  );
}

export function RatingTiles({
  labels,
  values,
  columns = 4,
  off,
  dense = false,
}: {
  labels: readonly ReactNode[];
  values: readonly number[];
  columns?: number;
  off?: readonly number[];
  dense?: boolean;
}) {
  return (
    <Tiles columns={columns} dense={dense}>
      {labels.map((label, i) => {
        const value = values[i];
        const plain = value === undefined || off?.includes(i);
        return (
          <StatTile
            key={i}
            label={label}
            value={value === undefined ? "—" : Math.round(value)}
            numeric
            {...(plain ? {} : { rating: value })}
          />
        );
      })}
    </Tiles>
  );
}

function share(value: number, max: number): number {
  if (!(max > 0)) return 0;
  return Math.min(100, Math.max(0, (value / max) * 100));
}

// Ticks are drawn only where they stay countable.
const MAX_TICKS = 24;

export function Meter({
  label,
  value,
  max,
  unit = String,
  ticks = false,
}: {
  label: ReactNode;
  value: number;
  max: number;
  unit?: (n: number) => string;
  ticks?: boolean;
}) {
  const over = value > max;
  const tick_count = ticks && max <= MAX_TICKS ? Math.max(0, Math.floor(max) - 1) : 0;
  return (
    <div className={`meter${over ? " is-over" : ""}`}>
      <div className="meter-head">
        <span className="meter-label">{label}</span>
        <span className="num">
          {unit(value)} / {unit(max)}
        </span>
      </div>
      <div className="meter-bar">
        <div className="meter-fill" style={{ width: `${share(value, max)}%` }} />
        {Array.from({ length: tick_count }, (_, i) => (
          <span key={i} className="meter-tick" style={{ left: `${((i + 1) / max) * 100}%` }} />
        ))}
      </div>
    </div>
  );
}

export function Level({ value, max = 100 }: { value: number; max?: number }) {
  return (
    <span className="level">
      <span className="num">{value}</span>
      <span className="level-bar">
        <span className="level-fill" style={{ width: `${share(value, max)}%` }} />
      </span>
    </span>
  );
}

export function Pips({
  value,
  max = 5,
  next,
  label = "Level",
}: {
  value: number;
  max?: number;
  next?: number;
  label?: string;
}) {
  const text = `${label} ${value} of ${max}` + (next !== undefined ? `, ${next} building` : "");
  return (
    <span className="pips" role="img" aria-label={text}>
      {Array.from({ length: max }, (_, i) => {
        const state = i < value ? " is-on" : next !== undefined && i < next ? " is-building" : "";
        return <span key={i} className={`pip${state}`} />;
      })}
    </span>
  );
}

export function MiniBar({ value, tone, width = 44 }: { value: number; tone?: Tone; width?: number }) {
  const fill = Math.min(100, Math.max(0, value));
  return (
    <span className={`minibar${tone ? ` tone-${tone}` : ""}`} style={{ width } as CSSProperties}>
      <span className="minibar-fill" style={{ width: `${fill}%` }} />
    </span>
  );
}
