// The Program page: one school's overview, roster, stats, schedule,
// rivalries and history, in its colours, with the box score or the rivalry
// beside the view.

import { useCallback, useMemo, useState } from "react";
import { api } from "../../api/client";
import type {
  ConferenceStandings,
  RosterAnswer,
  RosterPlayer,
  ScheduleRow,
  SeasonRow,
  TeamBattingLine,
  TeamPitchingLine,
  TeamStats,
} from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { Button } from "../../kit/buttons";
import { capLetters, faceFromKey, faceKey, yearIndex } from "../../kit/face";
import { DetailPane, Page, PageHeader, Section } from "../../kit/frame";
import { formatInnings, formatRunAverage } from "../../kit/format";
import { Segmented } from "../../kit/inputs";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { PlayerFace } from "../../kit/player_face";
import { DataTable, type Column } from "../../kit/table";
import { GradeChip, PositionTag, Rating, StatTile, Tiles } from "../../kit/values";
import { BoxScorePanel } from "../../parts/box_score";
import { finish_label } from "../../parts/coach_rules";
import { GameResult, RESULT_COLUMN } from "../../parts/game_result";
import { ProgramHistoryView } from "../../parts/history_views";
import { ConferenceLink, ProgramLink } from "../../parts/page_links";
import { PlayerLink } from "../../parts/player_link";
import { HITTING_LABELS, PITCHING_LABELS } from "../../parts/player_rules";
import { usePreviewOpener } from "../../parts/preview_opener";
import { week_cell, with_records, type ScheduleLine } from "../../parts/season_rules";
import { batting_avg } from "../../parts/stat_rates";
import { StatsTables } from "../../parts/team_stats_tables";
import { useScreenTab, useShell } from "../../context/context";
import {
  avg_sort,
  batting_leaders,
  era_sort,
  is_pitcher_spot,
  next_up,
  panel_game,
  pitching_leaders,
  PROGRAM_VIEWS,
  recent_results,
  type ProgramView,
} from "./program_rules";
import { RivalDetail, RivalsTable } from "./rivals";
import "../../parts/pages.css";

type Loaded = { roster: RosterAnswer; schedule: ScheduleRow[]; stats: TeamStats; standings: ConferenceStandings[] };

export function ProgramPage() {
  const shell = useShell();
  const programId = shell.programTarget;
  if (programId === null)
    return (
      <Page>
        <Empty title="No program chosen" />
      </Page>
    );
  // A new program starts the page afresh: view, selection and loads.
  return <ProgramPageFor key={programId} programId={programId} />;
}

// The program's roster, schedule, stats and the standings, read together
// and again whenever the game moves on.
function useProgramData(programId: number) {
  const shell = useShell();
  const load = useLoad<Loaded>(
    () =>
      Promise.all([api.roster(programId), api.schedule(programId), api.teamStats(programId), api.standings()]).then(
        ([roster, schedule, stats, standings]) => ({
          roster,
          schedule,
          stats,
          standings,
        }),
      ),
    `${programId}:${shell.version}`,
  );
  const data = load.data;
  const lines = useMemo(() => (data ? with_records(data.schedule) : []), [data]);
  return { load, data, lines };
}

// The school's name in its colours, its conference and town above it; a
// plain band of the same size until they come, so the views' tabs never move
// under a press.
function ProgramHeader({ data }: { data: Loaded | undefined }) {
  const shell = useShell();
  const program = data?.roster.program;
  const conference_name = data?.standings.find((t) => t.abbrev === program?.conference)?.name ?? program?.conference;
  const eyebrow = program ? (
    <>
      <ConferenceLink conference={program.conference}>{conference_name}</ConferenceLink>
      {" · "}
      {program.city}, {program.state}
    </>
  ) : (
    shell.header.eyebrow
  );
  const title = program ? `${program.school} ${program.nickname}` : "Program";
  const actions = (
    <>
      <Button onClick={shell.back}>Back</Button>
      {shell.header.actions}
    </>
  );
  return <PageHeader eyebrow={eyebrow} title={title} school={program?.colors ?? "pending"} actions={actions} />;
}

type ViewProps = {
  view: ProgramView;
  programId: number;
  data: Loaded | undefined;
  failed: boolean;
  lines: readonly ScheduleLine[];
  chosen: number | null;
  rival: number | null;
  onRival: (id: number) => void;
  onGame: (line: ScheduleLine) => void;
};

