// League Setup, the way into a new game: the user picks a universe from the
// library (or imports one), sets the league rules, rearranges conferences and
// edits programs, names the save and starts it. Everything stays in memory
// until "Start Game" or "Save as Universe"; the universe it was loaded from
// is never changed. Answers that arrive after what they were asked for has
// changed are dropped.

import { useEffect, useMemo, useRef, useState } from "react";
import { api } from "../../api/client";
import type { Rules, Universe, UniverseEntry, UniverseProgram } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { Button, ConfirmButton } from "../../kit/buttons";
import { KeyValues, PageHeader } from "../../kit/frame";
import { Field, Segmented } from "../../kit/inputs";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { useToast } from "../../kit/toast";
import { setNaming } from "../../naming/naming";
import type { NewGameProps } from "../../context/context";
import { ConferenceBoard } from "./conference_board";
import {
  change_of,
  clamp_field,
  conference_count,
  conference_problems,
  DEFAULT_RULES,
  new_conference,
  screen_universe,
  start_wait,
  store_edit,
  tiered,
  working_copies,
  type WorkingConference,
  type WorkingProgram,
} from "./league";
import { ProgramDialog } from "./program_dialog";
import { invites_on, on_off, promotion_summary, season_games } from "./rules";
import { RulesEditor } from "./rules_editor";
import { ImportUniverseDialog, SaveUniverseDialog, useFirstFocus } from "./universe_dialogs";
import "./newgame.css";

const BUILTIN = "builtin";

type Tab = "universe" | "rules" | "conferences";
const TABS = [
  { value: "universe", label: "Universe" },
  { value: "rules", label: "Rules" },
  { value: "conferences", label: "Conferences" },
];

const UNIVERSE_COLUMNS: Column<UniverseEntry>[] = [
  {
    key: "name",
    label: "Universe",
    sort: (e) => e.name,
    render: (e) => (
      <span className="universe-cell">
        <strong>{e.name}</strong>
        {e.error !== null ? (
          <span className="problem-text">{e.error}</span>
        ) : (
          <span className="universe-kind">{e.builtin ? "Built-in" : "Your files"}</span>
        )}
      </span>
    ),
  },
  {
    key: "schools",
    label: "Schools",
    align: "right",
    width: 110,
    sort: (e) => e.programs,
    render: (e) => (e.error !== null ? "—" : e.programs),
  },
  {
    key: "conferences",
    label: "Conferences",
    align: "right",
    width: 130,
    sort: (e) => e.conferences,
    render: (e) => (e.error !== null ? "—" : e.conferences),
  },
];

