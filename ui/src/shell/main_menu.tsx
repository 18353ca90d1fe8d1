// The main menu: continue the latest save, start a new game, load or delete
// a save, the pennant wall of the user's titles, and the way to the
// achievements, the settings and out of the game. The saves are held by
// their hook and drawn by their sections; this lays the menu out.

import { useState } from "react";
import { api } from "../api/client";
import type { GameState } from "../api/commands";
import { failure_text } from "../api/transport";
import { Button } from "../kit/buttons";
import { ErrorLine, Skeleton } from "../kit/placeholders";
import { UiScaleControl } from "../theme/scale";
import { AchievementsDialog } from "./achievements_dialog";
import { CrashNotice } from "./crash";
import { useMenuSaves } from "./menu_saves";
import { PennantWall } from "./pennant_wall";
import { ContinueSection, DeleteSaveDialog, LoadSection } from "./save_sections";
import { SettingsDialog } from "./settings_dialog";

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

// In a browser tab the page outlives the game: once it has quit, say so
// instead of leaving buttons that can no longer reach it.
function GameClosed() {
  return (
    <main className="no-key">
      <div className="no-key-card" role="status">
        <h1>The game has closed</h1>
        <p>Your saves are kept. Start the game again to keep playing; this page can be closed.</p>
      </div>
    </main>
  );
}

export function MainMenu({ onOpen, onNewGame }: { onOpen: (game: GameState) => void; onNewGame: () => void }) {
  const saves = useMenuSaves(onOpen);
  const [dialog, setDialog] = useState<"achievements" | "settings" | null>(null);
  const [closed, setClosed] = useState(false);
  const quit = () => {
    saves.setError(null);
    api.quitApp().then(
      () => setClosed(true),
      (reason: unknown) => saves.setError(failure_text(reason)),
    );
  };

  const locked = saves.busy !== null;
  const list = saves.saves;
  const newest = list?.[0];

  if (closed) return <GameClosed />;

  return (
    <div className="main-menu">
      <BallField />
      {saves.pennants && <PennantWall pennants={saves.pennants} />}
      <div className="menu-column">
        <header className="wordmark">
          <div className="eyebrow">College Baseball</div>
          <h1>
            Tovrane <span className="wordmark-second">Pellmaw</span>
          </h1>
        </header>
        <CrashNotice />
        {list === null ? (
          <Skeleton rows={3} />
        ) : (
          <>
            {newest && <ContinueSection newest={newest} saves={saves} />}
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
            {newest && <LoadSection list={list} saves={saves} />}
          </>
        )}
        <ErrorLine error={saves.error} />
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
      {saves.deleting && <DeleteSaveDialog save={saves.deleting} saves={saves} />}
      {dialog === "achievements" && <AchievementsDialog onClose={() => setDialog(null)} />}
      {dialog === "settings" && <SettingsDialog onClose={() => setDialog(null)} />}
    </div>
  );
}
