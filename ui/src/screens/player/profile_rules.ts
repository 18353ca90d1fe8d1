// What the profile panel and the preview card work out from a player's
// profile before drawing it: the status chips, the career tab kept between
// visits, the game log's groups and their records, the honors table and where the preview card goes. Pure, so the
// rules are tested without drawing anything.

import type {
  AwardKind,
  GameLogEntry,
  PlayerProfile,
  Position,
  ProfileHonor,
  ProfileSeason,
  ProfileStatus,
  RatingSnapshot,
} from "../../api/commands";
import { formatInnings } from "../../kit/format";
import { rename } from "../../naming/naming";
import { is_pitcher } from "../../parts/player_rules";
import { AWARD_ORDER } from "../../parts/career";
import { STAGE_WORDS, stage_label } from "../../parts/words";

export const STATUS_CHIPS: Readonly<Record<ProfileStatus, string | null>> = {
  incoming: "Arrives next season",
  graduated: "Graduated",
  left: "Left the program",
  recruit: "Recruit",
  unsigned: "Unsigned",
  rostered: null,
};

// The position he is shown at: where he plays when that differs from his listing.
export function shown_position(profile: Pick<PlayerProfile, "position" | "playing">): Position {
  return profile.playing ?? profile.position;
}

// A pitcher by listing, whatever he happens to be playing.
export function profile_is_pitcher(profile: Pick<PlayerProfile, "position">): boolean {
  return is_pitcher(profile.position);
}

export function class_cell(label: string): string {
  return label === "--" ? "" : label;
}

// --- Career tab ------------------------------------------------------------

export type CareerTab = "standard" | "advanced" | "fielding" | "ratings";

export const CAREER_TAB_KEY = "profile.careerTab";
const CAREER_TABS: readonly CareerTab[] = ["standard", "advanced", "fielding", "ratings"];

// A missing or unknown value, or storage that can't be read, is Standard.
export function read_career_tab(): CareerTab {
  try {
    const stored = window.localStorage.getItem(CAREER_TAB_KEY);
    return CAREER_TABS.includes(stored as CareerTab) ? (stored as CareerTab) : "standard";
  } catch {
    return "standard";
  }
}

export function store_career_tab(tab: CareerTab): void {
  try {
    window.localStorage.setItem(CAREER_TAB_KEY, tab);
  } catch {
    // A view setting; losing it costs nothing.
  }
}

export function career_tabs(profile: Pick<PlayerProfile, "position" | "fielding" | "rating_history">): CareerTab[] {
  const tabs: CareerTab[] = ["standard", "advanced"];
  if (!profile_is_pitcher(profile) && profile.fielding.length > 0) tabs.push("fielding");
  if (profile.rating_history.length > 0) tabs.push("ratings");
  return tabs;
}

// The tab shown for a stored choice: a tab this player doesn't offer shows
// Standard, while the stored choice stays for the next player.
export function shown_tab(stored: CareerTab, offered: readonly CareerTab[]): CareerTab {
  return offered.includes(stored) ? stored : "standard";
}

// --- Rating history ------------------------------------------------------------

// Last against first, where both are known.
export function rating_changes(history: readonly RatingSnapshot[]): { ovr: number; ratings: (number | null)[] } | null {
  const first = history[0];
  const last = history[history.length - 1];
  if (history.length < 2 || !first || !last) return null;
  return {
    ovr: last.ovr - first.ovr,
    ratings: last.ratings.map((value, i) => {
      const start = first.ratings[i];
      return value === null || start === null || start === undefined ? null : value - start;
    }),
  };
}

// --- Game log ------------------------------------------------------------------

export type GameGroup = { key: string; short: string; label: string; w: number; l: number; games: GameLogEntry[] };

// Consecutive games of one week (or, after the regular season, one stage)
// make a group; a group starts afresh whenever that changes.
export function group_games(games: readonly GameLogEntry[]): GameGroup[] {
  const groups: GameGroup[] = [];
  for (const game of games) {
    const key = game.stage === "regular" ? `w${game.week}` : game.stage;
    let group = groups[groups.length - 1];
    if (!group || group.key !== key) {
      group =
        game.stage === "regular"
          ? { key, short: String(game.week), label: `Week ${game.week}`, w: 0, l: 0, games: [] }
          : {
              key,
              short: rename(STAGE_WORDS[game.stage].short),
              label: stage_label(game.stage),
              w: 0,
              l: 0,
              games: [],
            };
      groups.push(group);
    }
    group.games.push(game);
    if (game.won) group.w += 1;
    else group.l += 1;
  }
  return groups;
}

