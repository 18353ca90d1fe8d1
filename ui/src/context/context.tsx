// What the game shell gives every screen: the game-state record, the version
// counter to reload on, the user's program, the ways to move between screens
// and pages, and the header with the phase actions. A screen reads it with
// `useShell()` and draws its header with `ShellHeader`.

import { createContext, useCallback, useContext, useState, type ReactNode } from "react";
import type { Colors, GameState, ProgramCard } from "../api/commands";
import { PageHeader } from "../kit/frame";
import type { ViewKey } from "./navigation";

export type ShellApi = {
  game: GameState;
  // Rises after every new game state and every change a screen reports.
  version: number;
  // The week Home and the Scoreboard open on.
  week: number;
  view: ViewKey;
  // The program and conference pages' targets.
  programTarget: number | null;
  conferenceTarget: string | null;
  conferenceTab: string;
  setConferenceTab: (tab: string) => void;
  // Which pages the shell can open; a link to a missing page is plain text.
  pages: { program: boolean; conference: boolean };
  // The user's program card, once the shell has it.
  team: ProgramCard | null;
  // The user's prestige rank among all programs, once the program list is in.
  prestigeRank: { rank: number; of: number } | null;
  go: (view: ViewKey) => void;
  openProgram: (programId: number) => void;
  // By abbreviation, or by id (turned into its abbreviation first).
  openConference: (conference: string | number) => void;
  back: () => void;
  // A screen whose command answered a new game state hands it in here.
  gameState: (next: GameState) => void;
  // A screen changed something of the save (a position, a pick, a release).
  changed: () => void;
  // Game Day's game is over: back to Home with the fresh game state.
  gameFinished: () => void;
  // The budget screen holds an amount not yet set.
  setBudgetUnset: (unset: boolean) => void;
  // The departures screen is working; the phase actions wait.
  setDeparturesBusy: (busy: boolean) => void;
  header: { eyebrow: string; record: string | null; actions: ReactNode };
  // The recruiting screen's latest count of what the staff hasn't used.
  setRecruitingLeft?: (left: { pitches: number; scouts: number }) => void;
  // The tab each screen last showed, kept while the save is open.
  tabs?: Map<string, string>;
};

export const ShellContext = createContext<ShellApi | null>(null);

export function useShell(): ShellApi {
  const shell = useContext(ShellContext);
  if (!shell) throw new Error("useShell outside the game shell");
  return shell;
}

// A screen's tab that outlives the screen: going Back to it, or to it again
// through the navigation, shows the tab the user left. `valid` turns away a
// remembered tab the screen no longer offers.
export function useScreenTab<T extends string>(
  name: string,
  first: T,
  valid: (tab: string) => boolean = () => true,
): [T, (tab: T) => void] {
  const memory = useContext(ShellContext)?.tabs;
  const [tab, setTab] = useState<T>(() => {
    const kept = memory?.get(name);
    return kept !== undefined && valid(kept) ? (kept as T) : first;
  });
  const choose = useCallback(
    (next: T) => {
      memory?.set(name, next);
      setTab(next);
    },
    [memory, name],
  );
  return [tab, choose];
}

// Every screen's header: the year, phase and record above the title, and the
// phase actions on the right. `record={false}` leaves the record out.
// `lead` goes before the shell's actions (a screen's own controls).
export function ShellHeader({
  title,
  school,
  record = true,
  lead,
}: {
  title: ReactNode;
  school?: Colors | null;
  record?: boolean;
  lead?: ReactNode;
}) {
  const { header } = useShell();
  const eyebrow = record && header.record ? `${header.eyebrow} · ${header.record}` : header.eyebrow;
  const actions =
    lead === undefined ? (
      header.actions
    ) : (
      <>
        {lead}
        {header.actions}
      </>
    );
  return <PageHeader eyebrow={eyebrow} title={title} school={school ?? null} actions={actions} />;
}

// Handed to the new-game screen: the created save's state, or back to the menu.
export type NewGameProps = { onCreated: (game: GameState) => void; onExit: () => void };

// Handed to the program chooser: the state once a program is chosen, or exit.
export type ChooseProgramProps = { game: GameState; onChosen: (game: GameState) => void; onExit: () => void };
