// The Positions screen of the preseason: every player of the user's program
// with his overall at each position of his group, how thin each position
// is, who has moved, where a player would rate clearly better, and moving a
// player (or back to where he opened the preseason).

import { useEffect, useMemo, useState } from "react";
import { api } from "../../api/client";
import type { BoardRow, Position, RosterAnswer, RosterPlayer } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { DetailPane, Page, Section } from "../../kit/frame";
import { formatSigned } from "../../kit/format";
import { Segmented } from "../../kit/inputs";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { useToast } from "../../kit/toast";
import { GradeChip, PositionTag } from "../../kit/values";
import { Dimmable, FittedName, PlayerCard, PlayerName } from "../../parts/player_card";
import { plain_header, type RosterScreenProps } from "./roster_screen";
import { group_of, group_positions, type Group } from "../../parts/player_rules";
import { useLatest } from "../../parts/use_latest";
import { POSITION_MINIMUMS, suggested_position } from "./roster_rules";
import "./roster.css";

export type PositionsScreenProps = Omit<RosterScreenProps, "prestigeRank"> & {
  // Something of the save changed: the shell reloads what depends on it.
  onChanged: () => void;
};

// A rating far enough below the listed one to read as a poor fit.
const FAR_BELOW = 8;

export function ovr_at(row: Pick<BoardRow, "listed" | "ovr_at">, position: Position): number {
  return row.ovr_at[group_positions(group_of(row.listed)).indexOf(position)] ?? 0;
}

export function moved_count(board: readonly BoardRow[]): number {
  return board.filter((r) => r.listed !== r.original).length;
}

function board_columns(group: Group): Column<BoardRow>[] {
  const positions = group_positions(group);
  return [
    {
      key: "pos",
      label: "Pos",
      sort: (r) => positions.indexOf(r.listed),
      render: (r) => <PositionTag pos={r.listed} />,
    },
    {
      key: "name",
      label: "Name",
      sort: (r) => r.name,
      render: (r) => (
        <div className="name-cell">
          <strong>
            <PlayerName id={r.id}>
              <FittedName full={r.name} />
            </PlayerName>
          </strong>
        </div>
      ),
    },
    {
      key: "yr",
      label: "Yr",
      hide: 2,
      sort: (r) => r.class,
      render: (r) => <span className="cell-muted">{r.class}</span>,
    },
    {
      key: "pot",
      label: "Pot",
      title: "Potential",
      align: "center",
      hide: 2,
      render: (r) => <GradeChip grade={r.potential} />,
    },
    {
      key: "change",
      label: "Change",
      className: "change-col",
      sort: (r) => (r.listed === r.original ? 0 : 1),
      render: (r) => <ChangeCell row={r} />,
    },
    ...positions.map((p): Column<BoardRow> => ({
      key: `at-${p}`,
      label: p,
      title: `OVR at ${p}`,
      align: "right",
      sort: (r) => ovr_at(r, p),
      render: (r) => <Dimmable value={ovr_at(r, p)} off={r.listed !== p} />,
    })),
  ];
}

function ChangeCell({ row }: { row: BoardRow }) {
  if (row.listed !== row.original) {
    return (
      <span className="change-moved">
        <span className="cell-faint">{row.original} →</span> <strong>{row.listed}</strong>
      </span>
    );
  }
  const best = suggested_position(row);
  if (best === null) return null;
  return (
    <span className="cell-faint" title={`${ovr_at(row, best)} at ${best}, ${ovr_at(row, row.listed)} at ${row.listed}`}>
      Best at {best}
    </span>
  );
}

// The board of listed positions and the roster behind the cards, and moving
// a player: a move's answer stands until the next load brings a newer board.
function usePositionBoard({ programId, version, onChanged }: PositionsScreenProps) {
  const toast = useToast();
  const board_load = useLoad(() => api.positionBoard(), version);
  const roster_load = useLoad(() => api.roster(programId), `${programId}:${version}`);
  const loaded_board = useLatest<BoardRow[]>(board_load.data);
  const roster = useLatest<RosterAnswer>(roster_load.data);
  const [answer, setAnswer] = useState<BoardRow[] | null>(null);
  useEffect(() => {
    if (board_load.data !== undefined) setAnswer(null);
  }, [board_load.data]);
  const board = answer ?? loaded_board;
  const [moving, setMoving] = useState<Position | null>(null);
  const [error, setError] = useState<string | null>(null);

  const move = (target: BoardRow, to: Position) => {
    if (moving !== null) return;
    setMoving(to);
    setError(null);
    api.relistPlayer(target.id, to).then(
      (next) => {
        setAnswer(next);
        setMoving(null);
        toast({
          title: to === target.original ? `Back to ${to}` : `Moved to ${to}`,
          body: `${target.name} · ${ovr_at(target, to)} OVR there`,
          tone: "good",
        });
        onChanged();
      },
      (reason: unknown) => {
        setMoving(null);
        setError(failure_text(reason));
      },
    );
  };
  const retry = () => {
    board_load.retry();
    roster_load.retry();
  };
  const failure = board_load.error ?? roster_load.error;
  return { board, roster, moving, error, failure, move, retry };
}

