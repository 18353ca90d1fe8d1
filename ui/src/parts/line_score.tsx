// The line score every box score draws: a row per side with its runs by
// inning and its R, H and E. Game Day marks the inning being played; the
// finished box scores mark nothing.

import type { ReactNode } from "react";
import "./line_score.css";

export type LineScoreSide = {
  name: ReactNode;
  cells: readonly string[];
  runs: number;
  hits: number;
  errors: number;
  className?: string | undefined;
};

export type LineScoreProps = {
  sides: readonly LineScoreSide[];
  className: string;
  // The class of the runs column: on its cells, and on its head when asked.
  totalClass: string;
  totalHead?: boolean;
  // The inning being played (0-based) and the side batting in it.
  current?: { inning: number; side: number } | null;
};

// How many inning columns the sides need: nine at least, more for extra innings.
export function line_score_columns(sides: readonly Pick<LineScoreSide, "cells">[]): number {
  return Math.max(9, ...sides.map((s) => s.cells.length));
}

export function LineScoreTable({ sides, className, totalClass, totalHead = false, current = null }: LineScoreProps) {
  const columns = line_score_columns(sides);
  const at = (i: number) => (current !== null && i === current.inning ? "is-current" : undefined);
  return (
    <div className="line-score-frame" data-scrolls-sideways="">
      <table className={columns > 9 ? `${className} is-extra` : className} aria-label="Line score">
        <thead>
          <tr>
            <th />
            {Array.from({ length: columns }, (_, i) => (
              <th key={i} className={at(i)}>
                {i + 1}
              </th>
            ))}
            <th className={totalHead ? totalClass : undefined}>R</th>
            <th>H</th>
            <th>E</th>
          </tr>
        </thead>
        <tbody>
          {sides.map((s, side) => (
            <tr key={side} className={s.className}>
              <th scope="row" title={typeof s.name === "string" ? s.name : undefined}>
                {s.name}
              </th>
              {Array.from({ length: columns }, (_, i) => (
                <td key={i} className={current !== null && current.side === side ? at(i) : undefined}>
                  {s.cells[i] ?? ""}
                </td>
              ))}
              <td className={totalClass}>{s.runs}</td>
              <td>{s.hits}</td>
              <td>{s.errors}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