// The chosen view. History and the rivalries read their own answers; the
// rest wait for the program's.
function ProgramBody({ view, programId, data, failed, lines, chosen, rival, onRival, onGame }: ViewProps) {
  const shell = useShell();
  if (view === "history") {
    return data || failed ? (
      <div className="program-history">
        <ProgramHistoryView programId={programId} />
      </div>
    ) : (
      <Skeleton rows={12} />
    );
  }
  if (view === "rivalries")
    return <RivalsTable programId={programId} version={shell.version} selected={rival} onSelect={onRival} />;
  if (!data) return failed ? null : <Skeleton rows={12} />;
  if (view === "overview") {
    const me = shell.game.user_program_id;
    const table = data.standings.find((t) => t.rows.some((r) => r.program_id === programId));
    return <Overview data={data} lines={lines} table={table} me={me} onGame={onGame} />;
  }
  if (view === "roster") return <RosterView players={data.roster.players} stats={data.stats} />;
  if (view === "stats")
    return (
      <div className="stats">
        <StatsTables stats={data.stats} />
      </div>
    );
  return <ScheduleView lines={lines} selected={panel_game(lines, chosen)} onGame={onGame} />;
}

const has_panel = (view: ProgramView) => view === "rivalries" || view === "overview" || view === "schedule";

// Beside the view: the chosen rivalry, or the box score of the chosen (or
// the last) game played.
function ProgramPanel({ view, programId, data, lines, chosen, rival }: ViewProps) {
  const shell = useShell();
  if (view === "rivalries") return <RivalDetail programId={programId} selected={rival} version={shell.version} />;
  const game = panel_game(lines, chosen);
  if (!data) return <Skeleton rows={6} />;
  if (game === null) return <Empty title="No games played" />;
  return <BoxScorePanel gameId={game} version={shell.version} programId={programId} />;
}

function ProgramPageFor({ programId }: { programId: number }) {
  const openPreview = usePreviewOpener();
  const [view, setView] = useScreenTab<ProgramView>(`program:${programId}`, "overview");
  const [chosen, setChosen] = useState<number | null>(null);
  const [rival, setRival] = useState<number | null>(null);
  const { load, data, lines } = useProgramData(programId);
  const onRival = useCallback((id: number) => setRival(id), []);

  const open_game = (line: ScheduleLine) => {
    if (line.won !== null) setChosen(line.id);
    else openPreview?.(line.id);
  };
  const failed = load.error !== undefined;
  const shown: ViewProps = { view, programId, data, failed, lines, chosen, rival, onRival, onGame: open_game };

  return (
    <div className="program-split">
      <Page className="program-page">
        <ProgramHeader data={data} />
        <div className="program-views">
          <Segmented
            label="Program view"
            value={view}
            onChange={(v) => setView(v as ProgramView)}
            options={PROGRAM_VIEWS.map((o) => ({ value: o.value, label: o.label }))}
          />
        </div>
        {failed && view !== "history" && <ErrorLine error={load.error} />}
        <ProgramBody {...shown} />
      </Page>
      {has_panel(view) && (
        <DetailPane>
          <ProgramPanel {...shown} />
        </DetailPane>
      )}
    </div>
  );
}

// A game of the overview's lists: a click anywhere on the line opens it (the
// week is its button), the opponent's name opens his page.
function GameLine({
  line,
  onGame,
  result,
}: {
  line: ScheduleLine;
  onGame: (l: ScheduleLine) => void;
  result: boolean;
}) {
  return (
    <li className="program-game" onClick={() => onGame(line)}>
      <button
        type="button"
        className="link-button cell-muted"
        onClick={(e) => {
          e.stopPropagation();
          onGame(line);
        }}
      >
        Wk {line.week} · {line.weekday}
      </button>
      <span className="program-game-opp">
        <span className="cell-muted">{line.home ? "vs" : "at"}</span>{" "}
        <ProgramLink id={line.opponent_id}>{line.opponent}</ProgramLink>
        {!result && line.conference && <span className="game-mark">Conf</span>}
      </span>
      {result && <GameResult line={line} />}
    </li>
  );
}

