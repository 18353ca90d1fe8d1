// The texts of Mount Rushmore's cards and tables, and the small choices the
// mountain, the pick dialog, the carved section and the Legacy column make
// over the back end's records.

import type { Carving, HonorCount, RushmoreCandidate } from "../api/commands";
import { rename } from "../naming/naming";

export const FACES_PER_MOUNTAIN = 4;
export const QUALIFY_TEXT = "2 seasons · 3.0 WAR to qualify";
export const LEGACY_TIP_SCOPE = "60% WAR, 30% awards, 10% team success, against the scope's best";
export const LEGACY_TIP_SCHOOL = "60% WAR, 30% awards, 10% team success, against the school's best";
export const LEGACY_COLUMN_TIP = `Mount Rushmore score: ${LEGACY_TIP_SCHOOL}`;
export const RANK_TIP = "All-time rank at this school";

// The scope score as a whole number from 0 to 100; none when the back end
// could not make one.
export function legacy_of(score: number | null): number | null {
  return score === null ? null : Math.round(score * 100);
}

export function war_text(war: number | null): string {
  return war === null ? "—" : war.toFixed(1);
}

// 2031, or 2031–34 for a range.
export function years_text(first: number, last: number): string {
  if (first === last) return String(first);
  return `${first}–${String(((last % 100) + 100) % 100).padStart(2, "0")}`;
}

const HONOR_LABELS: Record<HonorCount["kind"], string> = {
  player_of_year: "Player of the Year",
  pitcher_of_year: "Pitcher of the Year",
  freshman_of_year: "Freshman of the Year",
  all_american: "All-American",
  all_conference: "All-Conference",
  gold_glove: "Gold Glove",
  silver_slugger: "Silver Slugger",
};

export function honor_text(h: HonorCount): string {
  const base = HONOR_LABELS[h.kind];
  const plain = h.kind === "all_american" || h.kind === "all_conference" || h.national;
  const label = rename(plain ? base : `Conference ${base}`);
  return h.count > 1 ? `${h.count}× ${label}` : label;
}

export function title_line(c: Pick<RushmoreCandidate, "titles" | "omaha" | "best_year">): string | null {
  if (c.titles === 1 && c.best_year !== null) return `${c.best_year} national champion`;
  if (c.titles > 1) return `${c.titles}× national champion`;
  if (c.omaha > 0) return `${c.omaha} ${rename("CWS")} ${c.omaha === 1 ? "trip" : "trips"}`;
  return null;
}

// The honour texts, then the title line.
export function card_texts(c: RushmoreCandidate): string[] {
  const title = title_line(c);
  const out = c.honors.map(honor_text);
  if (title !== null) out.push(title);
  return out;
}

export function summary_line(c: RushmoreCandidate): string {
  const honors = c.honors.slice(0, 2).map(honor_text);
  const title = title_line(c);
  return [`${war_text(c.war)} WAR`, ...honors, ...(title === null ? [] : [title])].join(" · ");
}

// The first part and the last name, split at the last blank.
export function split_name(name: string): [first: string, last: string] {
  const at = name.lastIndexOf(" ");
  return at < 0 ? ["", name] : [name.slice(0, at), name.slice(at + 1)];
}

// Four slots: the faces in the order given, then vacant ones.
export function mountain_slots<T>(faces: readonly T[]): (T | null)[] {
  const out: (T | null)[] = faces.slice(0, FACES_PER_MOUNTAIN);
  while (out.length < FACES_PER_MOUNTAIN) out.push(null);
  return out;
}

// The candidates the dialog offers: never a present face, the name holding
// the search text anywhere, blanks and case aside.
export function eligible_candidates(
  list: readonly RushmoreCandidate[],
  faces: readonly number[],
  search: string,
): RushmoreCandidate[] {
  const needle = search.trim().toLowerCase();
  return list.filter((c) => !faces.includes(c.player_id) && c.name.toLowerCase().includes(needle));
}

export type CarvedCard = { carving: Carving; also: string[] };

// The carvings a review shows. The national review: every mountain but a
// school's, one card each. The team review: the school's own mountain and
// its players' faces elsewhere, one card per player in the order of his
// first carving, the school's carving first when there is one.
export function carved_cards(
  carvings: readonly Carving[],
  review: "national" | "team",
  programId: number,
): CarvedCard[] {
  if (review === "national")
    return carvings.filter((c) => c.scope !== "program").map((carving) => ({ carving, also: [] }));
  const mine = carvings.filter((c) => c.scope === "program" || c.face.program_id === programId);
  const order: number[] = [];
  const by_player = new Map<number, Carving[]>();
  for (const c of mine) {
    const list = by_player.get(c.face.player_id);
    if (list) list.push(c);
    else {
      order.push(c.face.player_id);
      by_player.set(c.face.player_id, [c]);
    }
  }
  return order.map((id) => {
    const list = by_player.get(id)!;
    const carving = list.find((c) => c.scope === "program") ?? list[0]!;
    return { carving, also: list.filter((c) => c !== carving).map((c) => c.title) };
  });
}

export type LegacyMark = { legacy: number; place: number };

// Each candidate's Legacy and his place in the school's list.
export function legacy_marks(list: readonly RushmoreCandidate[]): Map<number, LegacyMark> {
  const out = new Map<number, LegacyMark>();
  list.forEach((c, i) => out.set(c.player_id, { legacy: legacy_of(c.score) ?? 0, place: i + 1 }));
  return out;
}
