// The foot of League Setup's side panel: the save's name, why Start Game
// still waits, the button, and the last error. The name field takes the
// focus as the screen opens, so a name and Enter start the game.

import { useRef } from "react";
import { Button } from "../../kit/buttons";
import { Field } from "../../kit/inputs";
import { ErrorLine } from "../../kit/placeholders";
import { useFirstFocus } from "./universe_dialogs";

export function StartForm({
  saveName,
  onName,
  wait,
  ready,
  creating,
  error,
  onStart,
}: {
  saveName: string;
  onName: (name: string) => void;
  wait: string | null;
  ready: boolean;
  creating: boolean;
  error: string | null;
  onStart: () => void;
}) {
  const name_field = useRef<HTMLInputElement>(null);
  useFirstFocus(name_field);
  return (
    <form
      className="setup-side-foot"
      onSubmit={(e) => {
        e.preventDefault();
        onStart();
      }}
    >
      <Field label="Save name">
        <input ref={name_field} className="text-input" value={saveName} onChange={(e) => onName(e.target.value)} />
      </Field>
      {/* Above the button, so the button keeps its place as the text comes and goes. */}
      {wait !== null && !creating && <p className="button-wait">{wait}</p>}
      <Button type="submit" variant="primary" size="lg" busy={creating} disabled={!ready}>
        Start Game
      </Button>
      <ErrorLine error={error} />
    </form>
  );
}
