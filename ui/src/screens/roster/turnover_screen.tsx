// The roster turnover: the Departing Players view, where the user sees his
// seniors off with their college careers, and the Cut Players view, where
// he may release returning players to open roster slots for recruiting.
// Both read the roster; only the cut view writes (`release_player`).

import { useMemo, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { RosterAnswer, RosterPlayer } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { failure_text } from "../../api/transport";
import { ConfirmButton } from "../../kit/buttons";
import { DetailPane, Page, Section } from "../../kit/frame";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { useToast } from "../../kit/toast";
import { GradeChip, PositionTag, Rating, StatTile, Tiles } from "../../kit/values";
import { useLegacyColumn } from "../../parts/legacy_column";
import { FittedName, home_text, PlayerCard, PlayerName } from "../../parts/player_card";
import { position_order } from "../../parts/player_rules";
import { useLatest } from "../../parts/use_latest";
import {
  career_summary,
  release_toast,
  split_roster,
  turnover_counts,
  VIEW_TEXTS,
  type TurnoverView,
} from "./turnover_rules";
import "./roster.css";

export type TurnoverScreenProps = {
  view: TurnoverView;
  programId: number;
  version: number;
  header: (title: string) => ReactNode;
  // A cut changed the save: the shell bumps its version, which reloads.
  onChanged: () => void;
  // The shell's phase actions wait while a cut runs.
  setBusy: (busy: boolean) => void;
};

// One entry per column; a later column (the departing view's legacy) is
// one more entry here.
function turnover_columns(): Column<RosterPlayer>[] {
  return [
    {
      key: "pos",
      label: "Pos",
      sort: (p) => position_order(p.position),
      render: (p) => <PositionTag pos={p.position} />,
    },
    {
      key: "name",
      label: "Name",
      sort: (p) => p.last_name,
      render: (p) => (
        <div className="name-cell">
          <strong>
            <PlayerName id={p.id}>
              <FittedName full={`${p.first_name} ${p.last_name}`} />
            </PlayerName>
          </strong>
          <span className="name-sub" title={home_text(p)}>
            {home_text(p)}
          </span>
        </div>
      ),
    },
    { key: "yr", label: "Yr", sort: (p) => p.class, render: (p) => <span className="cell-muted">{p.class}</span> },
    { key: "ovr", label: "OVR", align: "right", sort: (p) => p.ovr, render: (p) => <Rating value={p.ovr} /> },
    { key: "pot", label: "Pot", title: "Potential", align: "center", render: (p) => <GradeChip grade={p.potential} /> },
  ];
}

// Releasing a player. The shell's phase actions wait while a cut runs; a
// failed cut's text is kept for the card of the player it was about.
function useCut({ setBusy, onChanged }: Pick<TurnoverScreenProps, "setBusy" | "onChanged">, cut_done: () => void) {
  const toast = useToast();
  const [cutting, setCutting] = useState(false);
  const [cut_error, setCutError] = useState<{ id: number; text: string } | null>(null);
  const cut = (player: RosterPlayer) => {
    if (cutting) return;
    setCutting(true);
    setBusy(true);
    setCutError(null);
    api.releasePlayer(player.id).then(
      () => {
        setCutting(false);
        setBusy(false);
        toast({ ...release_toast(player), tone: "good" });
        cut_done();
        onChanged();
      },
      (reason: unknown) => {
        setCutting(false);
        setBusy(false);
        setCutError({ id: player.id, text: failure_text(reason) });
      },
    );
  };
  return { cutting, cut_error, cut };
}

// The departing player's card with his college career, or the returning
// player's with the button that cuts him.
function TurnoverCard({
  view,
  player,
  roster,
  version,
  cutter,
}: {
  view: TurnoverView;
  player: RosterPlayer;
  roster: RosterAnswer;
  version: number;
  cutter: ReturnType<typeof useCut>;
}) {
  const { cutting, cut_error } = cutter;
  if (view === "departing")
    return (
      <PlayerCard
        player={player}
        program={roster.program}
        status="Graduating"
        extra={<CareerSummaryBlock playerId={player.id} version={version} />}
      />
    );
  return (
    <PlayerCard
      player={player}
      program={roster.program}
      extra={<ErrorLine error={cut_error?.id === player.id ? cut_error.text : undefined} />}
      footer={
        <ConfirmButton
          variant="danger"
          confirmVariant="danger"
          confirm={`Cut ${player.first_name} ${player.last_name}`}
          busy={cutting}
          disabled={cutting}
          onConfirm={() => cutter.cut(player)}
        >
          Cut Player
        </ConfirmButton>
      }
    />
  );
}

export function TurnoverScreen({ view, programId, version, header, onChanged, setBusy }: TurnoverScreenProps) {
  const load = useLoad(() => api.roster(programId), `${programId}:${version}`);
  const roster = useLatest<RosterAnswer>(load.data);
  const [selected, setSelected] = useState<number | null>(null);
  const cutter = useCut({ setBusy, onChanged }, () => setSelected(null));

  const { departing, returning } = useMemo(() => split_roster(roster?.players ?? []), [roster]);
  const counts = turnover_counts(departing.length, returning.length);
  const list = view === "departing" ? departing : returning;
  const shown = list.find((p) => p.id === selected) ?? list[0];
  const legacy = useLegacyColumn<RosterPlayer>(view === "departing", version);
  const columns = useMemo(() => (legacy ? [...turnover_columns(), legacy] : turnover_columns()), [legacy]);
  const texts = VIEW_TEXTS[view];

  return (
    <div className="screen-with-pane">
      <Page className="turnover-page">
        {header(texts.title)}
        {roster === undefined ? (
          load.error !== undefined ? (
            <RetryLine error={load.error} retry={load.retry} />
          ) : (
            <Skeleton rows={12} />
          )
        ) : (
          <>
            <ErrorLine error={load.error} />
            <div className="turnover-lead">
              <Tiles columns={3}>
                <StatTile label="Departing" value={counts.departing} numeric />
                <StatTile label="Returning" value={counts.returning} numeric />
                <StatTile label="Open Slots" value={counts.open_slots} numeric />
              </Tiles>
              <p className="turnover-note">{texts.note}</p>
            </div>
            <div className="table-scroll">
              <DataTable
                label={texts.table}
                columns={columns}
                rows={list}
                rowKey={(p) => p.id}
                selectedKey={shown?.id ?? null}
                onSelect={(p) => setSelected(p.id)}
                defaultSort={{ key: "pos", desc: false }}
              />
            </div>
          </>
        )}
      </Page>
      <DetailPane>
        {roster === undefined ? (
          <Skeleton rows={6} />
        ) : shown === undefined ? (
          <Empty title={texts.empty} />
        ) : (
          <TurnoverCard view={view} player={shown} roster={roster} version={version} cutter={cutter} />
        )}
      </DetailPane>
    </div>
  );
}

// The departing card's college career: six figures over all his seasons and
// his honors. While it loads, and after a failed load, a placeholder.
function CareerSummaryBlock({ playerId, version }: { playerId: number; version: number }) {
  const load = useLoad(() => api.playerProfile(playerId), `${playerId}:${version}`);
  if (load.data === undefined) return <Skeleton rows={3} />;
  const summary = career_summary(load.data);
  return (
    <div className="turnover-career">
      <Section label={summary.heading}>
        {summary.tiles.length === 0 ? (
          <p className="cell-muted">No college games.</p>
        ) : (
          <Tiles columns={3} dense>
            {summary.tiles.map((t) => (
              <StatTile key={t.label} label={t.label} value={t.value} numeric />
            ))}
          </Tiles>
        )}
      </Section>
      {summary.honors.length > 0 && (
        <Section label="Honors" count={summary.honors.length}>
          <ul className="turnover-honors">
            {summary.honors.map((h, i) => (
              <li key={i}>
                <span className="num">{h.year}</span> {h.line}
              </li>
            ))}
          </ul>
        </Section>
      )}
    </div>
  );
}
