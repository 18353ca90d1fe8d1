// The Home page: the user's program at a glance during the season, drawn
// from one home_week read that carries every answer the page shows with the
// form, the venue records and the record tile's figures worked out; only a
// box score the user opens is a call of its own. A member that failed comes
// empty with its error text, shown above the page that draws the rest. What
// is left to arrange lives in home_rules.ts.

import { useState } from "react";
import { api } from "../../api/client";
import type {
  BoxScore,
  ConferenceStandings,
  HomeGame,
  HomeWeek,
  Mandate,
  RosterAnswer,
  RpiMove,
  ScheduleRow,
  Stage,
  StandingsRow,
  TeamRank,
  VenueRecord,
  WeekNote,
} from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { Button } from "../../kit/buttons";
import { Page, Section } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { ErrorLine, Skeleton } from "../../kit/placeholders";
import { formatInnings } from "../../kit/format";
import { capLetters, faceFromKey, faceKey, yearIndex } from "../../kit/face";
import { PlayerFace } from "../../kit/player_face";
import { format_stat, team_leaders, type TeamLeader } from "../../parts/leaders_rules";
import { SECURITY_WORDS, mandate_tile } from "../../parts/career_rules";
import { WordText } from "../../parts/career_parts";
import { ShellHeader, useShell } from "../../context/context";
import { ProgramLink, useConferencePages } from "../../parts/page_links";
import { BattingLines } from "../../parts/box_lines";
import { PlayerLink } from "../../parts/player_link";
import { usePreviewOpener } from "../../parts/preview_opener";
import { stage_name } from "../../parts/words";
import { Linescore, RankTape, RpiSparkline, StarterCardView, type Trend } from "./home_parts";
import { PostseasonStatus } from "../../parts/postseason_status";
import { games_behind, streak_text } from "../../parts/season_rules";
import {
  conference_window,
  fallers,
  record,
  risers,
  star_line,
  rpi_move_text,
  week_header,
  type Played,
} from "./home_rules";
import "./home.css";

type PlayedRow = ScheduleRow & Played;

const RECENT = 5;
const RPI_TOP = 10;

function played(schedule: readonly ScheduleRow[]): PlayedRow[] {
  return schedule.filter((g): g is PlayedRow => g.runs_for !== null && g.runs_against !== null);
}

function game_label(g: { stage: Stage; week: number; weekday: string }): string {
  return g.stage === "regular" ? `Wk ${g.week} · ${g.weekday}` : `${stage_name(g.stage)} · ${g.weekday}`;
}

function find_row(standings: readonly ConferenceStandings[], program: number): StandingsRow | undefined {
  for (const c of standings) {
    const row = c.rows.find((r) => r.program_id === program);
    if (row) return row;
  }
  return undefined;
}

function side_record(row: StandingsRow | undefined): string {
  if (!row) return "0-0";
  const parts = [record(row.w, row.l)];
  if (row.conf_w + row.conf_l > 0) parts.push(`${record(row.conf_w, row.conf_l)} conf`);
  if (row.rpi_rank !== null) parts.push(`RPI ${row.rpi_rank}`);
  return parts.join(" · ");
}

// "at home 4-1" or "on the road 0-2"; nothing before the side has played there.
function venue_line(r: VenueRecord, home: boolean): string | null {
  if (r.w + r.l === 0) return null;
  return `${home ? "at home" : "on the road"} ${record(r.w, r.l)}`;
}

