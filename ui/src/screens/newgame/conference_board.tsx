// The conferences of a new game's universe: the list on the left, the shown
// conference's names and members on the right. In free mode the user moves
// programs, renames, adds and removes conferences; in tier mode the board
// only shows the tiers the back end drew up. Programs are edited in the
// program dialog either way.

import { useMemo } from "react";
import { Empty } from "../../kit/placeholders";
import { DataTable } from "../../kit/table";
import { program_columns } from "./board_columns";
import { abbrev_label, add_options, move_options } from "./board_rules";
import { ConferenceHead } from "./conference_head";
import { ConferenceList } from "./conference_list";
import { board_groups, members, type WorkingConference, type WorkingProgram } from "./league";

export type BoardMode = "free" | "tier";

export type BoardProps = {
  mode: BoardMode;
  conferences: readonly WorkingConference[];
  programs: readonly WorkingProgram[];
  selected: string | null;
  onSelect: (key: string) => void;
  onRename: (key: string, abbrev: string, name: string) => void;
  onMove: (program: string, conference: string) => void;
  onAdd: () => void;
  onRemove: (key: string) => void;
  onEdit: (program: string) => void;
};

export function ConferenceBoard(props: BoardProps) {
  const { mode, conferences, programs, selected, onSelect, onRename, onMove, onAdd, onRemove, onEdit } = props;
  const free = mode === "free";
  const counts = useMemo(() => members(programs), [programs]);
  const groups = useMemo(() => board_groups(conferences, programs), [conferences, programs]);
  const shown = conferences.find((c) => c.key === selected) ?? groups.active[0] ?? conferences[0];
  const shown_key = shown?.key;

  const here = useMemo(() => programs.filter((p) => p.conference === shown_key), [programs, shown_key]);
  const abbrev_of = useMemo(() => new Map(conferences.map((c) => [c.key, abbrev_label(c)])), [conferences]);
  const adding = useMemo(
    () => (free ? add_options(programs, shown_key, abbrev_of) : []),
    [free, programs, shown_key, abbrev_of],
  );
  const moving = useMemo(() => move_options(conferences, counts), [conferences, counts]);
  const columns = useMemo(
    () => program_columns(free, moving, abbrev_of, onMove, onEdit),
    [free, moving, abbrev_of, onMove, onEdit],
  );

  return (
    <div className="board">
      <ConferenceList groups={groups} counts={counts} shown={shown_key} free={free} onSelect={onSelect} onAdd={onAdd} />
      <div className="board-main">
        {shown === undefined ? (
          <Empty title="No conferences" />
        ) : (
          <>
            <ConferenceHead
              shown={shown}
              free={free}
              empty={here.length === 0}
              addOptions={adding}
              onRename={onRename}
              onMove={onMove}
              onRemove={onRemove}
            />
            {here.length === 0 ? (
              <Empty title="No programs" />
            ) : (
              <DataTable
                compact
                label={`${shown.abbrev.trim() || "Conference"} programs`}
                columns={columns}
                rows={here}
                rowKey={(p) => p.key}
                defaultSort={{ key: "prestige", desc: true }}
              />
            )}
          </>
        )}
      </div>
    </div>
  );
}
