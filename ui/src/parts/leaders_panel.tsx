// The leaders panel: one board per record-book statistic for a span and a
// scope, and behind each board the statistic's full ranking. In
// "leaderboards" mode it shows seasons (and the ratings list under
// "Ratings"); in "records" mode the save's best seasons and careers. A
// screen may fix the scope (a conference page) and hide its controls.

import { useMemo, useRef, useState, type ReactNode } from "react";
import { api } from "../api/client";
import type { LeaderRow, Leaderboard, Position, RecordsMeta, Scope, StatTable } from "../api/commands";
import { RetryLine, useLoad } from "../kit/load";
import { Button } from "../kit/buttons";
import { Icon } from "../kit/icons";
import { SearchBox, Segmented, Stepper } from "../kit/inputs";
import { Empty, Skeleton } from "../kit/placeholders";
import { Select } from "../kit/select";
import { DataTable, type Column } from "../kit/table";
import { PositionTag } from "../kit/values";
import { formatInnings } from "../kit/format";
import { useShell } from "../context/context";
import {
  NO_FILTER,
  PAGE_SIZES,
  board_size,
  empty_ranking,
  filter_set,
  first_choice,
  format_stat,
  group_codes,
  group_tables,
  kept_year,
  listed_positions,
  open_table,
  page_at,
  page_rows,
  page_total,
  paged_ranking,
  panel_request,
  rates_note,
  ranking_page,
  ranking_filter,
  request_key,
  scope_for,
  with_group,
  with_page,
  type LeadersMode,
  type PagedRanking,
  type PanelChoice,
  type RankingFilter,
  type RankingSort,
  type StatGroup,
} from "./leaders_rules";
import { ProgramLink, useConferencePages } from "./page_links";
import { PlayerLink } from "./player_link";
import "./leaders.css";

export type RatingsView = (scope: Scope, userProgramId: number | null) => ReactNode;

export function LeadersPanel({
  mode,
  fixedScope,
  ratings,
}: {
  mode: LeadersMode;
  fixedScope?: Scope;
  ratings?: RatingsView;
}) {
  const { version } = useShell();
  const meta = useLoad(() => api.recordsMeta(), version);
  if (meta.error !== undefined) return <RetryLine error={meta.error} retry={meta.retry} />;
  if (meta.data === undefined) return <Skeleton rows={10} />;
  if (mode === "records" && meta.data.years.length === 0) return <Empty title="No games played" />;
  return <Panel mode={mode} meta={meta.data} fixedScope={fixedScope} ratings={ratings} />;
}

// The full ranking's search, sort and page belong to one ranking: a new
// request or a new version of the save starts them afresh.
function useRankingView(base: string) {
  const [held, setHeld] = useState<RankingView & { base: string }>({ base, ...FIRST_VIEW });
  const view = held.base === base ? held : { base, ...FIRST_VIEW };
  const setView = (change: Partial<RankingView>) => setHeld({ ...view, ...change, base });
  return { view, setView };
}

// The answer for the request. Another page of the same ranking keeps the one
// shown until it arrives, so the search box and the pager stay where the
// user is.
function useBook(request: ReturnType<typeof with_page>, key: string, base: string) {
  const loaded = useLoad<Leaderboard | null>(() => {
    if (request === null) return Promise.resolve(null);
    if (request.command === "leaders") return api.leaders(request.span, request.scope);
    return api.leaderboard(request.span, request.scope, request.stat, request.pitching, request.page, request.filter);
  }, key);
  const last = useRef<{ base: string; data: Leaderboard } | null>(null);
  if (loaded.data) last.current = { base, data: loaded.data };
  return {
    ...loaded,
    data: loaded.data ?? (loaded.loading && last.current?.base === base ? last.current.data : loaded.data),
  };
}

type Book = ReturnType<typeof useBook>;

