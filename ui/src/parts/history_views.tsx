// The league's history on screen: the all-time table (League view), one
// program's seasons with its trend and honours (Program History), and one
// conference's years. The History page places them in its view control; the
// Program and Conference pages reuse the last two.

import { useContext, useMemo, useState, type ReactNode } from "react";
import { api } from "../api/client";
import type { AwardRow, ConferenceYear, LedgerRow, RecordsMeta, SeasonRow, TeamSeason } from "../api/commands";
import { Loaded, useLoad } from "../kit/load";
import { TrendChart } from "../kit/charts";
import { Icon } from "../kit/icons";
import { SearchBox, Segmented } from "../kit/inputs";
import { Empty } from "../kit/placeholders";
import { Select } from "../kit/select";
import { DataTable, type Column } from "../kit/table";
import { PositionTag, StatTile, Tiles } from "../kit/values";
import { rename } from "../naming/naming";
import { ShellContext } from "../context/context";
import {
  ALL_CONFERENCES,
  best_finish_key,
  change_text,
  change_tone,
  conference_tiles,
  deepest_note,
  filter_ledger,
  finish_label,
  finish_depth,
  honors_empty_text,
  honors_in_scope,
  is_users,
  is_year_award,
  ledger_conferences,
  ledger_status,
  pct_text,
  per_game,
  program_honor_text,
  program_tiles,
  program_trend,
  season_sort_keys,
  trophy_counts,
  win_share,
  type HonorsScope,
  type TrendMetric,
} from "./history_view_rules";
import { ConferenceLink, ProgramLink } from "./page_links";
import { PlayerLink } from "./player_link";
import { ProgramMountain } from "./program_mountain";
import { ordinal } from "./words";
import "./history_views.css";

function Change({ value }: { value: number }) {
  return <span className={`num tone-${change_tone(value)}`}>{change_text(value)}</span>;
}

function Count({ value }: { value: number }) {
  return <span className={value === 0 ? "cell-faint num" : "num"}>{value}</span>;
}

const DASH = "\u2014";

// ---- League view

function ledger_columns(): Column<LedgerRow>[] {
  const count = (
    key: keyof LedgerRow & ("titles" | "finals" | "omaha" | "tourneys" | "conf_titles" | "conf_tourneys"),
    label: string,
    title: string,
    hide?: 1 | 2,
  ): Column<LedgerRow> => ({
    key,
    label,
    title,
    align: "right",
    ...(hide === undefined ? {} : { hide }),
    sort: (r) => r[key],
    render: (r) => <Count value={r[key]} />,
  });
  return [
    {
      key: "school",
      label: "School",
      sort: (r) => r.school,
      render: (r) => (
        <strong>
          <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
        </strong>
      ),
    },
    {
      key: "conference",
      label: "Conf",
      sort: (r) => r.conference,
      render: (r) => (
        <span className="cell-muted">
          <ConferenceLink conference={r.conference}>{r.conference}</ConferenceLink>
        </span>
      ),
    },
    {
      key: "wl",
      label: "W-L",
      className: "hx-record",
      align: "right",
      sort: (r) => r.w,
      render: (r) => <span className="num">{`${r.w}-${r.l}`}</span>,
    },
    {
      key: "pct",
      label: "Pct",
      align: "right",
      sort: (r) => win_share(r.w, r.l),
      render: (r) => <span className="num">{pct_text(r.w, r.l)}</span>,
    },
    count("titles", "Titles", "National titles"),
    count("finals", "Finals", rename("CWS Finals reached"), 2),
    count("omaha", rename("CWS"), rename("College World Series trips")),
    count("tourneys", rename("NCAA"), rename("National tournament appearances")),
    count("conf_titles", "Conf", "Regular-season conference titles", 1),
    count("conf_tourneys", "Tourn", "Conference tournament titles", 1),
    {
      key: "best",
      label: "Best finish",
      hide: 2,
      sort: best_finish_key,
      render: (r) =>
        r.best === "none" ? (
          <span className="cell-faint">{DASH}</span>
        ) : (
          <span>
            {finish_label(r.best)} <span className="cell-faint num">{r.best_year}</span>
          </span>
        ),
    },
    {
      key: "prestige",
      label: "Prestige",
      title: "Now, and the change since the first season",
      align: "right",
      sort: (r) => r.prestige,
      render: (r) => (
        <span className="hx-prestige">
          <span className="num">{r.prestige}</span> <Change value={r.prestige - r.prestige_start} />
        </span>
      ),
    },
  ];
}

