// The left of the conference board: the conferences with members, those
// left without any under "No members", and in free mode the button for a
// new one. A conference too small to play shows its count as a problem.

import { Button } from "../../kit/buttons";
import { abbrev_label, short_count } from "./board_rules";
import type { WorkingConference } from "./league";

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
  const abbrev = abbrev_label(conference);
  return (
    <button
      type="button"
      className="board-item"
      aria-pressed={current}
      aria-label={`${abbrev} ${conference.name}, ${count} program${count === 1 ? "" : "s"}`}
      onClick={onSelect}
    >
      <span className="board-item-abbrev">{abbrev}</span>
      <span className="board-item-name">{conference.name}</span>
      <span className={`board-item-count num${short_count(count) ? " is-problem" : ""}`}>{count}</span>
    </button>
  );
}

export function ConferenceList({
  groups,
  counts,
  shown,
  free,
  onSelect,
  onAdd,
}: {
  groups: { active: readonly WorkingConference[]; empty: readonly WorkingConference[] };
  counts: ReadonlyMap<string, number>;
  shown: string | undefined;
  free: boolean;
  onSelect: (key: string) => void;
  onAdd: () => void;
}) {
  const item = (c: WorkingConference) => (
    <ConferenceItem
      key={c.key}
      conference={c}
      count={counts.get(c.key) ?? 0}
      current={c.key === shown}
      onSelect={() => onSelect(c.key)}
    />
  );
  return (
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
  );
}
