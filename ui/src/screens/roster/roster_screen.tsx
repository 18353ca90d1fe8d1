// The Roster screen: the user's players by group in one sortable table,
// with the program's prestige standing above it and the chosen player's card
// (and his overall by season) beside it.

import { useMemo, useState, type ReactNode } from "react";
import { useScreenTab } from "../../context/context";
import { api } from "../../api/client";
import type { HometownMap, ProgramCard, RosterAnswer, RosterPlayer } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { DetailPane, Page, PageHeader } from "../../kit/frame";
import { HometownLayout, HometownMapView, HometownStats, StateList } from "../../parts/hometown_map";
import { Segmented } from "../../kit/inputs";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { GradeChip, PositionTag, Rating, StatTile, Tiles } from "../../kit/values";
import { OvrBySeason } from "../../parts/ovr_by_season";
import { Dimmable, FittedName, home_text, PlayerCard, PlayerName } from "../../parts/player_card";
import {
  counts_at,
  group_of,
  HITTING_LABELS,
  PITCHING_LABELS,
  potential_score,
  position_order,
  type Group,
} from "../../parts/player_rules";
import { useLatest } from "../../parts/use_latest";
import "./roster.css";

export type PrestigeRank = { rank: number; of: number };

export type RosterScreenProps = {
  programId: number;
  version: number;
  prestigeRank: PrestigeRank | null;
  // The page header with the title; the shell's carries the phase actions.
  header?: (title: string) => ReactNode;
};

export const plain_header = (title: string) => <PageHeader title={title} />;

// The ways to look at the roster; the control shows once there is a choice
// to make.
type RosterView = "table" | "map";
const ROSTER_VIEWS: readonly { value: RosterView; label: string }[] = [
  { value: "table", label: "Table" },
  { value: "map", label: "Map" },
];

// The player the pane shows without a choice: the best overall of the list,
// the first of them on a tie.
export function default_player(players: readonly RosterPlayer[]): RosterPlayer | undefined {
  let best: RosterPlayer | undefined;
  for (const p of players) if (best === undefined || p.ovr > best.ovr) best = p;
  return best;
}

function roster_columns(group: Group): Column<RosterPlayer>[] {
  const labels = group === "pitchers" ? PITCHING_LABELS : HITTING_LABELS;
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
    {
      key: "yr",
      label: "Yr",
      hide: 2,
      sort: (p) => p.class,
      render: (p) => <span className="cell-muted">{p.class}</span>,
    },
    { key: "bt", label: "B/T", hide: 1, render: (p) => `${p.bats}/${p.throws}` },
    { key: "ovr", label: "OVR", align: "right", sort: (p) => p.ovr, render: (p) => <Rating value={p.ovr} /> },
    {
      key: "pot",
      label: "Pot",
      title: "Potential",
      align: "center",
      hide: 3,
      sort: (p) => potential_score(p.potential),
      render: (p) => <GradeChip grade={p.potential} />,
    },
    ...labels.map((l, i): Column<RosterPlayer> => ({
      key: `r${i}`,
      label: l.short,
      title: l.full,
      align: "right",
      sort: (p) => p.ratings[i] ?? -1,
      render: (p) => <Dimmable value={p.ratings[i]} off={!counts_at(p.position, i)} />,
    })),
  ];
}

export function RosterScreen({ programId, version, prestigeRank, header = plain_header }: RosterScreenProps) {
  const load = useLoad(() => api.roster(programId), `${programId}:${version}`);
  const roster = useLatest<RosterAnswer>(load.data);
  const [rosterView, setRosterView] = useScreenTab<RosterView>(
    "roster-view",
    "table",
    (v) => v === "table" || v === "map",
  );
  const [group, setGroup] = useScreenTab<Group>("roster-group", "hitters", (v) => v === "hitters" || v === "pitchers");
  const [selected, setSelected] = useState<number | null>(null);

  const players = roster?.players ?? [];
  const hitters = useMemo(() => players.filter((p) => group_of(p.position) === "hitters"), [players]);
  const pitchers = useMemo(() => players.filter((p) => group_of(p.position) === "pitchers"), [players]);
  const list = group === "hitters" ? hitters : pitchers;
  const columns = useMemo(() => roster_columns(group), [group]);
  // The map picks from the whole roster; the table from the group it shows.
  const pool = rosterView === "map" ? players : list;
  const shown = pool.find((p) => p.id === selected) ?? default_player(pool);

  return (
    <div className="screen-with-pane">
      <Page className="roster-page">
        {header("Roster")}
        <div className="screen-toolbar">
          {ROSTER_VIEWS.length > 1 && (
            <Segmented
              label="Roster view"
              value={rosterView}
              onChange={(value) => setRosterView(value as RosterView)}
              options={ROSTER_VIEWS}
            />
          )}
          {rosterView === "table" && (
            <Segmented
              label="Roster group"
              value={group}
              onChange={(value) => setGroup(value as Group)}
              options={[
                { value: "hitters", label: "Hitters", count: hitters.length },
                { value: "pitchers", label: "Pitchers", count: pitchers.length },
              ]}
            />
          )}
        </div>
        {roster === undefined ? (
          load.error !== undefined ? (
            <RetryLine error={load.error} retry={load.retry} />
          ) : (
            <Skeleton rows={12} />
          )
        ) : rosterView === "map" ? (
          <RosterMap
            programId={programId}
            version={version}
            school={roster.program.school}
            prestige={<PrestigeTile program={roster.program} rank={prestigeRank} />}
            selected={shown?.id ?? null}
            onSelect={setSelected}
          />
        ) : (
          <>
            <ErrorLine error={load.error} />
            <div className="roster-lead">
              <Tiles columns={1}>
                <PrestigeTile program={roster.program} rank={prestigeRank} />
              </Tiles>
            </div>
            <div className="table-scroll">
              <DataTable
                label={group === "hitters" ? "Hitters" : "Pitchers"}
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
          <Empty title="No players" />
        ) : (
          <PlayerCard
            player={shown}
            program={roster.program}
            extra={<OvrBySeason playerId={shown.id} version={version} />}
          />
        )}
      </DetailPane>
    </div>
  );
}

// The user's current players on the hometown map; a dot's click shows its
// player in the detail pane. A failed load says why in place of the map.
function RosterMap({
  programId,
  version,
  school,
  prestige,
  selected,
  onSelect,
}: {
  programId: number;
  version: number;
  school: string;
  prestige: ReactNode;
  selected: number | null;
  onSelect: (playerId: number) => void;
}) {
  const load = useLoad<HometownMap>(() => api.hometownMap(programId), `${programId}:${version}`);
  const players = useMemo(() => load.data?.players.filter((p) => p.current) ?? [], [load.data]);
  if (load.error !== undefined) return <RetryLine error={load.error} retry={load.retry} />;
  if (load.data === undefined) return <Skeleton rows={12} />;
  return (
    <>
      <HometownStats map={load.data} players={players} first={prestige} />
      <HometownLayout
        map={
          <HometownMapView
            map={load.data}
            players={players}
            selected={selected}
            onSelect={onSelect}
            school={school}
            showYears={false}
          />
        }
        list={<StateList players={players} />}
      />
    </>
  );
}

function PrestigeTile({ program, rank }: { program: ProgramCard; rank: PrestigeRank | null }) {
  const sub = rank ? `No. ${rank.rank} of ${rank.of} nationally` : undefined;
  return <StatTile label="Prestige" value={program.prestige} numeric {...(sub !== undefined ? { sub } : {})} />;
}
