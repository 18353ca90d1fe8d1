// The recruiting pitch's cards and its budget meter. A card shows what it
// costs and adds, and how likely (as the back end answers) it is to bust the points left; the budget
// shows the points spent, the last pitch's share of them, and what the card
// under the cursor would take.
//
//   <PitchCardHead />
//   <PitchCard name="Home visit" cost={[3, 5]} effect={[4, 8]} bust={1 / 3}
//              hotkey="1" onPlay={play} onPreview={(on) => setPreview(on ? [3, 5] : null)} />
//   <PitchBudget budget={12} remaining={4} preview={[3, 5]} lastCost={3} />

import { formatRange } from "../kit/format";
import "../kit/values.css";

export type CostRange = readonly [number, number];

function range_text([low, high]: CostRange): string {
  return low === high ? String(low) : formatRange(low, high);
}

// The bust column's class and words for a chance from 0 to 1.
export function bust_words(chance: number): { risk: "safe" | "bust" | "risky"; text: string } {
  if (chance === 0) return { risk: "safe", text: "Safe" };
  if (chance === 1) return { risk: "bust", text: "Busts" };
  return { risk: "risky", text: `${Math.round(chance * 100)}%` };
}

export function PitchCardHead() {
  return (
    <div className="pitch-row pitch-head" aria-hidden="true">
      <span />
      <span>Card</span>
      <span>Interest</span>
      <span>Cost</span>
      <span>Bust</span>
    </div>
  );
}

export function PitchCard({
  name,
  cost,
  effect,
  bust,
  hotkey,
  disabled = false,
  onPlay,
  onPreview,
}: {
  name: string;
  cost: CostRange;
  effect: CostRange;
  bust: number;
  hotkey?: string;
  disabled?: boolean;
  onPlay: () => void;
  onPreview?: (on: boolean) => void;
}) {
  const { risk, text: risk_text } = bust_words(bust);
  return (
    <button
      type="button"
      className={`pitch-row pitch-card ${risk}`}
      disabled={disabled}
      onClick={onPlay}
      onMouseEnter={() => onPreview?.(true)}
      onMouseLeave={() => onPreview?.(false)}
      onFocus={() => onPreview?.(true)}
      onBlur={() => onPreview?.(false)}
    >
      <kbd className="pitch-key">{hotkey}</kbd>
      <span className="pitch-name">{name}</span>
      <span className="pitch-effect num">+{range_text(effect)}</span>
      <span className="pitch-cost num">{range_text(cost)}</span>
      <span className="pitch-risk">
        <span className="pitch-risk-bar">
          <span style={{ width: `${bust * 100}%` }} />
        </span>
        <span className="pitch-risk-text">{risk_text}</span>
      </span>
    </button>
  );
}

export type BudgetCell = {
  spent: boolean;
  just: boolean;
  sure: boolean;
  maybe: boolean;
  over: boolean;
};

// No pitch costs more than this beyond the budget's end, so the row of
// overflow cells is capped there.
const MAX_OVERFLOW = 8;

// The budget's cells: spent ones (the last pitch's marked "just"), then,
// under a preview, the cells the card would surely take and those it might,
// then any overflow past the budget.
export function budget_cells(
  budget: number,
  remaining: number,
  preview: CostRange | null | undefined,
  lastCost = 0,
): BudgetCell[] {
  const spent = budget - Math.max(0, remaining);
  const spent_before = budget - Math.max(0, remaining + lastCost);
  let overflow = 0;
  if (preview) overflow = Math.max(0, preview[1] - remaining);
  else if (remaining < 0) overflow = -remaining;
  overflow = Math.min(MAX_OVERFLOW, overflow);

  const cells: BudgetCell[] = [];
  for (let i = 0; i < budget + overflow; i++) {
    const over = i >= budget;
    const cell: BudgetCell = { spent: false, just: false, sure: false, maybe: false, over };
    if (over && !preview) {
      cell.just = true;
    } else if (!over && i < spent) {
      cell.spent = true;
      cell.just = i >= spent_before;
    } else if (preview) {
      const t = i - spent;
      if (t < preview[0]) cell.sure = true;
      else if (t < preview[1]) cell.maybe = true;
    }
    cells.push(cell);
  }
  return cells;
}

export function budget_outlook(remaining: number, [low, high]: CostRange): string {
  const span = (a: number, b: number) => (a === b ? String(a) : formatRange(a, b));
  if (low > remaining) return "busts";
  if (high > remaining) return `${span(Math.max(0, remaining - high), remaining - low)} left, or bust`;
  return `${span(remaining - high, remaining - low)} left`;
}

export function PitchBudget({
  budget,
  remaining,
  preview,
  lastCost = 0,
}: {
  budget: number;
  remaining: number;
  preview?: CostRange | null;
  lastCost?: number;
}) {
  const cells = budget_cells(budget, remaining, preview, lastCost);
  const overflowing = cells.length > budget;
  const left = Math.max(0, remaining);
  return (
    <div className="pitch-budget">
      <div className="pitch-budget-head">
        Budget <b className="num">{left}</b> / <span className="num">{budget}</span>
        {preview && (
          <span className={overflowing ? "tone-bad" : undefined}>{` → ${budget_outlook(remaining, preview)}`}</span>
        )}
      </div>
      <div
        className="budget-cells"
        role="meter"
        aria-label="Pitch budget"
        aria-valuenow={left}
        aria-valuemin={0}
        aria-valuemax={budget}
      >
        {cells.map((c, i) => {
          let name = "budget-cell";
          if (c.spent) name += " spent";
          if (c.just) name += " just";
          if (c.sure) name += " sure";
          if (c.maybe) name += " maybe";
          if (c.over) name += " over";
          return <span key={i} className={name} />;
        })}
      </div>
    </div>
  );
}
