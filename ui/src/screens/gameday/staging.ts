// Plays the staging frames one after another on timers. `run` answers a
// promise that settles when the last frame is done or the staging is
// skipped, so auto-play can wait for the field before its next step.

import { useCallback, useEffect, useRef, useState } from "react";
import type { Frame } from "./plays";

export type Staging = {
  frame: Frame | null;
  running: boolean;
  run: (frames: readonly Frame[]) => Promise<void>;
  skip: () => void;
};

export function useStaging(): Staging {
  const [frame, setFrame] = useState<Frame | null>(null);
  const timer = useRef<number | null>(null);
  const done = useRef<(() => void) | null>(null);

  const skip = useCallback(() => {
    if (timer.current !== null) window.clearTimeout(timer.current);
    timer.current = null;
    setFrame(null);
    const finish = done.current;
    done.current = null;
    finish?.();
  }, []);

  const run = useCallback(
    (frames: readonly Frame[]) => {
      skip();
      if (frames.length === 0) return Promise.resolve();
      return new Promise<void>((resolve) => {
        done.current = resolve;
        const show = (i: number) => {
          const f = frames[i];
          if (!f) {
            skip();
            return;
          }
          setFrame(f);
          timer.current = window.setTimeout(() => show(i + 1), f.ms);
        };
        show(0);
      });
    },
    [skip],
  );

  useEffect(() => skip, [skip]);

  return { frame, running: frame !== null, run, skip };
}
