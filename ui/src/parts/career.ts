// A player's college career as every screen writes it: his seasons summed,
// the career table's figures as texts, the award titles and each honor
// written out in a line. Pure, so it is tested without drawing.

import type { AwardKind, ProfileHonor, ProfileSeason, SeasonBatting, SeasonPitching } from "../api/commands";
import { formatInnings, formatTenth } from "../kit/format";
import { rename } from "../naming/naming";
import { babip, batting_avg, era, fip, iso, k_bb, obp, per9, rate_text, share, slg, whip } from "./stat_rates";

export type SeasonTotals = { batting: SeasonBatting; pitching: SeasonPitching; war: number };

export function career_totals(seasons: readonly ProfileSeason[]): SeasonTotals {
  const batting: SeasonBatting = {
    g: 0,
    pa: 0,
    ab: 0,
    r: 0,
    h: 0,
    doubles: 0,
    triples: 0,
    hr: 0,
    rbi: 0,
    bb: 0,
    so: 0,
    hbp: 0,
    sb: 0,
    cs: 0,
    sf: 0,
  };
  const pitching: SeasonPitching = {
    g: 0,
    gs: 0,
    w: 0,
    l: 0,
    sv: 0,
    outs: 0,
    h: 0,
    r: 0,
    er: 0,
    bb: 0,
    so: 0,
    hr: 0,
    hbp: 0,
    fip_base: 0,
  };
  let war = 0;
  for (const s of seasons) {
    for (const key of Object.keys(batting) as (keyof SeasonBatting)[]) batting[key] += s.batting[key];
    for (const key of Object.keys(pitching) as (keyof SeasonPitching)[]) pitching[key] += s.pitching[key];
    war += s.war ?? 0;
  }
  return { batting, pitching, war };
}

const NONE = "---";

export function batting_texts(b: SeasonBatting) {
  return {
    avg: batting_avg(b).text,
    obp: rate_text(obp(b)),
    slg: rate_text(slg(b)),
    ops: rate_text(obp(b) + slg(b)),
    iso: iso(b).text,
    babip: babip(b).text,
    bb_pct: share(b.bb, b.pa).text,
    k_pct: share(b.so, b.pa).text,
  };
}

export function pitching_texts(p: SeasonPitching) {
  return {
    ip: formatInnings(p.outs),
    era: era(p).text,
    whip: whip(p).text,
    fip: fip(p).text,
    k9: per9(p.so, p.outs).text,
    bb9: per9(p.bb, p.outs).text,
    hr9: per9(p.hr, p.outs).text,
    k_bb: k_bb(p).text,
  };
}

export function tenth_text(value: number | null): string {
  return value === null ? NONE : formatTenth(value);
}

export function fielding_pct(po: number, a: number, e: number): string {
  const chances = po + a + e;
  return chances === 0 ? NONE : rate_text((po + a) / chances);
}

export const AWARD_ORDER: readonly AwardKind[] = [
  "player_of_year",
  "pitcher_of_year",
  "all_american",
  "freshman_of_year",
  "gold_glove",
  "silver_slugger",
  "all_conference",
];

const AWARD_TITLES: Readonly<Record<AwardKind, string>> = {
  player_of_year: "Player of the Year",
  pitcher_of_year: "Pitcher of the Year",
  all_american: "All-American",
  freshman_of_year: "Freshman of the Year",
  gold_glove: "Gold Glove",
  silver_slugger: "Silver Slugger",
  all_conference: "All-Conference",
};

export function award_title(kind: AwardKind): string {
  return rename(AWARD_TITLES[kind]);
}

const TEAM_CELLS = ["1st", "2nd", "3rd"];
const TEAM_WORDS = ["first", "second", "third"];

function team_index(team: number): number {
  // Teams are stored from 1; an odd value still reads as some team.
  return Math.min(2, Math.max(0, team - 1));
}

// What a table cell shows of one honor.
export function honor_cell(honor: ProfileHonor): string {
  if (honor.kind === "all_american") return TEAM_CELLS[team_index(honor.team)] ?? "";
  return honor.conference ?? "Nat'l";
}

// One honor written out, as the cell's tooltip and the career summary list.
export function honor_line(honor: ProfileHonor): string {
  const slot = honor.slot ?? "";
  const where = honor.conference ?? "National";
  switch (honor.kind) {
    case "player_of_year":
    case "pitcher_of_year":
    case "freshman_of_year":
      return `${where} ${award_title(honor.kind)}`;
    case "gold_glove":
    case "silver_slugger":
      return `${where} ${award_title(honor.kind)}, ${slot}`;
    case "all_american":
      return rename(`All-American, ${TEAM_WORDS[team_index(honor.team)] ?? ""} team, ${slot}`);
    case "all_conference":
      return `${honor.conference ?? ""} ${rename("All-Conference")}, ${slot}`;
  }
}
