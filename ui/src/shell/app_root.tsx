// The root of the interface: the main menu, then the new-game setup or the
// program chooser, then the game shell. The back end holds the game; the
// root holds only the game-state record of the open save.

import { useEffect, useState, type ComponentType } from "react";
import { api } from "../api/client";
import type { GameState } from "../api/commands";
import { ToastHost } from "../kit/toast";
import { setNaming } from "../naming/naming";
import { setReduceMotion } from "../theme/motion";
import { useZoomKeys } from "../theme/scale";
import type { ChooseProgramProps, NewGameProps } from "../context/context";
import { useBackButton } from "./back";
import { GameShell } from "./game_shell";
import { MainMenu } from "./main_menu";
import { ENTRY_SCREENS } from "./screens";

// The stored motion setting, and F11 toggling full screen from anywhere.
export function useStartupSettings(): void {
  useEffect(() => {
    api.getSettings().then(
      (s) => setReduceMotion(s.reduce_motion),
      () => undefined,
    );
    const on_key = (event: KeyboardEvent) => {
      if (event.key !== "F11") return;
      event.preventDefault();
      api
        .getSettings()
        .then((s) => api.setSettings({ ...s, fullscreen: !s.fullscreen }))
        .catch(() => undefined);
    };
    window.addEventListener("keydown", on_key);
    return () => window.removeEventListener("keydown", on_key);
  }, []);
}

export function AppRoot({
  newGame = ENTRY_SCREENS.newGame,
  chooseProgram = ENTRY_SCREENS.chooseProgram,
}: {
  newGame?: ComponentType<NewGameProps>;
  chooseProgram?: ComponentType<ChooseProgramProps>;
}) {
  const [game, setGame] = useState<GameState | null>(null);
  const [setup, setSetup] = useState(false);
  useZoomKeys();
  useStartupSettings();
  useBackButton();
  setNaming(game?.naming);

  const exit = () => {
    // Back to the menu whether or not the save closed cleanly.
    const leave = () => {
      setGame(null);
      setSetup(false);
    };
    api.closeSave().then(leave, leave);
  };

  const NewGame = newGame;
  const ChooseProgram = chooseProgram;
  let content;
  if (game === null) {
    content = setup ? (
      <NewGame
        onCreated={(created) => {
          setSetup(false);
          setGame(created);
        }}
        onExit={() => setSetup(false)}
      />
    ) : (
      <MainMenu onOpen={setGame} onNewGame={() => setSetup(true)} />
    );
  } else if (game.user_program_id === null) {
    content = <ChooseProgram game={game} onChosen={setGame} onExit={exit} />;
  } else {
    content = <GameShell key={game.save_id} game={game} onGameState={setGame} onExit={exit} />;
  }
  return <ToastHost>{content}</ToastHost>;
}
