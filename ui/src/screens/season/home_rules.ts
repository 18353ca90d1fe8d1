// The Home page's arithmetic, kept pure so it is tested without drawing:
// the week's header, the RPI line's points, the conference snapshot's
// window, the RPI movers and the last game's star line. The week's series,
// the record tile's figures and the form come worked out in the home_week
// answer, the star in the box score's; games behind is the standings'.

import type { Stage } from "../../api/commands";

export type HomeGameLite = { opponent_id: number; stage: Stage; conference: boolean; week: number };

export function week_header(first: HomeGameLite, count: number, stage_name: (stage: Stage) => string): string {
  const head =
    first.stage === "regular"
      ? `Week ${first.week} · ${count} ${count === 1 ? "game" : "games"}`
      : stage_name(first.stage);
  return first.conference ? `${head} · Conference` : head;
}

export function record(w: number, l: number): string {
  return `${w}-${l}`;
}

export type Played = { runs_for: number; runs_against: number };

// The week's move in the RPI tile, while the regular season's ranking moves
// week by week; from the postseason on the last move is old news.
export function rpi_move_text(prior: number, rank: number, phase: string): string | null {
  const moved = prior - rank;
  if (moved === 0 || phase !== "regular_season") return null;
  return `${moved > 0 ? "▲" : "▼"} ${Math.abs(moved)} this week`;
}

// The RPI line in a 120 by 44 box: rank 1 at the top.
export function rpi_line(ranks: readonly number[]): { x: number; y: number }[] {
  const n = ranks.length;
  const best = Math.min(...ranks);
  const worst = Math.max(...ranks);
  return ranks.map((rank, i) => ({
    x: n === 1 ? 115 : 5 + (i * 110) / (n - 1),
    y: worst === best ? 22 : 5 + ((rank - best) / (worst - best)) * 34,
  }));
}

// The rows a conference snapshot shows, by index, with null for a gap.
// Short conferences show whole; longer ones the top four and five rows
// around the user's.
export function conference_window(rows: number, user_index: number): (number | null)[] {
  if (rows <= 9) return Array.from({ length: rows }, (_, i) => i);
  const from = Math.max(0, Math.min(user_index - 2, rows - 5));
  const shown = new Set<number>([0, 1, 2, 3]);
  for (let i = from; i < from + 5; i++) shown.add(i);
  const out: (number | null)[] = [];
  let previous = -1;
  for (const i of [...shown].sort((a, b) => a - b)) {
    if (i > previous + 1) out.push(null);
    out.push(i);
    previous = i;
  }
  return out;
}

export type Move = { program_id: number; rank: number; prior: number };

export function risers<M extends Move>(moves: readonly M[], limit = 5): M[] {
  return moves
    .filter((m) => m.prior - m.rank > 0)
    .sort((a, b) => b.prior - b.rank - (a.prior - a.rank) || a.rank - b.rank)
    .slice(0, limit);
}

export function fallers<M extends Move>(moves: readonly M[], limit = 5): M[] {
  return moves
    .filter((m) => m.prior - m.rank < 0)
    .sort((a, b) => a.prior - a.rank - (b.prior - b.rank) || b.rank - a.rank)
    .slice(0, limit);
}

// A national-rank bar: the best rank fills it, the worst keeps a sliver.
export function rank_bar(national: number, teams: number): number {
  return Math.max(4, Math.round(((teams - national + 1) / teams) * 100));
}

export type BatLine = {
  h: number;
  ab: number;
  doubles: number;
  triples: number;
  hr: number;
  rbi: number;
  r: number;
  bb: number;
  sb: number;
};

export function star_line(b: BatLine): string {
  const part = (n: number, label: string) => (n > 1 ? `${n} ${label}` : label);
  const parts = [`${b.h}-${b.ab}`];
  if (b.hr > 0) parts.push(part(b.hr, "HR"));
  if (b.triples > 0) parts.push(part(b.triples, "3B"));
  if (b.doubles > 0) parts.push(part(b.doubles, "2B"));
  if (b.rbi > 0) parts.push(`${b.rbi} RBI`);
  if (b.sb > 0) parts.push(part(b.sb, "SB"));
  return parts.join(", ");
}