// Before a game of the year is played, the program's last season stands in
// for its results; a program without one has none yet.
function LastSeason({ programId }: { programId: number }) {
  const { version, game } = useShell();
  const history = useLoad(() => api.programHistory(programId), `${programId}:${version}`);
  const last = history.data
    ?.filter((s) => s.year < game.year)
    .reduce<SeasonRow | null>((a, s) => (a === null || s.year > a.year ? s : a), null);
  if (history.error !== undefined) return <RetryLine error={history.error} retry={history.retry} />;
  if (!last) return <p className="cell-muted">No results yet</p>;
  const rpi = last.rpi_rank === null ? "" : ` · RPI ${last.rpi_rank}`;
  return (
    <p className="cell-muted">
      Last season ({last.year}): {last.w}-{last.l}, {last.conf_w}-{last.conf_l} in conference ·{" "}
      {finish_label(last.finish).text}
      {rpi}
    </p>
  );
}

function Overview({
  data,
  lines,
  table,
  me,
  onGame,
}: {
  data: Loaded;
  lines: readonly ScheduleLine[];
  table: ConferenceStandings | undefined;
  me: number | null;
  onGame: (l: ScheduleLine) => void;
}) {
  const program = data.roster.program;
  const place = table ? table.rows.findIndex((r) => r.program_id === program.id) : -1;
  const row = table?.rows[place];
  const recent = recent_results(lines);
  const next = next_up(lines);
  const players = new Map(data.roster.players.map((p) => [p.id, p]));
  return (
    <div className="program-overview">
      <Tiles columns={4} minWidth={110}>
        <StatTile label="Overall" value={row ? `${row.w}-${row.l}` : "0-0"} tone="team" numeric />
        <StatTile
          label="Conference"
          value={row ? `${row.conf_w}-${row.conf_l}` : "0-0"}
          sub={row && table ? `${place + 1} of ${table.rows.length}` : undefined}
          numeric
        />
        <StatTile label="RPI" value={row?.rpi_rank ?? "—"} numeric />
        <StatTile label="Team OVR" value={<Rating value={program.team_ovr} />} />
      </Tiles>
      <div className="program-columns">
        <Section label="Recent results">
          {recent.length === 0 ? (
            <LastSeason programId={program.id} />
          ) : (
            <ul className="program-games">
              {recent.map((l) => (
                <GameLine key={l.id} line={l} onGame={onGame} result />
              ))}
            </ul>
          )}
        </Section>
        <Section label="Next up">
          {next.length === 0 ? (
            <p className="cell-muted">Season complete</p>
          ) : (
            <ul className="program-games" aria-label="Next up">
              {next.map((l) => (
                <GameLine key={l.id} line={l} onGame={onGame} result={false} />
              ))}
            </ul>
          )}
        </Section>
        <Section label="Batting leaders">
          <Leaders
            rows={batting_leaders(data.stats.batting)}
            players={players}
            data={data}
            text={(r: TeamBattingLine) => `${r.h} H · ${r.hr} HR · ${batting_avg(r).text} AVG`}
          />
        </Section>
        <Section label="Pitching leaders">
          <Leaders
            rows={pitching_leaders(data.stats.pitching)}
            players={players}
            data={data}
            text={(r: TeamPitchingLine) => `${r.w}-${r.l} · ${formatRunAverage(r.er, r.outs)} ERA · ${r.so} SO`}
          />
        </Section>
      </div>
      <Section label="Roster" count={data.roster.players.length}>
        <ul className="program-roster">
          {data.roster.players.map((p) => (
            <li key={p.id}>
              <PositionTag pos={p.position} />
              <PlayerLink id={p.id}>
                {p.first_name} {p.last_name}
              </PlayerLink>
              <span className="cell-muted">{p.class}</span>
              <Rating value={p.ovr} />
            </li>
          ))}
        </ul>
      </Section>
      {program.id === me && <p className="cell-faint">Your program</p>}
    </div>
  );
}

