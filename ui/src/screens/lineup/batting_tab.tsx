// The batting order tab: the nine spots in order with their positions, the
// field they cover, the bench to sub from and the selected spot's hitter.

import { useMemo, useRef, type DragEvent, type KeyboardEvent } from "react";
import type { Card, HitPosition, HitterRow, LineupModel } from "../../api/commands";
import { Icon } from "../../kit/icons";
import { DataTable, type Column } from "../../kit/table";
import { PositionTag, Rating, StatTile, Tiles } from "../../kit/values";
import { formatInnings } from "../../kit/format";
import { ordinal } from "../../parts/words";
import {
  arm_counts,
  bench,
  day_label,
  glove_at,
  HIT_POSITIONS,
  hitter_map,
  lineup_ovr,
  move_slot,
  out_of_position,
  put_in_slot,
  rating_at,
  set_slot_position,
  short_name,
} from "./card";
import { avg, fielding_at, fielding_pct, obp, ops, ops_value, runs, slg } from "./lines";
import { Condition, Counted, Diff, HandMark, Panel, PlayerName, RatingStrip } from "./parts";

// Where each position stands on the field drawing, in percent (left, top).
export const FIELD_SPOTS: Record<HitPosition, [number, number]> = {
  CF: [50, 14],
  LF: [18, 31],
  RF: [82, 31],
  SS: [34, 50],
  "2B": [66, 50],
  "3B": [18, 69],
  "1B": [82, 69],
  C: [50, 92],
  DH: [14, 92],
};

type Props = {
  view: LineupModel;
  card: Card;
  slot: number;
  dirty: boolean;
  onSelect: (slot: number) => void;
  onEdit: (card: Card) => void;
};

export function BattingTab({ view, card, slot, dirty, onSelect, onEdit }: Props) {
  const hitters = useMemo(() => hitter_map(view), [view]);
  const here = card.order[slot];
  const starter = here ? hitters.get(here.player_id) : undefined;
  const with_stats = card.order.some((s) => hitters.get(s.player_id)?.stats);

  return (
    <div className="lineup-body">
      <div className="lineup-main">
        <div className="lineup-summary">
          <Tiles columns={3} dense>
            <StatTile label="Lineup OVR" value={lineup_ovr(card, hitters)} rating={lineup_ovr(card, hitters)} numeric />
            <StatTile label="Out of position" value={out_of_position(card, hitters)} numeric />
            <StatTile label="Bench" value={view.hitters.length - card.order.length} numeric />
          </Tiles>
          {view.next_game_day !== null && <NextGame view={view} dirty={dirty} />}
        </div>
        <div className="lineup-split">
          <Panel label="Batting order" hint="Drag or Alt+↑↓ to reorder" className="lineup-order-panel">
            <OrderList view={view} card={card} slot={slot} withStats={with_stats} onSelect={onSelect} onEdit={onEdit} />
          </Panel>
          <Panel label="In the field" className="lineup-field-panel">
            <div className="lineup-field" role="group" aria-label="In the field">
              {card.order.map((s, i) => {
                const h = hitters.get(s.player_id);
                const [left, top] = FIELD_SPOTS[s.position];
                return (
                  <button
                    key={s.position}
                    type="button"
                    className="lineup-field-spot"
                    style={{ left: `${left}%`, top: `${top}%` }}
                    aria-pressed={i === slot}
                    onClick={() => onSelect(i)}
                  >
                    <span className="lineup-field-top">
                      <span className="lineup-field-pos">{s.position}</span>
                      <Rating value={h ? rating_at(h, s.position) : undefined} />
                    </span>
                    <span className="lineup-field-name">{h ? short_name(h.name) : "—"}</span>
                  </button>
                );
              })}
            </div>
          </Panel>
        </div>
        {here && starter && (
          <BenchTable view={view} card={card} slot={slot} starter={starter} position={here.position} onEdit={onEdit} />
        )}
      </div>
      {here && starter && (
        <SlotDetail view={view} card={card} slot={slot} starter={starter} position={here.position} onEdit={onEdit} />
      )}
    </div>
  );
}

