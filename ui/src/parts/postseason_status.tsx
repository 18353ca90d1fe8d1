// The line that tells the user where his program stands in the postseason,
// shown on Home and on the Postseason screen.

import type { PostseasonRun } from "../api/commands";
import { currentNaming } from "../naming/naming";
import { run_sentence } from "./postseason_run";
import "./screen_parts.css";

export function PostseasonStatus({ run }: { run: PostseasonRun | null }) {
  if (run === null) return null;
  const tone =
    run.kind === "eliminated" || run.kind === "missed_field" ? " is-out" : run.kind === "champion" ? " is-won" : "";
  return (
    <section className={`postseason-status${tone}`} aria-label="Your program">
      <span className="eyebrow">Your program</span>
      <span>{run_sentence(run, `${currentNaming().playoff} field`)}</span>
    </section>
  );
}
