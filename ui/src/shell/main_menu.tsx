// The main menu: continue the latest save, start a new game, load or delete
// a save, the pennant wall of the user's titles, and the way to the
// achievements, the settings and out of the game.

import { useEffect, useState } from "react";
import { api } from "../api/client";
import type { GameState, Pennant, SaveSummary } from "../api/commands";
import { failure_text } from "../api/transport";
import { Button } from "../kit/buttons";
import { KeyValues } from "../kit/frame";
import { Modal } from "../kit/modal";
import { ErrorLine, Skeleton } from "../kit/placeholders";
import { UiScaleControl } from "../theme/scale";
import { AchievementsDialog } from "./achievements_dialog";
import { CrashNotice } from "./crash";
import { PennantWall } from "./pennant_wall";
import { last_played_text, phase_label, played_at_text } from "../context/phases";
import { SettingsDialog } from "./settings_dialog";

export function newest_first(saves: readonly SaveSummary[]): SaveSummary[] {
  return [...saves].sort((a, b) => b.last_played - a.last_played);
}

function BallField() {
  return (
    <svg className="menu-field" viewBox="0 0 1000 1000" aria-hidden="true" preserveAspectRatio="xMidYMax slice">
      <path d="M500 960 L80 540 A594 594 0 0 1 920 540 Z" className="menu-field-grass" />
      <path d="M500 900 L330 730 L500 560 L670 730 Z" className="menu-field-infield" />
      <path d="M500 960 L40 500 M500 960 L960 500" className="menu-field-line" />
      <circle cx="500" cy="730" r="22" className="menu-field-mound" />
    </svg>
  );
}

export function MainMenu({ onOpen, onNewGame }: { onOpen: (game: GameState) => void; onNewGame: () => void }) {
  const [saves, setSaves] = useState<SaveSummary[] | null>(null);
  const [pennants, setPennants] = useState<Pennant[] | null>(null);
  const [selected, setSelected] = useState<string | null>(null);
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<SaveSummary | null>(null);
  const [deleteError, setDeleteError] = useState<string | null>(null);
  const [dialog, setDialog] = useState<"achievements" | "settings" | null>(null);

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

  const open = (save: SaveSummary, button: string) => {
    setBusy(button);
    setError(null);
    api.openSave(save.id).then(onOpen, (reason: unknown) => {
      setBusy(null);
      setError(failure_text(reason));
    });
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

  // In a browser tab the page outlives the game: once it has quit, say so
  // instead of leaving buttons that can no longer reach it.
  const [closed, setClosed] = useState(false);
  const quit = () => {
    setError(null);
    api.quitApp().then(
      () => setClosed(true),
      (reason: unknown) => setError(failure_text(reason)),
    );
  };

  const locked = busy !== null;
  const newest = saves?.[0];
  const preview = saves?.find((s) => s.id === selected) ?? null;

  if (closed)
    return (
      <main className="no-key">
        <div className="no-key-card" role="status">
          <h1>The game has closed</h1>
          <p>Your saves are kept. Start the game again to keep playing; this page can be closed.</p>
        </div>
      </main>
    );

  return (
    <div className="main-menu">
      <BallField />
      {pennants && <PennantWall pennants={pennants} />}
      <div className="menu-column">
        <header className="wordmark">
          <div className="eyebrow">College Baseball</div>
          <h1>
            Tovrane <span className="wordmark-second">Pellmaw</span>
          </h1>
        </header>
        <CrashNotice />
        {saves === null ? (
          <Skeleton rows={3} />
        ) : (
          <>
            {newest && (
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
                    busy={busy === "continue"}
                    disabled={locked}
                    onClick={() => open(newest, "continue")}
                  >
                    Continue
                  </Button>
                </div>
              </section>
            )}
            <section className="menu-section" aria-label="New game">
              <h2 className="eyebrow">New game</h2>
              <Button
                variant={newest ? "default" : "primary"}
                size={newest ? "default" : "lg"}
                disabled={locked}
                onClick={onNewGame}
              >
                New Game
              </Button>
            </section>
            {newest && (
              <section className="menu-section menu-load" aria-label="Load">
                <h2 className="eyebrow">
                  Load <span className="section-count">{saves.length}</span>
                </h2>
                <div className="load-body">
                  <ul className="save-list">
                    {saves.map((s) => (
                      <li key={s.id}>
                        <button
                          type="button"
                          className="save-item"
                          aria-pressed={s.id === selected}
                          disabled={locked}
                          onClick={() => setSelected(s.id)}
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
                          busy={busy === "load"}
                          disabled={locked}
                          onClick={() => open(preview, "load")}
                        >
                          Load game
                        </Button>
                        <Button
                          disabled={locked}
                          onClick={() => {
                            setDeleteError(null);
                            setDeleting(preview);
                          }}
                        >
                          Delete save
                        </Button>
                      </div>
                    </div>
                  )}
                </div>
              </section>
            )}
          </>
        )}
        <ErrorLine error={error} />
        <footer className="menu-footer">
          <span className="menu-scale">
            <span className="field-label">UI scale</span>
            <UiScaleControl />
          </span>
          <span className="menu-footer-buttons">
            <Button variant="quiet" disabled={locked} onClick={() => setDialog("achievements")}>
              Achievements
            </Button>
            <Button variant="quiet" disabled={locked} onClick={() => setDialog("settings")}>
              Settings
            </Button>
            <Button variant="quiet" disabled={locked} onClick={quit}>
              Quit
            </Button>
          </span>
        </footer>
      </div>
      {deleting && (
        <Modal label="Delete save" onClose={() => busy === null && setDeleting(null)} className="confirm-dialog">
          <h2 className="dialog-title">Delete “{deleting.name}”?</h2>
          <p>This will permanently delete this save and all its progress. This cannot be undone.</p>
          <ErrorLine error={deleteError} />
          <div className="dialog-buttons">
            <Button disabled={locked} onClick={() => setDeleting(null)}>
              Cancel
            </Button>
            <Button variant="danger" busy={busy === "delete"} disabled={locked} onClick={confirm_delete}>
              Delete save
            </Button>
          </div>
        </Modal>
      )}
      {dialog === "achievements" && <AchievementsDialog onClose={() => setDialog(null)} />}
      {dialog === "settings" && <SettingsDialog onClose={() => setDialog(null)} />}
    </div>
  );
}

function preview_rows(save: SaveSummary): Array<readonly [string, string]> {
  const rows: Array<readonly [string, string]> = [
    ["School", save.school !== null ? `${save.school} ${save.nickname ?? ""}`.trim() : "Not chosen yet"],
  ];
  if (save.conference !== null) rows.push(["Conference", save.conference]);
  if (save.universe !== null) rows.push(["Universe", save.universe]);
  rows.push(
    ["Season", String(save.year)],
    ["Current phase", phase_label(save.phase)],
    ["Last played", played_at_text(save.last_played)],
  );
  return rows;
}
