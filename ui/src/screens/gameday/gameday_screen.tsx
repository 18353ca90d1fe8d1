// The Game Day screen: the user's managed game, first as the pregame page
// (lineup and starter for today only), then live with the field, the
// play-by-play and the dugout. Every change goes through the Game Day
// commands; the screen keeps only what the user is choosing and how the
// plays are staged.

import { useCallback, useEffect, useRef, useState } from "react";
import { api } from "../../api/client";
import type { Action, CallKind, GameDayView, Pregame } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { Button, ConfirmButton } from "../../kit/buttons";
import { Page, PageHeader } from "../../kit/frame";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { useToast } from "../../kit/toast";
import { prefersReducedMotion } from "../../theme/motion";
import { useShell } from "../../context/context";
import { Dugout, type Focus } from "./dugout";
import { Final, LiveBoard, LineScore } from "./live";
import { plays_to_stage, speed_factor, stage_frames, type Speed } from "./plays";
import { PregamePage } from "./pregame";
import {
  advice_key,
  context_line,
  half_moved,
  result_toast,
  stop_reason,
  store_speed,
  store_stops,
  stored_speed,
  stored_stops,
  user_batting,
  type PauseReason,
  type Stops,
} from "./rules";
import { useStaging } from "./staging";
import "./gameday.css";

type Busy = "start" | "sim" | "call" | "end" | Action["kind"];
type Auto = "play" | "half";

const NO_PICK: Pregame = { starter: null, order: null };

// Keys belong to the control that has the keyboard focus.
function typing_in_control(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.closest("button, input, select, textarea, [role='listbox'], [role='dialog']")) return true;
  return target.isContentEditable;
}

