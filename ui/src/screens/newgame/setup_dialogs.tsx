// The dialogs League Setup opens over itself: a program's edit, importing a
// universe into the library, and saving the changed universe as a new one.
// Which is open is the screen's; what each does to the draft or the library
// is said here.

import { api } from "../../api/client";
import { useToast } from "../../kit/toast";
import type { Change } from "./league";
import { ProgramDialog } from "./program_dialog";
import type { UniverseDraft } from "./universe_draft";
import { ImportUniverseDialog, SaveUniverseDialog } from "./universe_dialogs";

export type SetupDialog = "import" | "save" | null;

export function SetupDialogs({
  draft,
  change,
  editing,
  onEdited,
  dialog,
  onClosed,
  onLibraryChanged,
}: {
  draft: UniverseDraft;
  change: Change | null;
  // The school of the program being edited.
  editing: string | null;
  onEdited: () => void;
  dialog: SetupDialog;
  onClosed: () => void;
  // The library gained a universe; it is listed again with that one selected.
  onLibraryChanged: (select: string) => void;
}) {
  const toast = useToast();
  const { detail, edits, programs } = draft;
  const editing_program =
    editing !== null && detail ? (edits.get(editing) ?? detail.programs.find((p) => p.school === editing)) : undefined;

  return (
    <>
      {editing_program && editing !== null && detail && (
        <ProgramDialog
          opened={editing_program}
          others={programs.filter((p) => p.key !== editing).map((p) => p.school)}
          onClose={onEdited}
          onSave={(program) => {
            draft.save_program(editing, program);
            onEdited();
          }}
        />
      )}
      {dialog === "import" && (
        <ImportUniverseDialog
          onClose={onClosed}
          onImported={(imported) => {
            onClosed();
            toast({ title: "Universe imported", body: `${imported.name} · ${imported.programs} schools` });
            onLibraryChanged(imported.id);
          }}
        />
      )}
      {dialog === "save" && detail && change && (
        <SaveUniverseDialog
          initialName={`${detail.name} ${change.edited ? "Edited" : "Realigned"}`}
          onClose={onClosed}
          onSave={(name) => {
            const universe = draft.universe(name);
            if (universe === null) return Promise.resolve();
            return api.saveUniverse(universe).then((saved) => {
              onClosed();
              toast({ title: "Universe saved", body: saved.name });
              onLibraryChanged(saved.id);
            });
          }}
        />
      )}
    </>
  );
}
