// The profile's career section: the season table (standard or advanced,
// batting or pitching by his listing), the fielding table and the rating
// history, behind one segmented control whose choice the browser keeps.

import { useState, type ReactNode } from "react";
import type { PlayerProfile, ProfileFielding, RatingSnapshot, SeasonBatting, SeasonPitching } from "../../api/commands";
import { formatInnings } from "../../kit/format";
import { Section } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Empty } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { PositionTag, Rating, SignedNumber } from "../../kit/values";
import { ProgramLink } from "../../parts/page_links";
import { batting_texts, career_totals, fielding_pct, pitching_texts, tenth_text } from "../../parts/career";
import { counts_at, rating_labels } from "../../parts/player_rules";
import {
  career_tabs,
  class_cell,
  rating_changes,
  profile_is_pitcher,
  read_career_tab,
  shown_position,
  shown_tab,
  store_career_tab,
  type CareerTab,
} from "./profile_rules";

const TAB_LABELS: Readonly<Record<CareerTab, string>> = {
  standard: "Standard",
  advanced: "Advanced",
  fielding: "Fielding",
  ratings: "Ratings",
};

export function CareerSection({ profile }: { profile: PlayerProfile }) {
  const [stored, setStored] = useState<CareerTab>(read_career_tab);
  const offered = career_tabs(profile);
  const tab = shown_tab(stored, offered);
  const control = profile.seasons.length > 0 || profile.rating_history.length > 0;
  const choose = (value: string) => {
    const next = value as CareerTab;
    setStored(next);
    store_career_tab(next);
  };
  return (
    <Section
      label="Career"
      actions={
        control ? (
          <Segmented
            label="Career stats"
            size="sm"
            value={tab}
            onChange={choose}
            options={offered.map((t) => ({ value: t, label: TAB_LABELS[t] }))}
          />
        ) : undefined
      }
    >
      <CareerContent profile={profile} tab={tab} />
    </Section>
  );
}

function CareerContent({ profile, tab }: { profile: PlayerProfile; tab: CareerTab }) {
  if (tab === "ratings") return <RatingHistory profile={profile} />;
  if (profile.seasons.length === 0) return <Empty title="No college games yet" />;
  if (tab === "fielding") return <FieldingTable profile={profile} />;
  return <SeasonTable profile={profile} advanced={tab === "advanced"} />;
}

// A season, or the career sum under them.
type SeasonRow = {
  key: string;
  year: number | null;
  program_id: number | null;
  school: string;
  class: string;
  batting: SeasonBatting;
  pitching: SeasonPitching;
  war: number | null;
};

function SchoolLink({ id, school }: { id: number | null; school: string }) {
  return <ProgramLink id={id}>{school}</ProgramLink>;
}

function stat<Row>(label: string, title: string, render: (row: Row) => ReactNode): Column<Row> {
  return { key: label, label, title, align: "right", render };
}

const LEAD: Column<SeasonRow>[] = [
  { key: "year", label: "Year", render: (r) => (r.year === null ? <strong>Career</strong> : r.year) },
  { key: "school", label: "School", render: (r) => <SchoolLink id={r.program_id} school={r.school} /> },
  { key: "yr", label: "Yr", render: (r) => <span className="cell-muted">{r.class}</span> },
];

const war_cell = (r: SeasonRow) => tenth_text(r.war);

const BATTING_STANDARD: Column<SeasonRow>[] = [
  ...LEAD,
  stat("G", "Games", (r) => r.batting.g),
  stat("PA", "Plate appearances", (r) => r.batting.pa),
  stat("AVG", "Batting average", (r) => batting_texts(r.batting).avg),
  stat("OBP", "On-base pct", (r) => batting_texts(r.batting).obp),
  stat("SLG", "Slugging pct", (r) => batting_texts(r.batting).slg),
  stat("2B", "Doubles", (r) => r.batting.doubles),
  stat("3B", "Triples", (r) => r.batting.triples),
  stat("HR", "Home runs", (r) => r.batting.hr),
  stat("R", "Runs", (r) => r.batting.r),
  stat("RBI", "Runs batted in", (r) => r.batting.rbi),
  stat("BB", "Walks", (r) => r.batting.bb),
  stat("SO", "Strikeouts", (r) => r.batting.so),
  stat("SB", "Stolen bases", (r) => r.batting.sb),
];

const PITCHING_STANDARD: Column<SeasonRow>[] = [
  ...LEAD,
  stat("G", "Games", (r) => r.pitching.g),
  stat("GS", "Games started", (r) => r.pitching.gs),
  stat("W", "Wins", (r) => r.pitching.w),
  stat("L", "Losses", (r) => r.pitching.l),
  stat("SV", "Saves", (r) => r.pitching.sv),
  stat("IP", "Innings pitched", (r) => pitching_texts(r.pitching).ip),
  stat("ERA", "Earned run average", (r) => pitching_texts(r.pitching).era),
  stat("H", "Hits", (r) => r.pitching.h),
  stat("ER", "Earned runs", (r) => r.pitching.er),
  stat("BB", "Walks", (r) => r.pitching.bb),
  stat("SO", "Strikeouts", (r) => r.pitching.so),
  stat("HR", "Home runs", (r) => r.pitching.hr),
];

const BATTING_ADVANCED: Column<SeasonRow>[] = [
  ...LEAD,
  stat("OPS", "On-base plus slugging", (r) => batting_texts(r.batting).ops),
  stat("ISO", "Isolated power: extra bases per at bat (SLG minus AVG)", (r) => batting_texts(r.batting).iso),
  stat(
    "BABIP",
    "Batting average on balls in play: (H - HR) / (AB - SO - HR + SF)",
    (r) => batting_texts(r.batting).babip,
  ),
  stat("BB%", "Walks / plate appearances; higher is better", (r) => batting_texts(r.batting).bb_pct),
  stat("K%", "Strikeouts / plate appearances; lower is better", (r) => batting_texts(r.batting).k_pct),
  stat("WAR", "Wins above replacement", war_cell),
];

