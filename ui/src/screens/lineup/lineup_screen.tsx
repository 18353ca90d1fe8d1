// The Lineup screen: the user's lineup card on three tabs (batting order,
// depth chart, pitching staff), edited as a working copy and stored only by
// "Save Lineup". The staff can fill in any tab; Undo puts the stored card
// back. Loads `lineup` whenever the shell's version moves on.

import { useEffect, useReducer } from "react";
import { api } from "../../api/client";
import type { Card, HitPosition } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { Page } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { useToast } from "../../kit/toast";
import { ShellHeader, useShell } from "../../context/context";
import { BattingTab } from "./batting_tab";
import { DepthTab } from "./depth_tab";
import { editor, INITIAL, is_dirty, type EditorAction, type EditorState, type PitchPick, type Tab } from "./editor";
import { PitchingTab } from "./pitching_tab";
import "./lineup.css";

const TABS: readonly { value: Tab; label: string }[] = [
  { value: "batting", label: "Batting Order" },
  { value: "depth", label: "Depth Chart" },
  { value: "pitching", label: "Pitching Staff" },
];

const CPU_BUILD: Record<Tab, { label: string; title: string }> = {
  batting: { label: "CPU Build Batting Order", title: "Staff sets the batting order, positions, and depth chart" },
  depth: { label: "CPU Build Depth Chart", title: "Staff sets the backups and rest lines for this lineup" },
  pitching: { label: "CPU Build Pitching Staff", title: "Staff sets the rotation and late relief" },
};

function state_text(s: EditorState): string {
  if (is_dirty(s)) return "Unsaved changes";
  return s.view?.custom ? "Your lineup" : "Staff lineup";
}

type Dispatch = (action: EditorAction) => void;

// The working card: it follows each stored card the shell's version brings,
// and on the depth tab it asks the staff for their chart of the order being
// edited, shown beside the user's.
function useLineupCard() {
  const shell = useShell();
  const load = useLoad(() => api.lineup(), shell.version);
  const [s, dispatch] = useReducer(editor, INITIAL);

  useEffect(() => {
    if (load.data) dispatch({ kind: "loaded", view: load.data });
  }, [load.data]);

  const order_key = s.card ? JSON.stringify(s.card.order) : "";
  useEffect(() => {
    if (s.tab !== "depth" || !s.card || s.card.order.length === 0) return;
    let live = true;
    api.autoDepth(s.card.order).then(
      (depth) => live && dispatch({ kind: "staff", depth }),
      () => live && dispatch({ kind: "staff", depth: null }),
    );
    return () => {
      live = false;
    };
  }, [s.tab, order_key]);
  return { load, s, dispatch };
}

// "Save Lineup" stores the card; the staff's build fills in the open tab
// of the working copy only.
function useLineupActions(s: EditorState, dispatch: Dispatch) {
  const shell = useShell();
  const push = useToast();
  const edit = (card: Card) => dispatch({ kind: "edit", card });

  const save = async () => {
    if (!s.card) return;
    dispatch({ kind: "busy", busy: "save" });
    try {
      const view = await api.saveLineup(s.card);
      dispatch({ kind: "saved", view });
      push({ title: "Lineup saved", tone: "good" });
      shell.changed();
    } catch (reason) {
      dispatch({ kind: "failed", error: failure_text(reason) });
    }
  };

  const cpu_build = async () => {
    const card = s.card;
    if (!card) return;
    dispatch({ kind: "busy", busy: "cpu" });
    try {
      if (s.tab === "depth") {
        const depth = await api.autoDepth(card.order);
        dispatch({ kind: "staff", depth });
        edit({ ...card, depth });
      } else {
        const { auto } = await api.lineup();
        edit(
          s.tab === "batting"
            ? { ...card, order: auto.order, depth: auto.depth }
            : { ...card, rotation: auto.rotation, closer: auto.closer, setup: auto.setup },
        );
      }
    } catch (reason) {
      dispatch({ kind: "failed", error: failure_text(reason) });
    }
  };
  return { edit, save, cpu_build };
}

// The tabs, whether the card is saved, and the card's actions.
function LineupBar({
  state: s,
  dispatch,
  onSave,
  onBuild,
}: {
  state: EditorState;
  dispatch: Dispatch;
  onSave: () => void;
  onBuild: () => void;
}) {
  const dirty = is_dirty(s);
  const busy = s.busy !== null;
  const build = CPU_BUILD[s.tab];
  return (
    <div className="lineup-bar">
      <Segmented
        label="Lineup card"
        options={TABS}
        value={s.tab}
        onChange={(tab) => dispatch({ kind: "tab", tab: tab as Tab })}
      />
      <span className={`lineup-state${dirty ? " is-dirty" : ""}`} role="status">
        {state_text(s)}
      </span>
      <ErrorLine error={s.error} />
      <span className="lineup-bar-actions">
        <Button title={build.title} disabled={busy || !s.card} busy={s.busy === "cpu"} onClick={onBuild}>
          {build.label}
        </Button>
        {dirty && (
          <Button variant="quiet" disabled={busy} onClick={() => dispatch({ kind: "undo" })}>
            Undo
          </Button>
        )}
        <Button variant="primary" disabled={!dirty} busy={s.busy === "save"} onClick={onSave}>
          Save Lineup
        </Button>
      </span>
    </div>
  );
}

export function LineupScreen() {
  const { load, s, dispatch } = useLineupCard();
  const { edit, save, cpu_build } = useLineupActions(s, dispatch);
  return (
    <Page className="lineup-page">
      <ShellHeader title="Lineup" />
      <LineupBar state={s} dispatch={dispatch} onSave={save} onBuild={cpu_build} />
      <LineupBody
        state={s}
        loadError={load.error}
        retry={load.retry}
        dispatchEdit={edit}
        onSlot={(slot) => dispatch({ kind: "slot", slot })}
        onPosition={(position) => dispatch({ kind: "position", position })}
        onPitch={(pitch) => dispatch({ kind: "pitch", pitch })}
      />
    </Page>
  );
}

function LineupBody({
  state: s,
  loadError,
  retry,
  dispatchEdit,
  onSlot,
  onPosition,
  onPitch,
}: {
  state: EditorState;
  loadError: string | undefined;
  retry: () => void;
  dispatchEdit: (card: Card) => void;
  onSlot: (slot: number) => void;
  onPosition: (position: HitPosition) => void;
  onPitch: (pick: PitchPick) => void;
}) {
  if (!s.view || !s.card) {
    if (loadError !== undefined) return <RetryLine error={loadError} retry={retry} />;
    return <Skeleton rows={10} />;
  }
  const { view, card } = s;
  if (s.tab === "pitching")
    return <PitchingTab view={view} card={card} pick={s.pitch} onSelect={onPitch} onEdit={dispatchEdit} />;
  if (card.order.length === 0) {
    return <Empty title="No lineup to set">The roster needs nine hitters before a lineup can take the field.</Empty>;
  }
  if (s.tab === "depth") {
    return (
      <DepthTab
        view={view}
        card={card}
        position={s.position}
        staff={s.staff}
        onSelect={onPosition}
        onEdit={dispatchEdit}
      />
    );
  }
  return (
    <BattingTab view={view} card={card} slot={s.slot} dirty={is_dirty(s)} onSelect={onSlot} onEdit={dispatchEdit} />
  );
}