export function GameDayScreen() {
  const shell = useShell();
  const push = useToast();
  const [view, setView] = useState<GameDayView | null>(null);
  const [pick, setPick] = useState<Pregame>(NO_PICK);
  const [call, setCall] = useState<CallKind>("normal");
  const [busy, setBusy] = useState<Busy | null>(null);
  const [auto, setAuto] = useState<Auto | null>(null);
  const [pause, setPause] = useState<PauseReason | null>(null);
  const [focus, setFocus] = useState<Focus | null>(null);
  const [noGame, setNoGame] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [speed, setSpeed] = useState<Speed>(stored_speed);
  const [stops, setStops] = useState<Stops>(stored_stops);
  const staging = useStaging();
  const { run: stage, skip: skip_staging } = staging;

  const viewRef = useRef<GameDayView | null>(null);
  const scheduled = useRef<number | null>(null);
  const noted = useRef(advice_key(null));
  const loop = useRef(0);
  const stopsRef = useRef(stops);
  stopsRef.current = stops;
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

  // A new view: show it, stage what's new, and tell the shell when the game
  // began or ended. Answers when the staging is over.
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
    [push, refresh_state, stage],
  );

  // Opening and every change of the pick.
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
  }, [pick, receive]);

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
    [receive, skip_staging],
  );

  const act = (action: Action) => {
    noted.current = advice_key(viewRef.current);
    void send(action.kind, () => api.gameAction(action));
  };

  const next_batter = () => act({ kind: "call", call });

  const stop_auto = useCallback(() => {
    loop.current++;
    setAuto(null);
  }, []);

  const run_auto = useCallback(
    async (mode: Auto) => {
      const token = ++loop.current;
      setAuto(mode);
      const first = viewRef.current;
      if (!first) return;
      noted.current = advice_key(first);
      const from = { inning: first.state.inning, top: first.state.top };
      let step = 0;
      while (loop.current === token) {
        const now = viewRef.current;
        if (!now || now.state.over) break;
        if (step > 0 && mode === "half" && half_moved(from, now)) break;
        if (step > 0 && mode === "play") {
          const reason = stop_reason(now, noted.current, stopsRef.current);
          if (reason) {
            setPause(reason);
            break;
          }
        }
        step++;
        const action: Action = mode === "play" ? { kind: "call", call: "normal" } : { kind: "staff" };
        const got = await send(mode === "play" ? "call" : "staff", () => api.gameAction(action));
        if (!got) break;
      }
      if (loop.current === token) {
        loop.current++;
        setAuto(null);
      }
    },
    [send],
  );

  // "Sim Game": the staff plays it as the day simulation would.
  const sim_game = async () => {
    const v = viewRef.current;
    if (!v) return;
    setBusy("sim");
    setError(null);
    try {
      await api.setManaged(v.game_id, false);
      const state = await api.sim("day");
      const box = await api.boxScore(v.game_id);
      const us = v.user_side;
      const them = us === 0 ? 1 : 0;
      const ours = box.teams[us].runs;
      const theirs = box.teams[them].runs;
      const won = ours > theirs;
      push({
        title: `${won ? "W" : "L"} ${ours}-${theirs} ${us === 1 ? "vs" : "at"} ${box.teams[them].school}`,
        tone: won ? "good" : "bad",
      });
      shell.gameState(state);
      shell.go("home");
    } catch (reason) {
      setError(failure_text(reason));
    } finally {
      setBusy(null);
    }
  };

  const take_advice = () => {
    const advice = viewRef.current?.state.advice;
    if (!advice) return;
    if (advice.kind === "call") setCall(advice.call);
    else act(advice);
  };

  // The live page's keys.
  const keys = useRef<(event: KeyboardEvent) => void>(() => undefined);
  keys.current = (event: KeyboardEvent) => {
    const v = viewRef.current;
    if (!v || !v.started || event.ctrlKey || event.metaKey || event.altKey || typing_in_control(event.target)) return;
    const key = event.key;
    const idle = busy === null && !staging.running;
    if (v.state.over) {
      if (key === "Enter") {
        event.preventDefault();
        shell.gameFinished();
      }
      return;
    }
    if (key === "p" || key === "P") {
      event.preventDefault();
      if (auto) stop_auto();
      else if (idle) void run_auto("play");
    } else if (key === "d" || key === "D") {
      event.preventDefault();
      if (v.state.advice && idle && !auto) take_advice();
    } else if (key === "Enter" || key === " ") {
      event.preventDefault();
      if (auto) stop_auto();
      else if (staging.running) staging.skip();
      else if (busy === null) next_batter();
    }
  };
  useEffect(() => {
    const on_key = (event: KeyboardEvent) => keys.current(event);
    window.addEventListener("keydown", on_key);
    return () => window.removeEventListener("keydown", on_key);
  }, []);

  useEffect(() => () => void loop.current++, []);

  const record_eyebrow = shell.header.record
    ? `${shell.header.eyebrow} · ${shell.header.record}`
    : shell.header.eyebrow;

  if (noGame) {
    return (
      <Page className="gd-page">
        <PageHeader eyebrow={record_eyebrow} title="Game Day" />
        <Empty title="No game today" />
      </Page>
    );
  }
  if (!view) {
    return (
      <Page className="gd-page">
        <PageHeader eyebrow={record_eyebrow} title="Game Day" />
        <Skeleton rows={10} />
      </Page>
    );
  }

  const over = view.state.over;
  const title = over ? "Final" : `${view.teams[0].school} at ${view.teams[1].school}`;
  const locked = busy !== null || staging.running || auto !== null;

  let actions;
  if (!view.started) {
    actions = (
      <>
        <ConfirmButton
          confirm="Staff Plays It"
          disabled={busy !== null}
          busy={busy === "sim"}
          onConfirm={() => void sim_game()}
        >
          Sim Game
        </ConfirmButton>
        <Button
          variant="primary"
          disabled={busy !== null}
          busy={busy === "start"}
          onClick={() => void send("start", () => api.startGame(pick))}
        >
          Play Ball
        </Button>
      </>
    );
  } else if (over) {
    actions = (
      <Button variant="primary" onClick={() => shell.gameFinished()}>
        Done
      </Button>
    );
  } else {
    actions = (
      <>
        <Button
          disabled={locked}
          busy={busy === "staff" && auto === "half"}
          title="The staff manages through the half-inning"
          onClick={() => void run_auto("half")}
        >
          Sim Inning
        </Button>
        <ConfirmButton
          confirm="Staff Finishes It"
          disabled={locked}
          busy={busy === "end"}
          onConfirm={() => void send("end", () => api.gameSim("end"))}
        >
          Sim to End
        </ConfirmButton>
        {auto === "play" ? (
          <Button onClick={stop_auto}>Pause</Button>
        ) : (
          <Button
            disabled={locked}
            title="Plays on until a decision comes up (P)"
            onClick={() => void run_auto("play")}
          >
            Play
          </Button>
        )}
        <Button variant="primary" disabled={locked} busy={busy === "call" && auto === null} onClick={next_batter}>
          Next Batter
        </Button>
      </>
    );
  }

  const batting = user_batting(view);

  return (
    <Page className="gd-page">
      <PageHeader
        eyebrow={context_line(record_eyebrow, view)}
        title={title}
        actions={<div className="gd-actions">{actions}</div>}
      />
      <ErrorLine error={error} />
      {!view.started ? (
        <PregamePage view={view} pick={pick} scheduled={scheduled.current} busy={busy !== null} onPick={setPick} />
      ) : (
        <div className={over ? "gd-live is-final" : "gd-live"}>
          <div className="gd-main">
            <LineScore view={view} />
            {over ? (
              <Final view={view} />
            ) : (
              <LiveBoard
                view={view}
                call={call}
                onCall={setCall}
                frame={staging.frame}
                onSkip={staging.skip}
                status={auto !== null ? "Playing" : pause ? `Paused · ${pause}` : null}
                focus={focus}
                onFocus={setFocus}
                canAct={!locked}
                onDoIt={take_advice}
                speed={speed}
                onSpeed={(s) => {
                  setSpeed(s);
                  store_speed(s);
                }}
                stops={stops}
                onStops={(s) => {
                  setStops(s);
                  store_stops(s);
                }}
              />
            )}
          </div>
          <Dugout
            key={`${view.state.inning}:${view.state.top}:${over}`}
            view={view}
            batting={batting}
            focus={focus}
            busy={busy}
            locked={locked}
            onAction={act}
          />
        </div>
      )}
    </Page>
  );
}