// Under the toolbars: the ratings list, the opened statistic's full ranking,
// or a board per statistic of the group.
function PanelBody(props: {
  shown: PanelChoice;
  book: Book;
  noYears: boolean;
  base: string;
  ranking: ReturnType<typeof useRankingView>;
  userProgram: number | null;
  ratings: RatingsView | undefined;
  onOpen: (stat: string) => void;
}) {
  const { shown, book, base, ranking, userProgram } = props;
  if (shown.group === "ratings") return props.ratings?.(shown.scope, userProgram) ?? null;
  if (props.noYears) return <Empty title="No games played" />;
  if (book.error !== undefined) return <RetryLine error={book.error} retry={book.retry} label="Retry rankings" />;
  if (book.data === undefined || book.data === null) return <Skeleton rows={10} />;
  const table = open_table(book.data, shown);
  if (table !== undefined)
    return (
      <FullRanking
        key={base}
        table={table}
        paged={paged_ranking(book.data)}
        view={ranking.view}
        onView={ranking.setView}
        choice={shown}
        userProgram={userProgram}
      />
    );
  return (
    <div className="lb-boards">
      {group_tables(book.data, shown.group).map((t) => (
        <Board key={t.stat} table={t} choice={shown} userProgram={userProgram} onOpen={() => props.onOpen(t.stat)} />
      ))}
    </div>
  );
}

// Back to all the group's boards, or on to another of its statistics.
function CategoryBar({
  group,
  category,
  onChange,
}: {
  group: StatGroup;
  category: string;
  onChange: (change: Partial<PanelChoice>) => void;
}) {
  return (
    <div className="lb-toolbar lb-category">
      <Button variant="quiet" size="sm" onClick={() => onChange({ category: null })}>
        <Icon name="left" size={14} /> All categories
      </Button>
      <Select
        label="Category"
        compact
        value={category}
        options={group_codes(group).map((code) => ({ value: code, label: code }))}
        onChange={(code) => onChange({ category: code })}
      />
    </div>
  );
}

function Panel({
  mode,
  meta,
  fixedScope,
  ratings,
}: {
  mode: LeadersMode;
  meta: RecordsMeta;
  fixedScope: Scope | undefined;
  ratings: RatingsView | undefined;
}) {
  const { version, game, team } = useShell();
  const userProgram = game.user_program_id;
  const [choice, setChoice] = useState<PanelChoice>(() =>
    first_choice(mode, meta.years, fixedScope ?? { kind: "national" }),
  );
  // The year follows the list of years; a fixed scope follows its screen.
  const shown: PanelChoice = { ...choice, year: kept_year(choice.year, meta.years), scope: fixedScope ?? choice.scope };
  const base = `${request_key(panel_request(shown))}|${version}`;
  const ranking = useRankingView(base);
  const { view } = ranking;
  const request = with_page(
    panel_request(shown),
    ranking_page(view.page, view.size),
    ranking_filter(view.filter, userProgram),
  );
  const book = useBook(request, `${request_key(request)}|${version}`, base);

  const set = (change: Partial<PanelChoice>) => setChoice((c) => ({ ...c, year: shown.year, ...change }));
  const userConference =
    meta.conferences.find((c) => c.abbrev === team?.conference || c.name === team?.conference)?.id ?? null;

  return (
    <div className="leaders-panel">
      <Toolbar
        mode={mode}
        meta={meta}
        choice={shown}
        fixed={fixedScope !== undefined}
        userProgram={userProgram}
        userConference={userConference}
        onChange={set}
        onGroup={(g) => setChoice((c) => with_group({ ...c, year: shown.year }, g))}
      />
      {shown.category !== null && shown.group !== "ratings" && (
        <CategoryBar group={shown.group} category={shown.category} onChange={set} />
      )}
      <PanelBody
        shown={shown}
        book={book}
        noYears={meta.years.length === 0}
        base={base}
        ranking={ranking}
        userProgram={userProgram}
        ratings={ratings}
        onOpen={(stat) => set({ category: stat })}
      />
    </div>
  );
}

type ScopeProps = {
  meta: RecordsMeta;
  scope: Scope;
  userProgram: number | null;
  userConference: number | null;
  onChange: (change: Partial<PanelChoice>) => void;
};