function WeekPanel({
  games,
  opponent,
  ranks,
  program,
  standings,
}: {
  games: readonly HomeGame[];
  opponent: number;
  ranks: { ours: TeamRank[]; theirs: TeamRank[] } | null;
  program: number;
  standings: readonly ConferenceStandings[];
}) {
  const openPreview = usePreviewOpener();
  const series = games.filter((g) => g.opponent_id === opponent);
  const others = games.filter((g) => g.opponent_id !== opponent);
  const first = series[0] as HomeGame;
  const ours = find_row(standings, program);
  const theirs = find_row(standings, opponent);
  const school = (row: StandingsRow | undefined, fallback: string) => row?.school ?? fallback;
  const names = [school(ours, "Us"), school(theirs, "Them")] as const;
  const school_of = (id: number) => find_row(standings, id)?.school ?? `Program ${id}`;
  // Each side's record where it plays this week, under its own name.
  const our_venue = venue_line(first.ours_venue, first.home);
  const their_venue = venue_line(first.theirs_venue, !first.home);
  return (
    <Section label="The week ahead">
      <div className="home-week">
        <div className="home-week-head">{week_header(first, games.length, stage_name)}</div>
        <div className="home-matchup">
          <div>
            <strong>{names[0]}</strong>
            <div className="muted num">{side_record(ours)}</div>
            {our_venue !== null && <div className="home-venue num">{our_venue}</div>}
          </div>
          <div className="home-vs">{first.home ? "vs" : "at"}</div>
          <div>
            <strong>{names[1]}</strong>
            <div className="muted num">{side_record(theirs)}</div>
            {their_venue !== null && <div className="home-venue num">{their_venue}</div>}
          </div>
        </div>
        {ranks && <RankTape ours={ranks.ours} theirs={ranks.theirs} names={names} />}
        {others.length > 0 && (
          <ul className="home-others">
            {others.map((g) => (
              <li key={g.game_id}>
                {g.weekday} {g.home ? "vs" : "at"} {school_of(g.opponent_id)}
                {openPreview && (
                  <button
                    type="button"
                    className="btn btn-quiet btn-sm home-preview"
                    aria-label={`${g.weekday} game preview`}
                    onClick={() => openPreview(g.game_id)}
                  >
                    Preview
                  </button>
                )}
              </li>
            ))}
          </ul>
        )}
        <div className="eyebrow">Probable starters</div>
        <div className="home-starters">
          {series.map((g) => (
            <div key={g.game_id} className="home-starter-pair">
              <StarterCardView weekday={g.weekday} team={names[0]} card={g.ours} />
              <StarterCardView weekday={g.weekday} team={names[1]} card={g.theirs} />
              {openPreview && (
                <button
                  type="button"
                  className="btn btn-quiet btn-sm home-preview"
                  aria-label={`${g.weekday} game preview`}
                  onClick={() => openPreview(g.game_id)}
                >
                  Preview
                </button>
              )}
            </div>
          ))}
        </div>
      </div>
    </Section>
  );
}

function RecordTile({ row, form }: { row: StandingsRow | undefined; form: HomeWeek }) {
  const { bars, run_differential } = form.record;
  return (
    <div className="stat-tile home-tile">
      <div className="stat-label">Record</div>
      <div className="stat-value num">{row ? record(row.w, row.l) : "0-0"}</div>
      {bars.length > 0 && (
        <>
          {form.last_ten.n > 0 && (
            <div className="stat-sub num">
              {record(form.last_ten.w, form.last_ten.l)} in last {form.last_ten.n} · {streak_text(form.streak)}
            </div>
          )}
          <div className="home-bars" aria-hidden="true">
            {bars.map((b, i) => (
              <span key={i} className={b.win ? "is-win" : "is-loss"} style={{ height: `${b.height / 2}%` }} />
            ))}
          </div>
          <div className="stat-sub num">
            Run differential {run_differential > 0 ? `+${run_differential}` : run_differential}
          </div>
        </>
      )}
    </div>
  );
}

function RpiTile({
  row,
  move,
  path,
  phase,
}: {
  row: StandingsRow | undefined;
  move: RpiMove | undefined;
  path: readonly number[];
  phase: string;
}) {
  const moved = move ? move.prior - move.rank : 0;
  const trend: Trend = moved > 0 ? "up" : moved < 0 ? "down" : "flat";
  const move_text = move ? rpi_move_text(move.prior, move.rank, phase) : null;
  return (
    <div className="stat-tile home-tile">
      <div className="stat-label">RPI</div>
      <div className="stat-value num">{row?.rpi_rank ?? "—"}</div>
      {move_text !== null && <div className={`stat-sub num tone-${moved > 0 ? "good" : "bad"}`}>{move_text}</div>}
      <RpiSparkline ranks={path} trend={trend} />
    </div>
  );
}

