// The depth chart tab: a backup and a rest line for each lineup spot, laid
// out on the field, the bench to pick backups from and the selected spot's
// starter against his backup with the rest-line slider.

import { useMemo, type DragEvent } from "react";
import type { Card, Depth, HitPosition, HitterRow, LineupModel } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { Slider, type SliderMark } from "../../kit/inputs";
import { PositionTag, Rating, StatTile, Tiles } from "../../kit/values";
import { ordinal } from "../../parts/words";
import {
  arm_counts,
  bench,
  depth_at,
  expected_starts,
  FILL_ORDER,
  format_starts,
  glove_at,
  hitter_map,
  POSITION_NAMES,
  rating_at,
  rest_marks,
  set_backup,
  set_rest,
  short_name,
  slot_at,
  weekday,
  working_sits,
} from "./card";
import { fielding_at, runs } from "./lines";
import { Condition, Diff, Panel, PlayerName, StartPips } from "./parts";

// The depth chart's cards in rows as they stand on the field.
const FIELD_ROWS: readonly (HitPosition | null)[][] = [
  ["LF", "CF", "RF"],
  ["SS", null, "2B"],
  ["3B", null, "1B"],
  ["DH", "C", null],
];

export function rest_text(rest: number): string {
  return rest === 0 ? "Never" : `${rest}%`;
}

type Props = {
  view: LineupModel;
  card: Card;
  position: HitPosition;
  staff: Depth[] | null;
  onSelect: (position: HitPosition) => void;
  onEdit: (card: Card) => void;
};

const DRAG_TYPE = "application/x-tovrane-player";

function dropped_player(event: DragEvent): number | null {
  const text = event.dataTransfer.getData(DRAG_TYPE);
  const id = Number(text);
  return text !== "" && Number.isInteger(id) ? id : null;
}

export function DepthTab({ view, card, position, staff, onSelect, onEdit }: Props) {
  const hitters = useMemo(() => hitter_map(view), [view]);
  const sits = working_sits(card, hitters);
  const sitting = new Set(sits.map((s) => s.position));
  const backups = FILL_ORDER.filter((p) => depth_at(card, p)?.backup != null).length;
  const bench_starts = FILL_ORDER.reduce((n, p) => n + (4 - expected_starts(view, depth_at(card, p))), 0);
  const next_label = view.next_game_day === null ? "Next game" : `Next game · ${weekday(view.next_game_day)}`;
  const sit_value = sits.length === 0 ? "Full lineup" : `${sits.length} sit${sits.length === 1 ? "s" : ""}`;
  const sit_names = sits.map((s) => short_name(hitters.get(s.starter)?.name ?? "")).join(", ");

  const set = (p: HitPosition, player: number | null) => onEdit(set_backup(card, p, player, staff));

  return (
    <div className="lineup-body">
      <div className="lineup-main">
        <Tiles columns={3} dense>
          <StatTile label="Backups" value={`${backups}/9`} numeric />
          <StatTile label="Bench starts / wk" value={format_starts(bench_starts)} numeric />
          <StatTile label={next_label} value={sit_value} {...(sit_names ? { sub: sit_names } : {})} />
        </Tiles>
        <div className="lineup-split is-wide-side">
          <Panel label="Depth chart" className="lineup-depth-panel">
            <div className="lineup-depth-field">
              {FIELD_ROWS.flat().map((p, i) =>
                p === null ? (
                  <span key={`gap-${i}`} className="lineup-depth-gap" />
                ) : (
                  <DepthCard
                    key={p}
                    view={view}
                    card={card}
                    position={p}
                    selected={p === position}
                    sits={sitting.has(p)}
                    onSelect={() => onSelect(p)}
                    onDrop={(player) => {
                      onSelect(p);
                      set(p, player);
                    }}
                  />
                ),
              )}
            </div>
          </Panel>
          <DepthBench view={view} card={card} position={position} onPick={(player) => set(position, player)} />
        </div>
      </div>
      <DepthDetail
        view={view}
        card={card}
        position={position}
        staff={staff}
        sits={sitting.has(position)}
        onEdit={onEdit}
      />
    </div>
  );
}

