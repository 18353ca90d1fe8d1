// The Rankings screen: every program nationally, by RPI while the season
// runs and by the preseason poll before its first game.

import { useMemo, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { ConferenceStandings } from "../../api/commands";
import { useLoad } from "../../api/load";
import { failure_text } from "../../api/transport";
import { DetailPane, Page } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { rename } from "../../naming/naming";
import { ShellHeader, useShell } from "../../shell/context";
import { ProgramStanding } from "./standings_screen";
import {
  chance_text,
  finish_name,
  move_text,
  opening_view,
  pair_text,
  rankings_rows,
  read_odds,
  read_poll,
  rpi_text,
  streak_cell,
  type Odds,
  type PollRow,
  type RankingsRow,
  type ViewKind,
} from "./rankings_rules";
import "./season.css";
import "./rankings.css";

const TOP = 25;

function signed(n: number): string {
  return n > 0 ? `+${n}` : String(n);
}

function ChanceCell({ p }: { p: number }) {
  return (
    <span className="rank-chance">
      <span className="rank-chance-track" aria-hidden="true">
        <span className="rank-chance-bar" style={{ width: `${Math.max(0, Math.min(1, p)) * 100}%` }} />
      </span>
      <span className="rank-chance-value">{chance_text(p)}</span>
    </span>
  );
}

// A narrow window keeps the rank, the team, the record and the rating (and
// the odds); the detail beside the table carries the résumé.
function rpi_columns(largest_diff: number, with_odds: boolean): Column<RankingsRow>[] {
  const columns: Column<RankingsRow>[] = [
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
          {r.school} <span className="rank-conf">{r.abbrev}</span>
        </span>
      ),
    },
    { key: "overall", label: "Overall", align: "right", sort: (r) => (r.w + r.l === 0 ? 0 : r.w / (r.w + r.l)), render: (r) => `${r.w}-${r.l}` },
    { key: "rating", label: "Rating", title: "RPI", align: "right", sort: (r) => r.rpi ?? -1, render: (r) => rpi_text(r.rpi) },
    { key: "sos", label: "SoS", title: "Strength of schedule rank, 1 hardest", align: "right", hide: 2, sort: (r) => r.sos_rank ?? Number.MAX_SAFE_INTEGER, render: (r) => r.sos_rank ?? "—" },
    { key: "vs50", label: "vs 50", title: "Record against the RPI top 50", align: "right", hide: 1, sort: (r) => r.vs_top50[0] - r.vs_top50[1], render: (r) => pair_text(r.vs_top50) },
    { key: "l10", label: "L10", title: "Last 10 games", align: "right", hide: 1, sort: (r) => r.last10[0] - r.last10[1], render: (r) => pair_text(r.last10) },
    { key: "strk", label: "Strk", title: "Streak", align: "right", hide: 1, sort: (r) => r.streak, render: (r) => streak_cell(r.streak) },
    {
      key: "diff",
      label: "Diff",
      title: "Run differential",
      align: "right",
      hide: 2,
      sort: (r) => r.runs_for - r.runs_against,
      render: (r) => {
        const d = r.runs_for - r.runs_against;
        const width = largest_diff === 0 ? 0 : (Math.abs(d) / largest_diff) * 50;
        return (
          <span className="rank-diff">
            <span className="rank-diff-track" aria-hidden="true">
              <span className={`rank-diff-bar ${d < 0 ? "is-neg" : "is-pos"}`} style={{ width: `${width}%` }} />
            </span>
            <span className="rank-diff-value">{signed(d)}</span>
          </span>
        );
      },
    },
  ];
  if (with_odds) {
    const chance = (pick: (o: Odds) => number) => (r: RankingsRow) => (r.odds ? <ChanceCell p={pick(r.odds)} /> : "·");
    columns.push(
      { key: "field", label: "Field", title: rename("Makes the NCAA field"), align: "right", sort: (r) => r.odds?.field ?? -1, render: chance((o) => o.field) },
      { key: "omaha", label: rename("Omaha"), title: rename("Reaches the College World Series"), align: "right", sort: (r) => r.odds?.cws ?? -1, render: chance((o) => o.cws) },
    );
  }
  return columns;
}