function NextGame({ view, dirty }: { view: LineupModel; dirty: boolean }) {
  const hitters = hitter_map(view);
  const day = view.next_game_day ?? view.readiness_day;
  return (
    <Panel label={`Next game · ${day_label(day)}`} hint={dirty ? "Saved lineup" : undefined} className="lineup-next">
      {view.sits.length === 0 ? (
        <span className="lineup-muted">Full lineup</span>
      ) : (
        <ul className="lineup-sits">
          {view.sits.map((s) => {
            const out = hitters.get(s.player_id);
            const into = hitters.get(s.replaced_by);
            return (
              <li key={s.position}>
                <PositionTag pos={s.position} />
                <span>{out ? short_name(out.name) : "—"}</span>
                {out && <Condition value={out.condition} />}
                <span aria-hidden="true">→</span>
                <span>{into ? into.name : "—"}</span>
              </li>
            );
          })}
        </ul>
      )}
    </Panel>
  );
}

type Slot = Card["order"][number];

// Reordering the card: a drag from one row onto another, Alt+↑↓ on the
// focused row, or plain ↑↓ to walk the selection; the focus follows the row.
function useOrderMoves(card: Card, onSelect: (slot: number) => void, onEdit: (card: Card) => void) {
  const dragged = useRef<number | null>(null);
  const list = useRef<HTMLTableSectionElement>(null);

  const move = (from: number, to: number) => {
    if (to < 0 || to >= card.order.length) return;
    onEdit(move_slot(card, from, to));
    onSelect(to);
  };
  const focus_row = (i: number) => list.current?.querySelector<HTMLElement>(`tr[data-slot="${i}"]`)?.focus();

  const on_key = (event: KeyboardEvent<HTMLTableRowElement>, i: number) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      onSelect(i);
      return;
    }
    if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
    event.preventDefault();
    const to = event.key === "ArrowUp" ? i - 1 : i + 1;
    if (to < 0 || to >= card.order.length) return;
    if (event.altKey) move(i, to);
    else onSelect(to);
    requestAnimationFrame(() => focus_row(to));
  };

  const on_drag = (event: DragEvent, i: number, player_id: number) => {
    dragged.current = i;
    event.dataTransfer.effectAllowed = "move";
    event.dataTransfer.setData("text/plain", String(player_id));
  };

  const on_drop = (event: DragEvent, to: number) => {
    event.preventDefault();
    const from = dragged.current;
    dragged.current = null;
    if (from !== null) move(from, to);
  };
  return { list, move, on_key, on_drag, on_drop };
}

function OrderList({
  view,
  card,
  slot,
  withStats,
  onSelect,
  onEdit,
}: {
  view: LineupModel;
  card: Card;
  slot: number;
  withStats: boolean;
  onSelect: (slot: number) => void;
  onEdit: (card: Card) => void;
}) {
  const hitters = hitter_map(view);
  const moves = useOrderMoves(card, onSelect, onEdit);

  return (
    <table className="lineup-order">
      <OrderHead withStats={withStats} />
      <tbody ref={moves.list}>
        {card.order.map((s, i) => (
          <OrderRow
            key={s.player_id}
            spot={s}
            index={i}
            hitter={hitters.get(s.player_id)}
            selected={i === slot}
            last={i === card.order.length - 1}
            withStats={withStats}
            moves={moves}
            onSelect={onSelect}
          />
        ))}
      </tbody>
    </table>
  );
}

function OrderHead({ withStats }: { withStats: boolean }) {
  return (
    <thead>
      <tr>
        <th className="num">#</th>
        <th>Pos</th>
        <th>Hitter</th>
        <th className="num">Con</th>
        <th className="num">Pow</th>
        <th className="num">Eye</th>
        <th className="num">Spd</th>
        <th className="num">Glv</th>
        <th className="num">Arm</th>
        {withStats && (
          <>
            <th className="num is-season">AVG</th>
            <th className="num is-season">OPS</th>
            <th className="num is-season">HR</th>
          </>
        )}
        <th className="num">OVR</th>
        <th>
          <span className="lineup-sr">Move</span>
        </th>
      </tr>
    </thead>
  );
}

