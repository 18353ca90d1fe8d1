// The live page of Game Day once the game has begun: the line score over the
// field board (or the final), with the dugout beside it. The dugout starts
// afresh each half-inning, so its tab follows who is batting. Where the page
// stacks the dugout under the board, a pick on the field brings the dugout
// into sight and a substitution sent from it brings the calls back.

import { useEffect, useRef } from "react";
import type { Action, GameDayView } from "../../api/commands";
import { reveal } from "../../kit/reveal";
import type { Auto } from "./auto_play";
import { Dugout } from "./dugout";
import type { GameDayState } from "./game_day_view";
import { Final, LiveBoard, LineScore } from "./live";
import type { Speed } from "./plays";
import { store_speed, store_stops, user_batting, type Stops } from "./rules";

export function LiveGame({
  view,
  game,
  auto,
  locked,
  speed,
  onSpeed,
  stops,
  onStops,
  onAction,
  onDoIt,
}: {
  view: GameDayView;
  game: GameDayState;
  auto: Auto | null;
  locked: boolean;
  speed: Speed;
  onSpeed: (speed: Speed) => void;
  stops: Stops;
  onStops: (stops: Stops) => void;
  onAction: (action: Action) => void;
  onDoIt: () => void;
}) {
  const over = view.state.over;
  const live = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (game.focus) reveal(live.current?.querySelector(".gd-dugout"));
  }, [game.focus]);
  return (
    <div className={over ? "gd-live is-final" : "gd-live"} ref={live}>
      <div className="gd-main">
        <LineScore view={view} />
        {over ? (
          <Final view={view} />
        ) : (
          <LiveBoard
            view={view}
            call={game.call}
            onCall={game.setCall}
            frame={game.staging.frame}
            onSkip={game.staging.skip}
            status={auto !== null ? "Playing" : game.pause ? `Paused · ${game.pause}` : null}
            focus={game.focus}
            onFocus={game.setFocus}
            canAct={!locked}
            onDoIt={onDoIt}
            speed={speed}
            onSpeed={(s) => {
              onSpeed(s);
              store_speed(s);
            }}
            stops={stops}
            onStops={(s) => {
              onStops(s);
              store_stops(s);
            }}
          />
        )}
      </div>
      <Dugout
        key={`${view.state.inning}:${view.state.top}:${over}`}
        view={view}
        batting={user_batting(view)}
        focus={game.focus}
        busy={game.busy}
        locked={locked}
        onAction={(action) => {
          onAction(action);
          reveal(live.current?.querySelector(".gd-call"));
        }}
      />
    </div>
  );
}
