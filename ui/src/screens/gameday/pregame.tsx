// The pregame page: our team with today's batting order and starting
// pitcher, and theirs. Every edit becomes the pick the screen sends with
// `game_day`; nothing is stored until "Play Ball".

import { useEffect, useState } from "react";
import type { GameDayView, HitPosition, OutcomeOdds, Pregame, Slot } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { Section } from "../../kit/frame";
import { MiniBar } from "../../kit/values";
import { sheet } from "./live";
import { ordinal } from "../../parts/words";
import {
  HIT_POSITIONS,
  move_hitter,
  percent,
  put_in,
  rating_at,
  season_batting,
  season_pitching,
  set_position,
  shown_order,
  signed_difference,
  sitting,
  start_him,
} from "./rules";

function odds_map(entries: readonly { id: number; odds: OutcomeOdds }[]): Map<number, OutcomeOdds> {
  return new Map(entries.map((e) => [e.id, e.odds]));
}

function TeamHead({ view, side }: { view: GameDayView; side: 0 | 1 }) {
  const t = view.teams[side];
  return (
    <div className="gd-team-head">
      <span className="eyebrow">
        {side === 0 ? "Away" : "Home"} · {t.w}-{t.l}
      </span>
      <h2>
        {t.school} <span className="gd-muted">{t.nickname}</span>
      </h2>
    </div>
  );
}

export function PregamePage({
  view,
  pick,
  scheduled,
  busy,
  onPick,
}: {
  view: GameDayView;
  pick: Pregame;
  scheduled: number | null;
  busy: boolean;
  onPick: (pick: Pregame) => void;
}) {
  const us = view.user_side;
  const them = us === 0 ? 1 : 0;
  return (
    <div className="gd-pregame">
      <div className="gd-pregame-ours">
        <TeamHead view={view} side={us} />
        <LineupEditor view={view} pick={pick} busy={busy} onPick={onPick} />
        <StarterPicker view={view} pick={pick} scheduled={scheduled} busy={busy} onPick={onPick} />
      </div>
      <TheirTeam view={view} side={them} />
    </div>
  );
}

type PickProps = {
  view: GameDayView;
  pick: Pregame;
  busy: boolean;
  onPick: (pick: Pregame) => void;
};

// Which spot's panel is open; Escape closes it.
function useOpenSpot() {
  const [open, setOpen] = useState<number | null>(null);
  useEffect(() => {
    if (open === null) return;
    const on_key = (e: KeyboardEvent) => {
      if (e.key === "Escape") setOpen(null);
    };
    window.addEventListener("keydown", on_key);
    return () => window.removeEventListener("keydown", on_key);
  }, [open]);
  return [open, setOpen] as const;
}

function LineupEditor({ view, pick, busy, onPick }: PickProps) {
  const order = shown_order(view);
  const [open, setOpen] = useOpenSpot();
  const odds = odds_map(view.bat_odds);
  const ours = view.state.teams[view.user_side];
  const edit = (next: Slot[]) => onPick({ ...pick, order: next });
  const spot = open === null ? undefined : order[open];
  return (
    <Section
      label="Batting order"
      actions={
        pick.order !== null ? (
          <>
            <span className="gd-today-only">Today only</span>
            <Button size="sm" disabled={busy} onClick={() => onPick({ ...pick, order: null })}>
              Card Lineup
            </Button>
          </>
        ) : (
          <span className="gd-muted">Click a hitter to change him</span>
        )
      }
    >
      <div className={`gd-lineup${spot ? " has-panel" : ""}`}>
        <table className="gd-table num gd-order">
          <thead>
            <tr>
              <th>#</th>
              <th className="t">Pos</th>
              <th className="t">Hitter</th>
              <th className="t">B</th>
              <th className="gd-wide">Season</th>
              <th>Reach</th>
              <th>Ovr</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {order.map((slot, i) => (
              <OrderRow
                key={slot.player_id}
                view={view}
                order={order}
                index={i}
                odds={odds}
                open={open === i}
                busy={busy}
                onToggle={() => setOpen(open === i ? null : i)}
                onEdit={edit}
              />
            ))}
          </tbody>
        </table>
        {spot && open !== null && (
          <SpotPanel
            view={view}
            order={order}
            index={open}
            bench={ours.bench}
            odds={odds}
            busy={busy}
            onEdit={(next) => edit(next)}
            onDone={() => setOpen(null)}
          />
        )}
      </div>
      <SitList view={view} order={order} busy={busy} onEdit={edit} />
    </Section>
  );
}