function OrderRow({
  spot: s,
  index: i,
  hitter: h,
  selected,
  last,
  withStats,
  moves,
  onSelect,
}: {
  spot: Slot;
  index: number;
  hitter: HitterRow | undefined;
  selected: boolean;
  last: boolean;
  withStats: boolean;
  moves: ReturnType<typeof useOrderMoves>;
  onSelect: (slot: number) => void;
}) {
  const glove = glove_at(s.position);
  const name = h?.name ?? "Unknown player";
  return (
    <tr
      data-slot={i}
      tabIndex={selected ? 0 : -1}
      aria-selected={selected}
      className={selected ? "is-selected" : undefined}
      draggable
      onClick={() => onSelect(i)}
      onKeyDown={(e) => moves.on_key(e, i)}
      onDragStart={(e) => moves.on_drag(e, i, s.player_id)}
      onDragOver={(e) => e.preventDefault()}
      onDrop={(e) => moves.on_drop(e, i)}
    >
      <td className="num lineup-slot-no">{i + 1}</td>
      <td>
        <PositionTag pos={s.position} />
      </td>
      <td className="lineup-who-cell">
        <span className="lineup-who">
          <PlayerName name={name} id={s.player_id} />
          {h && <HandMark hand={h.bats} />}
          {h && <Condition value={h.condition} />}
          {h && s.position !== "DH" && h.listed !== s.position && (
            <span className="lineup-listed" title={`Listed ${h.listed}`}>
              {h.listed}
            </span>
          )}
        </span>
      </td>
      {[0, 1, 2, 3].map((k) => (
        <td key={k} className="num">
          <Rating value={h?.batting[k]} />
        </td>
      ))}
      <td className="num">{glove && h ? <Rating value={h.fielding[glove.index]} /> : null}</td>
      <td className="num">{arm_counts(s.position) && h ? <Rating value={h.fielding[3]} /> : null}</td>
      {withStats && (
        <>
          <td className="num is-season">{h?.stats ? avg(h.stats) : ""}</td>
          <td className="num is-season">{h?.stats ? ops(h.stats) : ""}</td>
          <td className="num is-season">{h?.stats ? h.stats.hr : ""}</td>
        </>
      )}
      <td className="num">
        <Rating value={h ? rating_at(h, s.position) : undefined} />
      </td>
      <td className="lineup-move">
        <MoveButton label={`Move ${name} up`} icon="up" disabled={i === 0} onMove={() => moves.move(i, i - 1)} />
        <MoveButton label={`Move ${name} down`} icon="down" disabled={last} onMove={() => moves.move(i, i + 1)} />
      </td>
    </tr>
  );
}

function MoveButton({
  label,
  icon,
  disabled,
  onMove,
}: {
  label: string;
  icon: "up" | "down";
  disabled: boolean;
  onMove: () => void;
}) {
  return (
    <button
      type="button"
      className="btn btn-quiet btn-sm"
      aria-label={label}
      disabled={disabled}
      onClick={(e) => {
        e.stopPropagation();
        onMove();
      }}
    >
      <Icon name={icon} size={12} />
    </button>
  );
}

// The bench's columns for a spot: each hitter's rating at the spot's
// position against the starter's, then his tools and season line.
function bench_columns(position: HitPosition, starter: HitterRow): Column<HitterRow>[] {
  const glove = glove_at(position);
  const against = rating_at(starter, position);
  return [
    { key: "pos", label: "Pos", render: (h) => <PositionTag pos={h.listed} /> },
    {
      key: "name",
      label: "Hitter",
      render: (h) => (
        <span className="lineup-who">
          <PlayerName name={h.name} id={h.player_id} />
          <HandMark hand={h.bats} />
          <Condition value={h.condition} />
        </span>
      ),
    },
    {
      key: "at",
      label: position,
      title: `OVR at ${position}`,
      align: "right",
      render: (h) => <Rating value={rating_at(h, position)} />,
    },
    {
      key: "diff",
      label: "+/−",
      title: `Against ${starter.name} at ${position}`,
      align: "right",
      render: (h) => <Diff value={rating_at(h, position) - against} />,
    },
    ...(["Con", "Pow", "Eye", "Spd"] as const).map((label, k) => ({
      key: label,
      label,
      align: "right" as const,
      hide: 2 as const,
      render: (h: HitterRow) => <Rating value={h.batting[k]} />,
    })),
    {
      key: "glove",
      label: glove ? glove.label : "Glv",
      align: "right",
      hide: 1,
      render: (h) => (glove ? <Rating value={h.fielding[glove.index]} /> : null),
    },
    {
      key: "arm",
      label: "Arm",
      align: "right",
      hide: 1,
      render: (h) => <Counted value={h.fielding[3]} counts={arm_counts(position)} />,
    },
    { key: "pa", label: "PA", align: "right", hide: 1, render: (h) => h.stats?.pa ?? "" },
    { key: "avg", label: "AVG", align: "right", hide: 1, render: (h) => (h.stats ? avg(h.stats) : "") },
    {
      key: "ops",
      label: "OPS",
      align: "right",
      hide: 1,
      sort: (h) => ops_value(h.stats),
      render: (h) => (h.stats ? ops(h.stats) : ""),
    },
    { key: "hr", label: "HR", align: "right", hide: 1, render: (h) => h.stats?.hr ?? "" },
  ];
}

