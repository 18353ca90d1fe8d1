// The head of the shown conference on the board: its abbreviation and name,
// and in free mode the picker that adds a program from another conference
// and, once it is empty, the button that removes it.

import { Button } from "../../kit/buttons";
import { Field } from "../../kit/inputs";
import { Select, type SelectOption } from "../../kit/select";
import { ABBREV_MAX_CHARS, type WorkingConference } from "./league";

export function ConferenceHead({
  shown,
  free,
  empty,
  addOptions,
  onRename,
  onMove,
  onRemove,
}: {
  shown: WorkingConference;
  free: boolean;
  empty: boolean;
  addOptions: readonly SelectOption[];
  onRename: (key: string, abbrev: string, name: string) => void;
  onMove: (program: string, conference: string) => void;
  onRemove: (key: string) => void;
}) {
  return (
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
              options={addOptions}
              onChange={(key) => key !== "" && onMove(key, shown.key)}
              width={220}
            />
          </span>
          {empty && <Button onClick={() => onRemove(shown.key)}>Remove</Button>}
        </div>
      )}
    </div>
  );
}
