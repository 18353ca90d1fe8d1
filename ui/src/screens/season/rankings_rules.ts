// The Rankings screen's rules: the national order of the RPI rows, the view
// it opens on, and the texts of its cells. The preseason poll and the odds
// arrive as plain JSON from the previews area; they are read here into the
// few fields the screen shows, and anything else is dropped.

import type { JsonValue } from "../../api/json";
import { rename } from "../../naming/naming";
import type { ConferenceStandings, StandingsRow } from "../../api/commands";

export type PollRow = {
  rank: number;
  program_id: number;
  school: string;
  conference: string;
  power: number;
  units: [number, number, number, number];
  last: { w: number; l: number; rpi_rank: number | null; finish: string | null } | null;
};

export type Odds = { field: number; cws: number };

export type RankingsRow = StandingsRow & { place: number; abbrev: string; odds: Odds | null | undefined };

export type ViewKind = "rpi25" | "rpi" | "poll25" | "poll";

const num = (v: JsonValue | undefined): number | null => (typeof v === "number" ? v : null);
const text = (v: JsonValue | undefined): string | null => (typeof v === "string" ? v : null);
const obj = (v: JsonValue | undefined): { [key: string]: JsonValue } | null => (v !== null && typeof v === "object" && !Array.isArray(v) ? v : null);

export function read_poll(answer: JsonValue): PollRow[] {
  if (!Array.isArray(answer)) return [];
  return answer.flatMap((v): PollRow[] => {
    const o = obj(v);
    const rank = num(o?.rank);
    const id = num(o?.program_id);
    if (!o || rank === null || id === null) return [];
    const units = Array.isArray(o.units) ? o.units.map((u) => num(u) ?? 0) : [];
    const last = obj(o.last);
    return [
      {
        rank,
        program_id: id,
        school: text(o.school) ?? "",
        conference: text(o.conference) ?? "",
        power: num(o.power) ?? 0,
        units: [units[0] ?? 0, units[1] ?? 0, units[2] ?? 0, units[3] ?? 0],
        last: last ? { w: num(last.w) ?? 0, l: num(last.l) ?? 0, rpi_rank: num(last.rpi_rank), finish: text(last.finish) } : null,
      },
    ];
  });
}

export function read_odds(answer: JsonValue): Map<number, Odds> {
  const out = new Map<number, Odds>();
  if (!Array.isArray(answer)) return out;
  for (const v of answer) {
    const o = obj(v);
    const id = num(o?.program_id);
    const now = obj(o?.now);
    if (id === null || !now) continue;
    out.set(id, { field: num(now.field) ?? 0, cws: num(now.cws) ?? 0 });
  }
  return out;
}

// Every program, best RPI rank first, unranked last, ties by school.
export function rankings_rows(standings: readonly ConferenceStandings[], odds: Map<number, Odds> | null): RankingsRow[] {
  const rows = standings.flatMap((c) => c.rows.map((r, i) => ({ ...r, place: i + 1, abbrev: c.abbrev, odds: odds ? (odds.get(r.program_id) ?? null) : undefined })));
  const rank = (r: RankingsRow) => r.rpi_rank ?? Number.POSITIVE_INFINITY;
  return rows.sort((a, b) => (rank(a) === rank(b) ? a.school.localeCompare(b.school) : rank(a) - rank(b)));
}

export function opening_view(standings_loaded: boolean, any_ranked: boolean, poll_rows: number): ViewKind {
  return standings_loaded && !any_ranked && poll_rows > 0 ? "poll25" : "rpi25";
}

export function move_text(rank: number | null, prior: number | null): string {
  if (rank === null || prior === null || rank === prior) return "";
  return prior > rank ? `↑${prior - rank}` : `↓${rank - prior}`;
}

export function chance_text(p: number): string {
  if (p <= 0) return "—";
  if (p >= 1) return "100%";
  if (p < 0.005) return "<1%";
  if (p > 0.995) return ">99%";
  return `${Math.round(p * 100)}%`;
}

export function rpi_text(rpi: number | null): string {
  return rpi === null ? "—" : rpi.toFixed(4).replace(/^0\./, ".");
}

export function streak_cell(streak: number): string {
  return streak === 0 ? "—" : streak > 0 ? `W${streak}` : `L${-streak}`;
}

export function pair_text([w, l]: readonly [number, number]): string {
  return w + l === 0 ? "—" : `${w}-${l}`;
}

// How far a program went, written out; nothing for a season without a postseason.
export function finish_name(finish: string | null): string {
  switch (finish) {
    case null:
    case "none":
      return "";
    case "conference":
      return "Conference tournament";
    case "regional":
      return "Regional";
    case "super":
      return "Super Regional";
    case "cws":
      return rename("College World Series");
    case "finals":
      return "National finalist";
    case "champion":
      return "National champion";
    default:
      return finish;
  }
}