function Leaders<R extends { player_id: number; name: string }>({
  rows,
  players,
  data,
  text,
}: {
  rows: readonly R[];
  players: ReadonlyMap<number, RosterPlayer>;
  data: Loaded;
  text: (r: R) => string;
}) {
  const program = data.roster.program;
  if (rows.length === 0) return <p className="cell-muted">No games played</p>;
  return (
    <ul className="program-leaders">
      {rows.map((r) => {
        const p = players.get(r.player_id);
        return (
          <li key={r.player_id}>
            {p ? (
              <PlayerFace
                face={faceFromKey(faceKey(p))}
                colors={program.colors}
                mark={capLetters(program.school)}
                year={yearIndex(p.class)}
                size={40}
                crop="head"
              />
            ) : (
              <span className="program-face-gap" />
            )}
            <span className="program-leader-text">
              <PlayerLink id={r.player_id}>{r.name}</PlayerLink>
              <span className="cell-muted">{text(r)}</span>
            </span>
          </li>
        );
      })}
    </ul>
  );
}

type RosterLine = RosterPlayer & { bat?: TeamBattingLine; pit?: TeamPitchingLine };

const ZERO_BAT = { g: 0, pa: 0, ab: 0, h: 0, hr: 0, rbi: 0 };
const ZERO_PIT = { g: 0, w: 0, l: 0, sv: 0, outs: 0, so: 0, er: 0 };

function lead_columns(): Column<RosterLine>[] {
  return [
    { key: "pos", label: "Pos", width: 52, sort: (r) => r.position, render: (r) => <PositionTag pos={r.position} /> },
    {
      key: "name",
      label: "Name",
      sort: (r) => `${r.last_name} ${r.first_name}`,
      render: (r) => (
        <b>
          <PlayerLink id={r.id}>
            {r.first_name} {r.last_name}
          </PlayerLink>
        </b>
      ),
    },
    { key: "yr", label: "Yr", width: 44, sort: (r) => yearIndex(r.class), render: (r) => r.class },
    {
      key: "ovr",
      label: "OVR",
      width: 52,
      align: "right",
      sort: (r) => r.ovr,
      render: (r) => <Rating value={r.ovr} />,
    },
    {
      key: "pot",
      label: "Pot",
      title: "Potential",
      width: 48,
      align: "center",
      sort: (r) => r.potential,
      render: (r) => <GradeChip grade={r.potential} />,
    },
  ];
}

function rating_columns(labels: readonly { short: string }[]): Column<RosterLine>[] {
  return labels.map((l, i) => ({
    key: `r${i}`,
    label: l.short,
    title: `${l.short} rating`,
    align: "right",
    sort: (r: RosterLine) => r.ratings[i] ?? 0,
    render: (r: RosterLine) => <Rating value={r.ratings[i]} />,
  }));
}

const HITTER_COLUMNS: Column<RosterLine>[] = [
  ...lead_columns(),
  ...rating_columns(HITTING_LABELS),
  { key: "g", label: "G", align: "right", sort: (r) => (r.bat ?? ZERO_BAT).g, render: (r) => (r.bat ?? ZERO_BAT).g },
  {
    key: "pa",
    label: "PA",
    align: "right",
    sort: (r) => (r.bat ?? ZERO_BAT).pa,
    render: (r) => (r.bat ?? ZERO_BAT).pa,
  },
  { key: "h", label: "H", align: "right", sort: (r) => (r.bat ?? ZERO_BAT).h, render: (r) => (r.bat ?? ZERO_BAT).h },
  {
    key: "hr",
    label: "HR",
    align: "right",
    sort: (r) => (r.bat ?? ZERO_BAT).hr,
    render: (r) => (r.bat ?? ZERO_BAT).hr,
  },
  {
    key: "rbi",
    label: "RBI",
    align: "right",
    sort: (r) => (r.bat ?? ZERO_BAT).rbi,
    render: (r) => (r.bat ?? ZERO_BAT).rbi,
  },
  {
    key: "avg",
    label: "AVG",
    align: "right",
    sort: (r) => avg_sort((r.bat ?? ZERO_BAT).h, (r.bat ?? ZERO_BAT).ab),
    render: (r) => (r.bat ? batting_avg(r.bat).text : "---"),
  },
];

