// Choose a Program: after a new save is made, the user picks the program to
// coach from every program of the league, looks at its money, facilities,
// best players and staff, names the new head coach and splits his 100
// points. "Main Menu" leaves without choosing; the shell closes the save.

import { ToastDock } from "../../kit/toast";
import { useEffect, useMemo, useRef, useState } from "react";
import { api } from "../../api/client";
import type { ProgramCard, ProgramPreview } from "../../api/commands";
import { Loaded, useLoad } from "../../kit/load";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { KeyValues, PageHeader } from "../../kit/frame";
import { Field, SearchBox, Segmented } from "../../kit/inputs";
import { Empty, ErrorLine } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { DataTable, type Column } from "../../kit/table";
import { Money, Pips, PositionTag, Rating } from "../../kit/values";
import { RatingSliders } from "../../parts/career_parts";
import type { ChooseProgramProps } from "../../context/context";
import { SchoolSwatch, useTeamTheme } from "../../theme/schools";
import {
  ALL_CONFERENCES,
  BANDS,
  can_take_over,
  conference_choices,
  filter_programs,
  first_choice,
  points_counter,
  points_left,
  POINTS_MAX,
  POINTS_MIN,
  START_POINTS,
  take_over_wait,
  type Band,
  type Points,
} from "./chooser";
import { useFirstFocus } from "./universe_dialogs";
import "./newgame.css";

const COLUMNS: Column<ProgramCard>[] = [
  {
    key: "program",
    label: "Program",
    sort: (p) => p.school,
    render: (p) => (
      <span className="chooser-program">
        <SchoolSwatch colors={p.colors} size="sm" />
        <span className="chooser-program-text">
          <span>
            <strong>{p.school}</strong> <span className="chooser-muted">{p.nickname}</span>
          </span>
          <span className="chooser-place">
            {p.city}, {p.state}
          </span>
        </span>
      </span>
    ),
  },
  { key: "conf", label: "Conf", width: 90, sort: (p) => p.conference, render: (p) => p.conference },
  {
    key: "prestige",
    label: "Prestige",
    align: "right",
    width: 100,
    sort: (p) => p.prestige,
    render: (p) => p.prestige,
  },
  {
    key: "ovr",
    label: "Team OVR",
    align: "right",
    width: 100,
    sort: (p) => p.team_ovr,
    render: (p) => <Rating value={p.team_ovr} />,
  },
];

// Each rating takes its share of the new coach's points on the shared sliders.
const POINT_BOUNDS = {
  min: [POINTS_MIN, POINTS_MIN, POINTS_MIN],
  max: [POINTS_MAX, POINTS_MAX, POINTS_MAX],
} as const;