// National, a conference or a program, with the conference's page a click away.
function ScopePicker({ meta, scope, userProgram, userConference, onChange }: ScopeProps) {
  const { openConference } = useShell();
  const conferencePages = useConferencePages();
  const programs = useMemo(() => [...meta.programs].sort((a, b) => a.school.localeCompare(b.school)), [meta.programs]);
  return (
    <>
      <Segmented
        label="Scope"
        size="sm"
        value={scope.kind}
        onChange={(v) =>
          onChange({
            scope: scope_for(v as Scope["kind"], meta, { program: userProgram, conference: userConference }),
          })
        }
        options={[
          { value: "national", label: "National" },
          { value: "conference", label: "Conference" },
          { value: "program", label: "Program" },
        ]}
      />
      {scope.kind === "conference" && (
        <Select
          label="Conference"
          width={220}
          value={String(scope.id)}
          options={meta.conferences.map((c) => ({
            value: String(c.id),
            label: c.name,
            ...(c.id === userConference ? { sub: "Yours" } : {}),
          }))}
          onChange={(v) => onChange({ scope: { kind: "conference", id: Number(v) } })}
        />
      )}
      {scope.kind === "program" && (
        <Select
          label="Program"
          width={220}
          search
          value={String(scope.id)}
          options={programs.map((p) => ({
            value: String(p.id),
            label: p.school,
            ...(p.id === userProgram ? { sub: "Yours" } : {}),
          }))}
          onChange={(v) => onChange({ scope: { kind: "program", id: Number(v) } })}
        />
      )}
      {scope.kind === "conference" && conferencePages && (
        <Button variant="quiet" size="sm" onClick={() => openConference(scope.id)}>
          Conference page
        </Button>
      )}
    </>
  );
}

function Toolbar({
  mode,
  meta,
  choice,
  fixed,
  userProgram,
  userConference,
  onChange,
  onGroup,
}: Omit<ScopeProps, "scope"> & {
  mode: LeadersMode;
  choice: PanelChoice;
  fixed: boolean;
  onGroup: (group: StatGroup) => void;
}) {
  const note = rates_note(choice);
  const groups = [
    { value: "batting", label: "Batting" },
    { value: "pitching", label: "Pitching" },
    ...(mode === "leaderboards" ? [{ value: "ratings", label: "Ratings" }] : []),
  ];
  return (
    <div className="lb-toolbar">
      {mode === "records" && (
        <Segmented
          label="Span"
          size="sm"
          value={choice.span}
          onChange={(v) => onChange({ span: v as PanelChoice["span"], category: choice.category })}
          options={[
            { value: "best_seasons", label: "Single season" },
            { value: "career", label: "Career" },
          ]}
        />
      )}
      {choice.span === "season" && choice.year !== null && choice.group !== "ratings" && (
        <Stepper
          label="Season"
          items={[...meta.years].reverse()}
          value={choice.year}
          onChange={(year) => onChange({ year })}
        />
      )}
      {!fixed && (
        <ScopePicker
          meta={meta}
          scope={choice.scope}
          userProgram={userProgram}
          userConference={userConference}
          onChange={onChange}
        />
      )}
      <Segmented
        label="Stat group"
        size="sm"
        value={choice.group}
        onChange={(v) => onGroup(v as StatGroup)}
        options={groups}
      />
      <span className="lb-note" title={note.title}>
        {note.text}
      </span>
    </div>
  );
}

function RowLine({
  row,
  table,
  choice,
  mine,
}: {
  row: LeaderRow;
  table: StatTable;
  choice: PanelChoice;
  mine: boolean;
}) {
  return (
    <li className={mine ? "is-mine" : undefined}>
      <span className="lb-rank num">{row.rank}</span>
      <span className="lb-who">
        <PlayerLink id={row.player_id}>{row.name}</PlayerLink>
        <span className="lb-sub cut" title={row.school}>
          <ProgramLink id={row.program_id}>{row.school}</ProgramLink>
          {choice.span !== "season" && <span className="lb-years">{` · ${row.years}`}</span>}
        </span>
      </span>
      <span className="lb-value num">{format_stat(row.value, table.format)}</span>
    </li>
  );
}

