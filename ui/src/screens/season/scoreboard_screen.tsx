// The Scoreboard screen: every regular-season game of one week as a card,
// filtered by day, conference and school, with the chosen played game's box
// score beside the cards.

import { useMemo, useState } from "react";
import { api } from "../../api/client";
import type { NationalGame, Weekday } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { DetailPane, Page } from "../../kit/frame";
import { SearchBox, Segmented } from "../../kit/inputs";
import { Empty, Skeleton } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { ConferenceLink } from "../../parts/page_links";
import { ShellHeader, useShell } from "../../context/context";
import { usePreviewOpener } from "../../parts/preview_opener";
import { BoxScorePanel } from "../../parts/box_score";
import { ScoreCard } from "../../parts/score_cards";
import { played } from "../../parts/season_rules";
import { season_api, type ConferenceTable } from "./wire";
import "./season.css";

const WEEKDAYS: readonly Weekday[] = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"];
const WEEKS = Array.from({ length: 14 }, (_, i) => i + 1);
const ALL = "all";

export type Filters = { day: string; conference: ReadonlySet<number> | null; search: string };

// Whether a game shows under the filters; `conference` holds the chosen
// conference's members, null for all.
export function in_view(game: NationalGame, f: Filters): boolean {
  if (f.day !== ALL && game.weekday !== f.day) return false;
  if (f.conference !== null && !f.conference.has(game.home_id) && !f.conference.has(game.away_id)) return false;
  const text = f.search.trim().toLowerCase();
  return text === "" || game.home.toLowerCase().includes(text) || game.away.toLowerCase().includes(text);
}

// The chosen week and filters, the games they leave in view and the game
// whose box score shows: the one chosen, else the user's, else the first
// played.
function useScoreboard() {
  const shell = useShell();
  const [week, setWeek] = useState(() => Math.min(14, Math.max(1, shell.week)));
  const [day, setDay] = useState(ALL);
  const [conference, setConference] = useState<string | null>(null);
  const [search, setSearch] = useState("");
  const [chosen, setChosen] = useState<number | null>(null);
  const load = useLoad(
    () => Promise.all([api.nationalGames(week), season_api.standings()]),
    `${week}:${shell.version}`,
  );
  const games = load.data?.[0];
  const tables = load.data?.[1];
  const me = shell.game.user_program_id;
  const mine = tables?.find((t) => t.rows.some((r) => r.program_id === me));
  const chosen_conf = conference ?? (mine ? String(mine.conference_id) : ALL);
  const conf_table: ConferenceTable | undefined = tables?.find((t) => String(t.conference_id) === chosen_conf);
  const abbrev = useMemo(() => {
    const map = new Map<number, string>();
    for (const t of tables ?? []) for (const r of t.rows) map.set(r.program_id, t.abbrev);
    return map;
  }, [tables]);

  const days = useMemo(() => WEEKDAYS.filter((d) => games?.some((g) => g.weekday === d)), [games]);
  const members = useMemo(() => (conf_table ? new Set(conf_table.rows.map((r) => r.program_id)) : null), [conf_table]);
  const shown = useMemo(
    () => (games ?? []).filter((g) => in_view(g, { day, conference: members, search })),
    [games, day, members, search],
  );
  const panel_game =
    shown.find((g) => g.id === chosen && played(g)) ??
    shown.find((g) => played(g) && (g.home_id === me || g.away_id === me)) ??
    shown.find(played);

  const choose_week = (value: string) => {
    setWeek(Number(value));
    setDay(ALL);
    setChosen(null);
  };
  const filters = { week, day, search, choose_week, setDay, setConference, setSearch, setChosen };
  return { ...filters, load, games, tables, me, mine, chosen_conf, conf_table, abbrev, days, shown, panel_game };
}

type Scoreboard = ReturnType<typeof useScoreboard>;

function ScoreboardToolbar({ board }: { board: Scoreboard }) {
  const { tables, mine, conf_table, games, shown } = board;
  return (
    <div className="screen-toolbar">
      <Select
        label="Week"
        value={String(board.week)}
        onChange={board.choose_week}
        options={WEEKS.map((w) => ({ value: String(w), label: `Week ${w}` }))}
        search={false}
      />
      <Segmented
        label="Day"
        size="sm"
        value={board.day}
        onChange={board.setDay}
        options={[{ value: ALL, label: "All" }, ...board.days.map((d) => ({ value: d, label: d }))]}
      />
      <Select
        label="Conference"
        value={board.chosen_conf}
        onChange={board.setConference}
        options={[
          { value: ALL, label: "All conferences" },
          ...(tables ?? []).map((t) =>
            t === mine
              ? { value: String(t.conference_id), label: t.name, sub: "Yours" }
              : { value: String(t.conference_id), label: t.name },
          ),
        ]}
      />
      <SearchBox value={board.search} onChange={board.setSearch} placeholder="Find a team" width={180} />
      {conf_table !== undefined && <ConferenceLink conference={conf_table.abbrev}>Conference page</ConferenceLink>}
      {games !== undefined && (
        <span className="cell-muted">
          {shown.length} {shown.length === 1 ? "game" : "games"}
        </span>
      )}
    </div>
  );
}

// The week's cards in view, or the load's placeholder, failure or empty line.
function ScoreCards({ board }: { board: Scoreboard }) {
  const openPreview = usePreviewOpener();
  const { load, games, shown } = board;
  if (games === undefined)
    return load.error !== undefined ? <RetryLine error={load.error} retry={load.retry} /> : <Skeleton rows={10} />;
  if (shown.length === 0) return <Empty title="No games match" />;
  return (
    <div className="score-cards table-scroll">
      {shown.map((g) => (
        <ScoreCard
          key={g.id}
          game={g}
          me={board.me}
          abbrev={board.abbrev}
          selected={board.panel_game?.id === g.id}
          onOpen={() => {
            if (played(g)) board.setChosen(g.id);
            else openPreview?.(g.id);
          }}
        />
      ))}
    </div>
  );
}

export function ScoreboardScreen() {
  const shell = useShell();
  const board = useScoreboard();
  const { panel_game, games } = board;
  return (
    <div className="season-split">
      <Page className="season-page">
        <ShellHeader title="Scoreboard" />
        <ScoreboardToolbar board={board} />
        <ScoreCards board={board} />
      </Page>
      <DetailPane>
        {panel_game === undefined ? (
          games === undefined ? (
            <Skeleton rows={6} />
          ) : (
            <Empty title="No results in view" />
          )
        ) : (
          <BoxScorePanel gameId={panel_game.id} version={shell.version} programId={board.me} />
        )}
      </DetailPane>
    </div>
  );
}
