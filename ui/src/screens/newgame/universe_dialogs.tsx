// The two dialogs that add a universe to the library: importing one from
// files the user picks, and saving the rearranged one under a new name. Each
// shows its own failure and stays open on it.

import { useEffect, useRef, useState, type RefObject } from "react";
import { api } from "../../api/client";
import type { ImportFile, UniverseEntry } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { Field } from "../../kit/inputs";
import { Modal } from "../../kit/modal";
import { ErrorLine } from "../../kit/placeholders";

const UNIVERSE_FILE_TYPES = ".csv,.json,text/csv,application/json";

// The dialog takes the focus when it opens; the name field takes it after.
export function useFirstFocus(field: RefObject<HTMLInputElement | null>): void {
  useEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, [field]);
}

async function read_files(files: readonly File[]): Promise<ImportFile[]> {
  return Promise.all(files.map(async (f) => ({ name: f.name, text: await f.text() })));
}

export function ImportUniverseDialog({
  onImported,
  onClose,
}: {
  onImported: (entry: UniverseEntry) => void;
  onClose: () => void;
}) {
  const [name, setName] = useState("");
  const [files, setFiles] = useState<File[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const picker = useRef<HTMLInputElement>(null);
  const name_field = useRef<HTMLInputElement>(null);
  useFirstFocus(name_field);
  const ready = name.trim() !== "" && files.length > 0 && !busy;

  const submit = () => {
    if (!ready) return;
    setBusy(true);
    setError(null);
    read_files(files)
      .then((picked) => api.importUniverse(name.trim(), picked))
      .then(onImported, (reason: unknown) => {
        setBusy(false);
        setError(failure_text(reason));
      });
  };

  return (
    <Modal label="Import universe" onClose={onClose} className="universe-dialog">
      <h2 className="dialog-title">Import Universe</h2>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
      >
        <Field label="Name">
          <input ref={name_field} className="text-input" value={name} onChange={(e) => setName(e.target.value)} />
        </Field>
        <div className="import-files">
          <span className="field-label">Files</span>
          <div>
            <Button onClick={() => picker.current?.click()}>Choose Universe Files</Button>
            <input
              ref={picker}
              type="file"
              multiple
              hidden
              aria-label="Universe files"
              accept={UNIVERSE_FILE_TYPES}
              onChange={(e) => {
                // Each choice replaces the last.
                setFiles(Array.from(e.target.files ?? []));
                e.target.value = "";
              }}
            />
          </div>
          {files.length > 0 && (
            <ul className="import-chosen" aria-label="Chosen files">
              {files.map((f, i) => (
                <li key={`${f.name}-${i}`}>{f.name}</li>
              ))}
            </ul>
          )}
        </div>
        <ul className="import-help">
          <li>
            <code>programs.csv</code>: conference, school, nickname, city, state, lat, lon; optional prestige, primary,
            secondary.
          </li>
          <li>
            <code>conferences.csv</code> (optional): abbrev, name.
          </li>
          <li>
            <code>universe.json</code> (optional): postseason and award names. Omitted names use generic defaults.
          </li>
        </ul>
        <ErrorLine error={error} />
        <div className="dialog-buttons">
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!ready}>
            Import
          </Button>
        </div>
      </form>
    </Modal>
  );
}

export function SaveUniverseDialog({
  initialName,
  onSave,
  onClose,
}: {
  initialName: string;
  // Saves under the trimmed name; rejects with the back end's text.
  onSave: (name: string) => Promise<void>;
  onClose: () => void;
}) {
  const [name, setName] = useState(initialName);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const name_field = useRef<HTMLInputElement>(null);
  useFirstFocus(name_field);
  const ready = name.trim() !== "" && !busy;

  const submit = () => {
    if (!ready) return;
    setBusy(true);
    setError(null);
    onSave(name.trim()).catch((reason: unknown) => {
      setBusy(false);
      setError(failure_text(reason));
    });
  };

  return (
    <Modal label="Save universe" onClose={onClose} className="universe-dialog">
      <h2 className="dialog-title">Save as Universe</h2>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
      >
        <Field label="Name">
          <input ref={name_field} className="text-input" value={name} onChange={(e) => setName(e.target.value)} />
        </Field>
        <ErrorLine error={error} />
        <div className="dialog-buttons">
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!ready}>
            Save
          </Button>
        </div>
      </form>
    </Modal>
  );
}