const PITCHER_COLUMNS: Column<RosterLine>[] = [
  ...lead_columns(),
  ...rating_columns(PITCHING_LABELS),
  { key: "g", label: "G", align: "right", sort: (r) => (r.pit ?? ZERO_PIT).g, render: (r) => (r.pit ?? ZERO_PIT).g },
  { key: "w", label: "W", align: "right", sort: (r) => (r.pit ?? ZERO_PIT).w, render: (r) => (r.pit ?? ZERO_PIT).w },
  { key: "l", label: "L", align: "right", sort: (r) => (r.pit ?? ZERO_PIT).l, render: (r) => (r.pit ?? ZERO_PIT).l },
  {
    key: "sv",
    label: "SV",
    align: "right",
    sort: (r) => (r.pit ?? ZERO_PIT).sv,
    render: (r) => (r.pit ?? ZERO_PIT).sv,
  },
  {
    key: "ip",
    label: "IP",
    align: "right",
    sort: (r) => (r.pit ?? ZERO_PIT).outs,
    render: (r) => formatInnings((r.pit ?? ZERO_PIT).outs),
  },
  {
    key: "so",
    label: "SO",
    align: "right",
    sort: (r) => (r.pit ?? ZERO_PIT).so,
    render: (r) => (r.pit ?? ZERO_PIT).so,
  },
  {
    key: "era",
    label: "ERA",
    align: "right",
    sort: (r) => era_sort((r.pit ?? ZERO_PIT).er, (r.pit ?? ZERO_PIT).outs),
    render: (r) => formatRunAverage((r.pit ?? ZERO_PIT).er, (r.pit ?? ZERO_PIT).outs),
  },
];

function RosterView({ players, stats }: { players: readonly RosterPlayer[]; stats: TeamStats }) {
  const [group, setGroup] = useState<"hitters" | "pitchers">("hitters");
  const lines = useMemo(() => {
    const bat = new Map(stats.batting.map((b) => [b.player_id, b]));
    const pit = new Map(stats.pitching.map((p) => [p.player_id, p]));
    return players.map((p): RosterLine => {
      const line: RosterLine = { ...p };
      const b = bat.get(p.id);
      const q = pit.get(p.id);
      if (b) line.bat = b;
      if (q) line.pit = q;
      return line;
    });
  }, [players, stats]);
  const pitchers = lines.filter(is_pitcher_spot);
  const hitters = lines.filter((l) => !is_pitcher_spot(l));
  return (
    <>
      <div className="program-views">
        <Segmented
          label="Roster group"
          size="sm"
          value={group}
          onChange={(v) => setGroup(v as "hitters" | "pitchers")}
          options={[
            { value: "hitters", label: "Hitters", count: hitters.length },
            { value: "pitchers", label: "Pitchers", count: pitchers.length },
          ]}
        />
      </div>
      <div className="table-scroll">
        <DataTable
          key={group}
          label={group === "hitters" ? "Hitters" : "Pitchers"}
          className="program-roster-table"
          compact
          columns={group === "hitters" ? HITTER_COLUMNS : PITCHER_COLUMNS}
          rows={group === "hitters" ? hitters : pitchers}
          rowKey={(r) => r.id}
          defaultSort={{ key: "ovr", desc: true }}
        />
      </div>
    </>
  );
}

function ScheduleView({
  lines,
  selected,
  onGame,
}: {
  lines: readonly ScheduleLine[];
  selected: number | null;
  onGame: (l: ScheduleLine) => void;
}) {
  const columns = useMemo<Column<ScheduleLine>[]>(
    () => [
      { key: "wk", label: "Wk", title: "Week", width: 96, render: (r) => week_cell(r) },
      { key: "day", label: "Day", width: 52, render: (r) => r.weekday },
      {
        key: "opp",
        label: "Opponent",
        render: (r) => (
          <span>
            <span className="cell-muted">{r.home ? "vs" : "at"}</span>{" "}
            <ProgramLink id={r.opponent_id}>{r.opponent}</ProgramLink>
            {r.conference && <span className="game-mark">Conf</span>}
            {r.rival && <span className="game-mark is-rival">Rival</span>}
          </span>
        ),
      },
      RESULT_COLUMN,
      { key: "record", label: "Record", width: 72, align: "right", render: (r) => r.record },
    ],
    [],
  );
  if (lines.length === 0) return <Empty title="No schedule" />;
  return (
    <div className="table-scroll">
      <DataTable
        label="Schedule"
        compact
        columns={columns}
        rows={lines}
        rowKey={(r) => r.id}
        selectedKey={selected}
        onSelect={onGame}
        arrowSkip={(r) => r.won === null}
        rowClass={(r) => (r.won === null ? "is-unplayed" : undefined)}
      />
    </div>
  );
}