export function LeagueView({ meta }: { meta: Pick<RecordsMeta, "conferences"> | undefined }) {
  const shell = useContext(ShellContext);
  const load = useLoad<LedgerRow[]>(() => api.programLedger(), shell?.version ?? 0);
  return (
    <Loaded load={load}>
      {(rows) => <LedgerTable rows={rows} meta={meta} user={shell?.game.user_program_id ?? null} />}
    </Loaded>
  );
}

export function LedgerTable({
  rows,
  meta,
  user,
}: {
  rows: readonly LedgerRow[];
  meta: Pick<RecordsMeta, "conferences"> | undefined;
  user: number | null;
}) {
  const [search, setSearch] = useState("");
  const [conference, setConference] = useState(ALL_CONFERENCES);
  const columns = useMemo(ledger_columns, []);
  const options = useMemo(
    () => [{ value: ALL_CONFERENCES, label: "All conferences" }, ...ledger_conferences(rows, meta)],
    [rows, meta],
  );
  const shown = useMemo(() => filter_ledger(rows, conference, search), [rows, conference, search]);
  if (rows.length === 0) return <Empty title="No completed seasons" />;
  return (
    <div className="hx-view">
      <div className="screen-toolbar">
        <SearchBox value={search} onChange={setSearch} placeholder="School" />
        <Select label="Conference" value={conference} options={options} onChange={setConference} width={200} />
        <span className="hx-status cell-muted">{ledger_status(shown.length, rows)}</span>
      </div>
      {shown.length === 0 ? (
        <Empty title="No matching programs" />
      ) : (
        <div className="table-scroll">
          <DataTable
            compact
            className="hx-ledger"
            label="Program ledger"
            columns={columns}
            rows={shown}
            rowKey={(r) => r.program_id}
            selectedKey={user}
          />
        </div>
      )}
    </div>
  );
}

// ---- Program History view

// A season a row, its columns in four groups.
function season_columns(): Column<SeasonRow>[] {
  const keys = season_sort_keys;
  return [
    // 1. The season and its record.
    { key: "year", label: "Year", sort: (r) => keys(r).year, render: (r) => <strong className="num">{r.year}</strong> },
    {
      key: "wl",
      label: "W-L",
      className: "hx-record",
      align: "right",
      sort: (r) => keys(r).wl,
      render: (r) => <span className="num">{`${r.w}-${r.l}`}</span>,
    },
    // 2. Runs for and against, a game.
    {
      key: "rs",
      label: "RS/G",
      title: "Runs scored per game",
      align: "right",
      sort: (r) => keys(r).rs,
      render: (r) => <span className="num">{per_game(r.runs_for, r).toFixed(1)}</span>,
    },
    {
      key: "ra",
      label: "RA/G",
      title: "Runs allowed per game",
      align: "right",
      sort: (r) => keys(r).ra,
      render: (r) => <span className="num">{per_game(r.runs_against, r).toFixed(1)}</span>,
    },
    {
      key: "diff",
      label: "Run Diff",
      title: "Runs scored minus runs allowed",
      align: "right",
      sort: (r) => keys(r).diff,
      render: (r) => {
        const diff = r.runs_for - r.runs_against;
        return <span className="num">{diff > 0 ? `+${diff}` : String(diff)}</span>;
      },
    },
    // 3. Where it finished: the conference, the national ranking, the postseason.
    {
      key: "conf",
      label: "Conf W-L",
      title: "Conference record",
      className: "hx-record",
      align: "right",
      sort: (r) => keys(r).conf,
      render: (r) => <span className="num">{`${r.conf_w}-${r.conf_l}`}</span>,
    },
    {
      key: "confRank",
      label: "Conf Rank",
      title: "Conference finish",
      align: "right",
      sort: (r) => keys(r).confRank,
      render: (r) => <span className="num">{ordinal(r.conf_rank)}</span>,
    },
    {
      key: "rpi",
      label: "RPI",
      title: "Final national RPI rank",
      align: "right",
      sort: (r) => keys(r).rpi,
      render: (r) =>
        r.rpi_rank === null ? <span className="cell-faint">{DASH}</span> : <span className="num">{r.rpi_rank}</span>,
    },
    {
      key: "finish",
      label: "Finish",
      sort: (r) => keys(r).finish,
      render: (r) => (
        <span className={r.finish === "champion" ? "tone-good" : undefined}>{finish_label(r.finish)}</span>
      ),
    },
    // 4. The program it left: prestige, its coach and the class it signed.
    {
      key: "prestige",
      label: "Prestige",
      align: "right",
      sort: (r) => keys(r).prestige,
      render: (r) => (
        <span className="hx-prestige">
          <span className="num">{r.prestige_after}</span> <Change value={r.prestige_after - r.prestige_before} />
        </span>
      ),
    },
    {
      key: "coach",
      label: "Coach",
      sort: (r) => keys(r).coach,
      render: (r) => (r.coach_id === null ? <span className="cell-faint">{DASH}</span> : <span>{r.coach}</span>),
    },
    {
      key: "classRank",
      label: "Class Rank",
      title: "National recruiting class rank for signees in this year",
      align: "right",
      sort: (r) => keys(r).classRank,
      render: (r) =>
        r.class_rank === null ? (
          <span className="cell-faint">{DASH}</span>
        ) : (
          <span className="num">{r.class_rank}</span>
        ),
    },
  ];
}

