// The History page's Rushmore view: any mountain (the nation's, a
// conference's, a school's) with its next in line and its log, and on the
// user's own school while he coaches it, his picks and resets.

import { useMemo, useState, type CSSProperties } from "react";
import { api } from "../../api/client";
import type { RecordsMeta, RushmoreCandidate, RushmoreLogEntry, RushmoreView, Scope } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { Section } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { ErrorLine, Skeleton } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { DataTable, type Column } from "../../kit/table";
import { PositionTag } from "../../kit/values";
import { ConferenceLink, ProgramLink } from "../../parts/page_links";
import { PlayerLink } from "../../parts/player_link";
import { RushmoreName, RushmorePortrait } from "../../parts/program_mountain";
import {
  card_texts,
  legacy_of,
  LEGACY_TIP_SCOPE,
  mountain_slots,
  QUALIFY_TEXT,
  summary_line,
  war_text,
  years_text,
} from "../../parts/rushmore_rules";
import { schoolTheme } from "../../theme/colour";
import { useShell } from "../../context/context";
import { mountain_title, type MountainKind, MOUNTAIN_KINDS } from "./history_rules";
import { PickFaceDialog, type PickTarget } from "./pick_face_dialog";

// What a card may do on the user's own mountain; one edit at a time.
type Edits = {
  editable: boolean;
  busy: boolean;
  resetting: number | null;
  onReplace: (c: RushmoreCandidate) => void;
  onReset: (c: RushmoreCandidate) => void;
  onPick: () => void;
};

function FaceCard({ slot, c, kind, edits }: { slot: number; c: RushmoreCandidate; kind: MountainKind; edits: Edits }) {
  const schoolInBand = kind !== "program";
  return (
    <article className="rm-face" style={schoolTheme(c.colors) as CSSProperties} aria-label={`Face ${slot}`}>
      <div className="rm-band school-band">
        <span className="rm-slot">{slot}</span>
        <span className="rm-band-text">
          {schoolInBand ? <ProgramLink id={c.program_id}>{c.school}</ProgramLink> : years_text(c.first, c.last)}
        </span>
      </div>
      <div className="rm-face-portrait">
        <RushmorePortrait c={c} size={96} />
      </div>
      <div className="rm-face-body">
        <div className="rm-face-pos">
          <PositionTag pos={c.position} />
          {schoolInBand && <span className="cell-muted num">{years_text(c.first, c.last)}</span>}
        </div>
        <RushmoreName c={c} />
        <div className="rm-figures">
          <div title={LEGACY_TIP_SCOPE}>
            <span className="rm-figure num">{legacy_of(c.score) ?? "—"}</span>
            <span className="rm-figure-label">Legacy</span>
          </div>
          <div>
            <span className="rm-figure num">{war_text(c.war)}</span>
            <span className="rm-figure-label">WAR</span>
          </div>
          <div>
            <span className="rm-figure num">{c.seasons}</span>
            <span className="rm-figure-label">Seasons</span>
          </div>
        </div>
        <ul className="rm-honors">
          {card_texts(c).map((t) => (
            <li key={t}>{t}</li>
          ))}
        </ul>
      </div>
      <div className="rm-face-foot">
        <span className="cell-muted">
          {c.picked_by !== null ? `Coach's pick · ${c.picked_by}` : c.carved !== null ? `Carved ${c.carved}` : ""}
        </span>
        {edits.editable && (
          <span className="rm-face-edits">
            {c.picked_by !== null && (
              <Button
                variant="quiet"
                size="sm"
                busy={edits.resetting === c.player_id}
                disabled={edits.busy}
                onClick={() => edits.onReset(c)}
              >
                Reset
              </Button>
            )}
            <Button size="sm" disabled={edits.busy} onClick={() => edits.onReplace(c)}>
              Replace
            </Button>
          </span>
        )}
      </div>
    </article>
  );
}

function VacantCard({ slot, edits }: { slot: number; edits: Edits }) {
  return (
    <article className="rm-face is-vacant" aria-label={`Face ${slot}`}>
      <div className="rm-band">
        <span className="rm-slot">{slot}</span>
        <span className="rm-band-text">Vacant</span>
      </div>
      <div className="rm-face-portrait">
        <div className="rm-empty-portrait" />
      </div>
      <div className="rm-face-body">
        <div className="rm-qualify">{QUALIFY_TEXT}</div>
      </div>
      {edits.editable && (
        <div className="rm-face-foot">
          <span />
          <Button variant="primary" size="sm" disabled={edits.busy} onClick={edits.onPick}>
            Pick
          </Button>
        </div>
      )}
    </article>
  );
}

