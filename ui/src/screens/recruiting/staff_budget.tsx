// The staff's budget over the board: the pitches and scouting left in the
// pitching weeks, the signed and the spots left on Signing Day, and the
// automatic week.

import type { RecruitingState } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { pitches_left } from "../../parts/staff_left";
import { coaches_by_rating, type Mode } from "./recruiting_rules";
import { Pips } from "./recruit_panel";

export function StaffBudget({
  state,
  mode,
  busy,
  onAuto,
  onPrimer,
}: {
  state: RecruitingState;
  mode: Mode;
  busy: boolean;
  onAuto: () => void;
  onPrimer: () => void;
}) {
  const coaches = coaches_by_rating(state.coaches);
  const { left, max } = pitches_left(coaches);
  const scouts_left = Math.max(0, state.scouts_max - state.scouts_used);
  return (
    <div className="recruit-budget">
      {mode === "pitching" ? (
        <>
          <div className="budget-figure">
            <span className="eyebrow">Pitches left</span>
            <b className="num">
              {left} <small>/ {max}</small>
            </b>
            <span className="budget-coaches">
              {coaches.map((c) => (
                <span key={c.coach_id} title={`${c.name}: ${Math.max(0, c.max - c.used)} of ${c.max} pitches left`}>
                  <Pips left={Math.max(0, c.max - c.used)} max={c.max} />
                </span>
              ))}
            </span>
          </div>
          <div className="budget-figure">
            <span className="eyebrow">Scouts left</span>
            <b className="num">
              {scouts_left} <small>/ {state.scouts_max}</small>
            </b>
          </div>
          <div className="budget-figure">
            <span className="eyebrow">Open spots</span>
            <b className="num">{state.open_slots}</b>
          </div>
        </>
      ) : (
        <>
          <div className="budget-figure">
            <span className="eyebrow">Signed</span>
            <b className="num">
              {state.signed} <small>/ {state.signed + state.open_slots}</small>
            </b>
          </div>
          <div className="budget-figure">
            <span className="eyebrow">Spots left</span>
            <b className="num">{state.open_slots}</b>
          </div>
        </>
      )}
      <span className="budget-actions">
        {state.week <= 5 && (
          <Button
            size="sm"
            variant="quiet"
            onClick={onPrimer}
            aria-label="How Signing Day works"
            title="How Signing Day works"
          >
            ?
          </Button>
        )}
        {mode === "pitching" && (
          <Button
            size="sm"
            onClick={onAuto}
            disabled={busy || (left === 0 && scouts_left === 0)}
            title="Your staff spends the week's pitches and scouting"
          >
            CPU Finish Week
          </Button>
        )}
      </span>
    </div>
  );
}