const METRICS = [
  { value: "w", label: "W" },
  { value: "rpi", label: "RPI" },
  { value: "prestige", label: "Prestige" },
];

function Trend({ rows }: { rows: readonly SeasonRow[] }) {
  const [metric, setMetric] = useState<TrendMetric>("w");
  const trend = program_trend(rows, metric);
  return (
    <section className="section hx-trend" aria-label="Trend">
      <div className="hx-section-head">
        <h3 className="section-title">Trend</h3>
        <Segmented
          size="sm"
          label="Trend metric"
          options={METRICS}
          value={metric}
          onChange={(v) => setMetric(v as TrendMetric)}
        />
      </div>
      <TrendChart
        points={trend.points}
        domain={trend.domain}
        ticks={trend.ticks}
        invert={trend.invert}
        name={trend.name}
      />
    </section>
  );
}

export function ProgramSeasons({ rows, color }: { rows: readonly SeasonRow[]; color?: string }) {
  const columns = useMemo(season_columns, []);
  if (rows.length === 0) return <Empty title="No completed seasons" />;
  const tiles = program_tiles(rows);
  return (
    <>
      <Tiles columns={5} dense>
        <StatTile label="Record" value={tiles.record} numeric />
        <StatTile label="Tournaments" value={tiles.tournaments} numeric />
        <StatTile label={rename("CWS trips")} value={tiles.cws} numeric />
        <StatTile label="Conf titles" value={tiles.confTitles} numeric />
        <StatTile
          label="Titles"
          value={<span style={color === undefined ? undefined : { color }}>{tiles.titles}</span>}
          tone="team"
          numeric
        />
      </Tiles>
      <div className="table-scroll">
        <DataTable
          compact
          className="hx-seasons"
          label="Seasons"
          columns={columns}
          rows={rows}
          rowKey={(r) => r.year}
        />
      </div>
      <Trend rows={rows} />
    </>
  );
}

export function ProgramHistoryView({ programId }: { programId: number }) {
  const shell = useContext(ShellContext);
  const load = useLoad<SeasonRow[]>(() => api.programHistory(programId), `${programId}:${shell?.version ?? 0}`);
  return (
    <div className="hx-view hx-program">
      <ProgramMountain programId={programId} version={shell?.version ?? 0} />
      <Loaded load={load}>{(rows) => <ProgramSeasons rows={rows} />}</Loaded>
      <HonorsSection programId={programId} />
    </div>
  );
}

