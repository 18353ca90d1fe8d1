// The browser's Back button inside the game: it goes back a page in the game
// instead of leaving it.

import { useEffect } from "react";

export const BACK_EVENT = "tovrane-back";

// The browser's Back button, over the bridge, would leave the game for the
// page before it. One entry of our own stays on top of the history: Back
// takes it, it is put back, and the game shell goes back a page instead.
export function useBackButton(): void {
  useEffect(() => {
    const guard = { tovrane: "back-guard" };
    if ((window.history.state as typeof guard | null)?.tovrane !== guard.tovrane) window.history.pushState(guard, "");
    const on_pop = () => {
      window.history.pushState(guard, "");
      window.dispatchEvent(new Event(BACK_EVENT));
    };
    window.addEventListener("popstate", on_pop);
    return () => window.removeEventListener("popstate", on_pop);
  }, []);
}
