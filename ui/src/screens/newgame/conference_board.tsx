// The conferences of a new game's universe: the list on the left, the shown
// conference's names and members on the right. In free mode the user moves
// programs, renames, adds and removes conferences; in tier mode the board
// only shows the tiers the back end drew up. Programs are edited in the
// program dialog either way.

import { useMemo } from "react";
import { Button } from "../../kit/buttons";
import { Field } from "../../kit/inputs";
import { Empty } from "../../kit/placeholders";
import { Select, type SelectOption } from "../../kit/select";
import { DataTable, type Column } from "../../kit/table";
import { Level } from "../../kit/values";
import { Icon } from "../../kit/icons";
import { SchoolSwatch } from "../../theme/schools";
import {
  ABBREV_MAX_CHARS,
  board_groups,
  members,
  MIN_CONFERENCE_PROGRAMS,
  type WorkingConference,
  type WorkingProgram,
} from "./league";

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

const collator = new Intl.Collator();

function short_count(n: number): boolean {
  return n >= 1 && n < MIN_CONFERENCE_PROGRAMS;
}

function ConferenceItem({
  conference,
  count,
  current,
  onSelect,
}: {
  conference: WorkingConference;
  count: number;
  current: boolean;
  onSelect: () => void;
}) {
  const abbrev = conference.abbrev.trim();
  return (
    <button
      type="button"
      className="board-item"
      aria-pressed={current}
      aria-label={`${abbrev === "" ? "—" : abbrev} ${conference.name}, ${count} program${count === 1 ? "" : "s"}`}
      onClick={onSelect}
    >
      <span className="board-item-abbrev">{abbrev === "" ? "—" : abbrev}</span>
      <span className="board-item-name">{conference.name}</span>
      <span className={`board-item-count num${short_count(count) ? " is-problem" : ""}`}>{count}</span>
    </button>
  );
}

export function ConferenceBoard(props: BoardProps) {
  const { mode, conferences, programs, selected, onSelect, onRename, onMove, onAdd, onRemove, onEdit } = props;
  const free = mode === "free";
  const counts = useMemo(() => members(programs), [programs]);
  const groups = useMemo(() => board_groups(conferences, programs), [conferences, programs]);
  const shown = conferences.find((c) => c.key === selected) ?? groups.active[0] ?? conferences[0];
  const shown_key = shown?.key;

  const here = useMemo(() => programs.filter((p) => p.conference === shown_key), [programs, shown_key]);

  const abbrev_of = useMemo(() => new Map(conferences.map((c) => [c.key, c.abbrev.trim() || "—"])), [conferences]);

  const add_options = useMemo<SelectOption[]>(() => {
    if (!free) return [];
    const others = programs
      .filter((p) => p.conference !== shown_key)
      .sort((a, b) => collator.compare(a.school, b.school))
      .map((p) => ({ value: p.key, label: p.school, sub: abbrev_of.get(p.conference) ?? p.conference }));
    return [{ value: "", label: "Choose…" }, ...others];
  }, [free, programs, shown_key, abbrev_of]);

  const move_options = useMemo<SelectOption[]>(
    () =>
      conferences.map((c) => ({ value: c.key, label: c.abbrev.trim() || "—", sub: String(counts.get(c.key) ?? 0) })),
    [conferences, counts],
  );

  const columns = useMemo<Column<WorkingProgram>[]>(() => {
    const list: Column<WorkingProgram>[] = [
      {
        key: "program",
        label: "Program",
        sort: (p) => p.school,
        render: (p) => (
          <span className="board-program">
            <SchoolSwatch colors={{ primary: p.primary, secondary: p.secondary }} size="sm" />
            <strong>{p.school}</strong>
            <span className="board-nickname">{p.nickname}</span>
          </span>
        ),
      },
      {
        key: "prestige",
        label: "Prestige",
        width: 110,
        sort: (p) => p.prestige,
        render: (p) => <Level value={p.prestige} max={99} />,
      },
    ];
    if (free) {
      list.push({
        key: "conference",
        label: "Conference",
        width: 96,
        render: (p) => (
          <Select
            label={`Move ${p.school}`}
            value={p.conference}
            options={move_options}
            onChange={(key) => onMove(p.key, key)}
            trigger={{
              className: "select-trigger is-compact",
              content: (
                <>
                  <span className="select-value">{abbrev_of.get(p.conference) ?? p.conference}</span>
                  <Icon name="down" size={14} />
                </>
              ),
            }}
          />
        ),
      });
    }
    list.push({
      key: "edit",
      label: "",
      width: 56,
      align: "right",
      render: (p) => (
        <Button size="sm" variant="quiet" aria-label={`Edit ${p.school}`} onClick={() => onEdit(p.key)}>
          Edit
        </Button>
      ),
    });
    return list;
  }, [free, move_options, abbrev_of, onMove, onEdit]);

  const item = (c: WorkingConference) => (
    <ConferenceItem
      key={c.key}
      conference={c}
      count={counts.get(c.key) ?? 0}
      current={c.key === shown_key}
      onSelect={() => onSelect(c.key)}
    />
  );

  return (
    <div className="board">
      <nav className="board-list" aria-label="Conferences">
        <div className="eyebrow">Conferences</div>
        {groups.active.map(item)}
        {groups.empty.length > 0 && (
          <>
            <div className="eyebrow board-empty-head">No members</div>
            {groups.empty.map(item)}
          </>
        )}
        {free && (
          <Button size="sm" className="board-add" onClick={onAdd}>
            New Conference
          </Button>
        )}
      </nav>
      <div className="board-main">
        {shown === undefined ? (
          <Empty title="No conferences" />
        ) : (
          <>
            <div className="board-head">
              <Field label="Abbreviation">
                <input
                  className="text-input board-abbrev"
                  value={shown.abbrev}
                  maxLength={ABBREV_MAX_CHARS}
                  disabled={!free}
                  onChange={(e) => onRename(shown.key, e.target.value, shown.name)}
                />
              </Field>
              <Field label="Name">
                <input
                  className="text-input board-name"
                  value={shown.name}
                  disabled={!free}
                  onChange={(e) => onRename(shown.key, shown.abbrev, e.target.value)}
                />
              </Field>
              {free && (
                <div className="board-head-actions">
                  <span className="field">
                    <span className="field-label">Add program</span>
                    <Select
                      label="Add program"
                      value=""
                      options={add_options}
                      onChange={(key) => key !== "" && onMove(key, shown.key)}
                      width={220}
                    />
                  </span>
                  {here.length === 0 && <Button onClick={() => onRemove(shown.key)}>Remove</Button>}
                </div>
              )}
            </div>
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
