// The hometown map: one dot per hometown on the fifty states, sized by how
// many players came from it, the campus as a pennant, and a tip with the
// town's players; beside it the summary tiles and the players by state.

import { geoAlbersUsa, geoPath } from "d3-geo";
import { useMemo, useState, type ReactNode } from "react";
import { feature, mesh } from "topojson-client";
import atlas from "us-atlas/states-albers-10m.json";
import type { HometownMap, HometownPlayer } from "../api/commands";
import {
  hometown_summary,
  MAP_HEIGHT,
  MAP_WIDTH,
  map_towns,
  miles_text,
  next_in_town,
  percent_text,
  state_rows,
  tip_flipped,
  town_radius,
  years_text,
  type Projector,
  type Town,
} from "./hometown_rules";
import { PositionTag, StatTile, Tiles } from "../kit/values";
import "./hometown_map.css";

// Points land where the atlas's outlines were drawn: the same composite
// projection, scale and centre.
const albers = geoAlbersUsa()
  .scale(1300)
  .translate([MAP_WIDTH / 2, MAP_HEIGHT / 2]);
export const albers_usa: Projector = (lon, lat) => albers([lon, lat]);

// The outlines are the same for every map; drawn once.
let outlines: { land: string; borders: string } | undefined;
function map_outlines() {
  if (outlines === undefined) {
    const path = geoPath();
    outlines = {
      land: path(feature(atlas, atlas.objects.nation)) ?? "",
      // Only the borders two states share; the coast is the land's edge.
      borders: path(mesh(atlas, atlas.objects.states, (a, b) => a !== b)) ?? "",
    };
  }
  return outlines;
}

function pennant(x: number, y: number): string {
  return `M${x - 8},${y - 8}L${x + 8},${y - 8}L${x + 8},${y + 1.6}L${x},${y + 8.8}L${x - 8},${y + 1.6}Z`;
}

const TIP_PLAYERS = 8;

export type HometownMapViewProps = {
  map: HometownMap;
  players: readonly HometownPlayer[];
  selected: number | null;
  onSelect: (playerId: number) => void;
  school: string;
  showYears: boolean;
};

export function HometownMapView({ map, players, selected, onSelect, school, showYears }: HometownMapViewProps) {
  const towns = useMemo(() => map_towns(players, albers_usa), [players]);
  const [hovered, setHovered] = useState<string | null>(null);
  const { land, borders } = map_outlines();
  const campus = albers_usa(map.campus.lon, map.campus.lat);
  const tip = towns.find((t) => t.key === hovered);

  return (
    <div className="hm-map">
      <svg
        viewBox={`0 0 ${MAP_WIDTH} ${MAP_HEIGHT}`}
        role="img"
        aria-label={`Hometowns of ${players.length} ${school} players`}
      >
        <path className="map-land" d={land} />
        <path className="map-borders" d={borders} />
        {towns.map((t) => {
          const on = selected !== null && t.players.some((p) => p.id === selected);
          return (
            <circle
              key={t.key}
              className={`map-town${on ? " on" : hovered === t.key ? " hover" : ""}`}
              cx={t.x}
              cy={t.y}
              r={town_radius(t.players.length)}
              data-town={`${t.hometown}, ${t.state}`}
              onMouseEnter={() => setHovered(t.key)}
              onMouseLeave={() => setHovered((h) => (h === t.key ? null : h))}
              onClick={() => {
                const next = next_in_town(t, selected);
                if (next !== undefined) onSelect(next);
              }}
            />
          );
        })}
        {campus !== null && (
          <path className="map-campus" d={pennant(campus[0], campus[1])}>
            <title>{school}</title>
          </path>
        )}
      </svg>
      {tip !== undefined && <TownTip town={tip} selected={selected} showYears={showYears} />}
    </div>
  );
}

function TownTip({ town, selected, showYears }: { town: Town; selected: number | null; showYears: boolean }) {
  const more = town.players.length - TIP_PLAYERS;
  return (
    <div
      className={`map-tip${tip_flipped(town.x) ? " left" : ""}`}
      role="tooltip"
      style={{ left: `${(100 * town.x) / MAP_WIDTH}%`, top: `${(100 * town.y) / MAP_HEIGHT}%` }}
    >
      <div className="map-tip-head">
        <strong>
          {town.hometown}, {town.state}
        </strong>
        <span className="num">{miles_text(town.miles)}</span>
      </div>
      {town.players.slice(0, TIP_PLAYERS).map((p) => (
        <div key={p.id} className={`map-tip-line${p.id === selected ? " on" : ""}`}>
          <PositionTag quiet pos={p.position} />
          <span className="map-tip-name">
            {p.first_name} {p.last_name}
          </span>
          {showYears && <span className="map-tip-years num">{years_text(p)}</span>}
        </div>
      ))}
      {more > 0 && <div className="map-tip-more">+{more} more</div>}
    </div>
  );
}

export function HometownStats({
  map,
  players,
  first,
}: {
  map: HometownMap;
  players: readonly HometownPlayer[];
  first?: ReactNode;
}) {
  const s = hometown_summary(map.campus.state, players);
  return (
    <Tiles columns={4}>
      {first ?? <StatTile label="Players" value={s.players} numeric sub={`${s.states} states`} />}
      <StatTile
        label="In-state"
        value={percent_text(s.in_state, s.players)}
        numeric
        sub={`${s.in_state} from ${map.campus.state}`}
      />
      <StatTile label="Within 250 mi" value={percent_text(s.near, s.players)} numeric sub={`${s.near} players`} />
      <StatTile
        label="Median distance"
        value={miles_text(s.median)}
        numeric
        sub={`Farthest ${miles_text(s.farthest)}`}
      />
    </Tiles>
  );
}

export function StateList({
  players,
  limit = 12,
}: {
  players: readonly Pick<HometownPlayer, "home_state">[];
  limit?: number;
}) {
  const rows = state_rows(players, limit);
  const top = rows[0]?.count ?? 0;
  return (
    <ol className="hm-states" aria-label="Players by state">
      {rows.map((r) => (
        <li key={r.state} className="hm-state">
          <strong>{r.state}</strong>
          <span className="hm-state-bar">
            <span style={{ width: `${(100 * r.count) / top}%` }} />
          </span>
          <span className="num">{r.count}</span>
        </li>
      ))}
    </ol>
  );
}

// The map with its state list beside it, as both places lay them out.
export function HometownLayout({ map, list }: { map: ReactNode; list: ReactNode }) {
  return (
    <div className="hm-wrap">
      <div className="hm-body">
        {map}
        <div className="hm-side">
          <div className="hm-side-title">Players by state</div>
          {list}
        </div>
      </div>
    </div>
  );
}
