// The main column of League Setup: the three tabs (the universe library, the
// league's rules, the conference board) and which of them is shown. What
// they edit is held by the screen and its hooks.

import { useState } from "react";
import type { Rules, Universe } from "../../api/commands";
import { Segmented } from "../../kit/inputs";
import { ConferencesTab } from "./conferences_tab";
import type { Change } from "./league";
import { RulesEditor } from "./rules_editor";
import type { SetupDialog } from "./setup_dialogs";
import type { UniverseDraft } from "./universe_draft";
import type { UniverseLibrary } from "./universe_library";
import { UniverseTab } from "./universe_tab";

type Tab = "universe" | "rules" | "conferences";
const TABS = [
  { value: "universe", label: "Universe" },
  { value: "rules", label: "Rules" },
  { value: "conferences", label: "Conferences" },
];

export function SetupTabs({
  library,
  draft,
  tiers,
  rules,
  onRules,
  change,
  problems,
  count,
  onDialog,
  onEdit,
}: {
  library: UniverseLibrary;
  draft: UniverseDraft;
  tiers: Universe | null;
  rules: Rules;
  onRules: (rules: Rules) => void;
  change: Change | null;
  problems: number;
  count: number;
  onDialog: (dialog: SetupDialog) => void;
  onEdit: (school: string) => void;
}) {
  const [tab, setTab] = useState<Tab>("universe");
  return (
    <main className="setup-main">
      <div className="setup-tabs">
        <Segmented label="Setup" value={tab} options={TABS} onChange={(v) => setTab(v as Tab)} />
      </div>
      {tab === "universe" && <UniverseTab library={library} onImport={() => onDialog("import")} />}
      {tab === "rules" && (
        <RulesEditor
          rules={rules}
          onChange={onRules}
          programs={draft.detail ? draft.programs.length : Number.POSITIVE_INFINITY}
          conferences={count}
        />
      )}
      {tab === "conferences" && (
        <ConferencesTab
          draft={draft}
          tiers={tiers}
          promoting={rules.promotion > 0}
          change={change}
          problems={problems}
          count={count}
          onSave={() => onDialog("save")}
          onEdit={onEdit}
        />
      )}
    </main>
  );
}