function Board({
  table,
  choice,
  userProgram,
  onOpen,
}: {
  table: StatTable;
  choice: PanelChoice;
  userProgram: number | null;
  onOpen: () => void;
}) {
  const rows = table.rows.slice(0, board_size(choice.mode));
  return (
    <section className="lb-board" aria-label={table.title}>
      <button type="button" className="lb-board-head" aria-label={`${table.title}: full ranking`} onClick={onOpen}>
        <strong>{table.stat}</strong>
        {table.title !== table.stat && (
          <span className="lb-title" title={table.title}>
            {table.title}
          </span>
        )}
        <span className="lb-full">
          Full list <Icon name="right" size={12} />
        </span>
      </button>
      {rows.length === 0 ? (
        <div className="lb-none">No qualifiers</div>
      ) : (
        <ol className="lb-rows">
          {rows.map((r) => (
            <RowLine
              key={`${r.player_id}:${r.years}`}
              row={r}
              table={table}
              choice={choice}
              mine={r.program_id === userProgram}
            />
          ))}
        </ol>
      )}
    </section>
  );
}

const SORTS: { value: RankingSort; label: string }[] = [
  { value: "rank", label: "Rank" },
  { value: "player", label: "Player A–Z" },
  { value: "school", label: "School A–Z" },
];

type RankingView = { filter: RankingFilter; size: number; page: number };
const FIRST_VIEW: RankingView = { filter: NO_FILTER, size: PAGE_SIZES[0], page: 0 };

// Rank, player, school, position, the career's years, the playing time and
// the statistic itself.
function ranking_columns(
  span: PanelChoice["span"],
  pitching: boolean,
  stat: string,
  format: StatTable["format"],
  userProgram: number | null,
): Column<LeaderRow>[] {
  const all: (Column<LeaderRow> | null)[] = [
    { key: "rank", label: "Rank", width: 56, align: "right", render: (r) => <span className="num">{r.rank}</span> },
    {
      key: "player",
      label: "Player",
      render: (r) => (
        <span className="lb-player">
          <PlayerLink id={r.player_id}>{r.name}</PlayerLink>
          {r.program_id === userProgram && <span className="lb-yours">Your program</span>}
        </span>
      ),
    },
    { key: "school", label: "School", render: (r) => <ProgramLink id={r.program_id}>{r.school}</ProgramLink> },
    { key: "pos", label: "Pos", width: 52, render: (r) => <PositionTag pos={r.position} quiet /> },
    span === "season"
      ? null
      : { key: "years", label: "Years", width: 96, render: (r) => <span className="num">{r.years}</span> },
    {
      key: "volume",
      label: pitching ? "IP" : "PA",
      width: 64,
      align: "right",
      render: (r) => <span className="num">{pitching ? formatInnings(r.outs) : r.pa}</span>,
    },
    {
      key: "value",
      label: stat,
      width: 80,
      align: "right",
      render: (r) => <strong className="num">{format_stat(r.value, format)}</strong>,
    },
  ];
  return all.filter((c): c is Column<LeaderRow> => c !== null);
}

// Search, listed position, sort and the user's own program; with a count of
// what the filter leaves.
function RankingFilters(props: {
  filter: RankingFilter;
  positions: readonly Position[];
  userProgram: number | null;
  count: number;
  all: number;
  setFilter: (next: (f: RankingFilter) => RankingFilter) => void;
}) {
  const { filter, positions, userProgram, count, all, setFilter } = props;
  const change = (next: Partial<RankingFilter>) => setFilter((f) => ({ ...f, ...next }));
  const filtered = filter_set(filter);
  return (
    <div className="lb-toolbar">
      <SearchBox
        value={filter.search}
        onChange={(search) => change({ search })}
        placeholder="Player, school, or year"
        width={220}
      />
      {positions.length > 1 && (
        <Select
          label="Listed position"
          compact
          value={filter.position}
          options={[{ value: "all", label: "All positions" }, ...positions.map((p) => ({ value: p, label: p }))]}
          onChange={(v) => change({ position: v as Position | "all" })}
        />
      )}
      <Select
        label="Sort"
        compact
        value={filter.sort}
        options={SORTS}
        onChange={(v) => change({ sort: v as RankingSort })}
      />
      {userProgram !== null && (
        <label className="lb-check">
          <input type="checkbox" checked={filter.mine} onChange={(e) => change({ mine: e.target.checked })} /> Your
          program
        </label>
      )}
      {(filtered || filter.sort !== "rank") && (
        <Button variant="quiet" size="sm" onClick={() => setFilter(() => NO_FILTER)}>
          Reset
        </Button>
      )}
      {filtered && (
        <span className="lb-count num">
          {count.toLocaleString()} of {all.toLocaleString()}
        </span>
      )}
    </div>
  );
}

