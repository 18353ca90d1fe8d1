// The Training screen: the roster by group with each player's picks of the
// year, the picks used against those available, and the chosen player's card
// with a button per rating to train.

import { useMemo, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { RosterAnswer, RosterPlayer, TrainingPick, TrainingState } from "../../api/commands";
import { useLoad } from "../../kit/load";
import { Button } from "../../kit/buttons";
import { DetailPane, Page, PageHeader, Section } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { useToast } from "../../kit/toast";
import { GradeChip, Meter, PositionTag, Rating, SignedNumber } from "../../kit/values";
import { PlayerCard, PlayerName } from "../../parts/player_card";
import { group_of, position_order, potential_score, type Group } from "../../parts/player_rules";
import { useLatest } from "../../parts/use_latest";
import {
  counts_for_training,
  picks_by_player,
  picks_left,
  rating_tooltip,
  toast_title,
  train_button_text,
  trainable,
  training_labels,
} from "./training_rules";
import "./training.css";

export type TrainingScreenProps = {
  programId: number;
  version: number;
  header?: (title: string, actions: ReactNode) => ReactNode;
  onChanged?: () => void;
};

const plain_header = (title: string, actions: ReactNode) => <PageHeader title={title} actions={actions} />;

function columns(picks: Map<number, TrainingPick[]>): Column<RosterPlayer>[] {
  return [
    {
      key: "pos",
      label: "Pos",
      width: 48,
      sort: (p) => position_order(p.position),
      render: (p) => <PositionTag pos={p.position} />,
    },
    {
      key: "name",
      label: "Name",
      sort: (p) => p.last_name,
      render: (p) => (
        <strong>
          <PlayerName id={p.id}>
            {p.first_name} {p.last_name}
          </PlayerName>
        </strong>
      ),
    },
    { key: "yr", label: "Yr", sort: (p) => p.class, render: (p) => <span className="cell-muted">{p.class}</span> },
    { key: "ovr", label: "OVR", align: "center", sort: (p) => p.ovr, render: (p) => <Rating value={p.ovr} /> },
    {
      key: "pot",
      label: "Pot",
      title: "Potential",
      align: "center",
      sort: (p) => potential_score(p.potential),
      render: (p) => <GradeChip grade={p.potential} />,
    },
    {
      key: "trained",
      label: "Trained",
      sort: (p) => picks.get(p.id)?.length ?? 0,
      render: (p) => (
        <span className="trained-tags">
          {(picks.get(p.id) ?? []).map((pick) => (
            <span key={pick.rating} className="trained-tag">
              {pick.rating} <SignedNumber value={pick.gain} />
            </span>
          ))}
        </span>
      ),
    },
  ];
}

// Spends a pick on a rating and says what it gained; `trained` clears the
// choice and reloads the picks.
function useTrain(trained: () => void, onChanged: (() => void) | undefined) {
  const toast = useToast();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | undefined>(undefined);
  const train = async (player: RosterPlayer, index: number) => {
    const label = training_labels(player.position)[index];
    if (label === undefined) return;
    setBusy(true);
    setError(undefined);
    try {
      const gain = await api.train(player.id, index);
      trained();
      toast({
        title: toast_title(label.full, gain),
        body: `${player.first_name} ${player.last_name}`,
        group: "training",
        ...(gain > 0 ? { tone: "good" as const } : {}),
      });
      onChanged?.();
    } catch (failure) {
      setError(String(failure));
    } finally {
      setBusy(false);
    }
  };
  return { busy, error, train };
}

// The roster and the year's picks, the group and player in view and the
// rating chosen to train.
function useTraining({ programId, version, onChanged }: TrainingScreenProps) {
  const roster_load = useLoad(() => api.roster(programId), `${programId}:${version}`);
  const roster = useLatest<RosterAnswer>(roster_load.data);
  const [refresh, setRefresh] = useState(0);
  const view_load = useLoad(() => api.training(), `${version}:${refresh}`);
  const view = useLatest<TrainingState>(view_load.data);

  const [group, setGroup] = useState<Group>("hitters");
  const [selected, setSelected] = useState<number | null>(null);
  const [chosen, setChosen] = useState<number | null>(null);
  const { busy, error, train } = useTrain(() => {
    setChosen(null);
    setRefresh((n) => n + 1);
  }, onChanged);

  const players = useMemo(() => trainable(roster?.players ?? []), [roster]);
  const hitters = useMemo(() => players.filter((p) => group_of(p.position) === "hitters"), [players]);
  const pitchers = useMemo(() => players.filter((p) => group_of(p.position) === "pitchers"), [players]);
  const list = group === "hitters" ? hitters : pitchers;
  const picks = useMemo(() => picks_by_player(view), [view]);
  // Without a choice in this group, the first player in roster order.
  const shown = list.find((p) => p.id === selected) ?? list[0];

  const select = (id: number | null) => {
    setSelected(id);
    setChosen(null);
  };
  const choose_group = (value: Group) => {
    setGroup(value);
    select(null);
  };

  const failure = roster_load.error ?? view_load.error;
  return {
    roster,
    view,
    group,
    hitters,
    pitchers,
    list,
    picks,
    shown,
    chosen,
    busy,
    error,
    failure,
    setChosen,
    select,
    choose_group,
    train,
  };
}

type Training = ReturnType<typeof useTraining>;

// The picks left and the button that spends one on the chosen rating.
function TrainFoot({ t, player, view }: { t: Training; player: RosterPlayer; view: TrainingState }) {
  const { chosen, busy } = t;
  return (
    <div className="train-foot">
      <div>
        <strong>{Math.max(0, picks_left(view))}</strong> of {view.max} picks left
      </div>
      <Button
        variant="primary"
        size="lg"
        busy={busy}
        disabled={chosen === null || picks_left(view) <= 0}
        onClick={() => chosen !== null && void t.train(player, chosen)}
      >
        {train_button_text(view, chosen === null ? undefined : training_labels(player.position)[chosen])}
      </Button>
      <ErrorLine error={t.error} />
    </div>
  );
}

// The chosen player's card with a button per rating, or its placeholder.
function TrainingCard({ t }: { t: Training }) {
  const { roster, shown, view, chosen } = t;
  if (roster === undefined) return <Skeleton rows={6} />;
  if (shown === undefined) return <Empty title="No players" />;
  return (
    <PlayerCard
      player={shown}
      program={roster.program}
      showRatings={false}
      extra={
        <TrainButtons
          player={shown}
          picks={t.picks.get(shown.id) ?? []}
          chosen={chosen}
          onChoose={(i) => t.setChosen(chosen === i ? null : i)}
          locked={t.busy || view === undefined || picks_left(view) <= 0}
        />
      }
      footer={view !== undefined && <TrainFoot t={t} player={shown} view={view} />}
    />
  );
}

export function TrainingScreen(props: TrainingScreenProps) {
  const { header = plain_header } = props;
  const t = useTraining(props);
  const { roster, view, group } = t;
  const table_columns = useMemo(() => columns(t.picks), [t.picks]);

  const actions = (
    <Segmented
      label="Roster group"
      value={group}
      onChange={(value) => t.choose_group(value as Group)}
      options={[
        { value: "hitters", label: "Hitters", count: t.hitters.length },
        { value: "pitchers", label: "Pitchers", count: t.pitchers.length },
      ]}
    />
  );

  return (
    <div className="screen-with-pane">
      <Page className="training-page">
        {header("Training", actions)}
        {view !== undefined && (
          <div className="training-meter">
            <Meter label="Training picks" value={view.used} max={view.max} ticks unit={(n) => String(n)} />
          </div>
        )}
        {roster === undefined ? (
          <Skeleton rows={12} />
        ) : (
          <div className="table-scroll">
            <DataTable
              label={group === "hitters" ? "Hitters" : "Pitchers"}
              columns={table_columns}
              rows={t.list}
              rowKey={(p) => p.id}
              selectedKey={t.shown?.id ?? null}
              onSelect={(p) => t.select(p.id)}
              defaultSort={{ key: "pos", desc: false }}
              compact
            />
          </div>
        )}
        <ErrorLine error={t.failure} />
      </Page>
      <DetailPane>
        <TrainingCard t={t} />
      </DetailPane>
    </div>
  );
}

function TrainButtons({
  player,
  picks,
  chosen,
  onChoose,
  locked,
}: {
  player: RosterPlayer;
  picks: readonly TrainingPick[];
  chosen: number | null;
  onChoose: (index: number) => void;
  locked: boolean;
}) {
  const labels = training_labels(player.position);
  return (
    <Section label="Train">
      <div className="train-buttons" role="group" aria-label="Rating to train">
        {labels.map((label, i) => {
          const done = picks.find((p) => p.rating === label.full);
          const counts = counts_for_training(player.position, i);
          return (
            <button
              key={label.full}
              type="button"
              className={`train-rating${chosen === i ? " chosen" : ""}${counts ? "" : " off"}${done ? " done" : ""}`}
              title={rating_tooltip(player.position, i)}
              aria-pressed={chosen === i}
              disabled={locked || done !== undefined}
              onClick={() => onChoose(i)}
            >
              <span className="train-rating-label">{label.short}</span>
              {done ? (
                <span className="train-rating-value">
                  ✓ <SignedNumber value={done.gain} /> {player.ratings[i]}
                </span>
              ) : (
                <span className="train-rating-value">{player.ratings[i]}</span>
              )}
            </button>
          );
        })}
      </div>
    </Section>
  );
}
