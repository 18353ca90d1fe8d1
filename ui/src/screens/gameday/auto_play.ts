// Auto-play on the live page: "Play" goes on pitch by pitch until a stop the
// user chose comes up, "Sim Inning" lets the staff manage to the end of the
// half. Each run holds a token; pausing, a newer run or leaving the screen
// spends it, and a run whose token is spent ends at its next step.

import { useCallback, useEffect, useRef, useState } from "react";
import { api } from "../../api/client";
import type { Action, GameDayView } from "../../api/commands";
import type { GameDayState } from "./game_day_view";
import { advice_key, half_moved, stop_reason, type Stops } from "./rules";

export type Auto = "play" | "half";

export function useAutoPlay(game: Pick<GameDayState, "viewRef" | "send" | "setPause">, stops: Stops) {
  const { viewRef, send, setPause } = game;
  const [auto, setAuto] = useState<Auto | null>(null);
  const loop = useRef(0);
  // The advice already seen, so a stop for it does not come twice.
  const noted = useRef(advice_key(null));
  const stopsRef = useRef(stops);
  stopsRef.current = stops;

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
    [send, viewRef, setPause],
  );

  useEffect(() => () => void loop.current++, []);

  // A decision the user makes by hand counts as seen.
  const note = (view: GameDayView | null) => {
    noted.current = advice_key(view);
  };

  return { auto, run_auto, stop_auto, note };
}