type SpotProps = {
  view: LineupModel;
  card: Card;
  slot: number;
  starter: HitterRow;
  position: HitPosition;
  onEdit: (card: Card) => void;
};

function BenchTable({ view, card, slot, starter, position, onEdit }: SpotProps) {
  const rows = useMemo(
    () => bench(view, card).sort((a, b) => rating_at(b, position) - rating_at(a, position)),
    [view, card, position],
  );
  const columns = useMemo(() => bench_columns(position, starter), [position, starter]);

  return (
    <Panel label="Bench" count={rows.length} hint={`Click to sub in at ${position} for ${short_name(starter.name)}`}>
      {rows.length === 0 ? (
        <p className="lineup-muted">No one on the bench</p>
      ) : (
        <DataTable
          columns={columns}
          rows={rows}
          rowKey={(h) => h.player_id}
          compact
          label="Bench"
          onActivate={(h) => onEdit(put_in_slot(card, slot, h.player_id))}
        />
      )}
    </Panel>
  );
}

function SlotDetail(props: SpotProps) {
  const { slot, starter, position } = props;
  const glove = glove_at(position);

  return (
    <aside className="lineup-detail" aria-label="Selected spot">
      <div className="eyebrow">
        Batting {ordinal(slot + 1)} · {position}
      </div>
      <h2 className="lineup-detail-name">
        <PlayerName name={starter.name} id={starter.player_id} />
      </h2>
      <div className="lineup-muted">
        Listed {starter.listed}
        {starter.condition < 100 && ` · ${starter.condition}% condition`}
      </div>

      <PositionPicker {...props} />

      <RatingStrip
        items={[
          ...(["Contact", "Power", "Eye", "Speed"] as const).map((label, k) => ({ label, value: starter.batting[k] })),
          ...(glove ? [{ label: glove.label, value: starter.fielding[glove.index] }] : []),
          ...(arm_counts(position) ? [{ label: "Arm", value: starter.fielding[3] }] : []),
          { label: `At ${position}`, value: rating_at(starter, position) },
        ]}
      />

      <SeasonPanel starter={starter} position={position} />
      <DefensePanel starter={starter} position={position} />
      <LineupChoices {...props} />
    </aside>
  );
}

// Moving the spot's hitter to another position; whoever held it takes his.
function PositionPicker({ view, card, slot, starter, position, onEdit }: SpotProps) {
  const hitters = hitter_map(view);
  return (
    <Panel label="Position">
      <div className="lineup-positions" role="group" aria-label="Position">
        {HIT_POSITIONS.map((p) => {
          const holder = card.order.find((s, i) => i !== slot && s.position === p);
          const holder_row = holder ? hitters.get(holder.player_id) : undefined;
          return (
            <button
              key={p}
              type="button"
              className="lineup-position"
              aria-pressed={p === position}
              title={holder_row ? `${short_name(holder_row.name)} moves to ${position}` : undefined}
              onClick={() => onEdit(set_slot_position(card, slot, p))}
            >
              <span>{p}</span>
              <Rating value={rating_at(starter, p)} />
            </button>
          );
        })}
      </div>
    </Panel>
  );
}

