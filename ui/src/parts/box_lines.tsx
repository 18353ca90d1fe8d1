// The batting and pitching lines of one side of a game, as every box score
// draws them: the box-score panel, Home's box and Game Day's dugout. The
// columns are the same everywhere; each place keeps its own classes, name
// cell and head.

import type { ReactNode } from "react";
import type { BoxBattingRow, BoxPitchingRow } from "../api/commands";
import { formatInnings } from "../kit/format";
import { header_title } from "../kit/headers";

export type BattingCounts = Pick<BoxBattingRow, "player_id" | "ab" | "r" | "h" | "rbi" | "bb" | "so">;
export type PitchingCounts = Pick<BoxPitchingRow, "player_id" | "outs" | "h" | "r" | "er" | "bb" | "so" | "pitches">;

type Column<R> = readonly [head: string, cell: (row: R) => ReactNode];

type BattingKey = "ab" | "r" | "h" | "rbi" | "bb" | "so";
const BATTING_KEYS: ReadonlyArray<readonly [string, BattingKey]> = [
  ["AB", "ab"],
  ["R", "r"],
  ["H", "h"],
  ["RBI", "rbi"],
  ["BB", "bb"],
  ["SO", "so"],
];
const BATTING: ReadonlyArray<Column<BattingCounts>> = BATTING_KEYS.map(
  ([head, key]) => [head, (row: BattingCounts) => row[key]] as const,
);

const PITCHING: ReadonlyArray<Column<PitchingCounts>> = [
  ["IP", (p) => formatInnings(p.outs)],
  ["H", (p) => p.h],
  ["R", (p) => p.r],
  ["ER", (p) => p.er],
  ["BB", (p) => p.bb],
  ["SO", (p) => p.so],
  ["PC", (p) => p.pitches],
];

export type LinesProps<R> = {
  rows: readonly R[];
  className: string;
  label?: string | undefined;
  // The name column: its head, the head's class, and each row's name.
  head: ReactNode;
  headClass?: string | undefined;
  name: (row: R) => ReactNode;
  // The class of the name cells; without one the name is its row's header.
  nameClass?: string | undefined;
  rowKey?: ((row: R, index: number) => string | number) | undefined;
  rowClass?: ((row: R) => string | undefined) | undefined;
  // The count columns' heads carry their full names as titles.
  titles?: boolean | undefined;
};

// Batting adds a totals row when asked.
export function BattingLines<R extends BattingCounts>(props: LinesProps<R> & { totals?: boolean }) {
  const totals =
    props.totals === true ? BATTING_KEYS.map(([, key]) => props.rows.reduce((n, r) => n + r[key], 0)) : null;
  return <LinesTable {...props} columns={BATTING} totals={totals} />;
}

export function PitchingLines<R extends PitchingCounts>(props: LinesProps<R>) {
  return <LinesTable {...props} columns={PITCHING} totals={null} />;
}

function LinesTable<R extends { player_id: number }>({
  rows,
  className,
  label,
  head,
  headClass,
  name,
  nameClass,
  rowKey = (r) => r.player_id,
  rowClass,
  titles = false,
  columns,
  totals,
}: LinesProps<R> & { columns: ReadonlyArray<Column<R>>; totals: readonly number[] | null }) {
  return (
    <table className={className} aria-label={label}>
      <thead>
        <tr>
          <th className={headClass}>{head}</th>
          {columns.map(([h]) => (
            <th key={h} title={titles ? header_title(h) : undefined}>
              {h}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((row, i) => (
          <tr key={rowKey(row, i)} className={rowClass?.(row)}>
            {nameClass === undefined ? <th scope="row">{name(row)}</th> : <td className={nameClass}>{name(row)}</td>}
            {columns.map(([h, cell]) => (
              <td key={h}>{cell(row)}</td>
            ))}
          </tr>
        ))}
      </tbody>
      {totals !== null && (
        <tfoot>
          <tr>
            <td className={nameClass}>Totals</td>
            {totals.map((n, i) => (
              <td key={i}>{n}</td>
            ))}
          </tr>
        </tfoot>
      )}
    </table>
  );
}
