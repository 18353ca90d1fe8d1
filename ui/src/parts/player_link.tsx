// A player's name as a link to his profile: a button with his name; pointing
// at it previews him, clicking it opens his panel. The links reach the
// profile provider around the in-save screens through this context, so a
// screen draws links without knowing the panel behind them.

import { createContext, useContext, type ReactNode } from "react";

export type ProfileLinks = {
  version: number;
  open: (playerId: number) => void;
  // Pointer or focus on a link, and leaving it.
  enter: (playerId: number, link: HTMLElement) => void;
  leave: () => void;
  dismiss: () => void;
};

export const ProfileContext = createContext<ProfileLinks | null>(null);

export function useProfileLinks(): ProfileLinks | null {
  return useContext(ProfileContext);
}

// A player's name as a link to his profile; outside a provider, plain text.
export function PlayerLink({ id, children, className }: { id: number; children: ReactNode; className?: string }) {
  const links = useProfileLinks();
  const cls = `player-name player-link${className ? ` ${className}` : ""}`;
  if (!links) return <span className={className ? `player-name ${className}` : "player-name"}>{children}</span>;
  const start = (event: { currentTarget: HTMLElement }) => links.enter(id, event.currentTarget);
  return (
    <button
      type="button"
      className={cls}
      onMouseEnter={start}
      onFocus={start}
      onMouseLeave={() => links.leave()}
      onBlur={() => links.dismiss()}
      onClick={(event) => {
        // The row under the link keeps its own selection.
        event.stopPropagation();
        links.dismiss();
        links.open(id);
      }}
    >
      {children}
    </button>
  );
}
