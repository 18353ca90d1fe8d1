// The boosters: what they gave and could give, what moved among them at the
// last season close, and each booster's wish and mood.

import type { ReactNode } from "react";
import type { BoosterView, BudgetView } from "../../api/commands";
import { formatMoney } from "../../kit/format";
import { rename } from "../../naming/naming";
import { Section } from "../../kit/frame";
import { DataTable, type Column } from "../../kit/table";
import { MiniBar, SignedNumber, StatTile, Tiles } from "../../kit/values";
import { PlayerLink } from "../../parts/player_link";
import { booster_moves, booster_tiles, gift_change } from "./budget_rules";

function BoosterName({ booster }: { booster: BoosterView }) {
  return booster.player_id === null ? (
    <span>{booster.name}</span>
  ) : (
    <PlayerLink id={booster.player_id}>{booster.name}</PlayerLink>
  );
}

const COLUMNS: Column<BoosterView>[] = [
  {
    key: "booster",
    label: "Booster",
    sort: (b) => b.name,
    render: (b) => (
      <span className="name-cell booster-cell">
        <strong>
          <BoosterName booster={b} />
          {b.new && <span className="booster-new">New</span>}
        </strong>
        <span className="cell-muted">{rename(b.background)}</span>
      </span>
    ),
  },
  { key: "wants", label: "Wants", sort: (b) => b.wish, render: (b) => b.wish },
  {
    key: "enthusiasm",
    label: "Enthusiasm",
    sort: (b) => b.enthusiasm,
    render: (b) => (
      <span className="booster-mood">
        <MiniBar value={b.enthusiasm} />
        <span className="num">{b.enthusiasm}</span>
        {b.enthusiasm_change !== null && b.enthusiasm_change !== 0 && <SignedNumber value={b.enthusiasm_change} />}
      </span>
    ),
  },
  {
    key: "gave",
    label: "Gave",
    align: "right",
    sort: (b) => b.last_gift,
    render: (b) => {
      const change = gift_change(b);
      return (
        <span className="booster-gift">
          {change !== null && <SignedNumber value={change} asMoney />}
          <span className="num">{formatMoney(b.last_gift)}</span>
        </span>
      );
    },
  },
  {
    key: "capacity",
    label: "Capacity",
    align: "right",
    sort: (b) => b.capacity,
    render: (b) => <span className="num">{formatMoney(b.capacity)}</span>,
  },
];

export function BoostersSection({ view }: { view: BudgetView }) {
  const tiles = booster_tiles(view);
  const moves = booster_moves(view);
  const gave_sub: ReactNode =
    tiles.gave.change === undefined ? undefined : <SignedNumber value={tiles.gave.change} asMoney />;
  return (
    <Section label="Boosters" count={view.boosters.length}>
      <Tiles columns={4}>
        <StatTile label="Gave" value={tiles.gave.value} sub={gave_sub} numeric />
        <StatTile label="Enthusiasm" value={tiles.enthusiasm.value} sub={tiles.enthusiasm.sub} numeric />
        <StatTile label="Capacity" value={tiles.capacity.value} sub={tiles.capacity.sub} numeric />
        <StatTile label="Boosters" value={tiles.count.value} sub={tiles.count.sub} numeric />
      </Tiles>
      {moves.length > 0 && (
        <ul className="booster-moves" aria-label="Booster moves">
          {moves.map((m) => (
            <li
              key={`${m.kind}-${m.booster.id}`}
              className={`booster-move is-${m.kind === "Left" ? "left" : m.kind === "Joined" ? "joined" : "met"}`}
            >
              <span className="booster-move-kind">{m.kind}</span>
              <strong>
                <BoosterName booster={m.booster} />
              </strong>
              {m.details.map((d, i) => (
                <span key={i} className="cell-muted">
                  {d}
                </span>
              ))}
            </li>
          ))}
        </ul>
      )}
      {view.boosters.length > 0 && (
        <div className="budget-table">
          <DataTable label="Boosters" columns={COLUMNS} rows={view.boosters} rowKey={(b) => b.id} compact />
        </div>
      )}
    </Section>
  );
}
