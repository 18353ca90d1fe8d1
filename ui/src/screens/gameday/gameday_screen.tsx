// The Game Day screen: the user's managed game, first as the pregame page
// (lineup and starter for today only), then live with the field, the
// play-by-play and the dugout. Every change goes through the Game Day
// commands; the screen keeps only what the user is choosing and how the
// plays are staged. What it holds, auto-play, the header's buttons, the keys
// and the live page each have their own file; this joins them.

import { useRef, useState } from "react";
import { api } from "../../api/client";
import type { Action } from "../../api/commands";
import { Page, PageHeader } from "../../kit/frame";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { useShell } from "../../context/context";
import { useAutoPlay } from "./auto_play";
import { GameActions } from "./game_actions";
import { useGameDayView, type GameDayState } from "./game_day_view";
import { key_command, typing_in_control, useWindowKeys } from "./keys";
import { LiveGame } from "./live_game";
import type { Speed } from "./plays";
import { PregamePage } from "./pregame";
import { context_line, stored_speed, stored_stops, type Stops } from "./rules";
import "./gameday.css";

type AutoPlay = ReturnType<typeof useAutoPlay>;

// The user's moves in the live game: an action, the next batter under the
// chosen call, or what the staff advises.
function useMoves(game: GameDayState, note: AutoPlay["note"]) {
  const { viewRef, send } = game;
  const act = (action: Action) => {
    note(viewRef.current);
    void send(action.kind, () => api.gameAction(action));
  };
  const next_batter = () => act({ kind: "call", call: game.call });

  const take_advice = () => {
    const advice = viewRef.current?.state.advice;
    if (!advice) return;
    if (advice.kind === "call") game.setCall(advice.call);
    else act(advice);
  };
  return { act, next_batter, take_advice };
}

// What the live page's keys do. The handler is renewed each render so it
// reads what the page is doing now.
function useLiveKeys(game: GameDayState, play: AutoPlay, moves: { next_batter: () => void; take_advice: () => void }) {
  const shell = useShell();
  const { viewRef, busy, staging } = game;
  const keys = useRef<(event: KeyboardEvent) => void>(() => undefined);
  keys.current = (event: KeyboardEvent) => {
    const v = viewRef.current;
    if (!v || !v.started || event.ctrlKey || event.metaKey || event.altKey || typing_in_control(event.target)) return;
    const command = key_command(event.key, {
      over: v.state.over,
      auto: play.auto !== null,
      staging: staging.running,
      busy: busy !== null,
      advice: v.state.advice != null,
    });
    if (command === "ignore") return;
    event.preventDefault();
    if (command === "finish") shell.gameFinished();
    else if (command === "stop") play.stop_auto();
    else if (command === "play") void play.run_auto("play");
    else if (command === "advice") moves.take_advice();
    else if (command === "skip") staging.skip();
    else if (command === "next") moves.next_batter();
  };
  useWindowKeys(keys);
}

// Before the day's view arrives, or when there is no game to manage.
function GameDayWaiting({ eyebrow, noGame }: { eyebrow: string; noGame: boolean }) {
  return (
    <Page className="gd-page">
      <PageHeader eyebrow={eyebrow} title="Game Day" />
      {noGame ? <Empty title="No game today" /> : <Skeleton rows={10} />}
    </Page>
  );
}

export function GameDayScreen() {
  const shell = useShell();
  const [speed, setSpeed] = useState<Speed>(stored_speed);
  const [stops, setStops] = useState<Stops>(stored_stops);
  const game = useGameDayView(speed);
  const { view, busy, staging, send } = game;
  const play = useAutoPlay(game, stops);
  const { auto, run_auto, stop_auto } = play;

  const { act, next_batter, take_advice } = useMoves(game, play.note);
  useLiveKeys(game, play, { next_batter, take_advice });

  const record_eyebrow = shell.header.record
    ? `${shell.header.eyebrow} · ${shell.header.record}`
    : shell.header.eyebrow;

  if (game.noGame || !view) return <GameDayWaiting eyebrow={record_eyebrow} noGame={game.noGame} />;

  const over = view.state.over;
  const locked = busy !== null || staging.running || auto !== null;
  const actions = (
    <GameActions
      started={view.started}
      over={over}
      busy={busy}
      auto={auto}
      locked={locked}
      onSim={() => void game.sim_game()}
      onStart={() => void send("start", () => api.startGame(game.pick))}
      onDone={() => shell.gameFinished()}
      onSimInning={() => void run_auto("half")}
      onSimToEnd={() => void send("end", () => api.gameSim("end"))}
      onPlay={() => void run_auto("play")}
      onPause={stop_auto}
      onNext={next_batter}
    />
  );

  return (
    <Page className="gd-page">
      <PageHeader
        eyebrow={context_line(record_eyebrow, view)}
        title={over ? "Final" : `${view.teams[0].school} at ${view.teams[1].school}`}
        actions={<div className="gd-actions">{actions}</div>}
      />
      <ErrorLine error={game.error} />
      {!view.started ? (
        <PregamePage
          view={view}
          pick={game.pick}
          scheduled={game.scheduled}
          busy={busy !== null}
          onPick={game.setPick}
        />
      ) : (
        <LiveGame
          view={view}
          game={game}
          auto={auto}
          locked={locked}
          speed={speed}
          onSpeed={setSpeed}
          stops={stops}
          onStops={setStops}
          onAction={act}
          onDoIt={take_advice}
        />
      )}
    </Page>
  );
}
