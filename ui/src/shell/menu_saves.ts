// What the main menu holds of the saves: the list, newest first, the one
// whose preview is open, opening one, and deleting one after asking. The
// pennant wall is read with the list and again after a delete, since the
// titles of a deleted career come down with it.

import { useEffect, useState } from "react";
import { api } from "../api/client";
import type { GameState, Pennant, SaveSummary } from "../api/commands";
import { failure_text } from "../api/transport";
import { newest_first } from "./menu_rules";

export function useMenuSaves(onOpen: (game: GameState) => void) {
  const [saves, setSaves] = useState<SaveSummary[] | null>(null);
  const [pennants, setPennants] = useState<Pennant[] | null>(null);
  const [selected, setSelected] = useState<string | null>(null);
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<SaveSummary | null>(null);
  const [deleteError, setDeleteError] = useState<string | null>(null);

  const load_pennants = () => {
    api.careerPennants().then(setPennants, () => setPennants([]));
  };

  useEffect(() => {
    let live = true;
    api.listSaves().then(
      (list) => live && setSaves(newest_first(list)),
      (reason: unknown) => {
        if (!live) return;
        setSaves([]);
        setError(failure_text(reason));
      },
    );
    api.careerPennants().then(
      (list) => live && setPennants(list),
      () => live && setPennants([]),
    );
    return () => {
      live = false;
    };
  }, []);

  // The button names what is busy, so only it shows the spinner.
  const open = (save: SaveSummary, button: string) => {
    setBusy(button);
    setError(null);
    api.openSave(save.id).then(onOpen, (reason: unknown) => {
      setBusy(null);
      setError(failure_text(reason));
    });
  };

  const ask_delete = (save: SaveSummary | null) => {
    setDeleteError(null);
    setDeleting(save);
  };

  const confirm_delete = () => {
    const save = deleting;
    if (!save) return;
    setBusy("delete");
    setDeleteError(null);
    api.deleteSave(save.id).then(
      () => {
        setBusy(null);
        setSaves((list) => (list ?? []).filter((s) => s.id !== save.id));
        setSelected((id) => (id === save.id ? null : id));
        setDeleting(null);
        load_pennants();
      },
      (reason: unknown) => {
        setBusy(null);
        setDeleteError(failure_text(reason));
      },
    );
  };

  return {
    saves,
    pennants,
    selected,
    select: setSelected,
    preview: saves?.find((s) => s.id === selected) ?? null,
    busy,
    error,
    setError,
    deleting,
    deleteError,
    open,
    ask_delete,
    cancel_delete: () => setDeleting(null),
    confirm_delete,
  };
}

export type MenuSaves = ReturnType<typeof useMenuSaves>;
