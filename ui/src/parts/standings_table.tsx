// One conference's standings table: the tournament cut, the promotion and
// relegation zones, the run differential and the RPI moves, with the
// standings odds appended when the caller has them.

import { useMemo } from "react";
import type { ConferenceStandings, OddsRow, StandingsRow } from "../api/commands";
import { DataTable, type Column } from "../kit/table";
import { win_share } from "./history_view_rules";
import { OddsCell } from "./odds";
import { ODDS_NONE, odds_heading, odds_of, type OddsState } from "./odds_rules";
import { ProgramLink } from "./page_links";
import { cut_after, games_behind, pair_text, rank_move, streak_text } from "./season_rules";
import "./season_widgets.css";

export type StandingsPlace = StandingsRow & { place: number };

// The marks of one row: own program, eliminated, cut line, zones.
export function row_marks(table: ConferenceStandings, place: number, me: number | null, row: StandingsRow): string {
  const marks: string[] = [];
  if (row.program_id === me) marks.push("is-me");
  if (row.berth === "out") marks.push("is-out");
  if (cut_after(table.berths, table.rows.length) === place) marks.push("is-cut");
  if (place <= table.up) marks.push("is-up");
  if (place > table.rows.length - table.down) marks.push("is-down");
  return marks.join(" ");
}

// The chances appended to the table, written in real-world terms that the
// naming layer turns into the universe's own names.
const ODDS_COLUMNS: ReadonlyArray<readonly [key: keyof OddsRow["now"], label: string, title: string]> = [
  ["conf_title", "Title", "Wins or shares the regular-season title"],
  ["field", "Field", "Makes the NCAA field"],
  ["cws", "Omaha", "Reaches the College World Series"],
];

export function standings_places(table: ConferenceStandings | undefined): StandingsPlace[] {
  return table ? table.rows.map((r, i) => ({ ...r, place: i + 1 })) : [];
}

// The school's link, with the clinch mark once it has a berth.
function SchoolCell({ r }: { r: StandingsPlace }) {
  return (
    <span className="standings-school" title={r.school}>
      <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
      {r.berth === "clinched" && (
        <span className="clinch-mark" title="Clinched a berth">
          {" "}
          x
        </span>
      )}
    </span>
  );
}

// The run differential as a bar scaled to the table's widest, then the number.
function DiffCell({ r, widest }: { r: StandingsPlace; widest: number }) {
  const d = r.runs_for - r.runs_against;
  return (
    <span className="diff-cell">
      <span
        className={`diff-bar ${d < 0 ? "is-neg" : "is-pos"}`}
        style={{ width: `${(Math.abs(d) / widest) * 40}px` }}
      />
      {d > 0 ? `+${d}` : d < 0 ? `−${-d}` : "0"}
    </span>
  );
}

function RpiCell({ r }: { r: StandingsPlace }) {
  const move = rank_move(r);
  return (
    <span>
      {r.rpi_rank ?? "—"}
      {move !== "" && <span className={move.startsWith("↑") ? "move-up" : "move-down"}> {move}</span>}
    </span>
  );
}

// Place, school and the records: conference, games behind and left, overall,
// the last ten and the streak.
function record_columns(first: StandingsPlace | undefined): Column<StandingsPlace>[] {
  return [
    { key: "place", label: "#", width: 36, align: "right", sort: (r) => r.place, render: (r) => r.place },
    {
      key: "school",
      label: "School",
      className: "standings-school-col",
      sort: (r) => r.school,
      render: (r) => <SchoolCell r={r} />,
    },
    {
      key: "conf",
      label: "Conf",
      title: "Conference record",
      width: 64,
      align: "right",
      sort: (r) => win_share(r.conf_w, r.conf_l),
      render: (r) => `${r.conf_w}-${r.conf_l}`,
    },
    {
      key: "gb",
      label: "GB",
      title: "Games behind",
      width: 52,
      align: "right",
      render: (r) => (first ? games_behind(first, r) : "—"),
    },
    {
      key: "rem",
      label: "Rem",
      title: "Conference games left",
      width: 52,
      align: "right",
      hide: 2,
      render: (r) => (r.conf_rem === 0 ? "—" : r.conf_rem),
    },
    {
      key: "overall",
      label: "Overall",
      width: 72,
      align: "right",
      sort: (r) => win_share(r.w, r.l),
      render: (r) => `${r.w}-${r.l}`,
    },
    {
      key: "last10",
      label: "L10",
      title: "Last 10",
      width: 56,
      align: "right",
      hide: 1,
      render: (r) => pair_text(r.last10),
    },
    {
      key: "streak",
      label: "Strk",
      title: "Streak",
      width: 56,
      align: "right",
      hide: 1,
      render: (r) => streak_text(r.streak),
    },
  ];
}

