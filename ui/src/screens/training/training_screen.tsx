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

export function TrainingScreen({ programId, version, header = plain_header, onChanged }: TrainingScreenProps) {
  const roster_load = useLoad(() => api.roster(programId), `${programId}:${version}`);
  const roster = useLatest<RosterAnswer>(roster_load.data);
  const [refresh, setRefresh] = useState(0);
  const view_load = useLoad(() => api.training(), `${version}:${refresh}`);
  const view = useLatest<TrainingState>(view_load.data);
  const toast = useToast();

  const [group, setGroup] = useState<Group>("hitters");
  const [selected, setSelected] = useState<number | null>(null);
  const [chosen, setChosen] = useState<number | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | undefined>(undefined);

  const players = useMemo(() => trainable(roster?.players ?? []), [roster]);
  const hitters = useMemo(() => players.filter((p) => group_of(p.position) === "hitters"), [players]);
  const pitchers = useMemo(() => players.filter((p) => group_of(p.position) === "pitchers"), [players]);
  const list = group === "hitters" ? hitters : pitchers;
  const picks = useMemo(() => picks_by_player(view), [view]);
  const table_columns = useMemo(() => columns(picks), [picks]);
  // Without a choice in this group, the first player in roster order.
  const shown = list.find((p) => p.id === selected) ?? list[0];

  const select = (id: number | null) => {
    setSelected(id);
    setChosen(null);
  };

  const train = async (player: RosterPlayer, index: number) => {
    const label = training_labels(player.position)[index];
    if (label === undefined) return;
    setBusy(true);
    setError(undefined);
    try {
      const gain = await api.train(player.id, index);
      setChosen(null);
      toast({
        title: toast_title(label.full, gain),
        body: `${player.first_name} ${player.last_name}`,
        group: "training",
        ...(gain > 0 ? { tone: "good" as const } : {}),
      });
      onChanged?.();
      setRefresh((n) => n + 1);
    } catch (failure) {
      setError(String(failure));
    } finally {
      setBusy(false);
    }
  };

  const actions = (
    <Segmented
      label="Roster group"
      value={group}
      onChange={(value) => {
        setGroup(value as Group);
        select(null);
      }}
      options={[
        { value: "hitters", label: "Hitters", count: hitters.length },
        { value: "pitchers", label: "Pitchers", count: pitchers.length },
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
              rows={list}
              rowKey={(p) => p.id}
              selectedKey={shown?.id ?? null}
              onSelect={(p) => select(p.id)}
              defaultSort={{ key: "pos", desc: false }}
              compact
            />
          </div>
        )}
        <ErrorLine error={roster_load.error ?? view_load.error} />
      </Page>
      <DetailPane>
        {roster === undefined ? (
          <Skeleton rows={6} />
        ) : shown === undefined ? (
          <Empty title="No players" />
        ) : (
          <PlayerCard
            player={shown}
            program={roster.program}
            showRatings={false}
            extra={
              <TrainButtons
                player={shown}
                picks={picks.get(shown.id) ?? []}
                chosen={chosen}
                onChoose={(i) => setChosen(chosen === i ? null : i)}
                locked={busy || view === undefined || picks_left(view) <= 0}
              />
            }
            footer={
              view !== undefined && (
                <div className="train-foot">
                  <div>
                    <strong>{Math.max(0, picks_left(view))}</strong> of {view.max} picks left
                  </div>
                  <Button
                    variant="primary"
                    size="lg"
                    busy={busy}
                    disabled={chosen === null || picks_left(view) <= 0}
                    onClick={() => chosen !== null && void train(shown, chosen)}
                  >
                    {train_button_text(view, chosen === null ? undefined : training_labels(shown.position)[chosen])}
                  </Button>
                  <ErrorLine error={error} />
                </div>
              )
            }
          />
        )}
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