// Rows per page and the steps between pages.
function RankingPager(props: {
  size: number;
  at: number;
  pages: number;
  setSize: (n: number) => void;
  setPage: (p: number) => void;
}) {
  const { size, at, pages, setSize, setPage } = props;
  return (
    <div className="lb-pager">
      <Segmented
        size="sm"
        label="Rows per page"
        value={String(size)}
        onChange={(v) => setSize(Number(v))}
        options={PAGE_SIZES.map((n) => ({ value: String(n), label: String(n) }))}
      />
      <span className="lb-steps">
        <PageButton label="First page" icon="first" disabled={at === 0} onClick={() => setPage(0)} />
        <PageButton label="Previous page" icon="left" disabled={at === 0} onClick={() => setPage(at - 1)} />
        <span className="lb-page">
          Page <span className="num">{at + 1}</span> of <span className="num">{pages}</span>
        </span>
        <PageButton label="Next page" icon="right" disabled={at >= pages - 1} onClick={() => setPage(at + 1)} />
        <PageButton label="Last page" icon="last" disabled={at >= pages - 1} onClick={() => setPage(pages - 1)} />
      </span>
    </div>
  );
}

// The answer holds only the page shown, searched, filtered and sorted by the
// back end; a whole list (an answer without a count) is paged here.
function FullRanking({
  table,
  paged,
  view,
  onView,
  choice,
  userProgram,
}: {
  table: StatTable;
  paged: PagedRanking | null;
  view: RankingView;
  onView: (change: Partial<RankingView>) => void;
  choice: PanelChoice;
  userProgram: number | null;
}) {
  const { filter, size, page } = view;
  const setPage = (p: number) => onView({ page: p });
  const setSize = (n: number) => onView({ size: n, page: 0 });
  const setFilter = (next: (f: RankingFilter) => RankingFilter) => onView({ filter: next(filter), page: 0 });
  const positions = useMemo(() => paged?.positions ?? listed_positions(table.rows), [paged, table.rows]);
  const rows = table.rows;
  const count = paged ? paged.total : rows.length;
  const at = paged ? page_at(Math.floor(paged.offset / size), count, size) : page_at(page, rows.length, size);
  const pages = page_total(count, size);
  const shown = paged ? rows : page_rows(rows, at, size);
  const all = paged ? paged.all : table.rows.length;
  const pitching = choice.group === "pitching";
  const columns = useMemo(
    () => ranking_columns(choice.span, pitching, table.stat, table.format, userProgram),
    [choice.span, pitching, table.stat, table.format, userProgram],
  );

  return (
    <section className="lb-ranking" aria-label={`${table.title} full ranking`}>
      <RankingFilters
        filter={filter}
        positions={positions}
        userProgram={userProgram}
        count={count}
        all={all}
        setFilter={setFilter}
      />
      <h2 className="lb-ranking-title">
        <strong>{table.stat}</strong>
        {table.title !== table.stat && (
          <span className="lb-title" title={table.title}>
            {table.title}
          </span>
        )}
      </h2>
      {count === 0 ? (
        <Empty title={empty_ranking(all)} />
      ) : (
        <>
          <DataTable
            label={`${table.title} ranking`}
            compact
            className="lb-table"
            columns={columns}
            rows={shown}
            rowKey={(r) => `${r.player_id}:${r.years}`}
            rowClass={(r) => (r.program_id === userProgram ? "is-me" : undefined)}
          />
          <RankingPager size={size} at={at} pages={pages} setSize={setSize} setPage={setPage} />
        </>
      )}
    </section>
  );
}

function PageButton({
  label,
  icon,
  disabled,
  onClick,
}: {
  label: string;
  icon: "first" | "left" | "right" | "last";
  disabled: boolean;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      className="btn btn-quiet btn-sm"
      aria-label={label}
      title={label}
      disabled={disabled}
      onClick={onClick}
    >
      {icon === "first" ? (
        <span className="lb-flip">
          <Icon name="next" size={14} />
        </span>
      ) : (
        <Icon name={icon === "last" ? "next" : icon} size={14} />
      )}
    </button>
  );
}