const POLL_COLUMNS: Column<PollRow>[] = [
  { key: "rk", label: "Rk", title: "Preseason poll rank", align: "right", sort: (r) => r.rank, render: (r) => r.rank },
  { key: "team", label: "Team", sort: (r) => r.school, render: (r) => r.school },
  { key: "conf", label: "Conference", sort: (r) => r.conference, render: (r) => r.conference },
  { key: "pwr", label: "Pwr", title: "Power: projected team strength", align: "right", sort: (r) => r.power, render: (r) => Math.round(r.power) },
  ...(["Lineup", "Defense", "Rotation", "Bullpen"] as const).map(
    (name, i): Column<PollRow> => ({ key: name, label: name.slice(0, 3), title: name, align: "right", sort: (r) => r.units[i] ?? 0, render: (r) => Math.round(r.units[i] ?? 0) }),
  ),
  { key: "last", label: "Last", title: "Last season's record", align: "right", sort: (r) => (r.last ? r.last.w - r.last.l : -999), render: (r) => (r.last ? `${r.last.w}-${r.last.l}` : "—") },
  { key: "final", label: "Final RPI", title: "Last season's final RPI rank", align: "right", sort: (r) => r.last?.rpi_rank ?? 9999, render: (r) => r.last?.rpi_rank ?? "—" },
  { key: "finish", label: "Finish", title: "Last season's postseason finish", sort: (r) => r.last?.finish ?? "", render: (r) => finish_name(r.last?.finish ?? null) },
];

export function RankingsView({ standings, poll, odds, userProgram, error, header }: {
  header?: ReactNode;
  standings: readonly ConferenceStandings[] | undefined;
  poll: readonly PollRow[];
  odds: Map<number, Odds> | null;
  userProgram: number | null;
  error?: string | undefined;
}) {
  const [chosen, setChosen] = useState<ViewKind | null>(null);
  const [selected, setSelected] = useState<number | null>(null);
  const rows = useMemo(() => (standings ? rankings_rows(standings, odds) : []), [standings, odds]);
  const any_ranked = rows.some((r) => r.rpi_rank !== null);
  const view: ViewKind = chosen ?? opening_view(standings !== undefined, any_ranked, poll.length);
  const options = [
    { value: "rpi25", label: `RPI Top ${TOP}` },
    { value: "rpi", label: "RPI, all programs" },
    ...(poll.length > 0
      ? [
          { value: "poll25", label: `Preseason Top ${TOP}` },
          { value: "poll", label: "Preseason, all programs" },
        ]
      : []),
  ];
  const rpi_rows = view === "rpi25" ? rows.filter((r) => r.rpi_rank !== null && r.rpi_rank <= TOP) : rows;
  const largest = Math.max(0, ...rpi_rows.map((r) => Math.abs(r.runs_for - r.runs_against)));
  const columns = useMemo(() => rpi_columns(largest, odds !== null), [largest, odds]);
  const detail = rpi_rows.find((r) => r.program_id === selected) ?? rpi_rows.find((r) => r.program_id === userProgram) ?? rpi_rows[0];
  const is_poll = view === "poll25" || view === "poll";

  return (
    <div className="season-split">
      <Page className="season-page rankings">
        {header}
        {error && <ErrorLine error={error} />}
        <div className="rank-bar">
          <Segmented label="Rankings view" value={view} onChange={(v) => setChosen(v as ViewKind)} options={options} />
        </div>
        {!standings ? (
          !error && <Skeleton rows={12} />
        ) : is_poll ? (
          <div className="table-scroll">
            <DataTable
              label="Preseason poll"
              columns={POLL_COLUMNS}
              rows={view === "poll25" ? poll.slice(0, TOP) : poll}
              rowKey={(r) => r.program_id}
              defaultSort={{ key: "rk", desc: false }}
              rowClass={(r) => (r.program_id === userProgram ? "is-me" : undefined)}
            />
          </div>
        ) : !any_ranked ? (
          <Empty title="Rankings available once games are played" />
        ) : (
          <div className="table-scroll">
            <DataTable
              label="RPI rankings"
              columns={columns}
              rows={rpi_rows}
              rowKey={(r) => r.program_id}
              defaultSort={{ key: "rpi", desc: false }}
              selectedKey={detail?.program_id ?? null}
              onSelect={(r) => setSelected(r.program_id)}
              rowClass={(r) => (r.program_id === userProgram ? "is-me" : undefined)}
            />
          </div>
        )}
      </Page>
      {!is_poll && any_ranked && detail && (
        <DetailPane>
          <ProgramStanding line={detail} abbrev={detail.abbrev} />
        </DetailPane>
      )}
    </div>
  );
}

export function RankingsScreen() {
  const { version, game } = useShell();
  const standings = useLoad(() => api.standings(), version);
  // A save without the preseason poll has no poll rows, not a failure.
  const poll = useLoad(
    () =>
      api.preseasonPoll(null).then(read_poll, (reason: unknown) => {
        if (failure_text(reason) === "Command preseason_poll not found") return [];
        throw reason;
      }),
    version,
  );
  const odds = useLoad(
    () => (standings.data ? api.standingsOdds().then(read_odds, () => null) : Promise.resolve(null)),
    `${version}:${standings.data ? "in" : "out"}`,
  );
  const error = standings.error ?? poll.error;
  return (
    <RankingsView
      // The table's Overall column already gives every record, the user's too.
      header={<ShellHeader title="Rankings" record={false} />}
      standings={standings.data}
      poll={poll.data ?? []}
      odds={odds.data ?? null}
      userProgram={game.user_program_id}
      error={error}
    />
  );
}
