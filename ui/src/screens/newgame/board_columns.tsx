// The columns of the shown conference's programs: the school with its
// colours, its prestige, in free mode a picker that moves it to another
// conference, and the button that opens its edit.

import { Button } from "../../kit/buttons";
import { Icon } from "../../kit/icons";
import { Select, type SelectOption } from "../../kit/select";
import type { Column } from "../../kit/table";
import { Level } from "../../kit/values";
import { SchoolSwatch } from "../../theme/schools";
import type { WorkingProgram } from "./league";

export function program_columns(
  free: boolean,
  moveOptions: readonly SelectOption[],
  abbrev_of: ReadonlyMap<string, string>,
  onMove: (program: string, conference: string) => void,
  onEdit: (program: string) => void,
): Column<WorkingProgram>[] {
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
          options={moveOptions}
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
}
