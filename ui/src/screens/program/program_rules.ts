// What the Program page works out from its answers before drawing them: the
// overview's lists, the side panel's game, the roster groups and the
// rivalry texts. Pure, so the rules are tested without drawing anything.

import type {
  RivalMeeting,
  RivalRow,
  RosterPlayer,
  Stage,
  TeamBattingLine,
  TeamPitchingLine,
} from "../../api/commands";
import type { ScheduleLine } from "../../parts/season_rules";
import { rename } from "../../naming/naming";
import { STAGE_WORDS } from "../../parts/words";

export const PROGRAM_VIEWS = [
  { value: "overview", label: "Overview" },
  { value: "roster", label: "Roster" },
  { value: "stats", label: "Stats" },
  { value: "schedule", label: "Schedule" },
  { value: "rivalries", label: "Rivalries" },
  { value: "history", label: "Program History" },
] as const;
export type ProgramView = (typeof PROGRAM_VIEWS)[number]["value"];

// The last five played games, newest first.
export function recent_results(lines: readonly ScheduleLine[]): ScheduleLine[] {
  return lines
    .filter((l) => l.won !== null)
    .slice(-5)
    .reverse();
}

// The first four games still to play.
export function next_up(lines: readonly ScheduleLine[]): ScheduleLine[] {
  return lines.filter((l) => l.won === null).slice(0, 4);
}

// The side panel's game: the chosen played game, else the latest played.
export function panel_game(lines: readonly ScheduleLine[], chosen: number | null): number | null {
  if (chosen !== null && lines.some((l) => l.id === chosen && l.won !== null)) return chosen;
  for (let i = lines.length - 1; i >= 0; i -= 1)
    if ((lines[i] as ScheduleLine).won !== null) return (lines[i] as ScheduleLine).id;
  return null;
}

// The five with the most hits; ties keep the stats' order.
export function batting_leaders(rows: readonly TeamBattingLine[]): TeamBattingLine[] {
  return rows
    .map((r, i) => [r, i] as const)
    .sort((a, b) => b[0].h - a[0].h || a[1] - b[1])
    .slice(0, 5)
    .map(([r]) => r);
}

// The five with the most outs among those who got one.
export function pitching_leaders(rows: readonly TeamPitchingLine[]): TeamPitchingLine[] {
  return rows
    .map((r, i) => [r, i] as const)
    .filter(([r]) => r.outs > 0)
    .sort((a, b) => b[0].outs - a[0].outs || a[1] - b[1])
    .slice(0, 5)
    .map(([r]) => r);
}

export function is_pitcher_spot(p: Pick<RosterPlayer, "position">): boolean {
  return p.position === "SP" || p.position === "RP";
}

// Earned runs per nine as the sort of the ERA column: 99 without an out.
export function era_sort(er: number, outs: number): number {
  return outs === 0 ? 99 : (27 * er) / outs;
}

export function avg_sort(h: number, ab: number): number {
  return ab === 0 ? 0 : h / ab;
}

// Rivalries.

export type Tone = "good" | "bad" | "faint" | "plain";
export type Marked = { text: string; tone: Tone };

export function series_text(w: number, l: number): string {
  const lead = w > l ? "Leads" : w < l ? "Trails" : "Tied";
  return `${lead} ${w}-${l}`;
}

export function rival_record_text(w: number, l: number): string {
  return w + l === 0 ? "—" : `${w}-${l}`;
}

export function rival_streak(streak: number): Marked {
  if (streak === 0) return { text: "—", tone: "faint" };
  return streak > 0 ? { text: `W${streak}`, tone: "good" } : { text: `L${-streak}`, tone: "bad" };
}

// `won` is the back end's word: a stored tie goes to the away side.
export function meeting_result({
  runs_for,
  runs_against,
  won,
}: Pick<RivalMeeting, "runs_for" | "runs_against" | "won">): Marked {
  return { text: `${won ? "W" : "L"} ${runs_for}-${runs_against}`, tone: won ? "good" : "bad" };
}

export function season_tone(w: number, l: number): Tone {
  return w > l ? "good" : w < l ? "bad" : "plain";
}

// The heat bar's fill in percent, whatever the share.
export function heat_fill(share: number): number {
  return Math.min(100, Math.max(0, share * 100));
}

// The selection after a new list: a list without it picks the hottest; an
// empty list leaves it alone.
export function pick_rival(rows: readonly Pick<RivalRow, "program_id">[], selected: number | null): number | null {
  const first = rows[0];
  if (first === undefined || rows.some((r) => r.program_id === selected)) return selected;
  return first.program_id;
}

// The band's line under the rival's name.
export function band_line(school: string | null, rival: Pick<RivalRow, "w" | "l" | "post_w" | "post_l">): string {
  const series = series_text(rival.w, rival.l);
  const head = school === null ? series : `${school} ${series.toLowerCase()}`;
  return rival.post_w + rival.post_l > 0 ? `${head} · ${rival.post_w}-${rival.post_l} postseason` : head;
}

// A rivalry's meeting, as the save's universe names its stages.
export function rival_stage(stage: Stage): string {
  return rename(STAGE_WORDS[stage].rival);
}
