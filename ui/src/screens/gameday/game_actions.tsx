// The buttons in Game Day's header: before the first pitch the staff may play
// the game or the user plays ball; at the final only "Done"; in between the
// ways to move the game on, all locked while anything is on its way.

import { Button, ConfirmButton } from "../../kit/buttons";
import type { Auto } from "./auto_play";
import type { Busy } from "./game_day_view";

export function GameActions({
  started,
  over,
  busy,
  auto,
  locked,
  onSim,
  onStart,
  onDone,
  onSimInning,
  onSimToEnd,
  onPlay,
  onPause,
  onNext,
}: {
  started: boolean;
  over: boolean;
  busy: Busy | null;
  auto: Auto | null;
  locked: boolean;
  onSim: () => void;
  onStart: () => void;
  onDone: () => void;
  onSimInning: () => void;
  onSimToEnd: () => void;
  onPlay: () => void;
  onPause: () => void;
  onNext: () => void;
}) {
  if (!started) {
    return (
      <>
        <ConfirmButton confirm="Staff Plays It" disabled={busy !== null} busy={busy === "sim"} onConfirm={onSim}>
          Sim Game
        </ConfirmButton>
        <Button variant="primary" disabled={busy !== null} busy={busy === "start"} onClick={onStart}>
          Play Ball
        </Button>
      </>
    );
  }
  if (over) {
    return (
      <Button variant="primary" onClick={onDone}>
        Done
      </Button>
    );
  }
  return (
    <>
      <Button
        disabled={locked}
        busy={busy === "staff" && auto === "half"}
        title="The staff manages through the half-inning"
        onClick={onSimInning}
      >
        Sim Inning
      </Button>
      <ConfirmButton confirm="Staff Finishes It" disabled={locked} busy={busy === "end"} onConfirm={onSimToEnd}>
        Sim to End
      </ConfirmButton>
      {auto === "play" ? (
        <Button onClick={onPause}>Pause</Button>
      ) : (
        <Button disabled={locked} title="Plays on until a decision comes up (P)" onClick={onPlay}>
          Play
        </Button>
      )}
      <Button variant="primary" disabled={locked} busy={busy === "call" && auto === null} onClick={onNext}>
        Next Batter
      </Button>
    </>
  );
}