export type RecordTone = "good" | "bad" | "plain";

export function record_tone(w: number, l: number): RecordTone {
  return w > l ? "good" : w < l ? "bad" : "plain";
}

// The head line of a group: his pitching or his hitting over its games;
// empty when he has no line of that kind in it.
export function group_summary(games: readonly GameLogEntry[], pitcher: boolean): string {
  if (pitcher) {
    const lines = games.flatMap((g) => (g.pitching ? [g.pitching] : []));
    if (lines.length === 0) return "";
    const sum = (key: "outs" | "er" | "so" | "bb") => lines.reduce((n, p) => n + p[key], 0);
    return `${formatInnings(sum("outs"))} IP, ${sum("er")} ER, ${sum("so")} SO, ${sum("bb")} BB`;
  }
  const lines = games.flatMap((g) => (g.batting ? [g.batting] : []));
  if (lines.length === 0) return "";
  const sum = (key: "h" | "ab" | "hr" | "rbi" | "bb" | "sb") => lines.reduce((n, b) => n + b[key], 0);
  let text = `${sum("h")}-for-${sum("ab")}`;
  for (const [key, label] of [
    ["hr", "HR"],
    ["rbi", "RBI"],
    ["bb", "BB"],
    ["sb", "SB"],
  ] as const) {
    const count = sum(key);
    if (count !== 0) text += `, ${count} ${label}`;
  }
  return text;
}

// --- Honors ---------------------------------------------------------------------

export type HonorTable = {
  years: { year: number; head: string }[];
  rows: { kind: AwardKind; cells: ProfileHonor[][] }[];
};

// Kinds in award order, one column per year with a season or an honor. The
// loader gives national honors before conference ones within a year; a
// stable sort keeps that inside each cell.
export function honor_table(honors: readonly ProfileHonor[], seasons: readonly ProfileSeason[]): HonorTable {
  const year_set = new Set<number>([...seasons.map((s) => s.year), ...honors.map((h) => h.year)]);
  const years = [...year_set]
    .sort((a, b) => a - b)
    .map((year) => {
      const label = seasons.find((s) => s.year === year)?.class ?? "--";
      return { year, head: label === "--" ? String(year) : `${label} ${year}` };
    });
  const rows = AWARD_ORDER.filter((kind) => honors.some((h) => h.kind === kind)).map((kind) => ({
    kind,
    cells: years.map(({ year }) =>
      honors
        .filter((h) => h.kind === kind && h.year === year)
        .sort((a, b) => Number(a.conference !== null) - Number(b.conference !== null)),
    ),
  }));
  return { years, rows };
}

// --- Preview card ---------------------------------------------------------------

export const PREVIEW_OPEN_MS = 280;
export const PREVIEW_CLOSE_MS = 120;
const PREVIEW_WIDTH = 310;
const EDGE = 12;
const GAP = 8;

export type Box = { left: number; top: number; bottom: number };

// Below the link, or above it when it wouldn't end 12 px above the window's
// bottom; always 12 px inside the window. `link` and `window_size` are in
// screen pixels; the answer is in the page's own pixels, before the
// interface scale `zoom`, like the card's height and width.
export function place_preview(
  link: Box,
  height: number,
  window_size: { width: number; height: number },
  zoom = 1,
): { left: number; top: number; width: number } {
  const z = zoom > 0 && Number.isFinite(zoom) ? zoom : 1;
  const view = { width: window_size.width / z, height: window_size.height / z };
  const at = { left: link.left / z, top: link.top / z, bottom: link.bottom / z };
  const width = Math.min(PREVIEW_WIDTH, view.width - 2 * EDGE);
  const left = Math.max(EDGE, Math.min(at.left, view.width - EDGE - width));
  const below = at.bottom + GAP;
  const top = below + height > view.height - EDGE ? at.top - GAP - height : below;
  return { left, top: Math.max(EDGE, top), width };
}
