// The Rankings screen: every program nationally, by RPI while the season
// runs and by the preseason poll before its first game.

import { useMemo, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { ConferenceStandings, PollRow } from "../../api/commands";
import { useLoad } from "../../kit/load";
import { DetailPane, Page } from "../../kit/frame";
import { Icon } from "../../kit/icons";
import { ConferenceLink, ProgramLink } from "../../parts/page_links";
import { Select } from "../../kit/select";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { Rating } from "../../kit/values";
import { ShellHeader, useShell } from "../../context/context";
import { OddsCell } from "../../parts/odds";
import { ODDS_LOADING, ODDS_NONE, odds_heading, odds_sort, odds_state, type OddsState } from "../../parts/odds_rules";
import { ProgramStanding } from "./standings_screen";
import {
  final_rpi_key,
  finish_key,
  finish_name,
  last_share,
  move_text,
  opening_view,
  pair_text,
  rankings_rows,
  rpi_text,
  streak_cell,
  type RankingsRow,
  type ViewKind,
} from "./rankings_rules";
import "./season.css";
import "./rankings.css";

const TOP = 25;

function signed(n: number): string {
  return n > 0 ? `+${n}` : String(n);
}

// The columns every width keeps: the rank and its move, the team, the
// record and the rating.
function standing_columns(): Column<RankingsRow>[] {
  return [
    {
      key: "rpi",
      label: "RPI",
      title: "National RPI rank and this week's move",
      align: "right",
      sort: (r) => r.rpi_rank ?? Number.MAX_SAFE_INTEGER,
      render: (r) =>
        r.rpi_rank === null ? (
          "—"
        ) : (
          <>
            {r.rpi_rank} <span className="rank-move">{move_text(r.rpi_rank, r.rpi_prior)}</span>
          </>
        ),
    },
    {
      key: "team",
      label: "Team",
      sort: (r) => r.school,
      render: (r) => (
        <span className="rank-team" title={`${r.school} · ${r.abbrev}`}>
          <ProgramLink id={r.program_id}>{r.school}</ProgramLink> <span className="rank-conf">{r.abbrev}</span>
        </span>
      ),
    },
    {
      key: "overall",
      label: "Overall",
      align: "right",
      sort: (r) => (r.w + r.l === 0 ? 0 : r.w / (r.w + r.l)),
      render: (r) => `${r.w}-${r.l}`,
    },
    {
      key: "rating",
      label: "Rating",
      title: "RPI",
      align: "right",
      sort: (r) => r.rpi ?? -1,
      render: (r) => rpi_text(r.rpi),
    },
  ];
}

// The run differential as a bar from the middle, scaled to the largest in
// the table, with its signed value.
function DiffCell({ row, largest }: { row: RankingsRow; largest: number }) {
  const d = row.runs_for - row.runs_against;
  const width = largest === 0 ? 0 : (Math.abs(d) / largest) * 50;
  return (
    <span className="rank-diff">
      <span className="rank-diff-track" aria-hidden="true">
        <span className={`rank-diff-bar ${d < 0 ? "is-neg" : "is-pos"}`} style={{ width: `${width}%` }} />
      </span>
      <span className="rank-diff-value">{signed(d)}</span>
    </span>
  );
}

// The résumé, hidden first as the window narrows.
function resume_columns(largest_diff: number): Column<RankingsRow>[] {
  return [
    {
      key: "sos",
      label: "SoS",
      title: "Strength of schedule rank, 1 hardest",
      align: "right",
      hide: 2,
      sort: (r) => r.sos_rank ?? Number.MAX_SAFE_INTEGER,
      render: (r) => r.sos_rank ?? "—",
    },
    {
      key: "vs50",
      label: "vs 50",
      title: "Record against the RPI top 50",
      align: "right",
      hide: 1,
      sort: (r) => r.vs_top50[0] - r.vs_top50[1],
      render: (r) => pair_text(r.vs_top50),
    },
    {
      key: "l10",
      label: "L10",
      title: "Last 10 games",
      align: "right",
      hide: 1,
      sort: (r) => r.last10[0] - r.last10[1],
      render: (r) => pair_text(r.last10),
    },
    {
      key: "strk",
      label: "Strk",
      title: "Streak",
      align: "right",
      hide: 1,
      sort: (r) => r.streak,
      render: (r) => streak_cell(r.streak),
    },
    {
      key: "diff",
      label: "Diff",
      title: "Run differential",
      align: "right",
      hide: 2,
      sort: (r) => r.runs_for - r.runs_against,
      render: (r) => <DiffCell row={r} largest={largest_diff} />,
    },
  ];
}

// Label and tooltip in real-world terms, named by the universe's naming.
function chance_column(key: "field" | "cws", label: string, title: string): Column<RankingsRow> {
  return {
    key,
    ...odds_heading(label, title, 92),
    align: "right",
    className: "odds-col",
    sort: (r) => odds_sort(r.odds?.now[key]),
    render: (r) => <OddsCell value={r.odds?.now[key]} />,
  };
}

// A narrow window keeps the rank, the team, the record and the rating (and
// the odds); the detail beside the table carries the résumé.
function rpi_columns(largest_diff: number, with_odds: boolean): Column<RankingsRow>[] {
  const odds = with_odds
    ? [
        chance_column("field", "Field", "Makes the NCAA field"),
        chance_column("cws", "Omaha", "Reaches the College World Series"),
      ]
    : [];
  return [...standing_columns(), ...resume_columns(largest_diff), ...odds];
}

function poll_columns(): Column<PollRow>[] {
  const unit = (name: string, i: number): Column<PollRow> => ({
    key: name,
    label: name.slice(0, 3),
    title: name,
    align: "center",
    hide: 2,
    sort: (r) => r.units[i] ?? 0,
    render: (r) => <Rating value={r.units[i] ?? null} />,
  });
  return [
    {
      key: "rk",
      label: "Rk",
      title: "Preseason poll rank",
      align: "right",
      sort: (r) => r.rank,
      render: (r) => r.rank,
    },
    {
      key: "team",
      label: "Team",
      align: "left",
      sort: (r) => r.school,
      render: (r) => (
        <span className="rank-school">
          <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
        </span>
      ),
    },
    {
      key: "conf",
      label: "Conference",
      align: "left",
      sort: (r) => r.conference,
      render: (r) => <ConferenceLink conference={r.conference}>{r.conference}</ConferenceLink>,
    },
    {
      key: "pwr",
      label: "Pwr",
      title: "Power: projected team strength",
      align: "center",
      sort: (r) => r.power,
      render: (r) => <Rating value={r.power} />,
    },
    unit("Lineup", 0),
    unit("Defense", 1),
    unit("Rotation", 2),
    unit("Bullpen", 3),
    {
      key: "last",
      label: "Last",
      title: "Last season's record",
      align: "right",
      sort: last_share,
      render: (r) => <span className="cell-muted">{r.last ? `${r.last.w}-${r.last.l}` : "—"}</span>,
    },
    {
      key: "final",
      label: "Final RPI",
      title: "Last season's final RPI rank",
      align: "right",
      hide: 1,
      sort: final_rpi_key,
      render: (r) => <span className="cell-muted">{r.last?.rpi_rank ?? "—"}</span>,
    },
    {
      key: "finish",
      label: "Finish",
      title: "Last season's postseason finish",
      align: "left",
      hide: 1,
      sort: finish_key,
      render: (r) => <span className="cell-muted">{finish_name(r.last?.finish ?? null)}</span>,
    },
  ];
}

function view_options(with_poll: boolean): { value: ViewKind; label: string }[] {
  return [
    { value: "rpi25", label: `RPI Top ${TOP}` },
    { value: "rpi", label: "RPI, all programs" },
    ...(with_poll
      ? [
          { value: "poll25" as const, label: `Preseason Top ${TOP}` },
          { value: "poll" as const, label: "Preseason, all programs" },
        ]
      : []),
  ];
}

// The view switch, drawn compact as the chosen view's name.
function ViewSelect({
  view,
  withPoll,
  onChange,
}: {
  view: ViewKind;
  withPoll: boolean;
  onChange: (v: ViewKind) => void;
}) {
  const options = view_options(withPoll);
  const view_label = options.find((o) => o.value === view)?.label ?? "";
  return (
    <Select
      label="Rankings"
      value={view}
      onChange={(v) => onChange(v as ViewKind)}
      options={options}
      trigger={{
        className: "select-trigger is-compact",
        content: (
          <>
            <span className="select-value">{view_label}</span>
            <Icon name="down" size={14} />
          </>
        ),
      }}
    />
  );
}

// The two tables are drawn in place, not as components of their own, so
// the one table element (and the sort the user chose) stays as the view
// switches between them.
function poll_table(columns: Column<PollRow>[], rows: readonly PollRow[], userProgram: number | null) {
  return (
    <div className="table-scroll">
      <DataTable
        label="Preseason poll"
        className="crowded"
        compact
        columns={columns}
        rows={rows}
        rowKey={(r) => r.program_id}
        defaultSort={{ key: "rk", desc: false }}
        selectedKey={userProgram}
        rowClass={(r) => (r.program_id === userProgram ? "is-me" : undefined)}
      />
    </div>
  );
}

function rpi_table(t: {
  columns: Column<RankingsRow>[];
  rows: readonly RankingsRow[];
  with_odds: boolean;
  selected: number | null;
  on_select: (id: number) => void;
  userProgram: number | null;
}) {
  return (
    <div className="table-scroll">
      <DataTable
        label="RPI rankings"
        className={t.with_odds ? "crowded" : ""}
        columns={t.columns}
        rows={t.rows}
        rowKey={(r) => r.program_id}
        defaultSort={{ key: "rpi", desc: false }}
        selectedKey={t.selected}
        onSelect={(r) => t.on_select(r.program_id)}
        rowClass={(r) => (r.program_id === t.userProgram ? "is-me" : undefined)}
      />
    </div>
  );
}

// `header` draws the page header around the view's own control; without it
// the control stands above the table.
export function RankingsView({
  standings,
  poll,
  odds,
  userProgram,
  error,
  header,
}: {
  header?: (control: ReactNode) => ReactNode;
  standings: readonly ConferenceStandings[] | undefined;
  // Undefined while the poll has not answered.
  poll: readonly PollRow[] | undefined;
  odds: OddsState;
  userProgram: number | null;
  error?: string | undefined;
}) {
  const [chosen, setChosen] = useState<ViewKind | null>(null);
  const [selected, setSelected] = useState<number | null>(null);
  const rows = useMemo(() => (standings ? rankings_rows(standings, odds) : []), [standings, odds]);
  const poll_rows = poll ?? [];
  const any_ranked = rows.some((r) => r.rpi_rank !== null);
  const view: ViewKind = chosen ?? opening_view(standings !== undefined, any_ranked, poll_rows.length);
  const rpi_rows = view === "rpi25" ? rows.filter((r) => r.rpi_rank !== null && r.rpi_rank <= TOP) : rows;
  const detail =
    rpi_rows.find((r) => r.program_id === selected) ??
    rpi_rows.find((r) => r.program_id === userProgram) ??
    rpi_rows[0];
  const largest = Math.max(0, ...rpi_rows.map((r) => Math.abs(r.runs_for - r.runs_against)));
  const columns = useMemo(() => rpi_columns(largest, odds.kind === "loaded"), [largest, odds.kind]);
  const poll_cols = useMemo(() => poll_columns(), []);
  const is_poll = view === "poll25" || view === "poll";
  const control = <ViewSelect view={view} withPoll={poll_rows.length > 0} onChange={setChosen} />;

  return (
    <div className="season-split">
      <Page className="season-page rankings">
        {header ? header(control) : <div className="rank-bar">{control}</div>}
        {error && <ErrorLine error={error} />}
        {is_poll ? (
          poll === undefined ? (
            !error && <Skeleton rows={12} />
          ) : (
            poll_table(poll_cols, view === "poll25" ? poll_rows.slice(0, TOP) : poll_rows, userProgram)
          )
        ) : !standings ? (
          !error && <Skeleton rows={12} />
        ) : !any_ranked ? (
          <Empty title="Rankings available once games are played" />
        ) : (
          rpi_table({
            columns,
            rows: rpi_rows,
            with_odds: odds.kind === "loaded",
            selected: detail?.program_id ?? null,
            on_select: setSelected,
            userProgram,
          })
        )}
      </Page>
      {!is_poll && any_ranked && detail && (
        <DetailPane>
          <ProgramStanding line={detail} abbrev={detail.abbrev} odds={detail.odds} />
        </DetailPane>
      )}
    </div>
  );
}

export function RankingsScreen() {
  const { version, game } = useShell();
  const standings = useLoad(() => api.standings(), version);
  const poll = useLoad(() => api.preseasonPoll(null), version);
  // A failing odds load only leaves the odds out.
  const odds = useLoad(
    () => (standings.data ? api.standingsOdds().then(odds_state, () => ODDS_NONE) : Promise.resolve(ODDS_LOADING)),
    `${version}:${standings.data ? "in" : "out"}`,
  );
  const error = standings.error ?? poll.error;
  return (
    <RankingsView
      // The table's Overall column already gives every record, the user's too.
      header={(control) => <ShellHeader title="Rankings" record={false} lead={control} />}
      standings={standings.data}
      poll={poll.data}
      odds={odds.data ?? ODDS_LOADING}
      userProgram={game.user_program_id}
      error={error}
    />
  );
}
