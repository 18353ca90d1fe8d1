// A program's or a conference's name as a link to its page. Outside the
// game shell, or while the shell has no such page to open, the name is
// plain text: a link that leads nowhere reads as broken.

import { useContext, type ReactNode } from "react";
import { ShellContext } from "../context/context";

export function ProgramLink({ id, children }: { id: number | null; children: ReactNode }) {
  const shell = useContext(ShellContext);
  if (id === null || !shell?.pages.program) return <>{children}</>;
  return (
    <button
      type="button"
      className="link-button"
      onClick={(e) => {
        // The row under the link keeps its own selection.
        e.stopPropagation();
        shell.openProgram(id);
      }}
    >
      {children}
    </button>
  );
}

export function ConferenceLink({ conference, children }: { conference: string; children: ReactNode }) {
  const shell = useContext(ShellContext);
  if (!shell?.pages.conference) return <>{children}</>;
  return (
    <button type="button" className="link-button" onClick={() => shell.openConference(conference)}>
      {children}
    </button>
  );
}

// Whether the shell can open a conference's page, for controls that are
// only a way there (a "Conference page" button).
export function useConferencePages(): boolean {
  return useContext(ShellContext)?.pages.conference ?? false;
}