// The History page's Program History: a program choice over the view.
export function ProgramHistoryPicker({ meta, initial }: { meta: Pick<RecordsMeta, "programs">; initial?: number }) {
  const shell = useContext(ShellContext);
  const user = shell?.game.user_program_id ?? null;
  const [chosen, setChosen] = useState<number | null>(initial ?? user ?? meta.programs[0]?.id ?? null);
  const options = useMemo(
    () =>
      [...meta.programs]
        .sort((a, b) => a.school.localeCompare(b.school))
        .map((p) => ({ value: String(p.id), label: p.school, ...(p.id === user ? { sub: "Yours" } : {}) })),
    [meta.programs, user],
  );
  return (
    <div className="hx-view">
      <div className="screen-toolbar">
        <Select
          search
          label="Program"
          value={String(chosen ?? "")}
          options={options}
          onChange={(v) => setChosen(Number(v))}
          width={240}
        />
      </div>
      {chosen !== null && <ProgramHistoryView key={chosen} programId={chosen} />}
    </div>
  );
}

// ---- Honors

const SCOPES = [
  { value: "national", label: "National" },
  { value: "all", label: "All" },
];

function honor_columns(): Column<AwardRow>[] {
  return [
    {
      key: "year",
      label: "Year",
      width: 60,
      sort: (r) => r.year,
      render: (r) => <span className="num">{r.year}</span>,
    },
    {
      key: "honor",
      label: "Honor",
      render: (r) => (is_year_award(r.kind) ? <strong>{program_honor_text(r)}</strong> : program_honor_text(r)),
    },
    {
      key: "player",
      label: "Player",
      sort: (r) => r.name,
      render: (r) => <PlayerLink id={r.player_id}>{r.name}</PlayerLink>,
    },
    { key: "pos", label: "Pos", width: 52, render: (r) => <PositionTag quiet pos={r.slot ?? r.position} /> },
    { key: "class", label: "Yr", width: 44, render: (r) => <span className="cell-muted">{r.class}</span> },
    { key: "line", label: "Season", hide: 1, render: (r) => <span className="cell-muted num">{r.line}</span> },
  ];
}

export function HonorsTable({ rows }: { rows: readonly AwardRow[] }) {
  const [scope, setScope] = useState<HonorsScope>("national");
  const columns = useMemo(honor_columns, []);
  const shown = useMemo(() => honors_in_scope(rows, scope), [rows, scope]);
  return (
    <>
      <div className="hx-section-head">
        <h3 className="section-title">
          Honors <span className="cell-muted num">{shown.length}</span>
        </h3>
        <Segmented
          size="sm"
          label="Honors scope"
          options={SCOPES}
          value={scope}
          onChange={(v) => setScope(v as HonorsScope)}
        />
      </div>
      <div className="eyebrow">All-time honors</div>
      <ul className="hx-trophies">
        {trophy_counts(rows).map((t) => (
          <li key={t.label} className={t.count === 0 ? "hx-trophy is-empty" : "hx-trophy"}>
            <Icon name="trophy" size={18} />
            <span className="hx-trophy-label">{t.label}</span>
            <span className="hx-trophy-count num">x{t.count}</span>
          </li>
        ))}
      </ul>
      {shown.length === 0 ? (
        <Empty title={honors_empty_text(scope)} />
      ) : (
        <DataTable
          compact
          label="Honors"
          columns={columns}
          rows={shown}
          rowKey={(r) => `${r.year}:${r.kind}:${r.conference_id ?? ""}:${r.player_id}`}
        />
      )}
    </>
  );
}

export function HonorsSection({ programId }: { programId: number }) {
  const shell = useContext(ShellContext);
  const load = useLoad<AwardRow[]>(() => api.programHonors(programId), `${programId}:${shell?.version ?? 0}`);
  return (
    <section className="section hx-honors" aria-label="Honors">
      <Loaded load={load} rows={4}>
        {(rows) => <HonorsTable rows={rows} />}
      </Loaded>
    </section>
  );
}

// ---- Conference history

function TeamCell({ team, user, children }: { team: TeamSeason | null; user: number | null; children?: ReactNode }) {
  if (team === null) return <span className="cell-faint">{DASH}</span>;
  return (
    <span className={is_users(team, user) ? "hx-team is-user" : "hx-team"}>
      <strong>
        <ProgramLink id={team.program_id}>{team.school}</ProgramLink>
      </strong>
      {children}
    </span>
  );
}