export function LeagueSetupScreen({ onCreated, onExit }: NewGameProps) {
  const toast = useToast();
  // The library list, and how many times it has answered: every answer asks
  // for the selected universe again.
  const [entries, setEntries] = useState<UniverseEntry[] | null>(null);
  const [listError, setListError] = useState<string | null>(null);
  const [listed, setListed] = useState(0);
  const [reloads, setReloads] = useState(0);
  const select_next = useRef<string | null>(null);
  const [selected, setSelected] = useState(BUILTIN);

  const [detail, setDetail] = useState<Universe | null>(null);
  const [loadingDetail, setLoadingDetail] = useState(true);
  const [conferences, setConferences] = useState<WorkingConference[]>([]);
  const [programs, setPrograms] = useState<WorkingProgram[]>([]);
  const [edits, setEdits] = useState<ReadonlyMap<string, UniverseProgram>>(new Map());
  const [editing, setEditing] = useState<string | null>(null);
  const [shownConference, setShownConference] = useState<string | null>(null);
  const added = useRef(0);

  const [rules, setRules] = useState<Rules>({ ...DEFAULT_RULES });
  const [tiers, setTiers] = useState<Universe | null>(null);
  const [tierError, setTierError] = useState<string | null>(null);
  const [tab, setTab] = useState<Tab>("universe");
  const [saveName, setSaveName] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [busy, setBusy] = useState<"delete" | "show" | null>(null);
  const [dialog, setDialog] = useState<"import" | "save" | null>(null);
  const name_field = useRef<HTMLInputElement>(null);
  useFirstFocus(name_field);

  // Texts such as the rounds of the field use the chosen universe's names.
  setNaming(detail?.naming ?? null);

  useEffect(() => {
    let live = true;
    setListError(null);
    api.listUniverses().then(
      (list) => {
        if (!live) return;
        const wanted = select_next.current;
        select_next.current = null;
        setEntries(list);
        setSelected((now) => wanted ?? (list.some((e) => e.id === now) ? now : BUILTIN));
        setListed((n) => n + 1);
      },
      (reason: unknown) => {
        if (!live) return;
        const text = failure_text(reason);
        setEntries((now) => now ?? []);
        setListError(text);
        setError(text);
        setLoadingDetail(false);
      },
    );
    return () => {
      live = false;
    };
  }, [reloads]);

  const entry = entries?.find((e) => e.id === selected);

  useEffect(() => {
    if (listed === 0) return;
    const chosen = entries?.find((e) => e.id === selected);
    setDetail(null);
    setConferences([]);
    setPrograms([]);
    setEdits(new Map());
    setShownConference(null);
    if (!chosen || chosen.error !== null) {
      setLoadingDetail(false);
      return;
    }
    let live = true;
    setLoadingDetail(true);
    api.universeDetail(chosen.id).then(
      (universe) => {
        if (!live) return;
        const copies = working_copies(universe);
        setDetail(universe);
        setConferences(copies.conferences);
        setPrograms(copies.programs);
        setRules((r) => ({ ...r, field: clamp_field(r.field, universe.programs.length) }));
        setLoadingDetail(false);
      },
      (reason: unknown) => {
        if (!live) return;
        setLoadingDetail(false);
        setError(failure_text(reason));
      },
    );
    return () => {
      live = false;
    };
    // The list's answer count stands for the list itself.
  }, [selected, listed]);

  const promoting = rules.promotion > 0;

  // The last preview stays up while a newer one is asked for, so an edit
  // does not blank the board; it goes only with the format or the universe.
  useEffect(() => {
    if (!promoting || detail === null) {
      setTiers(null);
      setTierError(null);
      return;
    }
    let live = true;
    api.tierUniverse(screen_universe(detail, conferences, programs, edits)).then(
      (answer) => {
        if (!live) return;
        setTiers(answer);
        setTierError(null);
      },
      (reason: unknown) => live && setTierError(failure_text(reason)),
    );
    return () => {
      live = false;
    };
  }, [promoting, rules.promotion, detail, conferences, programs, edits]);

  const change = detail ? change_of(detail, conferences, programs, edits) : null;
  const problems = useMemo(
    () => (promoting ? [] : conference_problems(conferences, programs)),
    [promoting, conferences, programs],
  );
  const count = conference_count(promoting, tiers, programs);
  const can_start =
    detail !== null && saveName.trim() !== "" && problems.length === 0 && (!promoting || tiers !== null) && !creating;
  const wait = start_wait({
    loaded: detail !== null,
    saveName,
    problems: problems.length,
    waitingForTiers: promoting && tiers === null,
  });

  const universe_of_screen = (name?: string) =>
    detail ? screen_universe(detail, conferences, programs, edits, name) : null;

  const reload = (select?: string) => {
    select_next.current = select ?? null;
    setReloads((n) => n + 1);
  };

  const start = () => {
    const universe = universe_of_screen();
    if (!can_start || universe === null) return;
    setCreating(true);
    setError(null);
    api.createSave(saveName.trim(), universe, rules).then(onCreated, (reason: unknown) => {
      setCreating(false);
      setError(failure_text(reason));
    });
  };

  const delete_selected = () => {
    const doomed = entry;
    if (!doomed || doomed.builtin) return;
    setBusy("delete");
    api.deleteUniverse(doomed.id).then(
      () => {
        setBusy(null);
        toast({ title: "Universe deleted", body: doomed.name });
        reload();
      },
      (reason: unknown) => {
        setBusy(null);
        setError(failure_text(reason));
      },
    );
  };

  const show_files = () => {
    setBusy("show");
    api.showUniverseFiles(entry && !entry.builtin ? entry.id : BUILTIN).then(
      () => setBusy(null),
      (reason: unknown) => {
        setBusy(null);
        setError(failure_text(reason));
      },
    );
  };

  const reset = () => {
    if (!detail) return;
    const copies = working_copies(detail);
    setConferences(copies.conferences);
    setPrograms(copies.programs);
    setEdits(new Map());
  };

  const add_conference = () => {
    added.current += 1;
    const fresh = new_conference(conferences, added.current);
    setConferences((list) => [...list, fresh]);
    setShownConference(fresh.key);
  };

  const editing_program =
    editing !== null && detail ? (edits.get(editing) ?? detail.programs.find((p) => p.school === editing)) : undefined;

  const board_view = detail && promoting ? (tiers ? tiered(detail, tiers, programs) : null) : { conferences, programs };

  const summary = (
    <section className="setup-summary" aria-label="League">
      <div className="eyebrow">League</div>
      {entry?.error != null ? (
        <p className="problem-text">{entry.error}</p>
      ) : loadingDetail || entries === null ? (
        <Skeleton rows={8} />
      ) : detail === null ? (
        <p className="setup-muted">No universe loaded</p>
      ) : (
        <KeyValues
          pairs={[
            ["Universe", change?.changed ? `${detail.name} · ${change.word}` : detail.name],
            ["Schools", programs.length],
            [promoting ? "Tiers" : "Conferences", count],
            ["Field", rules.field],
            ["Season", `${season_games(rules.midweek_games)} games`],
            ["Coach firing", on_off(rules.coach_firing)],
            ["Promotion", promotion_summary(rules.promotion)],
            ["Conference invites", on_off(invites_on(rules))],
          ]}
        />
      )}
      {problems.length > 0 && (
        <ul className="problem-list" aria-label="Problems">
          {problems.map((p) => (
            <li key={p}>{p}</li>
          ))}
        </ul>
      )}
    </section>
  );

  const universe_tab = (
    <>
      <div className="setup-toolbar">
        <Button onClick={() => setDialog("import")}>Import</Button>
        <Button busy={busy === "show"} onClick={show_files}>
          Show Files
        </Button>
        {entry && !entry.builtin && (
          <ConfirmButton
            confirm={`Delete ${entry.name}`}
            confirmVariant="danger"
            busy={busy === "delete"}
            onConfirm={delete_selected}
          >
            Delete
          </ConfirmButton>
        )}
        <span className="setup-toolbar-note">
          {entries === null ? "" : `${entries.length} universe${entries.length === 1 ? "" : "s"}`}
        </span>
      </div>
      {listError !== null ? (
        <div className="retry-line">
          <ErrorLine error={listError} />
          <Button size="sm" onClick={() => reload()}>
            Retry
          </Button>
        </div>
      ) : entries === null ? (
        <Skeleton rows={4} />
      ) : (
        <DataTable
          label="Universes"
          columns={UNIVERSE_COLUMNS}
          rows={entries}
          rowKey={(e) => e.id}
          selectedKey={selected}
          onSelect={(e) => setSelected(e.id)}
        />
      )}
    </>
  );

  const conferences_tab = (
    <>
      <div className="setup-toolbar">
        {change?.changed && (
          <>
            <Button disabled={problems.length > 0} onClick={() => setDialog("save")}>
              Save as Universe
            </Button>
            <Button onClick={reset}>Reset</Button>
          </>
        )}
        <span className="setup-toolbar-note">
          {promoting ? "Sorted by prestige · " : ""}
          {count} {promoting ? "tiers" : "conferences"}
        </span>
      </div>
      {detail === null ? (
        loadingDetail ? (
          <Skeleton rows={8} />
        ) : (
          <Empty title="No universe loaded" />
        )
      ) : board_view === null ? (
        <Skeleton rows={8} />
      ) : (
        <ConferenceBoard
          mode={promoting ? "tier" : "free"}
          conferences={board_view.conferences}
          programs={board_view.programs}
          selected={shownConference}
          onSelect={setShownConference}
          onRename={(key, abbrev, name) =>
            setConferences((list) => list.map((c) => (c.key === key ? { ...c, abbrev, name } : c)))
          }
          onMove={(program, conference) =>
            setPrograms((list) => list.map((p) => (p.key === program ? { ...p, conference } : p)))
          }
          onAdd={add_conference}
          onRemove={(key) => setConferences((list) => list.filter((c) => c.key !== key))}
          onEdit={setEditing}
        />
      )}
    </>
  );

  return (
    <div className="setup">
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
      <div className="setup-body">
        <main className="setup-main">
          <div className="setup-tabs">
            <Segmented label="Setup" value={tab} options={TABS} onChange={(v) => setTab(v as Tab)} />
          </div>
          {tab === "universe" && universe_tab}
          {tab === "rules" && (
            <RulesEditor
              rules={rules}
              onChange={setRules}
              programs={detail ? programs.length : Number.POSITIVE_INFINITY}
              conferences={count}
            />
          )}
          {tab === "conferences" && conferences_tab}
        </main>
        <aside className="setup-side">
          <div className="setup-side-body">{summary}</div>
          <form
            className="setup-side-foot"
            onSubmit={(e) => {
              e.preventDefault();
              start();
            }}
          >
            <Field label="Save name">
              <input
                ref={name_field}
                className="text-input"
                value={saveName}
                onChange={(e) => setSaveName(e.target.value)}
              />
            </Field>
            {/* Above the button, so the button keeps its place as the text comes and goes. */}
            {wait !== null && !creating && <p className="button-wait">{wait}</p>}
            <Button type="submit" variant="primary" size="lg" busy={creating} disabled={!can_start}>
              Start Game
            </Button>
            <ErrorLine error={error ?? tierError} />
          </form>
        </aside>
      </div>
      {editing_program && editing !== null && detail && (
        <ProgramDialog
          opened={editing_program}
          others={programs.filter((p) => p.key !== editing).map((p) => p.school)}
          onClose={() => setEditing(null)}
          onSave={(program) => {
            const next = store_edit(detail, edits, programs, editing, program);
            setEdits(next.edits);
            setPrograms(next.programs);
            setEditing(null);
          }}
        />
      )}
      {dialog === "import" && (
        <ImportUniverseDialog
          onClose={() => setDialog(null)}
          onImported={(imported) => {
            setDialog(null);
            toast({ title: "Universe imported", body: `${imported.name} · ${imported.programs} schools` });
            reload(imported.id);
          }}
        />
      )}
      {dialog === "save" && detail && change && (
        <SaveUniverseDialog
          initialName={`${detail.name} ${change.edited ? "Edited" : "Realigned"}`}
          onClose={() => setDialog(null)}
          onSave={(name) => {
            const universe = universe_of_screen(name);
            if (universe === null) return Promise.resolve();
            return api.saveUniverse(universe).then((saved) => {
              setDialog(null);
              toast({ title: "Universe saved", body: saved.name });
              reload(saved.id);
            });
          }}
        />
      )}
    </div>
  );
}
