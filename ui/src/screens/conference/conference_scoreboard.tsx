// The Conference page's scoreboard: the week's games its members play, by
// day and kind, as cards, with the chosen final's box score beside them.

import { useMemo, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { NationalGame, Weekday } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { DetailPane, Page } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Empty, Skeleton } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { BoxScorePanel } from "../../parts/box_score";
import { usePreviewOpener } from "../../parts/preview_opener";
import { ScoreCard } from "../../parts/score_cards";
import { played } from "../../parts/season_rules";
import { ALL_DAYS, scoreboard_games, scoreboard_panel, type GamesFilter } from "./conference_rules";

const WEEKDAYS: readonly Weekday[] = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"];
const WEEKS = Array.from({ length: 14 }, (_, i) => i + 1);

type Choice = {
  week: number;
  day: string;
  filter: GamesFilter;
  onWeek: (week: number) => void;
  onDay: (day: string) => void;
  onFilter: (filter: GamesFilter) => void;
};

// Week, day and which games, with the count in view once the week is in.
function ScoreboardToolbar({
  choice,
  days,
  count,
}: {
  choice: Choice;
  days: readonly Weekday[];
  count: number | null;
}) {
  return (
    <div className="program-views">
      <Select
        label="Week"
        value={String(choice.week)}
        search={false}
        onChange={(v) => choice.onWeek(Number(v))}
        options={WEEKS.map((w) => ({ value: String(w), label: `Week ${w}` }))}
      />
      <Select
        label="Day"
        value={choice.day}
        search={false}
        onChange={choice.onDay}
        options={[{ value: ALL_DAYS, label: "All days" }, ...days.map((d) => ({ value: d, label: d }))]}
      />
      <Segmented
        label="Games"
        size="sm"
        value={choice.filter}
        onChange={(v) => choice.onFilter(v as GamesFilter)}
        options={[
          { value: "all", label: "All member games" },
          { value: "conference", label: "Conference games" },
        ]}
      />
      {count !== null && (
        <span className="cell-muted">
          {count} {count === 1 ? "game" : "games"}
        </span>
      )}
    </div>
  );
}

// The games in view as cards: a final opens its box score beside them, a
// game not yet played its preview.
function ScoreboardCards(props: {
  shown: readonly NationalGame[];
  me: number | null;
  abbrevs: ReadonlyMap<number, string>;
  panel: number | null;
  onChoose: (id: number) => void;
}) {
  const { shown, me, abbrevs, panel, onChoose } = props;
  const openPreview = usePreviewOpener();
  if (shown.length === 0) return <Empty title="No games in view" />;
  return (
    <div className="score-cards">
      {shown.map((g) => (
        <ScoreCard
          key={g.id}
          game={g}
          me={me}
          abbrev={abbrevs}
          selected={panel === g.id}
          onOpen={() => {
            if (played(g)) onChoose(g.id);
            else openPreview?.(g.id);
          }}
        />
      ))}
    </div>
  );
}

export function ConferenceScoreboard({
  members,
  abbrevs,
  me,
  week: start,
  version,
  children,
}: {
  members: ReadonlySet<number>;
  abbrevs: ReadonlyMap<number, string>;
  me: number | null;
  week: number;
  version: number;
  // The page's header and view switch, above the toolbar.
  children?: ReactNode;
}) {
  const [week, setWeek] = useState(() => Math.min(14, Math.max(1, start)));
  const [day, setDay] = useState(ALL_DAYS);
  const [filter, setFilter] = useState<GamesFilter>("all");
  const [chosen, setChosen] = useState<number | null>(null);
  const load = useLoad(() => api.nationalGames(week), `${week}:${version}`);
  const games = load.data;
  const days = useMemo(() => WEEKDAYS.filter((d) => games?.some((g) => g.weekday === d)), [games]);
  const shown = useMemo(() => scoreboard_games(games ?? [], members, day, filter), [games, members, day, filter]);
  const panel = scoreboard_panel(shown, chosen, me);
  const onWeek = (next: number) => {
    setWeek(next);
    setDay(ALL_DAYS);
    setChosen(null);
  };

  return (
    <>
      <Page className="program-page">
        {children}
        <ScoreboardToolbar
          choice={{ week, day, filter, onWeek, onDay: setDay, onFilter: setFilter }}
          days={days}
          count={games !== undefined ? shown.length : null}
        />
        {games === undefined ? (
          load.error !== undefined ? (
            <RetryLine error={load.error} retry={load.retry} label="Retry games" />
          ) : (
            <Skeleton rows={10} />
          )
        ) : (
          <ScoreboardCards shown={shown} me={me} abbrevs={abbrevs} panel={panel} onChoose={setChosen} />
        )}
      </Page>
      <DetailPane>
        {panel === null ? (
          games === undefined ? (
            <Skeleton rows={6} />
          ) : (
            <Empty title="No results in view" />
          )
        ) : (
          <BoxScorePanel gameId={panel} version={version} programId={me} />
        )}
      </DetailPane>
    </>
  );
}
