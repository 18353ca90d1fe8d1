// The line that tells the user where his program stands in the postseason,
// shown on Home and on the Postseason screen.

import type { PostseasonRun } from "../api/commands";
import { currentNaming } from "../naming/naming";
import { run_sentence } from "./postseason_run";
import "./screen_parts.css";

// With `onBracket`, the bracket the sentence names is a link to it.
export function PostseasonStatus({
  run,
  onBracket,
}: {
  run: PostseasonRun | null;
  onBracket?: (() => void) | undefined;
}) {
  if (run === null) return null;
  const tone =
    run.kind === "eliminated" || run.kind === "missed_field" ? " is-out" : run.kind === "champion" ? " is-won" : "";
  const text = run_sentence(run, `${currentNaming().playoff} field`);
  const at = onBracket && run.bracket !== null ? text.indexOf(run.bracket) : -1;
  return (
    <section className={`postseason-status${tone}`} aria-label="Your program">
      <span className="eyebrow">Your program</span>
      {at < 0 || run.bracket === null ? (
        <span>{text}</span>
      ) : (
        <span>
          {text.slice(0, at)}
          <button type="button" className="link-button" onClick={onBracket}>
            {run.bracket}
          </button>
          {text.slice(at + run.bracket.length)}
        </span>
      )}
    </section>
  );
}
