// The coaching career's pieces that several screens show: the job-security
// meter, the mandate widget, the three rating sliders and the coach-points
// panel. They draw what the back end answers; the words and arithmetic live
// in career_rules.

import { useEffect, useState, type CSSProperties } from "react";
import { api } from "../api/client";
import type { CoachEffects, CoachRatings, Mandate } from "../api/commands";
import { useLoad } from "../kit/load";
import { Button } from "../kit/buttons";
import { Slider } from "../kit/inputs";
import { ErrorLine } from "../kit/placeholders";
import { ordinal } from "./words";
import {
  METER_ZONES,
  NO_PENDING,
  PACE_WORDS,
  RATING_ROWS,
  SECURITY_WORDS,
  TOP_RATING,
  can_add,
  can_take,
  effects_line,
  goal_text,
  mandate_blocks,
  pending_total,
  place_label,
  point_word,
  remaining,
  security_footnote,
  shown,
  type Pending,
  type RatingKey,
  type Word,
} from "./career_rules";
import "./career.css";

export function WordText({ word }: { word: Word }) {
  return <span className={word.tone ? `tone-${word.tone}` : undefined}>{word.label}</span>;
}

export function SecurityMeter({ value, previous }: { value: number; previous?: number }) {
  return (
    <div
      className="security-meter"
      role="meter"
      aria-label="Job security"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={value}
    >
      <div className="security-meter-labels" aria-hidden="true">
        {METER_ZONES.map((z) => (
          <span key={z.band} style={{ left: `${z.start}%`, width: `${z.width}%` }}>
            {SECURITY_WORDS[z.band].label}
          </span>
        ))}
      </div>
      <div className="security-meter-track" aria-hidden="true">
        {METER_ZONES.map((z) => (
          <span key={z.band} className={`zone-${z.band}`} style={{ left: `${z.start}%`, width: `${z.width}%` }} />
        ))}
        {previous !== undefined && previous !== value && (
          <span className="security-meter-mark is-previous" style={{ left: `${previous}%` }} />
        )}
        <span className="security-meter-mark" style={{ left: `${value}%` }} />
      </div>
    </div>
  );
}

// Loads on first show and whenever `version` changes; a failure or a null
// answer shows nothing.
export function MandateWidget({ version }: { version: unknown }) {
  const load = useLoad(() => api.mandate().catch(() => null), version);
  const m: Mandate | null | undefined = load.data;
  if (!m) return null;
  const blocks = mandate_blocks(m);
  return (
    <div className={`mandate-widget${blocks.now ? " has-now" : ""}`}>
      <div className="mandate-block mandate-goal">
        <div className="eyebrow">Mandate</div>
        <div className="mandate-goal-text">{goal_text(m.goal)}</div>
        {blocks.rpi_line && <div className="muted">{blocks.rpi_line}</div>}
      </div>
      {blocks.now && m.rpi !== null && m.pace !== null && (
        <div className="mandate-block">
          <div className="eyebrow">Now</div>
          <div className="mandate-now num">RPI {ordinal(m.rpi)}</div>
          <WordText word={PACE_WORDS[m.pace]} />
        </div>
      )}
      <div className="mandate-block">
        <div className="eyebrow">Job security</div>
        <div>
          <WordText word={SECURITY_WORDS[m.status]} /> <span className="muted num">{m.security}</span>
        </div>
        <div className="muted">{security_footnote(m)}</div>
      </div>
    </div>
  );
}

export type Triple = readonly [number, number, number];

// One slider a rating; moving one hands back all three.
export function RatingSliders({
  values,
  min,
  max,
  onChange,
}: {
  values: Triple;
  min: Triple;
  max: Triple;
  onChange: (values: [number, number, number]) => void;
}) {
  return (
    <div className="rating-sliders">
      {RATING_ROWS.map((row, i) => (
        <Slider
          key={row.key}
          label={row.label}
          sub={row.sub}
          value={values[i] ?? 0}
          min={min[i] ?? 0}
          max={Math.max(min[i] ?? 0, max[i] ?? 0)}
          onChange={(n) => {
            const next: [number, number, number] = [values[0], values[1], values[2]];
            next[i] = n;
            onChange(next);
          }}
        />
      ))}
    </div>
  );
}

function effects_of(r: { recruiting: number; scouting: number; development: number }): Promise<CoachEffects> {
  return api.coachEffects([r.recruiting, r.scouting, r.development]);
}