function next_columns(): Column<RushmoreCandidate>[] {
  return [
    { key: "n", label: "#", width: 36, render: () => null },
    {
      key: "player",
      label: "Player",
      render: (c) => (
        <span className="rm-pick-player">
          <RushmoreName c={c} />
          <span className="cell-muted">{summary_line(c)}</span>
        </span>
      ),
    },
    { key: "pos", label: "Pos", width: 52, render: (c) => <PositionTag quiet pos={c.position} /> },
    { key: "school", label: "School", hide: 1, render: (c) => <ProgramLink id={c.program_id}>{c.school}</ProgramLink> },
    {
      key: "years",
      label: "Years",
      width: 84,
      render: (c) => <span className="num">{years_text(c.first, c.last)}</span>,
    },
    {
      key: "legacy",
      label: "Legacy",
      title: LEGACY_TIP_SCOPE,
      width: 64,
      align: "right",
      render: (c) => <span className="num">{legacy_of(c.score) ?? "—"}</span>,
    },
  ];
}

function LogLine({ e }: { e: RushmoreLogEntry }) {
  return (
    <li className="rm-log-line">
      <span className="cell-faint num">{e.year}</span> <PlayerLink id={e.player_id}>{e.name}</PlayerLink>
      {e.school !== "" && <> · {e.school}</>}
      {e.replaced_id !== null && (
        <>
          {" replaces "}
          <PlayerLink id={e.replaced_id}>{e.replaced ?? ""}</PlayerLink>
        </>
      )}
      {e.picked_by !== null && <span className="cell-faint"> Coach's pick · {e.picked_by}</span>}
    </li>
  );
}

export function MountainView({
  view,
  kind,
  title,
  edits,
  editError,
}: {
  view: RushmoreView;
  kind: MountainKind;
  title: string;
  edits: Edits;
  editError: string | null;
}) {
  const columns = useMemo(() => {
    const list = next_columns();
    list[0] = { ...list[0]!, render: (c) => <span className="cell-faint num">{view.next.indexOf(c) + 1}</span> };
    return list;
  }, [view.next]);
  return (
    <>
      {editError !== null && <ErrorLine error={editError} />}
      <Section label={`${title} · Mount Rushmore`}>
        <div className="rm-mountain">
          {mountain_slots(view.faces).map((c, i) =>
            c ? (
              <FaceCard key={c.player_id} slot={i + 1} c={c} kind={kind} edits={edits} />
            ) : (
              <VacantCard key={`vacant-${i}`} slot={i + 1} edits={edits} />
            ),
          )}
        </div>
        {view.faces.length === 0 && view.seasons < 2 && (
          <p className="rm-note muted">Faces are carved from finished careers. The first arrive after two seasons.</p>
        )}
      </Section>
      <Section label="Next in line" count={view.next.length}>
        {view.next.length === 0 ? (
          <p className="muted">Nobody else has met the bar</p>
        ) : (
          <DataTable columns={columns} rows={view.next} rowKey={(c) => c.player_id} compact label="Next in line" />
        )}
      </Section>
      <Section label="Carvings" count={view.events.length}>
        {view.events.length === 0 ? (
          <p className="muted">Nothing carved yet</p>
        ) : (
          <ul className="rm-log">
            {view.events.map((e, i) => (
              <LogLine key={`${e.year}:${e.player_id}:${i}`} e={e} />
            ))}
          </ul>
        )}
      </Section>
    </>
  );
}

type Meta = Pick<RecordsMeta, "conferences" | "programs">;

// Which mountain is chosen: its kind, school and conference, the lists to
// choose them from and the title its section carries.
function useMountainChoice(meta: Meta) {
  const shell = useShell();
  const user = shell.game.user_program_id;
  const userConference =
    meta.conferences.find((c) => c.abbrev === shell.team?.conference || c.name === shell.team?.conference)?.id ?? null;
  const [kind, setKind] = useState<MountainKind>("national");
  const [program, setProgram] = useState<number>(user ?? meta.programs[0]?.id ?? 0);
  const [conference, setConference] = useState<number>(userConference ?? meta.conferences[0]?.id ?? 0);

  const programOptions = useMemo(
    () =>
      [...meta.programs]
        .sort((a, b) => a.school.localeCompare(b.school))
        .map((p) => ({ value: String(p.id), label: p.school, ...(p.id === user ? { sub: "Yours" } : {}) })),
    [meta.programs, user],
  );
  const conferenceOptions = useMemo(
    () =>
      meta.conferences.map((c) => ({
        value: String(c.id),
        label: c.name,
        ...(c.id === userConference ? { sub: "Yours" } : {}),
      })),
    [meta.conferences, userConference],
  );
  const chosenConference = meta.conferences.find((c) => c.id === conference);
  const scope: Scope = kind === "national" ? { kind } : { kind, id: kind === "program" ? program : conference };
  const title = mountain_title(
    kind,
    chosenConference?.name ?? null,
    meta.programs.find((p) => p.id === program)?.school ?? null,
  );
  return {
    kind,
    setKind,
    program,
    setProgram,
    conference,
    setConference,
    programOptions,
    conferenceOptions,
    chosenConference,
    scope,
    title,
  };
}

type MountainChoice = ReturnType<typeof useMountainChoice>;

function MountainToolbar({ choice }: { choice: MountainChoice }) {
  const { kind, chosenConference } = choice;
  return (
    <div className="screen-toolbar">
      <Segmented
        label="Mountain"
        options={MOUNTAIN_KINDS}
        value={kind}
        onChange={(v) => choice.setKind(v as MountainKind)}
      />
      {kind === "program" && (
        <Select
          search
          label="Program"
          value={String(choice.program)}
          options={choice.programOptions}
          onChange={(v) => choice.setProgram(Number(v))}
          width={240}
        />
      )}
      {kind === "conference" && (
        <>
          <Select
            label="Conference"
            value={String(choice.conference)}
            options={choice.conferenceOptions}
            onChange={(v) => choice.setConference(Number(v))}
            width={260}
          />
          {chosenConference && <ConferenceLink conference={chosenConference.abbrev}>Conference page</ConferenceLink>}
        </>
      )}
    </div>
  );
}

// The user's edits of the shown mountain: the pick dialog, a reset under
// way and the last reset's failure; `reload` once an edit is in.
function useMountainEdits(kind: MountainKind, view: RushmoreView | undefined, reload: () => void) {
  const [dialog, setDialog] = useState<PickTarget | null>(null);
  const [resetting, setResetting] = useState<number | null>(null);
  const [editError, setEditError] = useState<string | null>(null);
  const reset = async (c: RushmoreCandidate) => {
    setResetting(c.player_id);
    setEditError(null);
    try {
      await api.rushmoreUnpick(c.player_id);
      reload();
    } catch (reason) {
      setEditError(failure_text(reason));
    } finally {
      setResetting(null);
    }
  };
  const edits: Edits = {
    // Only a school's mountain takes picks, whatever the answer says.
    editable: kind === "program" && view?.editable === true,
    busy: resetting !== null || dialog !== null,
    resetting,
    onReplace: (c) => setDialog({ replace: { player_id: c.player_id, name: c.name } }),
    onReset: (c) => void reset(c),
    onPick: () => setDialog({ replace: null }),
  };
  return { edits, editError, dialog, setDialog };
}

export function RushmoreTab({ meta }: { meta: Meta }) {
  const shell = useShell();
  const choice = useMountainChoice(meta);
  const [counter, setCounter] = useState(0);
  const load = useLoad(() => api.rushmore(choice.scope), `${JSON.stringify(choice.scope)}:${shell.version}:${counter}`);
  const reload = () => setCounter((n) => n + 1);
  const view = load.data;
  const { edits, editError, dialog, setDialog } = useMountainEdits(choice.kind, view, reload);

  return (
    <div className="hx-view rm-tab">
      <MountainToolbar choice={choice} />
      {load.error !== undefined ? (
        <RetryLine error={load.error} retry={load.retry} />
      ) : view === undefined ? (
        <Skeleton rows={10} />
      ) : (
        <MountainView view={view} kind={choice.kind} title={choice.title} edits={edits} editError={editError} />
      )}
      {dialog !== null && view && (
        <PickFaceDialog
          target={dialog}
          faces={view.faces.map((f) => f.player_id)}
          onClose={() => setDialog(null)}
          onPicked={() => {
            setDialog(null);
            reload();
          }}
        />
      )}
    </div>
  );
}
