// The foot of Choose a Program's side panel: the new head coach's names and
// the split of his points, why "Take Over" still waits, the button and the
// last error. The first name takes the focus as the screen opens.

import { useRef, useState } from "react";
import { Button } from "../../kit/buttons";
import { Field } from "../../kit/inputs";
import { ErrorLine } from "../../kit/placeholders";
import { RatingSliders } from "../../parts/career_parts";
import {
  can_take_over,
  points_counter,
  points_left,
  POINTS_MAX,
  POINTS_MIN,
  START_POINTS,
  take_over_wait,
  type Points,
} from "./chooser";
import { useFirstFocus } from "./universe_dialogs";

// Each rating takes its share of the new coach's points on the shared sliders.
const POINT_BOUNDS = {
  min: [POINTS_MIN, POINTS_MIN, POINTS_MIN],
  max: [POINTS_MAX, POINTS_MAX, POINTS_MAX],
} as const;

export function CoachForm({
  school,
  busy,
  error,
  onTakeOver,
}: {
  // The program picked, if any.
  school: string | undefined;
  busy: boolean;
  error: string | null;
  onTakeOver: (first: string, last: string, points: Points) => void;
}) {
  const [first, setFirst] = useState("");
  const [last, setLast] = useState("");
  const [points, setPoints] = useState<Points>(START_POINTS);
  const first_field = useRef<HTMLInputElement>(null);
  useFirstFocus(first_field);

  const ready = school !== undefined && can_take_over(first, last, points) && !busy;
  const left = points_left(points);
  const wait = school === undefined ? null : take_over_wait(first, last, points);

  return (
    <form
      className="chooser-side-foot"
      aria-label="Head coach"
      onSubmit={(e) => {
        e.preventDefault();
        if (ready) onTakeOver(first.trim(), last.trim(), points);
      }}
    >
      <div className="chooser-names">
        <Field label="First name">
          <input ref={first_field} className="text-input" value={first} onChange={(e) => setFirst(e.target.value)} />
        </Field>
        <Field label="Last name">
          <input className="text-input" value={last} onChange={(e) => setLast(e.target.value)} />
        </Field>
      </div>
      <RatingSliders values={points} min={POINT_BOUNDS.min} max={POINT_BOUNDS.max} onChange={setPoints} />
      <div className={`chooser-points num${left === 0 ? "" : " is-open"}`} aria-live="polite">
        {points_counter(points)}
      </div>
      {/* Above the button, so the button keeps its place as the text comes and goes. */}
      {wait !== null && !busy && <p className="button-wait">{wait}</p>}
      <Button type="submit" variant="team" size="lg" busy={busy} disabled={!ready}>
        Take Over {school ?? ""}
      </Button>
      <ErrorLine error={error} />
    </form>
  );
}
