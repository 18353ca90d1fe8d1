// The Development screen of the development phase: how the user's players
// grew in the offseason, with tiles, three highlight lists, the gain by
// class, a table of every developed player and a pane with the chosen
// player's overall by season and rating changes.

import { useMemo, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { DevelopmentReportRow, RosterAnswer } from "../../api/commands";
import { useLoad } from "../../kit/load";
import { capLetters, faceFromKey, faceKey, yearIndex } from "../../kit/face";
import { DetailPane, Page, PageHeader, Section } from "../../kit/frame";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { PlayerFace } from "../../kit/player_face";
import { DataTable, type Column } from "../../kit/table";
import { GradeChip, PositionTag, Rating, SignedNumber, StatTile, Tiles } from "../../kit/values";
import { PlayerLink } from "../../parts/player_link";
import { OvrBySeason } from "../../parts/ovr_by_season";
import { class_rows, gain, highlights, rating_name, selected_row, shows_classes, summary } from "./development_rules";
import "../../parts/screen_parts.css";
import "./development.css";

export type DevelopmentScreenProps = {
  programId: number;
  version: number;
  header?: (title: string) => ReactNode;
};

type Loaded = { rows: DevelopmentReportRow[]; roster: RosterAnswer };

const plain_header = (title: string) => <PageHeader title={title} />;

export function DevelopmentScreen({ programId, version, header = plain_header }: DevelopmentScreenProps) {
  const load = useLoad(
    () =>
      Promise.all([api.developmentReport(programId), api.roster(programId)]).then(([rows, roster]): Loaded => ({
        rows,
        roster,
      })),
    `${programId}:${version}`,
  );
  const [chosen, setChosen] = useState<number | null>(null);
  const data = load.data;
  const rows = data?.rows;
  const selected = rows ? selected_row(rows, chosen) : undefined;
  const select = (row: DevelopmentReportRow) => setChosen(row.player_id);

  return (
    <div className="screen-with-pane">
      <Page className="development-page">
        {header("Development")}
        {load.error !== undefined ? (
          <ErrorLine error={load.error} />
        ) : rows === undefined || data === undefined ? (
          <Skeleton rows={8} />
        ) : (
          <DevelopmentBody rows={rows} roster={data.roster} selected={selected?.player_id ?? null} onSelect={select} />
        )}
      </Page>
      <DetailPane>
        {selected && data ? (
          <DetailView row={selected} roster={data.roster} version={version} />
        ) : (
          <Empty title="No growth recorded" />
        )}
      </DetailPane>
    </div>
  );
}

function DevelopmentBody({
  rows,
  roster,
  selected,
  onSelect,
}: {
  rows: DevelopmentReportRow[];
  roster: RosterAnswer;
  selected: number | null;
  onSelect: (row: DevelopmentReportRow) => void;
}) {
  const totals = summary(rows);
  const lists = highlights(rows);
  const columns = useMemo(() => table_columns(), []);
  return (
    <>
      <Tiles columns={4}>
        <StatTile label="Players" value={totals.players} numeric />
        <StatTile label="Average gain" value={<SignedNumber value={totals.average} digits={1} />} numeric />
        <StatTile label="Improved" value={`${totals.improved} of ${totals.players}`} numeric />
        <StatTile label="Best" value={totals.best === null ? "--" : <SignedNumber value={totals.best} />} numeric />
      </Tiles>
      {rows.length > 0 && (
        <div className="development-highlights">
          <Highlight
            title="Biggest jumps"
            note="By OVR gained"
            rows={lists.jumps}
            roster={roster}
            selected={selected}
            onSelect={onSelect}
          />
          <Highlight
            title="Freshman breakouts"
            note="By OVR gained"
            rows={lists.freshmen}
            roster={roster}
            selected={selected}
            onSelect={onSelect}
          />
          <Highlight
            title="Stalled"
            note="Flat or down"
            rows={lists.stalled}
            roster={roster}
            selected={selected}
            onSelect={onSelect}
          />
        </div>
      )}
      {shows_classes(rows) && (
        <Section label="By class">
          <table className="development-classes" aria-label="By class">
            <thead>
              <tr>
                <th className="is-text">Class</th>
                <th>Players</th>
                <th>Avg gain</th>
              </tr>
            </thead>
            <tbody>
              {class_rows(rows).map((c) => (
                <tr key={c.label}>
                  <td className="is-text">{c.label}</td>
                  <td>{c.players}</td>
                  <td>
                    <SignedNumber value={c.average} digits={1} />
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </Section>
      )}
      <Section label="All players" count={rows.length}>
        <div className="table-scroll">
          <DataTable
            label="All players"
            compact
            columns={columns}
            rows={rows}
            rowKey={(r) => r.player_id}
            selectedKey={selected}
            onSelect={onSelect}
            defaultSort={{ key: "gain", desc: true }}
          />
        </div>
      </Section>
    </>
  );
}

function table_columns(): Column<DevelopmentReportRow>[] {
  return [
    { key: "pos", label: "Pos", width: 48, render: (r) => <PositionTag pos={r.position} quiet /> },
    {
      key: "name",
      label: "Name",
      sort: (r) => r.name,
      render: (r) => <PlayerLink id={r.player_id}>{r.name}</PlayerLink>,
    },
    { key: "yr", label: "Yr", sort: (r) => r.class, render: (r) => <span className="cell-muted">{r.class}</span> },
    { key: "pot", label: "Pot", title: "Potential", align: "center", render: (r) => <GradeChip grade={r.potential} /> },
    {
      key: "was",
      label: "Was",
      align: "center",
      sort: (r) => r.ovr_before,
      render: (r) => <Rating value={r.ovr_before} />,
    },
    {
      key: "now",
      label: "Now",
      align: "center",
      sort: (r) => r.ovr_after,
      render: (r) => <Rating value={r.ovr_after} />,
    },
    {
      key: "gain",
      label: "+/-",
      title: "Change",
      align: "right",
      sort: gain,
      render: (r) => <SignedNumber value={gain(r)} />,
    },
  ];
}

function Face({ playerId, roster, size }: { playerId: number; roster: RosterAnswer; size: number }) {
  const player = roster.players.find((p) => p.id === playerId);
  if (!player) return null;
  return (
    <PlayerFace
      face={faceFromKey(faceKey(player))}
      colors={roster.program.colors}
      mark={capLetters(roster.program.school)}
      year={yearIndex(player.class)}
      size={size}
    />
  );
}

function Highlight({
  title,
  note,
  rows,
  roster,
  selected,
  onSelect,
}: {
  title: string;
  note: string;
  rows: readonly DevelopmentReportRow[];
  roster: RosterAnswer;
  selected: number | null;
  onSelect: (row: DevelopmentReportRow) => void;
}) {
  return (
    <section className="development-highlight" aria-label={title}>
      <div className="development-highlight-head">
        <strong>{title}</strong> <span className="cell-faint">{note}</span>
      </div>
      {rows.length === 0 ? (
        <p className="cell-muted">None</p>
      ) : (
        <ol>
          {rows.map((r, i) => (
            <li
              key={r.player_id}
              className={r.player_id === selected ? "is-selected" : undefined}
              onClick={() => onSelect(r)}
            >
              <span className="development-place num">{i + 1}</span>
              <span className="development-face">
                <Face playerId={r.player_id} roster={roster} size={40} />
              </span>
              <span className="development-who" title={r.name}>
                <PlayerLink id={r.player_id}>{r.name}</PlayerLink>
                <span className="cell-faint development-line">
                  <span>
                    {r.position} · {r.class} · {r.potential} ·
                  </span>{" "}
                  <span>
                    {r.ovr_before} → {r.ovr_after}
                  </span>
                </span>
              </span>
              <SignedNumber value={gain(r)} />
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}

function DetailView({ row, roster, version }: { row: DevelopmentReportRow; roster: RosterAnswer; version: number }) {
  const change = gain(row);
  return (
    <div className="development-detail">
      <div className="development-detail-head">
        <Face playerId={row.player_id} roster={roster} size={92} />
        <div>
          <div className="development-detail-chips">
            <PositionTag pos={row.position} /> <span className="cell-muted">{row.class}</span>
          </div>
          <h2 className="player-card-name">
            <PlayerLink id={row.player_id}>{row.name}</PlayerLink>
          </h2>
        </div>
      </div>
      <Tiles columns={3}>
        <StatTile label="OVR" value={row.ovr_after} rating={row.ovr_after} numeric />
        <StatTile label="Change" value={<SignedNumber value={change} />} numeric />
        <StatTile
          label="Potential"
          value={<GradeChip grade={row.potential} />}
          sub={`Avg +${row.expected.toFixed(1)}`}
        />
      </Tiles>
      <OvrBySeason playerId={row.player_id} version={version} />
      {row.ratings.length > 0 && (
        <Section label="Rating changes">
          <ul className="development-changes">
            {row.ratings.map((r) => (
              <li key={r.name}>
                <span>{rating_name(r.name)}</span>
                <Rating value={r.after} />
                <SignedNumber value={r.after - r.before} />
              </li>
            ))}
          </ul>
        </Section>
      )}
    </div>
  );
}
