// League Setup, the way into a new game: the user picks a universe from the
// library (or imports one), sets the league rules, rearranges conferences and
// edits programs, names the save and starts it. Everything stays in memory
// until "Start Game" or "Save as Universe"; the universe it was loaded from
// is never changed. The library, the draft and the tabs each live in their
// own file; this screen joins them and starts the game.

import { useMemo, useState, type Dispatch, type SetStateAction } from "react";
import { api } from "../../api/client";
import type { Rules, Universe } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { PageHeader } from "../../kit/frame";
import { setNaming } from "../../naming/naming";
import type { NewGameProps } from "../../context/context";
import {
  can_start,
  change_of,
  clamp_field,
  conference_count,
  conference_problems,
  DEFAULT_RULES,
  start_wait,
} from "./league";
import { LeagueSummary } from "./league_summary";
import { SetupDialogs, type SetupDialog } from "./setup_dialogs";
import { SetupTabs } from "./setup_tabs";
import { StartForm } from "./start_form";
import { useTierPreview, useUniverseDraft, type UniverseDraft } from "./universe_draft";
import { useUniverseLibrary } from "./universe_library";
import "./newgame.css";

// The universe chosen from the library, the draft made of it and the tiers
// promotion would make of it. A newly loaded universe keeps the field within
// its schools, and texts such as the rounds of the field use its names.
function useSetupDraft(rules: Rules, setRules: Dispatch<SetStateAction<Rules>>, setError: (text: string) => void) {
  const library = useUniverseLibrary(setError, () => draft.stop_loading());
  const draft = useUniverseDraft(
    library,
    (universe) => setRules((r) => ({ ...r, field: clamp_field(r.field, universe.programs.length) })),
    setError,
  );
  const { tiers, tierError } = useTierPreview(rules.promotion, draft);
  setNaming(draft.detail?.naming ?? null);
  return { library, draft, tiers, tierError };
}

// What the draft changed, what is wrong with its conferences, how many
// there will be, and what the start still waits for.
function useLeagueCheck(rules: Rules, draft: UniverseDraft, tiers: Universe | null, saveName: string) {
  const { detail, conferences, programs } = draft;
  const promoting = rules.promotion > 0;
  const change = detail ? change_of(detail, conferences, programs, draft.edits) : null;
  const problems = useMemo(
    () => (promoting ? [] : conference_problems(conferences, programs)),
    [promoting, conferences, programs],
  );
  const count = conference_count(promoting, tiers, programs);
  const waiting = {
    loaded: detail !== null,
    saveName,
    problems: problems.length,
    waitingForTiers: promoting && tiers === null,
  };
  return { change, problems, count, waiting };
}

function SetupHead({ creating, onExit }: { creating: boolean; onExit: () => void }) {
  return (
    <div className="setup-head">
      <PageHeader
        eyebrow="New Game"
        title="League Setup"
        actions={
          // A save being made would be left open behind the menu.
          <Button disabled={creating} onClick={onExit}>
            Main Menu
          </Button>
        }
      />
    </div>
  );
}

export function LeagueSetupScreen({ onCreated, onExit }: NewGameProps) {
  const [rules, setRules] = useState<Rules>({ ...DEFAULT_RULES });
  const [saveName, setSaveName] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<string | null>(null);
  const [dialog, setDialog] = useState<SetupDialog>(null);

  const { library, draft, tiers, tierError } = useSetupDraft(rules, setRules, setError);
  const { change, problems, count, waiting } = useLeagueCheck(rules, draft, tiers, saveName);
  const ready = can_start({ ...waiting, creating });

  const start = () => {
    const universe = draft.universe();
    if (!ready || universe === null) return;
    setCreating(true);
    setError(null);
    api.createSave(saveName.trim(), universe, rules).then(onCreated, (reason: unknown) => {
      setCreating(false);
      setError(failure_text(reason));
    });
  };

  return (
    <div className="setup">
      <SetupHead creating={creating} onExit={onExit} />
      <div className="setup-body">
        <SetupTabs
          library={library}
          draft={draft}
          tiers={tiers}
          rules={rules}
          onRules={setRules}
          change={change}
          problems={problems.length}
          count={count}
          onDialog={setDialog}
          onEdit={setEditing}
        />
        <aside className="setup-side">
          <div className="setup-side-body">
            <LeagueSummary
              entry={library.entry}
              loading={draft.loading || library.entries === null}
              detail={draft.detail}
              change={change}
              schools={draft.programs.length}
              count={count}
              rules={rules}
              problems={problems}
            />
          </div>
          <StartForm
            saveName={saveName}
            onName={setSaveName}
            wait={start_wait(waiting)}
            ready={ready}
            creating={creating}
            error={error ?? tierError}
            onStart={start}
          />
        </aside>
      </div>
      <SetupDialogs
        draft={draft}
        change={change}
        editing={editing}
        onEdited={() => setEditing(null)}
        dialog={dialog}
        onClosed={() => setDialog(null)}
        onLibraryChanged={library.reload}
      />
    </div>
  );
}