function MandateTile({ mandate, programs }: { mandate: Mandate; programs: number }) {
  const tile = mandate_tile(mandate, programs);
  return (
    <div className="stat-tile home-tile home-mandate">
      <div className="stat-label">{tile.title}</div>
      <div className="stat-value">{tile.pace ? <WordText word={tile.pace} /> : tile.target}</div>
      <div className="stat-sub num">{tile.standing}</div>
      <div className="home-mandate-track" aria-hidden="true">
        {tile.marks.rank !== null && <span className="is-rank" style={{ left: `${tile.marks.rank}%` }} />}
        <span className="is-target" style={{ left: `${tile.marks.target}%` }} />
      </div>
      <div className="stat-sub">
        Job security <WordText word={SECURITY_WORDS[mandate.status]} /> <span className="num">{tile.security}</span>
      </div>
    </div>
  );
}

function BoxPanel({ box, program, onClose }: { box: BoxScore; program: number; onClose: () => void }) {
  return (
    <div className="home-box" role="region" aria-label="Box score">
      <div className="home-box-head">
        <span className="eyebrow">Box score</span>
        <Button size="sm" variant="quiet" onClick={onClose}>
          Close
        </Button>
      </div>
      <Linescore box={box} />
      {box.teams.map((t) => (
        <BattingLines
          key={t.program_id}
          rows={t.batting}
          className={`home-box-lines num${t.program_id === program ? " is-user" : ""}`}
          head={t.school}
          name={(b) => (
            <>
              <PlayerLink id={b.player_id}>{b.name}</PlayerLink> <span className="muted">{b.position}</span>
            </>
          )}
        />
      ))}
    </div>
  );
}

function LastGame({
  game,
  box,
  program,
  onBox,
}: {
  game: PlayedRow;
  box: BoxScore | null;
  program: number;
  onBox: () => void;
}) {
  const side = box?.teams.find((t) => t.program_id === program);
  const batter = side?.batting.find((b) => b.player_id === side.star);
  const pitcher = side
    ? (side.pitching.find((p) => p.decision === "W" || p.decision === "L") ?? side.pitching[0])
    : undefined;
  const role = (d: string | null | undefined) =>
    d === "W" ? "Win" : d === "L" ? "Loss" : d === "S" ? "Save" : "Start";
  return (
    <Section
      label={`Last game · ${game_label(game)} · Final`}
      actions={
        <Button size="sm" onClick={onBox}>
          Box score
        </Button>
      }
    >
      {box && <Linescore box={box} />}
      <div className="home-last-tiles">
        {batter && (
          <div className="stat-tile">
            <div className="stat-label">Star</div>
            <div className="stat-value">
              <PlayerLink id={batter.player_id}>{batter.name}</PlayerLink>
            </div>
            <div className="stat-sub num">{star_line(batter)}</div>
          </div>
        )}
        {pitcher && (
          <div className="stat-tile">
            <div className="stat-label">{role(pitcher.decision)}</div>
            <div className="stat-value">
              <PlayerLink id={pitcher.player_id}>{pitcher.name}</PlayerLink>
            </div>
            <div className="stat-sub num">
              {formatInnings(pitcher.outs)} IP, {pitcher.h} H, {pitcher.er} ER, {pitcher.so} K
            </div>
          </div>
        )}
      </div>
    </Section>
  );
}