function OrderRow({
  view,
  order,
  index: i,
  odds,
  open,
  busy,
  onToggle,
  onEdit,
}: {
  view: GameDayView;
  order: Slot[];
  index: number;
  odds: Map<number, OutcomeOdds>;
  open: boolean;
  busy: boolean;
  onToggle: () => void;
  onEdit: (order: Slot[]) => void;
}) {
  const slot = order[i] as Slot;
  const p = sheet(view, slot.player_id);
  const cond = p?.condition ?? 100;
  return (
    <tr className={open ? "is-chosen" : undefined}>
      <td>{i + 1}</td>
      <td className="t">{slot.position}</td>
      <td className="gd-name">
        <button type="button" className="gd-link" onClick={onToggle}>
          {p?.name}
        </button>
        {cond < 100 && <span className="gd-cond">{cond}%</span>}
      </td>
      <td className="t">{p?.hand}</td>
      <td className="gd-wide gd-muted">{season_batting(p?.batting ?? null)}</td>
      <td>{odds.has(slot.player_id) ? percent(odds.get(slot.player_id)?.reach ?? 0) : ""}</td>
      <td>{rating_at(p, slot.position)}</td>
      <td className="gd-move">
        <button
          type="button"
          className="gd-arrow"
          aria-label={`Move ${p?.name ?? ""} up`}
          disabled={busy || i === 0}
          onClick={() => onEdit(move_hitter(order, i, -1))}
        >
          ▴
        </button>
        <button
          type="button"
          className="gd-arrow"
          aria-label={`Move ${p?.name ?? ""} down`}
          disabled={busy || i === order.length - 1}
          onClick={() => onEdit(move_hitter(order, i, 1))}
        >
          ▾
        </button>
      </td>
    </tr>
  );
}

// The card's starters the depth chart rests today, each with a way back in.
function SitList({
  view,
  order,
  busy,
  onEdit,
}: {
  view: GameDayView;
  order: Slot[];
  busy: boolean;
  onEdit: (order: Slot[]) => void;
}) {
  const sits = sitting(view.card, order);
  if (sits.length === 0) return null;
  return (
    <ul className="gd-sits">
      {sits.map((slot) => {
        const p = sheet(view, slot.player_id);
        const cond = p?.condition ?? 100;
        return (
          <li key={slot.player_id}>
            <span>
              {p?.name} sits{cond < 100 ? ` (${cond}%)` : ""}
            </span>
            <Button size="sm" disabled={busy} onClick={() => onEdit(start_him(order, slot))}>
              Start Him
            </Button>
          </li>
        );
      })}
    </ul>
  );
}

