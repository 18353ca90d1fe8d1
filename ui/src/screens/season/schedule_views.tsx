// The Schedule entry: in the preseason the user's season as series, where
// opponents can be swapped, with a switch to the list of games; in every
// other phase the list of games alone.

import { useState } from "react";
import { Segmented } from "../../kit/inputs";
import { useShell } from "../../context/context";
import { ScheduleScreen } from "./schedule_screen";
import { SwapScreen } from "./swap_screen";

type View = "series" | "games";

const VIEWS = [
  { value: "series", label: "Series" },
  { value: "games", label: "Games" },
] as const;

export function ScheduleViews() {
  const shell = useShell();
  const [view, setView] = useState<View>("series");
  if (shell.game.phase !== "preseason") return <ScheduleScreen />;
  const control = (
    <Segmented label="Schedule view" size="sm" options={VIEWS} value={view} onChange={(v) => setView(v as View)} />
  );
  return view === "series" ? <SwapScreen lead={control} /> : <ScheduleScreen lead={control} />;
}