function conference_columns(user: number | null): Column<ConferenceYear>[] {
  return [
    {
      key: "year",
      label: "Year",
      width: 60,
      sort: (y) => y.year,
      render: (y) => <strong className="num">{y.year}</strong>,
    },
    {
      key: "regular",
      label: "Regular season",
      render: (y) => (
        <TeamCell team={y.regular} user={user}>
          {y.regular !== null && (
            <span className="cell-faint"> {`${y.regular.conf_w}-${y.regular.conf_l} in conference`}</span>
          )}
        </TeamCell>
      ),
    },
    { key: "tournament", label: "Tournament", render: (y) => <TeamCell team={y.tournament} user={user} /> },
    {
      key: "bids",
      label: "Bids",
      title: "Teams in the national tournament",
      width: 56,
      align: "right",
      sort: (y) => y.bids,
      render: (y) => <span className="num">{y.bids}</span>,
    },
    {
      key: "deepest",
      label: "Deepest run",
      sort: (y) => (y.deepest === null ? -1 : finish_depth(y.deepest.finish)),
      render: (y) =>
        y.deepest === null ? (
          <span className="cell-faint">{deepest_note(y)}</span>
        ) : (
          <TeamCell team={y.deepest} user={user}>
            <span className="cell-faint"> {deepest_note(y)}</span>
          </TeamCell>
        ),
    },
  ];
}

export function ConferenceYears({
  years,
  user,
  summary,
}: {
  years: readonly ConferenceYear[];
  user: number | null;
  summary: boolean;
}) {
  const columns = useMemo(() => conference_columns(user), [user]);
  if (years.length === 0) return <Empty title="No completed seasons" />;
  const tiles = conference_tiles(years);
  return (
    <>
      {summary && (
        <Tiles columns={4} dense>
          <StatTile label="Seasons" value={tiles.seasons} numeric />
          <StatTile label="National bids" value={tiles.bids} numeric />
          <StatTile label="National titles" value={tiles.titles} numeric />
          <StatTile label={rename("CWS seasons")} value={tiles.cws} numeric />
        </Tiles>
      )}
      <div className="table-scroll">
        <DataTable
          compact
          className="hx-conference"
          label="Conference history"
          columns={columns}
          rows={years}
          rowKey={(y) => y.year}
        />
      </div>
    </>
  );
}

export function ConferenceHistoryView({ conferenceId, summary = false }: { conferenceId: number; summary?: boolean }) {
  const shell = useContext(ShellContext);
  const load = useLoad<ConferenceYear[]>(
    () => api.conferenceHistory(conferenceId),
    `${conferenceId}:${shell?.version ?? 0}`,
  );
  return (
    <div className="hx-view">
      <Loaded load={load}>
        {(years) => <ConferenceYears years={years} user={shell?.game.user_program_id ?? null} summary={summary} />}
      </Loaded>
    </div>
  );
}

// The Timeline's conference scope: a conference choice over its history.
export function ConferenceChampions({ meta }: { meta: Pick<RecordsMeta, "conferences"> }) {
  const shell = useContext(ShellContext);
  const mine = meta.conferences.find((c) => c.abbrev === shell?.team?.conference)?.id ?? null;
  const [chosen, setChosen] = useState<number | null>(mine ?? meta.conferences[0]?.id ?? null);
  const options = useMemo(
    () =>
      [...meta.conferences]
        .sort((a, b) => a.name.localeCompare(b.name))
        .map((c) => ({ value: String(c.id), label: c.name, ...(c.id === mine ? { sub: "Yours" } : {}) })),
    [meta.conferences, mine],
  );
  return (
    <div className="hx-view">
      <div className="screen-toolbar">
        <Select
          label="Conference"
          value={String(chosen ?? "")}
          options={options}
          onChange={(v) => setChosen(Number(v))}
          width={260}
        />
        {shell?.pages.conference && chosen !== null && (
          <button type="button" className="btn btn-quiet btn-sm" onClick={() => shell.openConference(chosen)}>
            Conference page
          </button>
        )}
      </div>
      {chosen !== null && <ConferenceHistoryView key={chosen} conferenceId={chosen} />}
    </div>
  );
}
