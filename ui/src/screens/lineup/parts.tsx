// Small pieces the three tabs share: a player's name with his hand and
// condition, a rating that may not count, a readiness meter, the weekly
// starts pips and a titled panel.

import type { ReactNode } from "react";
import type { Hand, Readiness } from "../../api/commands";
import { Rating, SignedNumber } from "../../kit/values";
import { PlayerLink } from "../../parts/player_link";

// Below this a hitter's condition is worth a second look.
export const TIRED = 65;

export function Condition({ value, title = "Condition for the next game" }: { value: number; title?: string }) {
  if (value >= 100) return null;
  return (
    <span className={`lineup-cond num${value < TIRED ? " is-tired" : ""}`} title={title}>
      {value}%
    </span>
  );
}

export function HandMark({ hand, verb = "Bats" }: { hand: Hand; verb?: string }) {
  return (
    <span className="lineup-hand" title={`${verb} ${hand}`}>
      {hand}
    </span>
  );
}

// With an id the name is a link to his profile; inside a button it can't be.
export function PlayerName({ name, id }: { name: string; id?: number }) {
  if (id === undefined) return <span className="lineup-name">{name}</span>;
  return (
    <PlayerLink id={id} className="lineup-name">
      {name}
    </PlayerLink>
  );
}

// A rating that does not count where the player stands is shown dimmed.
export function Counted({ value, counts = true }: { value: number | undefined; counts?: boolean }) {
  return <Rating value={value} off={!counts} />;
}

// A strip of labelled ratings; those that do not count here are dimmed.
export function RatingStrip({
  items,
}: {
  items: readonly { label: string; value: number | undefined; counts?: boolean; title?: string }[];
}) {
  return (
    <div className="lineup-strip">
      {items.map((item) => (
        <span key={item.label} className="lineup-strip-item" title={item.title}>
          <span className="lineup-strip-label">{item.label}</span>
          <Rating value={item.value} off={item.counts === false} />
        </span>
      ))}
    </div>
  );
}

export function Diff({ value }: { value: number }) {
  return <SignedNumber value={value} />;
}

export function readiness_word(r: Readiness): string {
  if (r.percent >= 100) return "Fresh";
  return r.relief_available ? "Available" : "Resting";
}

export function ReadinessMeter({ readiness, title }: { readiness: Readiness; title?: string }) {
  const resting = !readiness.relief_available;
  return (
    <span className={`lineup-ready${resting ? " is-resting" : ""}`} title={title}>
      <span className="lineup-ready-bar" aria-hidden="true">
        <span className="lineup-ready-fill" style={{ width: `${Math.max(0, Math.min(100, readiness.percent))}%` }} />
      </span>
      <span className="num">{readiness.percent}%</span>
      <span className="lineup-ready-word">{readiness_word(readiness)}</span>
    </span>
  );
}

export function days_text(days: number): string {
  return days === 0 ? "Available" : `Rest ${days}d`;
}

// Four pips for a four-game week: full for each whole start, half for a part.
export function StartPips({ starts }: { starts: number }) {
  const text = `Estimated ${Math.round(starts * 10) / 10} starts per 4-game week`;
  return (
    <span className="lineup-pips" role="img" aria-label={text} title={text}>
      {[0, 1, 2, 3].map((i) => {
        const left = starts - i;
        const state = left >= 1 ? " is-on" : left > 0 ? " is-half" : "";
        return <span key={i} className={`lineup-pip${state}`} />;
      })}
    </span>
  );
}

export function Panel({
  label,
  count,
  hint,
  actions,
  className,
  children,
}: {
  label: ReactNode;
  count?: number;
  hint?: ReactNode;
  actions?: ReactNode;
  className?: string;
  children?: ReactNode;
}) {
  return (
    <section className={`lineup-panel${className ? ` ${className}` : ""}`}>
      <div className="lineup-panel-head">
        <span className="eyebrow">{label}</span>
        {count !== undefined && <span className="section-count">{count}</span>}
        {hint !== undefined && <span className="lineup-hint">{hint}</span>}
        {actions !== undefined && <span className="lineup-panel-actions">{actions}</span>}
      </div>
      {children}
    </section>
  );
}
