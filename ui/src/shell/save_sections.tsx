// The main menu's sections about saves: the newest under Continue, the list
// under Load with the preview of the one picked, and the question before a
// save is deleted. What they show and do is held by the menu's saves hook.

import type { SaveSummary } from "../api/commands";
import { Button } from "../kit/buttons";
import { KeyValues } from "../kit/frame";
import { Modal } from "../kit/modal";
import { ErrorLine } from "../kit/placeholders";
import { last_played_text, phase_label } from "../context/phases";
import { preview_rows } from "./menu_rules";
import type { MenuSaves } from "./menu_saves";

export function ContinueSection({ newest, saves }: { newest: SaveSummary; saves: MenuSaves }) {
  return (
    <section className="menu-section menu-continue" aria-label="Continue">
      <h2 className="eyebrow">Continue</h2>
      <div className="continue-card">
        <div className="continue-text">
          <div className="continue-name">{newest.name}</div>
          <div className="save-meta">
            {newest.year} · {phase_label(newest.phase)} · {last_played_text(newest.last_played)}
          </div>
        </div>
        <Button
          variant="primary"
          size="lg"
          busy={saves.busy === "continue"}
          disabled={saves.busy !== null}
          onClick={() => saves.open(newest, "continue")}
        >
          Continue
        </Button>
      </div>
    </section>
  );
}

export function LoadSection({ list, saves }: { list: readonly SaveSummary[]; saves: MenuSaves }) {
  const { preview, selected } = saves;
  const locked = saves.busy !== null;
  return (
    <section className="menu-section menu-load" aria-label="Load">
      <h2 className="eyebrow">
        Load <span className="section-count">{list.length}</span>
      </h2>
      <div className="load-body">
        <ul className="save-list">
          {list.map((s) => (
            <li key={s.id}>
              <button
                type="button"
                className="save-item"
                aria-pressed={s.id === selected}
                disabled={locked}
                onClick={() => saves.select(s.id)}
              >
                <span className="save-name">{s.name}</span>
                <span className="save-meta">
                  {s.year} · {phase_label(s.phase)}
                </span>
                <span className="save-meta save-when">{last_played_text(s.last_played)}</span>
              </button>
            </li>
          ))}
        </ul>
        {preview && (
          <div className="save-preview" aria-label="Save preview" role="region">
            <div className="eyebrow">Save preview</div>
            <div className="save-preview-name">{preview.name}</div>
            <KeyValues pairs={preview_rows(preview)} />
            <div className="save-preview-buttons">
              <Button
                variant="primary"
                busy={saves.busy === "load"}
                disabled={locked}
                onClick={() => saves.open(preview, "load")}
              >
                Load game
              </Button>
              <Button disabled={locked} onClick={() => saves.ask_delete(preview)}>
                Delete save
              </Button>
            </div>
          </div>
        )}
      </div>
    </section>
  );
}

export function DeleteSaveDialog({ save, saves }: { save: SaveSummary; saves: MenuSaves }) {
  const locked = saves.busy !== null;
  return (
    <Modal label="Delete save" onClose={() => !locked && saves.cancel_delete()} className="confirm-dialog">
      <h2 className="dialog-title">Delete “{save.name}”?</h2>
      <p>This will permanently delete this save and all its progress. This cannot be undone.</p>
      <ErrorLine error={saves.deleteError} />
      <div className="dialog-buttons">
        <Button disabled={locked} onClick={saves.cancel_delete}>
          Cancel
        </Button>
        <Button variant="danger" busy={saves.busy === "delete"} disabled={locked} onClick={saves.confirm_delete}>
          Delete save
        </Button>
      </div>
    </Modal>
  );
}