function SeasonPanel({ starter, position }: { starter: HitterRow; position: HitPosition }) {
  const line = starter.stats;
  const fielding_here = fielding_at(starter.fielding_stats, position);
  return (
    <Panel label="Season stats">
      {line ? (
        <Tiles columns={4} dense>
          <StatTile label="PA" value={line.pa} numeric />
          <StatTile label="AVG" value={avg(line)} numeric />
          <StatTile label="OPS" value={ops(line)} numeric />
          <StatTile label="HR" value={line.hr} numeric />
          <StatTile label="OBP" value={obp(line)} numeric />
          <StatTile label="SLG" value={slg(line)} numeric />
          <StatTile label="RBI" value={line.rbi} numeric />
          <StatTile label="SB" value={line.sb} numeric />
          {fielding_here && <StatTile label="Fld" value={runs(fielding_here.fld)} numeric />}
        </Tiles>
      ) : (
        <p className="lineup-muted">No season appearances</p>
      )}
    </Panel>
  );
}

function DefensePanel({ starter, position }: { starter: HitterRow; position: HitPosition }) {
  const glove = glove_at(position);
  const lines = [...starter.fielding_stats].sort((a, b) => b.outs - a.outs);
  return (
    <Panel label="Defense">
      <RatingStrip
        items={(["C Glove", "IF Glove", "OF Glove", "Arm"] as const).map((label, k) => ({
          label,
          value: starter.fielding[k],
          counts: k === 3 ? arm_counts(position) : glove?.index === k,
        }))}
      />
      {lines.length === 0 ? <p className="lineup-muted">No innings in the field</p> : <FieldingLines lines={lines} />}
    </Panel>
  );
}

// Nine columns in the narrow pane: tight cells, and where even they cannot
// fit, the table scrolls in its own frame rather than run under the page.
function FieldingLines({ lines }: { lines: HitterRow["fielding_stats"] }) {
  return (
    <div className="lineup-mini-frame" data-scrolls-sideways="">
      <table className="lineup-mini lineup-fielding">
        <thead>
          <tr>
            <th>Pos</th>
            <th className="num" title="Games">
              G
            </th>
            <th className="num" title="Innings in the field">
              Inn
            </th>
            <th className="num" title="Errors">
              E
            </th>
            <th className="num" title="Fielding pct">
              FPct
            </th>
            <th className="num" title="Outs above average at the position">
              OAA
            </th>
            <th className="num" title="Range runs above average at the position">
              Rng
            </th>
            <th className="num" title="Arm runs above average at the position">
              Arm
            </th>
            <th className="num" title="Fielding runs above average at the position">
              Fld
            </th>
          </tr>
        </thead>
        <tbody>
          {lines.map((f) => (
            <tr key={f.position}>
              <td>
                <PositionTag pos={f.position} />
              </td>
              <td className="num">{f.g}</td>
              <td className="num">{formatInnings(f.outs)}</td>
              <td className="num">{f.e}</td>
              <td className="num">{fielding_pct(f)}</td>
              <td className="num">{runs(f.oaa)}</td>
              <td className="num">{runs(f.rng)}</td>
              <td className="num">{runs(f.arm)}</td>
              <td className="num">{runs(f.fld)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

// The other eight in the order, best at this position first: a click swaps
// their spots.
function LineupChoices({ view, card, slot, starter, position, onEdit }: SpotProps) {
  const hitters = hitter_map(view);
  const others = card.order
    .map((s, i) => ({ slot: s, index: i, hitter: hitters.get(s.player_id) }))
    .filter((o): o is { slot: Slot; index: number; hitter: HitterRow } => o.index !== slot && o.hitter !== undefined)
    .sort((a, b) => rating_at(b.hitter, position) - rating_at(a.hitter, position));
  return (
    <Panel label="In the lineup" count={others.length} hint="Swap spots">
      <ul className="lineup-choices">
        {others.map(({ slot: s, index, hitter }) => (
          <li key={hitter.player_id}>
            <button
              type="button"
              className="lineup-choice"
              onClick={() => onEdit(put_in_slot(card, slot, hitter.player_id))}
            >
              <span className="lineup-choice-main">
                <PlayerName name={hitter.name} />
                <span className="lineup-muted">
                  {hitter.listed} · Bats {ordinal(index + 1)} at {s.position}
                </span>
              </span>
              <Condition value={hitter.condition} />
              <Rating value={rating_at(hitter, position)} />
              <Diff value={rating_at(hitter, position) - rating_at(starter, position)} />
            </button>
          </li>
        ))}
      </ul>
    </Panel>
  );
}