const PITCHING_ADVANCED: Column<SeasonRow>[] = [
  ...LEAD,
  stat("WHIP", "Walks plus hits per inning", (r) => pitching_texts(r.pitching).whip),
  stat(
    "FIP",
    "Fielding independent pitching: ERA scale from HR, BB, HBP, and SO; lower is better",
    (r) => pitching_texts(r.pitching).fip,
  ),
  stat("K/9", "Strikeouts per nine innings", (r) => pitching_texts(r.pitching).k9),
  stat("BB/9", "Walks per nine innings; lower is better", (r) => pitching_texts(r.pitching).bb9),
  stat("HR/9", "Home runs allowed per nine innings; lower is better", (r) => pitching_texts(r.pitching).hr9),
  stat(
    "K/BB",
    "Strikeouts / walks; undefined with zero walks (excluded from rankings)",
    (r) => pitching_texts(r.pitching).k_bb,
  ),
  stat("WAR", "Wins above replacement", war_cell),
];

export function season_rows(profile: PlayerProfile): SeasonRow[] {
  const rows: SeasonRow[] = profile.seasons.map((s) => ({
    key: `${s.year}:${s.program_id}`,
    year: s.year,
    program_id: s.program_id,
    school: s.school,
    class: class_cell(s.class),
    batting: s.batting,
    pitching: s.pitching,
    war: s.war,
  }));
  if (rows.length > 1) {
    const total = career_totals(profile.seasons);
    rows.push({ key: "career", year: null, program_id: null, school: "", class: "", ...total });
  }
  return rows;
}

function SeasonTable({ profile, advanced }: { profile: PlayerProfile; advanced: boolean }) {
  const pitcher = profile_is_pitcher(profile);
  const columns = pitcher
    ? advanced
      ? PITCHING_ADVANCED
      : PITCHING_STANDARD
    : advanced
      ? BATTING_ADVANCED
      : BATTING_STANDARD;
  return (
    <div className="table-scroll">
      <DataTable
        label="Career stats"
        compact
        columns={columns}
        rows={season_rows(profile)}
        rowKey={(r) => r.key}
        rowClass={(r) => (r.year === null ? "is-total" : undefined)}
      />
    </div>
  );
}

function FieldingTable({ profile }: { profile: PlayerProfile }) {
  const school_of = (f: ProfileFielding) =>
    profile.seasons.find((s) => s.year === f.year && s.program_id === f.program_id)?.school ?? "";
  const columns: Column<ProfileFielding>[] = [
    { key: "year", label: "Year", render: (f) => f.year },
    { key: "school", label: "School", render: (f) => <SchoolLink id={f.program_id} school={school_of(f)} /> },
    { key: "pos", label: "Pos", render: (f) => <PositionTag pos={f.position} quiet /> },
    stat("G", "Games", (f) => f.g),
    stat("Inn", "Innings in the field", (f) => formatInnings(f.outs)),
    stat("PO", "Putouts", (f) => f.po),
    stat("A", "Assists", (f) => f.a),
    stat("E", "Errors", (f) => f.e),
    stat("FPct", "Fielding pct", (f) => fielding_pct(f.po, f.a, f.e)),
    stat("OAA", "Outs above average at the position", (f) => tenth_text(f.oaa)),
    stat("Rng", "Range runs above average at the position", (f) => tenth_text(f.rng)),
    stat("Arm", "Arm runs above average at the position", (f) => tenth_text(f.arm)),
    stat("Frm", "Framing runs above average", (f) => (f.position === "C" ? tenth_text(f.frm) : "")),
    stat("Fld", "Fielding runs above average at the position", (f) => tenth_text(f.fld)),
  ];
  return (
    <div className="table-scroll">
      <DataTable
        label="Fielding"
        compact
        columns={columns}
        rows={profile.fielding}
        rowKey={(f) => `${f.year}:${f.program_id}:${f.position}`}
      />
    </div>
  );
}

function RatingHistory({ profile }: { profile: PlayerProfile }) {
  const history = profile.rating_history;
  const position = shown_position(profile);
  const labels = rating_labels(profile.position);
  const change = rating_changes(history);
  const rating_cell = (value: number | null | undefined, i: number) =>
    value === null || value === undefined ? "—" : <Rating value={value} off={!counts_at(position, i)} />;
  return (
    <div className="table-scroll">
      <table className="profile-table" aria-label="Rating history">
        <thead>
          <tr>
            <th className="is-text">Year</th>
            <th className="is-text">Yr</th>
            <th>OVR</th>
            {labels.map((l) => (
              <th key={l.short} title={l.full}>
                {l.short}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {history.map((snap: RatingSnapshot) => (
            <tr key={snap.year}>
              <td className="is-text">{snap.year}</td>
              <td className="is-text cell-muted">{class_cell(snap.class)}</td>
              <td>
                <Rating value={snap.ovr} />
              </td>
              {labels.map((_, i) => (
                <td key={i} className={counts_at(position, i) ? undefined : "is-dim"}>
                  {rating_cell(snap.ratings[i], i)}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
        {change && (
          <tfoot>
            <tr className="is-total">
              <td className="is-text">Change</td>
              <td />
              <td>
                <SignedNumber value={change.ovr} />
              </td>
              {labels.map((_, i) => {
                const delta = change.ratings[i];
                return <td key={i}>{delta === null || delta === undefined ? "" : <SignedNumber value={delta} />}</td>;
              })}
            </tr>
          </tfoot>
        )}
      </table>
    </div>
  );
}
