// The preseason Schedule screen as series: the non-conference summary, the
// series of the regular season, and for the selected non-conference series
// its current opponent and the programs it could be traded for.

import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { OpponentCard, SlateSeries, SwapOption, SwapOptions } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { DetailPane, Page, Section } from "../../kit/frame";
import { SearchBox } from "../../kit/inputs";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { useToast } from "../../kit/toast";
import { Rating, StatTile, Tiles } from "../../kit/values";
import { ShellHeader, useShell } from "../../context/context";
import { SchoolMark } from "../../theme/schools";
import {
  days_label,
  filter_options,
  miles_text,
  power_text,
  rank_label,
  selected_series,
  series_heading,
  side_word,
  slate_summary,
  swap_notice,
} from "./swap_rules";
import "./season.css";

function ProgramLink({ card }: { card: Pick<OpponentCard, "program_id" | "school"> }) {
  const { openProgram } = useShell();
  return (
    <span className="swap-program">
      <SchoolMark id={card.program_id} />
      <button
        type="button"
        className="link-button"
        onClick={(e) => {
          e.stopPropagation();
          openProgram(card.program_id);
        }}
      >
        {card.school}
      </button>
    </span>
  );
}

function RankTag({ rank }: { rank: number | null }) {
  const text = rank_label(rank);
  return text === "" ? null : <span className="swap-rank num">{text}</span>;
}

function PowerChip({ power }: { power: number | null }) {
  return power === null ? null : <Rating value={Math.round(power)} />;
}

const SERIES_COLUMNS: Column<SlateSeries>[] = [
  { key: "wk", label: "Wk", title: "Week", width: 40, render: (s) => s.week },
  { key: "days", label: "Days", width: 64, render: (s) => days_label(s.midweek) },
  {
    key: "opp",
    label: "Opponent",
    render: (s) => (
      <span className="opponent-cell">
        <span className="cell-muted">{side_word(s.home)}</span> <RankTag rank={s.opponent.rank} />
        <ProgramLink card={s.opponent} />
        {s.conference && <span className="game-mark is-caps">Conf</span>}
      </span>
    ),
  },
  {
    key: "conf",
    label: "Conf",
    title: "Opponent's conference",
    width: 72,
    hide: 2,
    render: (s) => s.opponent.conference,
  },
  {
    key: "pwr",
    label: "Pwr",
    title: "Opponent's power",
    width: 56,
    align: "center",
    render: (s) => <PowerChip power={s.opponent.power} />,
  },
  {
    key: "mi",
    label: "Mi",
    title: "Miles away",
    width: 60,
    align: "right",
    render: (s) => miles_text(s.opponent.miles),
  },
];

const OPTION_COLUMNS: Column<SwapOption>[] = [
  {
    key: "team",
    label: "Team",
    sort: (o) => o.school,
    render: (o) => (
      <span className="swap-option">
        <strong>
          <RankTag rank={o.rank} />
          <ProgramLink card={o} />
        </strong>
        <span className="cell-muted">
          {o.conference} · plays {o.opponent}
        </span>
      </span>
    ),
  },
  {
    key: "pwr",
    label: "Pwr",
    title: "Power",
    width: 48,
    align: "center",
    sort: (o) => o.power ?? 0,
    render: (o) => <PowerChip power={o.power} />,
  },
  {
    key: "mi",
    label: "Mi",
    title: "Miles away",
    width: 56,
    align: "right",
    sort: (o) => o.miles ?? 0,
    render: (o) => miles_text(o.miles),
  },
];

function Summary({ slate }: { slate: readonly SlateSeries[] }) {
  const s = slate_summary(slate);
  return (
    <section className="swap-summary" aria-label="Non-conference schedule">
      <Tiles columns={4} dense>
        <StatTile label="Non-conf" value={`${s.games} games`} numeric />
        <StatTile label="Opp Pwr" value={power_text(s.power)} numeric />
        <StatTile label="vs Top 25" value={s.top25} numeric />
        <StatTile label="Home" value={s.home} numeric />
      </Tiles>
    </section>
  );
}

// One series' options: they reload when the series or its opponent changes,
// which also clears the answer, the choice and the error. Playing the choice
// trades the opponent and hands the new slate up.
function useSwapOptions(series: SlateSeries, version: number, onSwapped: (slate: SlateSeries[]) => void) {
  const toast = useToast();
  const [answer, setAnswer] = useState<SwapOptions | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [chosen, setChosen] = useState<number | null>(null);
  const [busy, setBusy] = useState(false);
  const key = `${series.game_id}:${series.opponent.program_id}:${version}`;

  useEffect(() => {
    let current = true;
    setAnswer(null);
    setError(null);
    setChosen(null);
    api.swapOptions(series.game_id).then(
      (a) => current && setAnswer(a),
      (reason: unknown) => current && setError(failure_text(reason)),
    );
    return () => {
      current = false;
    };
  }, [key]);

  // The choice stays while the filter hides its row.
  const choice = answer?.options.find((o) => o.program_id === chosen) ?? null;

  const play = () => {
    if (answer === null || choice === null) return;
    setBusy(true);
    setError(null);
    const current = answer.current;
    api
      .swapOpponent(series.game_id, choice.program_id)
      .then(
        (slate) => {
          const notice = swap_notice(answer.home, choice, current);
          toast({ title: notice.title, body: notice.body, tone: "good" });
          onSwapped(slate);
        },
        (reason: unknown) => setError(failure_text(reason)),
      )
      .finally(() => setBusy(false));
  };
  return { answer, error, chosen, setChosen, choice, busy, play };
}

