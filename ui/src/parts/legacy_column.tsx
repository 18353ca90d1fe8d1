// The "Legacy" column a list of the user's players gains once the school's
// Mount Rushmore candidates have loaded: each player's Legacy and all-time
// place at the school. Without the candidates (loading, or a failed call)
// there is no column.

import { useMemo } from "react";
import { api } from "../api/client";
import type { RushmoreCandidate } from "../api/commands";
import { useLoad } from "../kit/load";
import type { Column } from "../kit/table";
import { MiniBar } from "../kit/values";
import { LEGACY_COLUMN_TIP, legacy_marks, RANK_TIP, type LegacyMark } from "./rushmore_rules";
import "./rushmore.css";

export function legacy_column<Row extends { id: number }>(marks: ReadonlyMap<number, LegacyMark>): Column<Row> {
  return {
    key: "legacy",
    label: "Legacy",
    title: LEGACY_COLUMN_TIP,
    width: 150,
    // By place, the candidates' own order: two equal Legacy figures (a
    // rounded score) keep the better career first.
    sort: (p) => {
      const mark = marks.get(p.id);
      return mark ? marks.size - mark.place : -1;
    },
    render: (p) => {
      const mark = marks.get(p.id);
      if (!mark) return <span className="cell-muted">—</span>;
      return (
        <span className="legacy-cell">
          <MiniBar value={mark.legacy} />
          <span className="legacy-figure">{mark.legacy}</span>
          <span className="legacy-rank cell-muted" title={RANK_TIP}>
            #{mark.place}
          </span>
        </span>
      );
    },
  };
}

// Loads the candidates while `active`; `key` reloads them.
export function useLegacyColumn<Row extends { id: number }>(active: boolean, key: unknown): Column<Row> | null {
  const load = useLoad<RushmoreCandidate[] | null>(
    () => (active ? api.rushmoreCandidates() : Promise.resolve(null)),
    `${active}:${String(key)}`,
  );
  return useMemo(() => (load.data ? legacy_column<Row>(legacy_marks(load.data)) : null), [load.data]);
}
