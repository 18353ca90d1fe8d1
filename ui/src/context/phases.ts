// The season's nine phases as the interface names them, and the "last
// played" wording of the save lists.

import type { Phase } from "../api/commands";
import type { CyclePhase } from "../kit/frame";

export const PHASES: readonly Phase[] = [
  "preseason",
  "regular_season",
  "postseason",
  "postseason_wrap",
  "program_investment",
  "roster_attrition",
  "recruiting",
  "class_rankings",
  "development",
];

export const PHASE_LABELS: Readonly<Record<Phase, string>> = {
  preseason: "Preseason",
  regular_season: "Regular Season",
  postseason: "Postseason",
  postseason_wrap: "Season Review",
  program_investment: "Budget",
  roster_attrition: "Roster Turnover",
  recruiting: "Recruiting",
  class_rankings: "Class Rankings",
  development: "Development",
};

// A phase this version doesn't know (an older or newer save) shows as stored.
export function phase_label(phase: string): string {
  return (PHASE_LABELS as Record<string, string>)[phase] ?? phase;
}

export const CYCLE_PHASES: readonly CyclePhase[] = PHASES.map((id) => ({ id, label: PHASE_LABELS[id] }));

export function phase_index(phase: string): number {
  return PHASES.indexOf(phase as Phase);
}

const DAY_MS = 86_400_000;

// Whole calendar days from `then` to `now`, counted between local midnights,
// so 23:50 yesterday is one day back at 00:10 today.
export function days_between(then: Date, now: Date): number {
  const a = Date.UTC(then.getFullYear(), then.getMonth(), then.getDate());
  const b = Date.UTC(now.getFullYear(), now.getMonth(), now.getDate());
  return Math.round((b - a) / DAY_MS);
}

export function last_played_text(seconds: number, now: Date = new Date(), locale?: string): string {
  const then = new Date(seconds * 1000);
  const days = days_between(then, now);
  if (days <= 0) return `Today ${then.toLocaleTimeString(locale, { timeStyle: "short" })}`;
  if (days === 1) return "Yesterday";
  if (days <= 6) return `${days} days ago`;
  return then.toLocaleDateString(locale, { dateStyle: "medium" });
}

// The preview's "Last played": long date and short time.
export function played_at_text(seconds: number, locale?: string): string {
  return new Date(seconds * 1000).toLocaleString(locale, { dateStyle: "long", timeStyle: "short" });
}
