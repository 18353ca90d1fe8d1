// The Schedule screen: the user's program's games in order with results and
// a running record, the Game Day choice for each unplayed game, and the box
// score of the chosen played game beside the list.

import { useMemo, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import { RetryLine, useLoad, type Load } from "../../kit/load";
import { DetailPane, Page } from "../../kit/frame";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { ProgramLink } from "../../parts/page_links";
import { ShellHeader, useShell } from "../../context/context";
import { usePreviewOpener } from "../../parts/preview_opener";
import { BoxScorePanel } from "../../parts/box_score";
import { RESULT_COLUMN } from "../../parts/game_result";
import { week_cell, with_records, type ScheduleLine } from "./rules";
import "./season.css";

function Marks({ conference, rival }: { conference: boolean; rival: boolean }) {
  return (
    <>
      {conference && <span className="game-mark">Conf</span>}
      {rival && <span className="game-mark is-rival">Rival</span>}
    </>
  );
}

// Game Day choices answered in this view, so the box follows at once
// without waiting for the schedule to reload.
function useManagedToggles() {
  const shell = useShell();
  const [managed, setManaged] = useState<ReadonlyMap<number, boolean>>(new Map());
  const [busy, setBusy] = useState<ReadonlySet<number>>(new Set());
  const [error, setError] = useState<string | null>(null);

  const toggle = (row: ScheduleLine, on: boolean) => {
    setBusy((b) => new Set(b).add(row.id));
    setError(null);
    api
      .setManaged(row.id, on)
      .then(
        (game) => {
          setManaged((m) => new Map(m).set(row.id, on));
          shell.gameState(game);
        },
        (reason: unknown) => setError(String(reason)),
      )
      .finally(() =>
        setBusy((b) => {
          const next = new Set(b);
          next.delete(row.id);
          return next;
        }),
      );
  };
  return { managed, busy, error, toggle };
}

type Toggles = ReturnType<typeof useManagedToggles>;

// A played game says whether the user managed it; an unplayed one offers
// the choice.
function PlayCell({ row, toggles }: { row: ScheduleLine; toggles: Toggles }) {
  const on = toggles.managed.get(row.id) ?? row.managed;
  if (row.won !== null) return on ? <span className="cell-muted">Played</span> : "";
  return (
    <input
      type="checkbox"
      checked={on}
      disabled={toggles.busy.has(row.id)}
      aria-label={`Play ${row.home ? "vs" : "at"} ${row.opponent}`}
      onClick={(e) => e.stopPropagation()}
      onChange={(e) => toggles.toggle(row, e.target.checked)}
    />
  );
}

function schedule_columns(toggles: Toggles): Column<ScheduleLine>[] {
  return [
    { key: "wk", label: "Wk", title: "Week", width: 96, render: (r) => week_cell(r) },
    { key: "day", label: "Day", width: 52, render: (r) => r.weekday },
    {
      key: "opp",
      label: "Opponent",
      render: (r) => (
        <span className="opponent-cell">
          <span className="cell-muted">{r.home ? "vs" : "at"}</span>{" "}
          <span className="opponent-name cut" title={r.opponent}>
            <ProgramLink id={r.opponent_id}>{r.opponent}</ProgramLink>
          </span>{" "}
          <Marks conference={r.conference} rival={r.rival} />
        </span>
      ),
    },
    RESULT_COLUMN,
    { key: "record", label: "Record", width: 72, align: "right", render: (r) => r.record },
    {
      key: "play",
      label: "Play",
      title: "Manage it yourself on Game Day. Sims stop at its day.",
      width: 64,
      align: "center",
      render: (r) => <PlayCell row={r} toggles={toggles} />,
    },
  ];
}

// The games in order, or the load's placeholder, failure or empty line.
function ScheduleList({
  load,
  rows,
  columns,
  shownId,
  onSelect,
}: {
  load: Load<unknown>;
  rows: readonly ScheduleLine[];
  columns: Column<ScheduleLine>[];
  shownId: number | null;
  onSelect: (row: ScheduleLine) => void;
}) {
  if (load.data === undefined)
    return load.error !== undefined ? <RetryLine error={load.error} retry={load.retry} /> : <Skeleton rows={14} />;
  if (rows.length === 0) return <Empty title="No games scheduled" />;
  return (
    <div className="table-scroll">
      <DataTable
        label="Schedule"
        columns={columns}
        rows={rows}
        rowKey={(r) => r.id}
        selectedKey={shownId}
        onSelect={onSelect}
        arrowSkip={(r) => r.won === null}
        rowClass={(r) => (r.won === null ? "is-unplayed" : undefined)}
      />
    </div>
  );
}

// `lead` goes among the header's actions (the preseason's view switch).
export function ScheduleScreen({ lead }: { lead?: ReactNode }) {
  const shell = useShell();
  const openPreview = usePreviewOpener();
  const programId = shell.game.user_program_id;
  const load = useLoad(
    () => (programId === null ? Promise.resolve([]) : api.schedule(programId)),
    `${programId}:${shell.version}`,
  );
  const [chosen, setChosen] = useState<number | null>(null);
  const toggles = useManagedToggles();

  const rows = useMemo(() => (load.data === undefined ? [] : with_records(load.data)), [load.data]);
  const last_played = useMemo(() => [...rows].reverse().find((r) => r.won !== null), [rows]);
  const shown_id =
    chosen !== null && rows.some((r) => r.id === chosen && r.won !== null) ? chosen : (last_played?.id ?? null);
  const columns = useMemo(() => schedule_columns(toggles), [toggles.managed, toggles.busy, shell.openProgram]);

  return (
    <div className="season-split">
      <Page className="season-page">
        <ShellHeader title="Schedule" lead={lead} />
        {toggles.error !== null && <ErrorLine error={toggles.error} />}
        <ScheduleList
          load={load}
          rows={rows}
          columns={columns}
          shownId={shown_id}
          onSelect={(r) => {
            if (r.won !== null) setChosen(r.id);
            else openPreview?.(r.id);
          }}
        />
      </Page>
      <DetailPane>
        {shown_id === null ? (
          load.data === undefined ? (
            <Skeleton rows={6} />
          ) : (
            <Empty title="No games played" />
          )
        ) : (
          <BoxScorePanel gameId={shown_id} version={shell.version} programId={programId} />
        )}
      </DetailPane>
    </div>
  );
}
