// Choose a Program: after a new save is made, the user picks the program to
// coach from every program of the league, looks at its money, facilities,
// best players and staff, names the new head coach and splits his 100
// points. "Main Menu" leaves without choosing; the shell closes the save.
// The list, the preview and the coach's form each have their own file.

import { ToastDock } from "../../kit/toast";
import { useEffect, useState } from "react";
import { api } from "../../api/client";
import { Loaded, useLoad } from "../../kit/load";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { PageHeader } from "../../kit/frame";
import type { ChooseProgramProps } from "../../context/context";
import { SchoolSwatch, useTeamTheme } from "../../theme/schools";
import { first_choice, type Points } from "./chooser";
import { CoachForm } from "./coach_form";
import { Preview } from "./program_preview";
import { ProgramList } from "./program_list";
import "./newgame.css";

export function ChooseProgramScreen({ game, onChosen, onExit }: ChooseProgramProps) {
  const list = useLoad(() => api.listPrograms(), game.save_id);
  const programs = list.data;
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // The most prestigious program is offered first.
  useEffect(() => {
    if (programs && selectedId === null) setSelectedId(first_choice(programs)?.id ?? null);
  }, [programs, selectedId]);

  const selected = programs?.find((p) => p.id === selectedId);
  useTeamTheme(selected?.colors);
  const preview = useLoad(
    () => (selectedId === null ? Promise.resolve(null) : api.programPreview(selectedId)),
    selectedId,
  );

  const take_over = (first: string, last: string, points: Points) => {
    if (!selected || busy) return;
    setBusy(true);
    setError(null);
    api.chooseProgram(selected.id, first, last, points).then(onChosen, (reason: unknown) => {
      setBusy(false);
      setError(failure_text(reason));
    });
  };

  return (
    <div className="chooser">
      <div className="chooser-head">
        <PageHeader
          eyebrow={game.name}
          title="Choose a Program"
          actions={
            <Button disabled={busy} onClick={onExit}>
              Main Menu
            </Button>
          }
        />
      </div>
      <div className="chooser-body">
        <ProgramList list={list} selectedId={selectedId} onSelect={setSelectedId} />
        <aside className="chooser-side" aria-label="Program preview">
          <div className="chooser-side-body">
            {selected && (
              <div className="chooser-preview-head">
                <SchoolSwatch colors={selected.colors} />
                <div>
                  <div className="eyebrow">{selected.conference}</div>
                  <div className="chooser-school">{selected.school}</div>
                  <div className="chooser-muted">{selected.nickname}</div>
                </div>
              </div>
            )}
            {selected && (
              <Loaded load={preview} rows={10}>
                {(p) => (p === null ? null : <Preview program={selected} preview={p} />)}
              </Loaded>
            )}
          </div>
          <CoachForm school={selected?.school} busy={busy} error={error} onTakeOver={take_over} />
        </aside>
      </div>
      <ToastDock />
    </div>
  );
}
