// The game preview's texts: the eyebrow, the chances, the starter's figures,
// the comparison rows, the series standing and the hitters' rates. Pure, so
// the dialog only draws what these give it.

import type { GamePreview, PreviewMeeting, PreviewTeam, Stage, StarterCard } from "../../api/commands";
import { formatInnings, formatRunAverage } from "../../kit/format";
import { rename } from "../../naming/naming";
import { STAGE_WORDS } from "../../parts/words";

export function preview_stage_label(stage: Stage): string {
  return rename(STAGE_WORDS[stage].preview);
}

export function preview_eyebrow(p: Pick<GamePreview, "stage" | "week" | "weekday" | "conference" | "rival">): string {
  const parts = [p.stage === "regular" ? `Week ${p.week}` : preview_stage_label(p.stage), p.weekday];
  if (p.conference) parts.push("Conference");
  if (p.rival) parts.push("Rivalry");
  parts.push("Preview");
  return parts.join(" · ");
}

export function chance_text(chance: number): string {
  return `${Math.round(chance * 100)}%`;
}

export type StarterFigures = { record: string; era: string; ip: string };

export function starter_figures(card: Pick<StarterCard, "w" | "l" | "er" | "outs">): StarterFigures {
  return { record: `${card.w}-${card.l}`, era: formatRunAverage(card.er, card.outs), ip: formatInnings(card.outs) };
}

export function streak_suffix(streak: number): string {
  if (streak > 0) return ` · W${streak}`;
  if (streak < 0) return ` · L${-streak}`;
  return "";
}

export type CompareRow = { label: string; away: string; home: string; rating: boolean };

export function compare_rows([away, home]: readonly [PreviewTeam, PreviewTeam]): CompareRow[] {
  const text = (label: string, pick: (t: PreviewTeam) => string): CompareRow => ({
    label,
    away: pick(away),
    home: pick(home),
    rating: false,
  });
  const unit = (label: string, i: number): CompareRow => ({
    label,
    away: String(Math.round(away.units[i] ?? 0)),
    home: String(Math.round(home.units[i] ?? 0)),
    rating: true,
  });
  return [
    text("Record", (t) => `${t.w}-${t.l}`),
    text("Conf", (t) => `${t.conf_w}-${t.conf_l}`),
    text("RPI", (t) => (t.rpi_rank === null ? "—" : String(t.rpi_rank))),
    text("Last 10", (t) => `${t.last10[0]}-${t.last10[1]}${streak_suffix(t.streak)}`),
    unit("Lineup", 0),
    unit("Defense", 1),
    unit("Starter", 2),
    unit("Bullpen", 3),
  ];
}

// Meetings won by this game's home team against the rest.
export function series_title(
  meetings: readonly PreviewMeeting[],
  [away, home]: readonly [PreviewTeam, PreviewTeam],
): string {
  const won_by_home = meetings.filter((m) => (m.home_id === home.program_id) === m.home_won).length;
  const won_by_away = meetings.length - won_by_home;
  if (won_by_home === won_by_away) return `Series tied ${won_by_home}-${won_by_away}`;
  return won_by_home > won_by_away
    ? `${home.school} leads ${won_by_home}-${won_by_away}`
    : `${away.school} leads ${won_by_away}-${won_by_home}`;
}

export function meeting_line(m: PreviewMeeting, [away, home]: readonly [PreviewTeam, PreviewTeam]): string {
  const when = m.stage === "regular" ? `Wk ${m.week}` : preview_stage_label(m.stage);
  const at_home = m.home_id === home.program_id ? home : away;
  const visitor = at_home === home ? away : home;
  const [winner, loser] = m.home_won ? [at_home, visitor] : [visitor, at_home];
  const score = `${Math.max(m.home_runs, m.away_runs)}-${Math.min(m.home_runs, m.away_runs)}`;
  return `${when} · ${m.weekday} · ${winner.school} def. ${loser.school} ${score}`;
}

// A rate as a box score writes it: three decimals, no leading zero below one.
export function rate_text(value: number, pa: number): string {
  if (pa === 0) return "---";
  return value.toFixed(3).replace(/^0\./, ".");
}