function SpotPanel({
  view,
  order,
  index,
  bench,
  odds,
  busy,
  onEdit,
  onDone,
}: {
  view: GameDayView;
  order: Slot[];
  index: number;
  bench: number[];
  odds: Map<number, OutcomeOdds>;
  busy: boolean;
  onEdit: (order: Slot[]) => void;
  onDone: () => void;
}) {
  const slot = order[index] as Slot;
  const me = sheet(view, slot.player_id);
  const mine = rating_at(me, slot.position) ?? 0;
  const candidates = [...order.filter((s) => s.player_id !== slot.player_id).map((s) => s.player_id), ...bench]
    .map((id) => ({ id, rating: rating_at(sheet(view, id), slot.position) ?? 0 }))
    .sort((a, b) => b.rating - a.rating || a.id - b.id);
  return (
    <div className="gd-spot-panel" role="group" aria-label={`Batting ${ordinal(index + 1)} · ${slot.position}`}>
      <div className="gd-spot-head">
        <strong>
          Batting {ordinal(index + 1)} · {slot.position}
        </strong>
        <Button size="sm" onClick={onDone}>
          Done
        </Button>
      </div>
      <div className="gd-positions">
        {HIT_POSITIONS.map((pos) => {
          const holder = order.find((s) => s.position === pos);
          const hint =
            holder && holder.player_id !== slot.player_id
              ? `${sheet(view, holder.player_id)?.last ?? ""} moves to ${slot.position}`
              : undefined;
          return (
            <button
              key={pos}
              type="button"
              className="gd-position"
              aria-pressed={pos === slot.position}
              title={hint}
              disabled={busy}
              onClick={() => pos !== slot.position && onEdit(set_position(order, index, pos as HitPosition))}
            >
              <span>{pos}</span>
              <span className="num">{rating_at(me, pos)}</span>
            </button>
          );
        })}
      </div>
      <div className="eyebrow">In for {me?.last}</div>
      <ul className="gd-candidates">
        {candidates.map(({ id, rating }) => {
          const p = sheet(view, id);
          const at = order.findIndex((s) => s.player_id === id);
          const cond = p?.condition ?? 100;
          const where = at >= 0 ? `Bats ${ordinal(at + 1)} at ${order[at]?.position ?? ""}` : null;
          return (
            <li key={id}>
              <button
                type="button"
                className="gd-candidate"
                disabled={busy}
                onClick={() => onEdit(put_in(order, index, id))}
              >
                <span className="gd-candidate-name">
                  {p?.name}
                  {cond < 100 && <span className="gd-cond">{cond}%</span>}
                </span>
                <span className="gd-muted">
                  {p?.listed} · {p?.hand}
                  {where ? ` · ${where}` : ""}
                </span>
                <span className="num">{odds.has(id) ? percent(odds.get(id)?.reach ?? 0) : ""}</span>
                <span className="num">{rating}</span>
                <span className="num gd-diff">{signed_difference(rating - mine)}</span>
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}

function StarterPicker({ view, pick, scheduled, busy, onPick }: PickProps & { scheduled: number | null }) {
  const current = view.state.teams[view.user_side].pitcher;
  const odds = odds_map(view.start_odds);
  const [show_tired, setShowTired] = useState(false);
  const rested = view.starters.filter((id) => id !== scheduled && sheet(view, id)?.readiness?.start_available);
  const tired = view.starters.filter((id) => id !== scheduled && !sheet(view, id)?.readiness?.start_available);
  const open_tired = show_tired || tired.includes(current.id);
  const row = (id: number) => (
    <StarterRow
      key={id}
      view={view}
      id={id}
      chosen={id === current.id}
      odds={odds}
      busy={busy}
      onStart={() => onPick({ ...pick, starter: id })}
    />
  );
  return (
    <Section label="Starting pitcher">
      <StarterCard view={view} scheduled={scheduled} odds={odds} />
      <table className="gd-table num gd-starters">
        <thead>
          <tr>
            <th className="t">Pitcher</th>
            <th className="t">Pos</th>
            <th className="t">T</th>
            <th />
            <th>SP</th>
            <th>Ready</th>
            <th>Lim</th>
            <th>ERA</th>
            <th>Reach</th>
          </tr>
        </thead>
        <tbody>
          {scheduled !== null && view.starters.includes(scheduled) && (
            <>
              <GroupHead label="Scheduled" />
              {row(scheduled)}
            </>
          )}
          {rested.length > 0 && (
            <>
              <GroupHead label="Rested" />
              {rested.map(row)}
            </>
          )}
          {tired.length > 0 &&
            (open_tired ? (
              <>
                <GroupHead label="Not ready" />
                {tired.map(row)}
              </>
            ) : (
              <tr className="gd-group">
                <th colSpan={9}>
                  <Button size="sm" variant="quiet" onClick={() => setShowTired(true)}>
                    Not ready · {tired.length}
                  </Button>
                </th>
              </tr>
            ))}
        </tbody>
      </table>
    </Section>
  );
}

function GroupHead({ label }: { label: string }) {
  return (
    <tr className="gd-group">
      <th colSpan={9}>{label}</th>
    </tr>
  );
}

// Today's starter: his ratings, season line, pitch limit and how often
// their nine reaches against him.
function StarterCard({
  view,
  scheduled,
  odds,
}: {
  view: GameDayView;
  scheduled: number | null;
  odds: Map<number, OutcomeOdds>;
}) {
  const current = view.state.teams[view.user_side].pitcher;
  const p = sheet(view, current.id);
  const r = p?.ratings ?? [];
  const now_odds = odds.get(current.id);
  return (
    <div className="gd-starter-card">
      <div>
        <strong>{p?.name}</strong> <span className="gd-muted">Throws {p?.hand}</span>
        {scheduled !== null && current.id !== scheduled && <span className="gd-tag">Your pick</span>}
      </div>
      <div className="gd-ratings num">
        Sta {r[0]} · Fb {r[1]} · Off {r[2]} · Ctl {r[3]} · IQ {r[4]}
      </div>
      <div className="gd-muted">{season_pitching(p?.pitching ?? null)}</div>
      <div className="gd-muted">
        Limit {current.limit} pitches today{now_odds ? ` · Their nine reaches ${percent(now_odds.reach)}` : ""}
      </div>
    </div>
  );
}

function StarterRow({
  view,
  id,
  chosen,
  odds,
  busy,
  onStart,
}: {
  view: GameDayView;
  id: number;
  chosen: boolean;
  odds: Map<number, OutcomeOdds>;
  busy: boolean;
  onStart: () => void;
}) {
  const s = sheet(view, id);
  const ready = s?.readiness;
  const era = s?.pitching;
  return (
    <tr className={chosen ? "is-chosen" : undefined}>
      <td className="gd-name">
        <button type="button" className="gd-link" disabled={busy} onClick={onStart}>
          {s?.name}
        </button>
      </td>
      <td className="t">{s?.listed}</td>
      <td className="t">{s?.hand}</td>
      <td className="gd-muted">{ready && ready.pitches_7_days > 0 ? `${ready.pitches_7_days}p this week` : ""}</td>
      <td>{s?.ovr[0]}</td>
      <td>
        {ready && (
          <span className="gd-ready">
            {ready.percent}% <MiniBar value={ready.percent} tone={ready.start_available ? "good" : "bad"} width={36} />
          </span>
        )}
      </td>
      <td>{s?.limit}</td>
      <td>{era && era.outs > 0 ? ((era.er * 27) / era.outs).toFixed(2) : "---"}</td>
      <td>{odds.has(id) ? percent(odds.get(id)?.reach ?? 0) : ""}</td>
    </tr>
  );
}

function TheirTeam({ view, side }: { view: GameDayView; side: 0 | 1 }) {
  const team = view.state.teams[side];
  const p = sheet(view, team.pitcher.id);
  const hands = (["R", "L", "S"] as const)
    .map((h) => [h, team.lineup.filter((s) => sheet(view, s.id)?.hand === h).length] as const)
    .filter(([, n]) => n > 0)
    .map(([h, n]) => `${n} ${h}`)
    .join(" · ");
  const r = p?.ratings ?? [];
  const era = p?.pitching;
  return (
    <div className="gd-pregame-theirs">
      <TeamHead view={view} side={side} />
      <Section label="Their starter">
        <div className="gd-starter-card">
          <strong>{p?.name}</strong> <span className="gd-muted">Throws {p?.hand}</span>
          <div className="gd-ratings num">
            Sta {r[0]} · Fb {r[1]} · Off {r[2]} · Ctl {r[3]} · IQ {r[4]}
          </div>
          <div className="gd-muted">
            {era && era.outs > 0 ? `${((era.er * 27) / era.outs).toFixed(2)} ERA` : "No innings this season"} · limit{" "}
            {team.pitcher.limit} pitches today
          </div>
        </div>
      </Section>
      <Section label={`Their lineup · ${hands}`}>
        <table className="gd-table num">
          <tbody>
            {team.lineup.map((s, i) => {
              const h = sheet(view, s.id);
              return (
                <tr key={s.id}>
                  <td>{i + 1}</td>
                  <td className="t">{s.position}</td>
                  <td className="gd-name">{h?.name}</td>
                  <td className="t">{h?.hand}</td>
                  <td>{rating_at(h, s.position)}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </Section>
    </div>
  );
}
