// League Setup's Universe tab: the library's toolbar (import, show files,
// delete) over the table of universes, where a row picks the universe the
// new league starts from. The library itself is held by its hook.

import type { UniverseEntry } from "../../api/commands";
import { Button, ConfirmButton } from "../../kit/buttons";
import { ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import type { UniverseLibrary } from "./universe_library";

const UNIVERSE_COLUMNS: Column<UniverseEntry>[] = [
  {
    key: "name",
    label: "Universe",
    sort: (e) => e.name,
    render: (e) => (
      <span className="universe-cell">
        <strong>{e.name}</strong>
        {e.error !== null ? (
          <span className="problem-text">{e.error}</span>
        ) : (
          <span className="universe-kind">{e.builtin ? "Built-in" : "Your files"}</span>
        )}
      </span>
    ),
  },
  {
    key: "schools",
    label: "Schools",
    align: "right",
    width: 110,
    sort: (e) => e.programs,
    render: (e) => (e.error !== null ? "—" : e.programs),
  },
  {
    key: "conferences",
    label: "Conferences",
    align: "right",
    width: 130,
    sort: (e) => e.conferences,
    render: (e) => (e.error !== null ? "—" : e.conferences),
  },
];

export function UniverseTab({ library, onImport }: { library: UniverseLibrary; onImport: () => void }) {
  const { entries, entry } = library;
  return (
    <>
      <div className="setup-toolbar">
        <Button onClick={onImport}>Import</Button>
        <Button busy={library.busy === "show"} onClick={library.show_files}>
          Show Files
        </Button>
        {entry && !entry.builtin && (
          <ConfirmButton
            confirm={`Delete ${entry.name}`}
            confirmVariant="danger"
            busy={library.busy === "delete"}
            onConfirm={library.delete_selected}
          >
            Delete
          </ConfirmButton>
        )}
        <span className="setup-toolbar-note">
          {entries === null ? "" : `${entries.length} universe${entries.length === 1 ? "" : "s"}`}
        </span>
      </div>
      {library.listError !== null ? (
        <div className="retry-line">
          <ErrorLine error={library.listError} />
          <Button size="sm" onClick={() => library.reload()}>
            Retry
          </Button>
        </div>
      ) : entries === null ? (
        <Skeleton rows={4} />
      ) : (
        <DataTable
          label="Universes"
          columns={UNIVERSE_COLUMNS}
          rows={entries}
          rowKey={(e) => e.id}
          selectedKey={library.selected}
          onSelect={(e) => library.select(e.id)}
        />
      )}
    </>
  );
}