function Preview({ program, preview }: { program: ProgramCard; preview: ProgramPreview }) {
  return (
    <>
      <KeyValues
        pairs={[
          ["Prestige", <span className="num">{program.prestige}</span>],
          ["Team OVR", <Rating value={program.team_ovr} />],
          ["Location", `${program.city}, ${program.state}`],
          ["Reserves", <Money value={preview.reserves} />],
          [
            "Boosters",
            <span>
              <span className="num">{preview.boosters}</span>
              <span className="chooser-muted">
                {" "}
                · up to <Money value={preview.booster_capacity} /> a year
              </span>
            </span>,
          ],
        ]}
      />
      <h3 className="eyebrow chooser-sub">Facilities</h3>
      <KeyValues
        pairs={preview.facilities.map(
          (f) =>
            [
              f.label,
              <span className="chooser-level">
                <Pips value={f.level} label={f.label} />
                <span className="num">{f.level}</span>
              </span>,
            ] as const,
        )}
      />
      <h3 className="eyebrow chooser-sub">Best players</h3>
      {preview.best.length === 0 ? (
        <p className="chooser-muted">No players</p>
      ) : (
        <table className="chooser-mini">
          <tbody>
            {preview.best.map((p) => (
              <tr key={p.id}>
                <td>
                  <PositionTag pos={p.position} />
                </td>
                <td className="chooser-mini-name">
                  {p.first_name} {p.last_name}
                </td>
                <td className="chooser-muted">{p.class}</td>
                <td className="al-right">
                  <Rating value={p.ovr} />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      <h3 className="eyebrow chooser-sub">Assistants</h3>
      {preview.assistants.length === 0 ? (
        <p className="chooser-muted">No assistants</p>
      ) : (
        <table className="chooser-mini">
          <thead>
            <tr>
              <th />
              <th className="al-right">Rec</th>
              <th className="al-right">Sco</th>
              <th className="al-right">Dev</th>
            </tr>
          </thead>
          <tbody>
            {preview.assistants.map((a) => (
              <tr key={a.id}>
                <td className="chooser-mini-name">{a.name}</td>
                <td className="al-right">
                  <Rating value={a.recruiting} />
                </td>
                <td className="al-right">
                  <Rating value={a.scouting} />
                </td>
                <td className="al-right">
                  <Rating value={a.development} />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </>
  );
}

export function ChooseProgramScreen({ game, onChosen, onExit }: ChooseProgramProps) {
  const list = useLoad(() => api.listPrograms(), game.save_id);
  const programs = list.data;
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [conference, setConference] = useState(ALL_CONFERENCES);
  const [band, setBand] = useState<Band>("all");
  const [query, setQuery] = useState("");
  const [first, setFirst] = useState("");
  const [last, setLast] = useState("");
  const [points, setPoints] = useState<Points>(START_POINTS);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const first_field = useRef<HTMLInputElement>(null);
  useFirstFocus(first_field);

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

  const shown = useMemo(
    () => filter_programs(programs ?? [], { conference, band, query }),
    [programs, conference, band, query],
  );
  const conference_options = useMemo(
    () => [
      { value: ALL_CONFERENCES, label: "All conferences" },
      ...conference_choices(programs ?? []).map((c) => ({ value: c.abbrev, label: c.abbrev, sub: String(c.count) })),
    ],
    [programs],
  );

  const ready = selected !== undefined && can_take_over(first, last, points) && !busy;
  const take_over = () => {
    if (!ready) return;
    setBusy(true);
    setError(null);
    api.chooseProgram(selected.id, first.trim(), last.trim(), points).then(onChosen, (reason: unknown) => {
      setBusy(false);
      setError(failure_text(reason));
    });
  };
  const left = points_left(points);
  const wait = selected === undefined ? null : take_over_wait(first, last, points);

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
        <main className="chooser-main">
          <div className="chooser-filters">
            <Select
              label="Conference"
              value={conference}
              options={conference_options}
              onChange={setConference}
              width={180}
            />
            <Segmented label="Prestige" value={band} options={BANDS} onChange={(v) => setBand(v as Band)} />
            <SearchBox value={query} onChange={setQuery} placeholder="Search schools" width={220} />
            <span className="setup-toolbar-note">
              {programs ? `${shown.length} program${shown.length === 1 ? "" : "s"}` : ""}
            </span>
          </div>
          <Loaded load={list} rows={12}>
            {() =>
              shown.length === 0 ? (
                <Empty title="No programs match" />
              ) : (
                <DataTable
                  label="Programs"
                  columns={COLUMNS}
                  rows={shown}
                  rowKey={(p) => p.id}
                  selectedKey={selectedId}
                  onSelect={(p) => setSelectedId(p.id)}
                  defaultSort={{ key: "prestige", desc: true }}
                />
              )
            }
          </Loaded>
        </main>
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
          <form
            className="chooser-side-foot"
            aria-label="Head coach"
            onSubmit={(e) => {
              e.preventDefault();
              take_over();
            }}
          >
            <div className="chooser-names">
              <Field label="First name">
                <input
                  ref={first_field}
                  className="text-input"
                  value={first}
                  onChange={(e) => setFirst(e.target.value)}
                />
              </Field>
              <Field label="Last name">
                <input className="text-input" value={last} onChange={(e) => setLast(e.target.value)} />
              </Field>
            </div>
            <RatingSliders values={points} min={POINT_BOUNDS.min} max={POINT_BOUNDS.max} onChange={setPoints} />
            <div className={`chooser-points num${left === 0 ? "" : " is-open"}`} aria-live="polite">
              {points_counter(points)}
            </div>
            {/* Above the button, so the button keeps its place as the text comes and goes. */}
            {wait !== null && !busy && <p className="button-wait">{wait}</p>}
            <Button type="submit" variant="team" size="lg" busy={busy} disabled={!ready}>
              Take Over {selected?.school ?? ""}
            </Button>
            <ErrorLine error={error} />
          </form>
        </aside>
      </div>
      <ToastDock />
    </div>
  );
}
