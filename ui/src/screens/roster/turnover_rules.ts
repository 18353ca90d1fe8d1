// What the roster turnover's two views work out before drawing: who leaves
// and who returns, the three counts, the views' texts, the departing card's
// career summary and the toast of a cut. Pure, so it is tested without
// drawing.

import type { PlayerProfile, ProfileHonor, RosterPlayer } from "../../api/commands";
import { formatInnings } from "../../kit/format";
import { batting_texts, career_totals, honor_line, pitching_texts, tenth_text } from "../../parts/career";
import { is_pitcher } from "../../parts/player_rules";

export type TurnoverView = "departing" | "cuts";

// The roster a program fills to with recruits.
export const ROSTER_SIZE = 34;

// Seniors graduate; every other class returns.
export function split_roster<P extends Pick<RosterPlayer, "class">>(
  players: readonly P[],
): { departing: P[]; returning: P[] } {
  return { departing: players.filter((p) => p.class === "SR"), returning: players.filter((p) => p.class !== "SR") };
}

export type TurnoverCounts = { departing: number; returning: number; open_slots: number };

export function turnover_counts(departing: number, returning: number): TurnoverCounts {
  return { departing, returning, open_slots: Math.max(0, ROSTER_SIZE - returning) };
}

export const VIEW_TEXTS: Readonly<Record<TurnoverView, { title: string; note: string; table: string; empty: string }>> =
  {
    departing: {
      title: "Departing Players",
      note: "These seniors are graduating. Next, review your returning players before recruiting.",
      table: "Departing players",
      empty: "No departing players",
    },
    cuts: {
      title: "Cut Players",
      note: "Cuts are optional and permanent. Each cut opens another roster slot for recruiting.",
      table: "Returning players",
      empty: "No returning players",
    },
  };

export type SummaryTile = { label: string; value: string };

// The departing card's career block: a heading, six tiles over all his
// seasons (none without a college game) and his honors, newest first.
export type CareerSummary = { heading: string; tiles: SummaryTile[]; honors: { year: number; line: string }[] };

export function career_summary(profile: Pick<PlayerProfile, "position" | "seasons" | "honors">): CareerSummary {
  const n = profile.seasons.length;
  const heading = n === 0 ? "Career" : `Career · ${n} ${n === 1 ? "season" : "seasons"}`;
  return { heading, tiles: n === 0 ? [] : summary_tiles(profile), honors: newest_first(profile.honors) };
}

function summary_tiles(profile: Pick<PlayerProfile, "position" | "seasons">): SummaryTile[] {
  const total = career_totals(profile.seasons);
  const war = { label: "WAR", value: tenth_text(total.war) };
  if (is_pitcher(profile.position)) {
    const p = total.pitching;
    const texts = pitching_texts(p);
    return [
      { label: "W-L", value: `${p.w}-${p.l}` },
      { label: "ERA", value: texts.era },
      { label: "SO", value: String(p.so) },
      { label: "IP", value: formatInnings(p.outs) },
      { label: "SV", value: String(p.sv) },
      war,
    ];
  }
  const b = total.batting;
  const texts = batting_texts(b);
  return [
    { label: "AVG", value: texts.avg },
    { label: "OBP", value: texts.obp },
    { label: "SLG", value: texts.slg },
    { label: "HR", value: String(b.hr) },
    { label: "RBI", value: String(b.rbi) },
    war,
  ];
}

// Newest year first; within a year the order they came in (national first).
function newest_first(honors: readonly ProfileHonor[]): { year: number; line: string }[] {
  return [...honors].sort((a, b) => b.year - a.year).map((h) => ({ year: h.year, line: honor_line(h) }));
}

export function release_toast(player: Pick<RosterPlayer, "first_name" | "last_name" | "position" | "class" | "ovr">): {
  title: string;
  body: string;
} {
  return {
    title: `Released ${player.first_name} ${player.last_name}`,
    body: `${player.position} · ${player.class} · ${player.ovr} OVR`,
  };
}