function DepthCard({
  view,
  card,
  position,
  selected,
  sits,
  onSelect,
  onDrop,
}: {
  view: LineupModel;
  card: Card;
  position: HitPosition;
  selected: boolean;
  sits: boolean;
  onSelect: () => void;
  onDrop: (player: number) => void;
}) {
  const hitters = hitter_map(view);
  const slot = card.order.find((s) => s.position === position);
  const starter = slot ? hitters.get(slot.player_id) : undefined;
  const entry = depth_at(card, position);
  const backup = entry?.backup != null ? hitters.get(entry.backup) : undefined;
  const rest = entry?.rest_below ?? 0;
  const show_bar = backup !== undefined && starter !== undefined && starter.condition < 100;

  return (
    <button
      type="button"
      className={`lineup-depth-card${sits ? " is-sitting" : ""}`}
      aria-pressed={selected}
      aria-label={`${POSITION_NAMES[position]} depth`}
      onClick={onSelect}
      onDragOver={(e) => e.preventDefault()}
      onDrop={(e) => {
        e.preventDefault();
        const player = dropped_player(e);
        if (player !== null) onDrop(player);
      }}
    >
      <span className="lineup-depth-head">
        <PositionTag pos={position} />
        {sits && <span className="lineup-flag">Sits</span>}
        {starter && <Condition value={starter.condition} />}
      </span>
      <span className="lineup-depth-row">
        <span className="lineup-depth-name">{starter ? short_name(starter.name) : "—"}</span>
        <Rating value={starter ? rating_at(starter, position) : undefined} />
      </span>
      <span className="lineup-depth-row is-backup">
        {backup ? (
          <>
            <span className="lineup-depth-name">
              {short_name(backup.name)} <Condition value={backup.condition} />
            </span>
            <Rating value={rating_at(backup, position)} />
          </>
        ) : (
          <span className="lineup-muted">No backup</span>
        )}
      </span>
      {show_bar && (
        <span className="lineup-depth-bar" title={`Condition ${starter.condition}% · rests below ${rest_text(rest)}`}>
          <span className="lineup-depth-fill" style={{ width: `${starter.condition}%` }} />
          <span className="lineup-depth-line" style={{ left: `${rest}%` }} />
        </span>
      )}
    </button>
  );
}

function DepthBench({
  view,
  card,
  position,
  onPick,
}: {
  view: LineupModel;
  card: Card;
  position: HitPosition;
  onPick: (player: number | null) => void;
}) {
  const hitters = hitter_map(view);
  const slot = card.order.find((s) => s.position === position);
  const starter = slot ? hitters.get(slot.player_id) : undefined;
  const entry = depth_at(card, position);
  const rows = bench(view, card).sort((a, b) => rating_at(b, position) - rating_at(a, position));
  const backs_up = (h: HitterRow) => card.depth.filter((d) => d.backup === h.player_id).map((d) => d.position);

  return (
    <Panel
      label={`Bench · at ${position}`}
      count={rows.length}
      className="lineup-depth-bench"
      {...(entry?.backup != null
        ? {
            actions: (
              <Button size="sm" onClick={() => onPick(null)}>
                No Backup
              </Button>
            ),
          }
        : { hint: "Click or drag to set a backup" })}
    >
      {rows.length === 0 ? (
        <p className="lineup-muted">No one on the bench</p>
      ) : (
        <ul className="lineup-choices">
          {rows.map((h) => (
            <li key={h.player_id}>
              <button
                type="button"
                className="lineup-choice"
                aria-pressed={entry?.backup === h.player_id}
                draggable
                onDragStart={(e) => {
                  e.dataTransfer.effectAllowed = "copy";
                  e.dataTransfer.setData(DRAG_TYPE, String(h.player_id));
                }}
                onClick={() => onPick(h.player_id)}
              >
                <span className="lineup-choice-main">
                  <span>
                    <PlayerName name={h.name} /> <Condition value={h.condition} />
                  </span>
                  <span className="lineup-muted">
                    {h.listed} · Bats {h.bats}
                    {backs_up(h).map((p) => (
                      <span key={p} className="lineup-backs" title={`Backs up ${p}`}>
                        {p}
                      </span>
                    ))}
                  </span>
                </span>
                <span className="lineup-choice-ratings">
                  {h.batting.map((v, k) => (
                    <Rating key={k} value={v} />
                  ))}
                </span>
                <Rating value={rating_at(h, position)} />
                {starter && <Diff value={rating_at(h, position) - rating_at(starter, position)} />}
              </button>
            </li>
          ))}
        </ul>
      )}
    </Panel>
  );
}

type DetailProps = {
  view: LineupModel;
  card: Card;
  position: HitPosition;
  staff: Depth[] | null;
  sits: boolean;
  onEdit: (card: Card) => void;
};

