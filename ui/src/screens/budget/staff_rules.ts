// The Staff section's arithmetic: the five tiles, the open spots and the
// market as it is shown. Pure, so the tests reach every case without drawing.

import type { StaffBudget, StaffRow } from "../../api/commands";
import { formatMoney } from "../../kit/format";

export const MARKET_SHOWN = 60;

export function open_spots(view: Pick<StaffBudget, "assistants" | "assistant_limit">): number {
  return Math.max(0, view.assistant_limit - view.assistants);
}

// "1 open spot", "2 open spots"; nothing at a full staff.
export function open_spots_text(n: number): string | null {
  if (n <= 0) return null;
  return n === 1 ? "open spot" : "open spots";
}

export type StaffTile = { label: string; value: string; sub: string | null; rating?: number };

export function staff_tiles(view: StaffBudget): StaffTile[] {
  const sum = (pick: (r: StaffRow) => number) => view.staff.reduce((total, r) => total + pick(r), 0);
  return [
    {
      label: "Payroll",
      value: formatMoney(sum((r) => r.salary)),
      sub: `${view.assistants} of ${view.assistant_limit} assistants`,
    },
    { label: "Development", value: String(view.staff_development), sub: null, rating: view.staff_development },
    {
      label: "Pitches a week",
      value: String(sum((r) => r.pitches) + view.bonus_pitches),
      sub: view.bonus_pitches > 0 ? `${view.bonus_pitches} from budget` : null,
    },
    {
      label: "Scouting a week",
      value: String(sum((r) => r.scouts) + view.bonus_scouts),
      sub: view.bonus_scouts > 0 ? `${view.bonus_scouts} from budget` : null,
    },
    { label: "Training picks", value: String(sum((r) => r.picks)), sub: "Each preseason" },
  ];
}

// The best by rating sum, as the market answers them.
export function market_shown(market: readonly StaffRow[]): readonly StaffRow[] {
  return market.slice(0, MARKET_SHOWN);
}

export function hire_toast(row: StaffRow): { title: string; body: string; tone: "good" } {
  return { title: `Hired ${row.name}`, body: `${formatMoney(row.salary)} a year`, tone: "good" };
}

export function release_toast(row: StaffRow): { title: string } {
  return { title: `Released ${row.name}` };
}
