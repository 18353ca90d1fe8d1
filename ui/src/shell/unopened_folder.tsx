// Where nothing can show a folder (a browser over the bridge), open_folder
// answers where it is, and Settings and the crash screen both say so as text
// the player can select and copy.

import type { FolderUnopened } from "../api/commands";

export type FolderKind = "saves" | "logs";

export type Unopened = { kind: FolderKind; path: string };

// What to tell after asking for the folder: nothing once it opened.
export function unopened_of(kind: FolderKind, answer: FolderUnopened | null): Unopened | null {
  return answer === null ? null : { kind, path: answer.path };
}

export function UnopenedFolder({ unopened }: { unopened: Unopened | null }) {
  if (!unopened) return null;
  return (
    <p className="unopened-folder" role="status">
      The {unopened.kind} folder can't be opened from here. It is at{" "}
      <code className="unopened-folder-path">{unopened.path}</code>
    </p>
  );
}