// The run differential and the RPI rank with its move.
function strength_columns(widest: number): Column<StandingsPlace>[] {
  return [
    {
      key: "diff",
      label: "Diff",
      title: "Run differential",
      width: 110,
      align: "right",
      hide: 2,
      sort: (r) => r.runs_for - r.runs_against,
      render: (r) => <DiffCell r={r} widest={widest} />,
    },
    {
      key: "rpi",
      label: "RPI",
      title: "National RPI rank and this week's move",
      width: 64,
      align: "right",
      // The unranked sort after the 300-odd ranked programs.
      sort: (r) => r.rpi_rank ?? Number.MAX_SAFE_INTEGER,
      render: (r) => <RpiCell r={r} />,
    },
  ];
}

function odds_columns(odds: OddsState): Column<StandingsPlace>[] {
  if (odds.kind === "none") return [];
  return ODDS_COLUMNS.map(([key, label, title]): Column<StandingsPlace> => ({
    key,
    ...odds_heading(label, title, 84),
    align: "right",
    className: "odds-col",
    sort: (r) => odds_of(odds, r.program_id)?.now[key] ?? -1,
    render: (r) => <OddsCell value={odds_of(odds, r.program_id)?.now[key]} />,
  }));
}

// Under the table: the zones and the tournament cut, where the conference has them.
function StandingsLegend({ table }: { table: ConferenceStandings }) {
  const cut = cut_after(table.berths, table.rows.length);
  return (
    <div className="standings-legend cell-muted">
      {table.up > 0 && <span className="legend-up">Top {table.up} up</span>}
      {table.down > 0 && <span className="legend-down">Bottom {table.down} down</span>}
      {cut !== null && (
        <span className="legend-cut">
          Top {cut} to the tournament · <span className="clinch-mark">x</span> clinched
        </span>
      )}
    </div>
  );
}

export function StandingsTable({
  table,
  me,
  selectedKey,
  onSelect,
  odds = ODDS_NONE,
  compact = false,
}: {
  table: ConferenceStandings;
  me: number | null;
  selectedKey: number | null;
  onSelect?: (row: StandingsPlace) => void;
  odds?: OddsState;
  compact?: boolean;
}) {
  const lines = useMemo(() => standings_places(table), [table]);
  const columns = useMemo<Column<StandingsPlace>[]>(() => {
    const widest = Math.max(1, ...lines.map((l) => Math.abs(l.runs_for - l.runs_against)));
    return [...record_columns(lines[0]), ...strength_columns(widest), ...odds_columns(odds)];
  }, [lines, odds]);
  return (
    <>
      <div className="table-scroll">
        <DataTable
          label="Standings"
          compact={compact}
          className={odds.kind === "none" ? "standings-table" : "standings-table crowded"}
          columns={columns}
          rows={lines}
          rowKey={(r) => r.program_id}
          selectedKey={selectedKey}
          {...(onSelect ? { onSelect } : {})}
          rowClass={(r) => row_marks(table, r.place, me, r) || undefined}
        />
      </div>
      <StandingsLegend table={table} />
    </>
  );
}
