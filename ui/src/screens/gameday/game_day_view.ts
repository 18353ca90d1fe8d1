// What the Game Day screen holds of its game: the view as last answered, the
// pregame pick, the call for the next pitch, what is on its way, the
// staging of new plays, and the one way requests go out and answers come
// back. Answers that arrive after the pick moved on are dropped; a failure
// shows the back end's text unchanged.

import { useCallback, useEffect, useRef, useState } from "react";
import { api } from "../../api/client";
import type { Action, CallKind, GameDayView, Pregame } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { useToast } from "../../kit/toast";
import { prefersReducedMotion } from "../../theme/motion";
import { useShell } from "../../context/context";
import type { Focus } from "./dugout";
import { plays_to_stage, speed_factor, stage_frames, type Speed } from "./plays";
import { box_result_toast, result_toast, type PauseReason } from "./rules";
import { useStaging } from "./staging";

export type Busy = "start" | "sim" | "call" | "end" | Action["kind"];

const NO_PICK: Pregame = { starter: null, order: null };

// What the screen shows and the user is choosing, set by the requests below
// and by the screen's own controls.
function useGameDayFields() {
  const [view, setView] = useState<GameDayView | null>(null);
  const [pick, setPick] = useState<Pregame>(NO_PICK);
  const [call, setCall] = useState<CallKind>("normal");
  const [busy, setBusy] = useState<Busy | null>(null);
  const [pause, setPause] = useState<PauseReason | null>(null);
  const [focus, setFocus] = useState<Focus | null>(null);
  const [noGame, setNoGame] = useState(false);
  const [error, setError] = useState<string | null>(null);
  return {
    view,
    setView,
    pick,
    setPick,
    call,
    setCall,
    busy,
    setBusy,
    pause,
    setPause,
    focus,
    setFocus,
    noGame,
    setNoGame,
    error,
    setError,
  };
}

type Fields = ReturnType<typeof useGameDayFields>;

// A new view: show it, stage what's new, and tell the shell when the game
// began or ended. `receive` answers when the staging is over.
function useReceive(speed: Speed, fields: Fields, stage: ReturnType<typeof useStaging>["run"]) {
  const shell = useShell();
  const push = useToast();
  const { setView, setFocus, setCall } = fields;
  const viewRef = useRef<GameDayView | null>(null);
  const speedRef = useRef(speed);
  speedRef.current = speed;
  const shellRef = useRef(shell);
  shellRef.current = shell;

  const refresh_state = useCallback(() => {
    api.gameState().then(
      (next) => shellRef.current.gameState(next),
      () => undefined,
    );
  }, []);

  const receive = useCallback(
    (next: GameDayView): Promise<void> => {
      const before = viewRef.current;
      viewRef.current = next;
      setView(next);
      const last = (id: number) => next.players[String(id)]?.last ?? "";
      const factor = speed_factor(speedRef.current, prefersReducedMotion());
      const count = plays_to_stage(before?.started ? before.state.plays.length : null, next.state.plays.length, factor);
      const staged = stage(stage_frames(next, count, factor, last));
      setFocus(null);
      if (before && !before.started && next.started) refresh_state();
      if (
        before &&
        (before.state.plays.length !== next.state.plays.length ||
          before.state.top !== next.state.top ||
          before.state.inning !== next.state.inning)
      ) {
        setCall("normal");
      }
      if (before && before.started && !before.state.over && next.state.over) {
        push(result_toast(next));
        refresh_state();
      }
      return staged;
    },
    [push, refresh_state, stage, setView, setFocus, setCall],
  );
  return { viewRef, receive };
}

// Opening and every change of the pick. Answers the starter the schedule
// named, before any pick.
function useOpening(
  pick: Pregame,
  receive: (next: GameDayView) => Promise<void>,
  viewRef: { current: GameDayView | null },
  { setError, setNoGame }: Fields,
) {
  const scheduled = useRef<number | null>(null);
  useEffect(() => {
    let live = true;
    api.gameDay(pick).then(
      (next) => {
        if (!live) return;
        if (scheduled.current === null && !next.started)
          scheduled.current = next.state.teams[next.user_side].pitcher.id;
        setError(null);
        void receive(next);
      },
      (reason: unknown) => {
        if (!live) return;
        if (viewRef.current === null) setNoGame(true);
        else setError(failure_text(reason));
      },
    );
    return () => {
      live = false;
    };
  }, [pick, receive, viewRef, setError, setNoGame]);
  return scheduled.current;
}

// "Sim Game": the staff plays it as the day simulation would.
function useSimGame(viewRef: { current: GameDayView | null }, { setBusy, setError }: Fields) {
  const shell = useShell();
  const push = useToast();
  return async () => {
    const v = viewRef.current;
    if (!v) return;
    setBusy("sim");
    setError(null);
    try {
      await api.setManaged(v.game_id, false);
      const state = await api.sim("day");
      const box = await api.boxScore(v.game_id);
      push(box_result_toast(box, v.user_side));
      shell.gameState(state);
      shell.go("home");
    } catch (reason) {
      setError(failure_text(reason));
    } finally {
      setBusy(null);
    }
  };
}

export function useGameDayView(speed: Speed) {
  const fields = useGameDayFields();
  const { setBusy, setError, setPause } = fields;
  const staging = useStaging();
  const { run: stage, skip: skip_staging } = staging;
  const { viewRef, receive } = useReceive(speed, fields, stage);
  const scheduled = useOpening(fields.pick, receive, viewRef, fields);
  const sim_game = useSimGame(viewRef, fields);

  // One request; a failure shows its text unchanged and ends the staging.
  const send = useCallback(
    async (kind: Busy, request: () => Promise<GameDayView>): Promise<GameDayView | null> => {
      setBusy(kind);
      setError(null);
      setPause(null);
      try {
        const next = await request();
        const staged = receive(next);
        setBusy(null);
        await staged;
        return next;
      } catch (reason) {
        setError(failure_text(reason));
        skip_staging();
        setBusy(null);
        return null;
      }
    },
    [receive, skip_staging, setBusy, setError, setPause],
  );

  const { view, pick, setPick, call, setCall, busy, pause, focus, setFocus, noGame, error } = fields;
  return {
    view,
    viewRef,
    pick,
    setPick,
    scheduled,
    call,
    setCall,
    busy,
    setBusy,
    pause,
    setPause,
    focus,
    setFocus,
    noGame,
    error,
    setError,
    staging,
    send,
    sim_game,
  };
}

export type GameDayState = ReturnType<typeof useGameDayView>;
