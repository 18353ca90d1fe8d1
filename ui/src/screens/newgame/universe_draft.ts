// The universe League Setup is editing: the selected universe as loaded, the
// working copies of its conferences and programs, the programs' edits, and
// the preview of the tiers when promotion sorts the programs by prestige.
// All of it stays in memory; the universe on disk is never changed. Answers
// that arrive after the selection or the draft has moved on are dropped.

import { useEffect, useRef, useState } from "react";
import { api } from "../../api/client";
import type { Universe, UniverseProgram } from "../../api/commands";
import { failure_text } from "../../api/transport";
import {
  new_conference,
  screen_universe,
  store_edit,
  working_copies,
  type ProgramEdits,
  type WorkingConference,
  type WorkingProgram,
} from "./league";
import type { UniverseLibrary } from "./universe_library";

export type UniverseDraft = {
  detail: Universe | null;
  loading: boolean;
  conferences: WorkingConference[];
  programs: WorkingProgram[];
  edits: ProgramEdits;
  shownConference: string | null;
  stop_loading: () => void;
  show_conference: (key: string | null) => void;
  rename: (key: string, abbrev: string, name: string) => void;
  move: (program: string, conference: string) => void;
  add_conference: () => void;
  remove_conference: (key: string) => void;
  save_program: (school: string, program: UniverseProgram) => void;
  reset: () => void;
  universe: (name?: string) => Universe | null;
};

export function useUniverseDraft(
  library: Pick<UniverseLibrary, "entry" | "selected" | "listed">,
  onLoaded: (universe: Universe) => void,
  onFailure: (text: string) => void,
): UniverseDraft {
  const [detail, setDetail] = useState<Universe | null>(null);
  const [loading, setLoading] = useState(true);
  const [conferences, setConferences] = useState<WorkingConference[]>([]);
  const [programs, setPrograms] = useState<WorkingProgram[]>([]);
  const [edits, setEdits] = useState<ProgramEdits>(new Map());
  const [shownConference, setShownConference] = useState<string | null>(null);
  const added = useRef(0);

  useEffect(() => {
    if (library.listed === 0) return;
    const chosen = library.entry;
    setDetail(null);
    setConferences([]);
    setPrograms([]);
    setEdits(new Map());
    setShownConference(null);
    if (!chosen || chosen.error !== null) {
      setLoading(false);
      return;
    }
    let live = true;
    setLoading(true);
    api.universeDetail(chosen.id).then(
      (universe) => {
        if (!live) return;
        const copies = working_copies(universe);
        setDetail(universe);
        setConferences(copies.conferences);
        setPrograms(copies.programs);
        onLoaded(universe);
        setLoading(false);
      },
      (reason: unknown) => {
        if (!live) return;
        setLoading(false);
        onFailure(failure_text(reason));
      },
    );
    return () => {
      live = false;
    };
    // The list's answer count stands for the list itself.
  }, [library.selected, library.listed]);

  const reset = () => {
    if (!detail) return;
    const copies = working_copies(detail);
    setConferences(copies.conferences);
    setPrograms(copies.programs);
    setEdits(new Map());
  };

  const add_conference = () => {
    added.current += 1;
    const fresh = new_conference(conferences, added.current);
    setConferences((list) => [...list, fresh]);
    setShownConference(fresh.key);
  };

  const save_program = (school: string, program: UniverseProgram) => {
    if (!detail) return;
    const next = store_edit(detail, edits, programs, school, program);
    setEdits(next.edits);
    setPrograms(next.programs);
  };

  return {
    detail,
    loading,
    conferences,
    programs,
    edits,
    shownConference,
    stop_loading: () => setLoading(false),
    show_conference: setShownConference,
    rename: (key, abbrev, name) =>
      setConferences((list) => list.map((c) => (c.key === key ? { ...c, abbrev, name } : c))),
    move: (program, conference) =>
      setPrograms((list) => list.map((p) => (p.key === program ? { ...p, conference } : p))),
    add_conference,
    remove_conference: (key) => setConferences((list) => list.filter((c) => c.key !== key)),
    save_program,
    reset,
    universe: (name) => (detail ? screen_universe(detail, conferences, programs, edits, name) : null),
  };
}

// The last preview stays up while a newer one is asked for, so an edit does
// not blank the board; it goes only with the format or the universe.
export function useTierPreview(
  promotion: number,
  draft: UniverseDraft,
): { tiers: Universe | null; tierError: string | null } {
  const [tiers, setTiers] = useState<Universe | null>(null);
  const [tierError, setTierError] = useState<string | null>(null);
  const promoting = promotion > 0;
  const { detail, conferences, programs, edits } = draft;

  useEffect(() => {
    if (!promoting || detail === null) {
      setTiers(null);
      setTierError(null);
      return;
    }
    let live = true;
    api.tierUniverse(screen_universe(detail, conferences, programs, edits)).then(
      (answer) => {
        if (!live) return;
        setTiers(answer);
        setTierError(null);
      },
      (reason: unknown) => live && setTierError(failure_text(reason)),
    );
    return () => {
      live = false;
    };
  }, [promoting, promotion, detail, conferences, programs, edits]);

  return { tiers, tierError };
}