// The spot's starter and backup on the working card, his rest line against
// the stored one, and the slider's marks: his condition now and the staff's
// line when the staff would pick the same backup.
function useDepthSpot({ view, card, position, staff }: DetailProps) {
  const hitters = hitter_map(view);
  const slot = slot_at(card, position);
  const starter = slot >= 0 ? hitters.get(card.order[slot]?.player_id ?? -1) : undefined;
  const entry = depth_at(card, position);
  const backup = entry?.backup != null ? hitters.get(entry.backup) : undefined;
  const rest = entry?.rest_below ?? 0;
  const starts = expected_starts(view, entry);

  const stored = view.custom ? depth_at(view.card, position) : undefined;
  const saved = stored?.backup != null ? stored.rest_below : undefined;
  const suggested = staff?.find((d) => d.position === position);
  const staff_mark = backup && suggested?.backup === backup.player_id ? suggested.rest_below : undefined;
  const now_mark = backup && starter && starter.condition < 100 ? starter.condition : undefined;
  const marks: SliderMark[] = rest_marks(now_mark, staff_mark);
  return { slot, starter, backup, rest, starts, saved, marks };
}

function DepthDetail(props: DetailProps) {
  const { card, position, sits, onEdit } = props;
  const { slot, starter, backup, rest, starts, saved, marks } = useDepthSpot(props);

  const play_text = !backup
    ? "No backup: plays every game"
    : sits && starter
      ? `${short_name(starter.name)} sits next game · ${short_name(backup.name)} starts`
      : "Plays next game";

  return (
    <aside className="lineup-detail" aria-label="Selected spot">
      <div className="eyebrow">
        {position}
        {slot >= 0 && ` · Batting ${ordinal(slot + 1)}`}
      </div>
      <h2 className="lineup-detail-name">{POSITION_NAMES[position]}</h2>
      <div className={sits ? "lineup-sit-line is-sitting" : "lineup-sit-line"}>{play_text}</div>
      <CompareTable position={position} starter={starter} backup={backup} />
      <Slider
        label="Rest below"
        value={rest}
        min={0}
        max={100}
        step={1}
        disabled={!backup}
        format={rest_text}
        {...(saved !== undefined ? { saved } : {})}
        marks={marks}
        onChange={(v) => onEdit(set_rest(card, position, v))}
      />
      <div className="lineup-starts">
        <StartPips starts={starts} />
        <span>
          {backup && starter
            ? `${short_name(starter.name)} averages ${format_starts(starts)} starts per 4-game week`
            : "Starts every game"}
        </span>
      </div>
    </aside>
  );
}

type Line = [string, (h: HitterRow) => number | string | null];

// The lines the starter and backup are compared on: the position's rating,
// condition and bat, then the glove, arm and fielding runs where they count.
function compare_lines(position: HitPosition): Line[] {
  const glove = glove_at(position);
  const compare: Line[] = [
    [`At ${position}`, (h) => rating_at(h, position)],
    ["Condition", (h) => `${h.condition}%`],
    ["Contact", (h) => h.batting[0] ?? null],
    ["Power", (h) => h.batting[1] ?? null],
    ["Eye", (h) => h.batting[2] ?? null],
    ["Speed", (h) => h.batting[3] ?? null],
  ];
  if (glove) {
    compare.push([glove.label, (h) => h.fielding[glove.index] ?? null]);
    if (arm_counts(position)) compare.push(["Arm", (h) => h.fielding[3] ?? null]);
    compare.push([
      `Fld at ${position}`,
      (h) => {
        const f = fielding_at(h.fielding_stats, position);
        return f ? runs(f.fld) : "—";
      },
    ]);
  }
  return compare;
}

function CompareTable({
  position,
  starter,
  backup,
}: {
  position: HitPosition;
  starter: HitterRow | undefined;
  backup: HitterRow | undefined;
}) {
  const cell = (h: HitterRow | undefined, read: Line[1]) => {
    if (!h) return "";
    const v = read(h);
    return typeof v === "number" ? <Rating value={v} /> : v;
  };
  return (
    <table className="lineup-mini lineup-compare">
      <thead>
        <tr>
          <th />
          <th className="num">Starter</th>
          <th className="num">Backup</th>
        </tr>
      </thead>
      <tbody>
        <tr>
          <th />
          <td className="num lineup-compare-name">{starter ? short_name(starter.name) : "None"}</td>
          <td className="num lineup-compare-name">{backup ? short_name(backup.name) : "None"}</td>
        </tr>
        {compare_lines(position).map(([label, read]) => (
          <tr key={label}>
            <th>{label}</th>
            <td className="num">{cell(starter, read)}</td>
            <td className="num">{cell(backup, read)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