function GroupSwitch({
  group,
  board,
  onGroup,
}: {
  group: Group;
  board: readonly BoardRow[] | undefined;
  onGroup: (group: Group) => void;
}) {
  const counts = useMemo(() => {
    const all = board ?? [];
    return {
      hitters: all.filter((r) => group_of(r.listed) === "hitters").length,
      pitchers: all.filter((r) => group_of(r.listed) === "pitchers").length,
    };
  }, [board]);
  return (
    <div className="screen-toolbar">
      <Segmented
        label="Roster group"
        value={group}
        onChange={(value) => onGroup(value as Group)}
        options={[
          { value: "hitters", label: "Hitters", count: counts.hitters },
          { value: "pitchers", label: "Pitchers", count: counts.pitchers },
        ]}
      />
    </div>
  );
}

export function PositionsScreen(props: PositionsScreenProps) {
  const { header = plain_header } = props;
  const { board, roster, moving, error, failure, move, retry } = usePositionBoard(props);
  const [group, setGroup] = useState<Group>("hitters");
  const [selected, setSelected] = useState<number | null>(null);

  const rows = useMemo(() => (board ?? []).filter((r) => group_of(r.listed) === group), [board, group]);
  const columns = useMemo(() => board_columns(group), [group]);
  const row = rows.find((r) => r.id === selected) ?? rows[0];
  const ready = board !== undefined && roster !== undefined;

  return (
    <div className="screen-with-pane">
      <Page className="positions-page">
        {header("Positions")}
        <GroupSwitch group={group} board={board} onGroup={setGroup} />
        <ErrorLine error={error ?? (ready ? failure : undefined)} />
        {!ready ? (
          failure !== undefined ? (
            <RetryLine error={failure} retry={retry} />
          ) : (
            <Skeleton rows={12} />
          )
        ) : (
          <>
            <DepthBar rows={rows} group={group} moved={moved_count(board)} />
            <div className="table-scroll">
              <DataTable
                label={group === "hitters" ? "Hitters" : "Pitchers"}
                columns={columns}
                rows={rows}
                rowKey={(r) => r.id}
                selectedKey={row?.id ?? null}
                onSelect={(r) => setSelected(r.id)}
                defaultSort={{ key: "pos", desc: false }}
              />
            </div>
          </>
        )}
      </Page>
      <DetailPane>
        {!ready ? (
          <Skeleton rows={6} />
        ) : row === undefined ? (
          <Empty title="No players" />
        ) : (
          <BoardCard row={row} roster={roster} moving={moving} onMove={(to) => move(row, to)} />
        )}
      </DetailPane>
    </div>
  );
}

// How many of the group are listed at each position, thin ones marked.
function DepthBar({ rows, group, moved }: { rows: readonly BoardRow[]; group: Group; moved: number }) {
  return (
    <div className="depth-bar">
      <div className="depth-counts">
        {group_positions(group).map((p) => {
          const count = rows.filter((r) => r.listed === p).length;
          const thin = count < POSITION_MINIMUMS[p];
          return (
            <span key={p} className={`depth-count${thin ? " is-thin" : ""}`} title={thin ? `Thin at ${p}` : undefined}>
              <strong>{p}</strong> <span className="num">{count}</span>
            </span>
          );
        })}
      </div>
      <span className="depth-moved">{moved === 0 ? "No changes" : `${moved} moved`}</span>
    </div>
  );
}

function BoardCard({
  row,
  roster,
  moving,
  onMove,
}: {
  row: BoardRow;
  roster: RosterAnswer;
  moving: Position | null;
  onMove: (to: Position) => void;
}) {
  const from_roster = roster.players.find((p) => p.id === row.id);
  if (!from_roster) return <Empty title="No players" />;
  // The board answers a move before the roster reloads: its position and
  // overall stand for the player's own.
  const player: RosterPlayer = { ...from_roster, position: row.listed, ovr: ovr_at(row, row.listed) };
  const listed_value = ovr_at(row, row.listed);
  const changed = row.listed !== row.original;
  const footer =
    changed && !row.trained ? (
      <Button onClick={() => onMove(row.original)} busy={moving === row.original} disabled={moving !== null}>
        Back to {row.original}
      </Button>
    ) : undefined;
  return (
    <PlayerCard
      player={player}
      program={roster.program}
      footer={footer}
      extra={
        <Section label={row.trained ? `Trained at ${row.listed}` : "Move to"}>
          <div className="move-grid">
            {group_positions(group_of(row.listed)).map((p) => {
              const value = ovr_at(row, p);
              const note =
                p === row.listed
                  ? "Listed"
                  : p === row.original
                    ? "Original"
                    : value === listed_value
                      ? ""
                      : formatSigned(value - listed_value);
              const far = p !== row.listed && value < listed_value - FAR_BELOW;
              return (
                <button
                  key={p}
                  type="button"
                  className={`move-button${p === row.listed ? " is-listed" : ""}`}
                  aria-label={`Move to ${p}`}
                  disabled={p === row.listed || row.trained || moving !== null}
                  aria-busy={moving === p || undefined}
                  onClick={() => onMove(p)}
                >
                  <strong className="move-pos">{p}</strong>
                  <Dimmable value={value} off={far} />
                  <span className="move-note">{note}</span>
                </button>
              );
            })}
          </div>
        </Section>
      }
    />
  );
}
