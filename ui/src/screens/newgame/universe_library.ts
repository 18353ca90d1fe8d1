// The universe library as League Setup holds it: the list of universes on
// disk, which one is selected, and the two things done to the library itself
// (deleting a universe, showing its files). Every answer of the list asks for
// the selected universe again, so the count of answers is handed on; what a
// universe holds is loaded elsewhere.

import { useEffect, useRef, useState } from "react";
import { api } from "../../api/client";
import type { UniverseEntry } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { useToast } from "../../kit/toast";

export const BUILTIN = "builtin";

export type UniverseLibrary = {
  entries: UniverseEntry[] | null;
  listError: string | null;
  // How many times the list has answered.
  listed: number;
  selected: string;
  entry: UniverseEntry | undefined;
  busy: "delete" | "show" | null;
  select: (id: string) => void;
  reload: (select?: string) => void;
  delete_selected: () => void;
  show_files: () => void;
};

export function useUniverseLibrary(onFailure: (text: string) => void, onListFailure: () => void): UniverseLibrary {
  const toast = useToast();
  const [entries, setEntries] = useState<UniverseEntry[] | null>(null);
  const [listError, setListError] = useState<string | null>(null);
  const [listed, setListed] = useState(0);
  const [reloads, setReloads] = useState(0);
  const select_next = useRef<string | null>(null);
  const [selected, setSelected] = useState(BUILTIN);
  const [busy, setBusy] = useState<"delete" | "show" | null>(null);

  useEffect(() => {
    let live = true;
    setListError(null);
    api.listUniverses().then(
      (list) => {
        if (!live) return;
        const wanted = select_next.current;
        select_next.current = null;
        setEntries(list);
        setSelected((now) => wanted ?? (list.some((e) => e.id === now) ? now : BUILTIN));
        setListed((n) => n + 1);
      },
      (reason: unknown) => {
        if (!live) return;
        const text = failure_text(reason);
        setEntries((now) => now ?? []);
        setListError(text);
        onFailure(text);
        onListFailure();
      },
    );
    return () => {
      live = false;
    };
    // Only a reload asks for the list again.
  }, [reloads]);

  const entry = entries?.find((e) => e.id === selected);

  const reload = (select?: string) => {
    select_next.current = select ?? null;
    setReloads((n) => n + 1);
  };

  const delete_selected = () => {
    const doomed = entry;
    if (!doomed || doomed.builtin) return;
    setBusy("delete");
    api.deleteUniverse(doomed.id).then(
      () => {
        setBusy(null);
        toast({ title: "Universe deleted", body: doomed.name });
        reload();
      },
      (reason: unknown) => {
        setBusy(null);
        onFailure(failure_text(reason));
      },
    );
  };

  const show_files = () => {
    setBusy("show");
    api.showUniverseFiles(entry && !entry.builtin ? entry.id : BUILTIN).then(
      () => setBusy(null),
      (reason: unknown) => {
        setBusy(null);
        onFailure(failure_text(reason));
      },
    );
  };

  return {
    entries,
    listError,
    listed,
    selected,
    entry,
    busy,
    select: setSelected,
    reload,
    delete_selected,
    show_files,
  };
}