function ConferenceList({ conference, program }: { conference: ConferenceStandings; program: number }) {
  const { openConference } = useShell();
  const conference_pages = useConferencePages();
  const rows = conference.rows;
  const user = rows.findIndex((r) => r.program_id === program);
  const first = rows[0];
  return (
    <Section
      label={conference.name}
      actions={
        conference_pages ? (
          <Button size="sm" variant="quiet" onClick={() => openConference(conference.abbrev)}>
            Conference page
          </Button>
        ) : undefined
      }
    >
      <table className="home-list num" aria-label={`${conference.name} standings`}>
        <thead>
          <tr>
            <th />
            <th />
            <th>Conf</th>
            <th>GB</th>
            <th>All</th>
          </tr>
        </thead>
        <tbody>
          {conference_window(rows.length, user).map((i, k) => {
            const r = i === null ? undefined : rows[i];
            if (i === null || !r || !first)
              return (
                <tr key={`gap${k}`} className="is-gap">
                  <td colSpan={5}>···</td>
                </tr>
              );
            return (
              <tr key={r.program_id} className={r.program_id === program ? "is-user" : undefined}>
                <td>{i + 1}</td>
                <td className="home-school">
                  <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
                </td>
                <td>{record(r.conf_w, r.conf_l)}</td>
                <td>{games_behind(first, r)}</td>
                <td>{record(r.w, r.l)}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </Section>
  );
}

type RpiView = "top" | "risers" | "fallers";

function RpiList({
  standings,
  moves,
  program,
}: {
  standings: readonly ConferenceStandings[];
  moves: readonly RpiMove[];
  program: number;
}) {
  const { go } = useShell();
  const [view, setView] = useState<RpiView>("top");
  const ranked = standings
    .flatMap((c) => c.rows)
    .filter((r): r is StandingsRow & { rpi_rank: number } => r.rpi_rank !== null)
    .sort((a, b) => a.rpi_rank - b.rpi_rank);
  if (ranked.length === 0) return null;
  const shown = moves.length === 0 ? "top" : view;
  const lines =
    shown === "top"
      ? ranked
          .slice(0, RPI_TOP)
          .map((r) => ({ id: r.program_id, rank: r.rpi_rank, school: r.school, move: 0, record: record(r.w, r.l) }))
      : (shown === "risers" ? risers(moves) : fallers(moves)).map((m) => ({
          id: m.program_id,
          rank: m.rank,
          school: m.school,
          move: m.prior - m.rank,
          record: record(m.w, m.l),
        }));
  return (
    <Section
      label="RPI"
      actions={
        <>
          {moves.length > 0 && (
            <Segmented
              label="RPI list"
              size="sm"
              value={view}
              onChange={(v) => setView(v as RpiView)}
              options={[
                { value: "top", label: `Top ${RPI_TOP}` },
                { value: "risers", label: "Risers" },
                { value: "fallers", label: "Fallers" },
              ]}
            />
          )}
          <Button size="sm" variant="quiet" onClick={() => go("scoreboard")}>
            Scoreboard
          </Button>
        </>
      }
    >
      <table className="home-list num" aria-label="RPI list">
        <tbody>
          {lines.map((l) => (
            <tr key={l.id} className={l.id === program ? "is-user" : undefined}>
              <td>{l.rank}</td>
              <td className="home-school">
                <ProgramLink id={l.id}>{l.school}</ProgramLink>
              </td>
              <td className={l.move > 0 ? "tone-good" : l.move < 0 ? "tone-bad" : undefined}>
                {l.move > 0 ? `▲${l.move}` : l.move < 0 ? `▼${-l.move}` : ""}
              </td>
              <td>{l.record}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </Section>
  );
}

function TeamLeaders({ leaders, roster }: { leaders: readonly TeamLeader[]; roster: RosterAnswer | null | undefined }) {
  if (leaders.length === 0) return null;
  return (
    <Section label="Team leaders">
      <div className="home-leaders">
        {leaders.map((t) => {
          const player = roster?.players.find((p) => p.id === t.row.player_id);
          return (
            <div key={t.code} className="stat-tile home-leader" role="group" aria-label={`${t.code} leader`}>
              {player && roster && (
                <PlayerFace
                  face={faceFromKey(faceKey(player))}
                  colors={roster.program.colors}
                  mark={capLetters(roster.program.school)}
                  year={yearIndex(player.class)}
                  size={44}
                  crop="head"
                />
              )}
              <div className="home-leader-text">
                <div className="stat-label">{t.code}</div>
                <div className="stat-value num">{format_stat(t.row.value, t.format)}</div>
                <div className="stat-sub">
                  <PlayerLink id={t.row.player_id}>{t.row.name}</PlayerLink>
                </div>
              </div>
            </div>
          );
        })}
      </div>
    </Section>
  );
}

function Notes({ notes }: { notes: readonly WeekNote[] }) {
  if (notes.length === 0) return null;
  return (
    <Section label="Around the league">
      <ul className="home-notes">
        {notes.map((n, i) => (
          <li key={i}>
            <span className="muted">{n.label}</span> {n.title}
          </li>
        ))}
      </ul>
    </Section>
  );
}

function Recent({
  games,
  open,
  onOpen,
}: {
  games: readonly PlayedRow[];
  open: number | null;
  onOpen: (id: number) => void;
}) {
  if (games.length === 0) return null;
  const recent = games.slice(-RECENT).reverse();
  return (
    <Section label="Recent">
      <ul className="home-recent">
        {recent.map((g) => {
          const won = g.won === true;
          return (
            <li key={g.id}>
              <button
                type="button"
                className={`home-recent-game${open === g.id ? " is-open" : ""}`}
                aria-pressed={open === g.id}
                onClick={() => onOpen(g.id)}
              >
                <span className="muted">{game_label(g)}</span>
                <span>
                  {g.home ? "vs" : "at"} {g.opponent}
                </span>
                <span className={`num tone-${won ? "good" : "bad"}`}>
                  {won ? "W" : "L"} {g.runs_for}-{g.runs_against}
                </span>
              </button>
            </li>
          );
        })}
      </ul>
    </Section>
  );
}

export function HomeScreen({ programId }: { programId: number }) {
  const { version, week, game } = useShell();
  const home = useLoad(() => api.homeWeek(programId, week), `${programId}:${game.year}:${week}:${version}`);
  const [boxGame, setBoxGame] = useState<number | null>(null);
  const box = useLoad(
    () => (boxGame === null ? Promise.resolve(null) : api.boxScore(boxGame)),
    `${boxGame}:${version}`,
  );

  if (!home.data)
    return (
      <Page className="home">
        <ShellHeader title="Home" />
        {home.error !== undefined ? <RetryLine error={home.error} retry={home.retry} /> : <Skeleton rows={10} />}
      </Page>
    );

  const data = home.data;
  const standings = data.standings;
  const games = played(data.schedule);
  const row = find_row(standings, programId);
  const conference = standings.find((c) => c.rows.some((r) => r.program_id === programId));
  const move = data.rpi_moves.find((m) => m.program_id === programId);
  const last = games.at(-1);
  const toggle = (id: number) => setBoxGame((open) => (open === id ? null : id));

  return (
    <Page className="home">
      <ShellHeader title="Home" />
      {data.errors.map((e, i) => (
        <ErrorLine key={i} error={e} />
      ))}
      <PostseasonStatus run={data.postseason_run?.run ?? null} />
      {data.series_opponent !== null && (
        <WeekPanel
          games={data.games}
          opponent={data.series_opponent}
          ranks={data.ranks}
          program={programId}
          standings={standings}
        />
      )}
      <div className="home-tiles">
        <RecordTile row={row} form={data} />
        <RpiTile row={row} move={move} path={data.rpi.map((p) => p.rank)} phase={game.phase} />
        {data.mandate && (
          <MandateTile mandate={data.mandate} programs={standings.reduce((n, c) => n + c.rows.length, 0)} />
        )}
      </div>
      {games.length > 0 && data.leaders && <TeamLeaders leaders={team_leaders(data.leaders)} roster={data.roster} />}
      <div className="home-columns">
        <div className="home-column">
          {last && <LastGame game={last} box={data.last_box} program={programId} onBox={() => toggle(last.id)} />}
          <Recent games={games} open={boxGame} onOpen={toggle} />
        </div>
        <div className="home-column">
          {boxGame !== null && box.data && (
            <BoxPanel box={box.data} program={programId} onClose={() => setBoxGame(null)} />
          )}
          {boxGame !== null && box.error && <ErrorLine error={box.error} />}
          {conference && <ConferenceList conference={conference} program={programId} />}
          <RpiList standings={standings} moves={data.rpi_moves} program={programId} />
          <Notes notes={data.week_notes} />
        </div>
      </div>
    </Page>
  );
}

export function HomePage() {
  const { game } = useShell();
  if (game.user_program_id === null)
    return (
      <Page className="home">
        <ShellHeader title="Home" />
      </Page>
    );
  return <HomeScreen programId={game.user_program_id} />;
}