// The detail panel of one series: its current opponent and those it could
// be traded for.
function SwapPanel({
  series,
  version,
  filter,
  setFilter,
  onSwapped,
}: {
  series: SlateSeries;
  version: number;
  filter: string;
  setFilter: (text: string) => void;
  onSwapped: (slate: SlateSeries[]) => void;
}) {
  const { answer, error, chosen, setChosen, choice, busy, play } = useSwapOptions(series, version, onSwapped);
  const shown = useMemo(() => (answer === null ? [] : filter_options(answer.options, filter)), [answer, filter]);

  const foot =
    answer !== null && choice !== null ? (
      <div className="swap-foot">
        <span className="cell-muted">
          {answer.current.school} plays {choice.opponent}
        </span>
        <Button variant="primary" busy={busy} disabled={busy} onClick={play}>
          Play {choice.school}
        </Button>
      </div>
    ) : undefined;

  return (
    <DetailPane foot={foot}>
      {error !== null && <ErrorLine error={error} />}
      {answer === null ? (
        error === null && <Skeleton rows={6} />
      ) : (
        <>
          <CurrentOpponent answer={answer} />
          <Section label="Swap for" count={answer.options.length}>
            <div className="swap-filter">
              <SearchBox value={filter} onChange={setFilter} placeholder="Team or conference" />
            </div>
            {shown.length === 0 ? (
              <Empty title="No matches" />
            ) : (
              <DataTable
                label="Swap options"
                className="swap-options-table"
                compact
                columns={OPTION_COLUMNS}
                rows={shown}
                rowKey={(o) => o.program_id}
                selectedKey={chosen}
                onSelect={(o) => setChosen(o.program_id)}
                defaultSort={{ key: "mi", desc: false }}
              />
            )}
          </Section>
        </>
      )}
    </DetailPane>
  );
}

function CurrentOpponent({ answer }: { answer: SwapOptions }) {
  return (
    <Section label={series_heading(answer.week, answer.midweek)}>
      <div className="swap-current">
        <span className="cell-muted">{side_word(answer.home)}</span> <RankTag rank={answer.current.rank} />
        <ProgramLink card={answer.current} />
        <span className="cell-muted">{answer.current.conference}</span>
        <PowerChip power={answer.current.power} />
        <span className="num">{miles_text(answer.current.miles)} mi</span>
      </div>
    </Section>
  );
}

export function SwapScreen({ lead }: { lead?: ReactNode }) {
  const shell = useShell();
  const [slate, setSlate] = useState<SlateSeries[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [clicked, setClicked] = useState<number | null>(null);
  const [filter, setFilter] = useState("");
  const run = useRef(0);

  useEffect(() => {
    const mine = ++run.current;
    api.swapSlate().then(
      (s) => {
        if (mine !== run.current) return;
        setSlate(s);
        setError(null);
      },
      (reason: unknown) => mine === run.current && setError(failure_text(reason)),
    );
  }, [shell.version]);

  const swapped = useCallback((next: SlateSeries[]) => {
    // A swap's answer overtakes any slate still on its way.
    ++run.current;
    setSlate(next);
    setError(null);
  }, []);

  const selected = slate === null ? null : selected_series(slate, clicked);
  const series = slate?.find((s) => s.game_id === selected) ?? null;

  return (
    <div className="season-split">
      <Page className="season-page">
        <ShellHeader title="Schedule" lead={lead} />
        {error !== null && <ErrorLine error={error} />}
        {slate === null && error === null && <Skeleton rows={14} />}
        {slate !== null && (
          <>
            <Summary slate={slate} />
            <div className="table-scroll">
              <DataTable
                label="Series"
                compact
                columns={SERIES_COLUMNS}
                rows={slate}
                rowKey={(s) => s.game_id}
                selectedKey={selected}
                onSelect={(s) => {
                  if (!s.conference) setClicked(s.game_id);
                }}
                arrowSkip={(s) => s.conference}
                rowClass={(s) => (s.conference ? "is-conference" : undefined)}
              />
            </div>
          </>
        )}
      </Page>
      {slate === null ? (
        <DetailPane>{error === null && <Skeleton rows={6} />}</DetailPane>
      ) : series === null ? (
        <DetailPane>
          <Empty title="No non-conference games" />
        </DetailPane>
      ) : (
        <SwapPanel series={series} version={shell.version} filter={filter} setFilter={setFilter} onSwapped={swapped} />
      )}
    </div>
  );
}