// The effects of the coach's ratings as they stand and as they would
// stand with the pending points placed.
function useCoachEffects(coach: CoachRatings, r: number, s: number, d: number, setError: (error: string) => void) {
  const [now, setNow] = useState<CoachEffects | null>(null);
  const [after, setAfter] = useState<CoachEffects | null>(null);
  useEffect(() => {
    let live = true;
    effects_of(coach).then(
      (e) => live && setNow(e),
      (reason: unknown) => live && setError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [coach.recruiting, coach.scouting, coach.development]);
  useEffect(() => {
    let live = true;
    effects_of({ recruiting: r, scouting: s, development: d }).then(
      (e) => live && setAfter(e),
      (reason: unknown) => live && setError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [r, s, d]);
  return { now, after };
}

// One rating: its value with what is pending, the steppers while points are
// left, its bar and what the change would do.
function PointsRow(props: {
  row: (typeof RATING_ROWS)[number];
  coach: CoachRatings;
  pending: Pending;
  effects: { now: CoachEffects | null; after: CoachEffects | null };
  onStep: (key: RatingKey, by: number) => void;
}) {
  const { row, coach, pending, onStep } = props;
  const { now, after } = props.effects;
  const value = shown(coach, pending, row.key);
  const line = now && after ? effects_line(row.key, now, after) : null;
  return (
    <div className="points-row">
      <div className="eyebrow">{row.label}</div>
      <div className="points-row-head">
        <strong className="num">{value}</strong>
        {pending[row.key] > 0 && <span className="tone-good num"> +{pending[row.key]}</span>}
        {coach.points > 0 && (
          <span className="points-buttons">
            <Button
              size="sm"
              aria-label={`Less ${row.label}`}
              disabled={!can_take(pending, row.key)}
              onClick={() => onStep(row.key, -1)}
            >
              −
            </Button>
            <Button
              size="sm"
              aria-label={`More ${row.label}`}
              disabled={!can_add(coach, pending, row.key)}
              onClick={() => onStep(row.key, 1)}
            >
              +
            </Button>
          </span>
        )}
      </div>
      <div
        className="points-bar"
        role="meter"
        aria-label={row.label}
        aria-valuemin={0}
        aria-valuemax={TOP_RATING}
        aria-valuenow={value}
        style={{ "--now": `${coach[row.key]}%`, "--pending": `${pending[row.key]}%` } as CSSProperties}
      >
        <span className="points-bar-now" />
        <span className="points-bar-pending" />
      </div>
      {line ? (
        <div className="points-effects">
          {line.items.map((item, i) => (
            <span key={i}>
              {i > 0 && " · "}
              <span className={item.good ? "tone-good" : undefined}>{item.text}</span>
            </span>
          ))}
          {line.next && <span className="muted"> · {line.next}</span>}
        </div>
      ) : (
        <div className="muted">{row.sub}</div>
      )}
    </div>
  );
}

// Pending amounts live only here until "Place" succeeds; a new coach record
// (after a placement) clears them, a refusal keeps them.
export function CoachPointsPanel({
  coach,
  onPlaced,
}: {
  coach: CoachRatings;
  onPlaced: (coach: CoachRatings) => void;
}) {
  const [pending, setPending] = useState<Pending>(NO_PENDING);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => setPending(NO_PENDING), [coach.recruiting, coach.scouting, coach.development, coach.points]);

  const r = shown(coach, pending, "recruiting");
  const s = shown(coach, pending, "scouting");
  const d = shown(coach, pending, "development");
  const effects = useCoachEffects(coach, r, s, d, setError);

  const step = (key: RatingKey, by: number) => setPending((p) => ({ ...p, [key]: p[key] + by }));
  const total = pending_total(pending);
  const place = () => {
    setError(null);
    setBusy(true);
    api
      .spendCoachPoints([pending.recruiting, pending.scouting, pending.development])
      .then(onPlaced, (reason: unknown) => setError(String(reason)))
      .finally(() => setBusy(false));
  };

  return (
    <div className="points-panel">
      {RATING_ROWS.map((row) => (
        <PointsRow key={row.key} row={row} coach={coach} pending={pending} effects={effects} onStep={step} />
      ))}
      {coach.points > 0 && (
        <div className="points-foot">
          <span>
            <strong className="num">{remaining(coach, pending)}</strong> {point_word(remaining(coach, pending))} to
            place
          </span>
          <Button variant="primary" disabled={total === 0} busy={busy} onClick={place}>
            {place_label(total)}
          </Button>
        </div>
      )}
      {error !== null && <ErrorLine error={error} />}
    </div>
  );
}
