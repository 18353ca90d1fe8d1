// The coach profile: a dialog over the in-save shell that opens from any
// coach's name and shows his history, the user's coach or anyone else's.
// The provider belongs to the shell, so moving to another section or view
// closes it.

import { useEffect, useMemo, useState, type ReactNode } from "react";
import { api } from "../api/client";
import type { CoachHistory, HistorySeason } from "../api/commands";
import { RetryLine, useLoad } from "../kit/load";
import { Section } from "../kit/frame";
import { Modal } from "../kit/modal";
import { Empty, Skeleton } from "../kit/placeholders";
import { DataTable, type Column } from "../kit/table";
import { StatTile, Tiles } from "../kit/values";
import { rename } from "../naming/naming";
import { SchoolScope, useSchool } from "../theme/schools";
import { CoachProfileContext, FinishText, StopsTable, type CoachProfiles } from "./coach_parts";
import { honor_title, profile_line, stop_sums, win_pct } from "./coach_rules";
import { ProgramLink } from "./page_links";

const SEASON_COLUMNS: Column<HistorySeason>[] = [
  { key: "year", label: "Year", render: (s) => <span className="num">{s.year}</span> },
  { key: "school", label: "School", render: (s) => <ProgramLink id={s.program_id}>{s.school}</ProgramLink> },
  { key: "wl", label: "W-L", align: "right", render: (s) => <span className="num">{`${s.w}-${s.l}`}</span> },
  { key: "rpi", label: "RPI", align: "right", render: (s) => <span className="num">{s.rpi ?? "—"}</span> },
  { key: "finish", label: "Finish", render: (s) => <FinishText finish={s.finish} /> },
  { key: "fired", label: "", render: (s) => (s.fired ? <span className="tone-bad">Fired</span> : null) },
];

function TitlesTile({ titles, programId }: { titles: number; programId: number | null }) {
  const school = useSchool(programId);
  const tile = <StatTile label="Titles" value={titles} numeric {...(titles > 0 ? { tone: "team" as const } : {})} />;
  return titles > 0 && school ? <SchoolScope colors={school.colors}>{tile}</SchoolScope> : tile;
}

export function CoachHistoryBody({ view }: { view: CoachHistory }) {
  const sums = stop_sums(view.stops);
  const line = profile_line(view);
  // His titles take the colours of his school now, else of his latest stop.
  const colour_of = view.program_id ?? view.stops[0]?.program_id ?? null;
  return (
    <div className="coach-profile">
      <h2>Coach {view.name}</h2>
      <div className="tone-muted coach-profile-line">
        {line.program_id === null ? line.text : <ProgramLink id={line.program_id}>{line.text}</ProgramLink>}
        {line.you && " · You"}
      </div>
      <Tiles columns={4} dense>
        <StatTile label="Record" value={`${sums.w}-${sums.l}`} sub={win_pct(sums.w, sums.l)} numeric />
        <StatTile label={rename("NCAA Tournaments")} value={sums.tournaments} numeric />
        <StatTile label={rename("Omaha")} value={sums.omaha} numeric />
        <TitlesTile titles={sums.titles} programId={colour_of} />
      </Tiles>
      {view.seasons.length === 0 ? (
        <Empty title="No completed seasons" />
      ) : (
        <>
          <Section label="Stops" count={view.stops.length}>
            <StopsTable stops={view.stops} />
          </Section>
          <Section label="Seasons" count={view.seasons.length}>
            <DataTable columns={SEASON_COLUMNS} rows={view.seasons} rowKey={(s) => s.year} compact label="Seasons" />
          </Section>
        </>
      )}
      {view.honors.length > 0 && (
        <Section label="Honors" count={view.honors.length}>
          <ul className="coach-honors">
            {view.honors.map((h) => (
              <li key={`${h.year}:${h.conference ?? ""}`}>
                <span className="tone-faint num">{h.year}</span> <strong>{honor_title(h.conference)}</strong>{" "}
                <ProgramLink id={h.program_id}>{h.school}</ProgramLink>
              </li>
            ))}
          </ul>
        </Section>
      )}
    </div>
  );
}

export function CoachProfileDialog({ coachId, onClose }: { coachId: number; onClose: () => void }) {
  const load = useLoad(() => api.coachHistory(coachId), coachId);
  let body: ReactNode;
  if (load.data) body = <CoachHistoryBody view={load.data} />;
  else if (load.error !== undefined) body = <RetryLine error={load.error} retry={load.retry} />;
  else body = <Skeleton rows={6} />;
  return (
    <Modal label={load.data ? load.data.name : "Coach"} onClose={onClose} className="coach-profile-dialog">
      {body}
    </Modal>
  );
}

// Around the in-save screens: a new `navKey` (another section or view)
// closes the open profile.
export function CoachProfileProvider({ navKey, children }: { navKey: string; children?: ReactNode }) {
  const [openId, setOpenId] = useState<number | null>(null);
  useEffect(() => setOpenId(null), [navKey]);
  const profiles = useMemo<CoachProfiles>(() => ({ open: setOpenId }), []);
  return (
    <CoachProfileContext.Provider value={profiles}>
      {children}
      {openId !== null && <CoachProfileDialog key={openId} coachId={openId} onClose={() => setOpenId(null)} />}
    </CoachProfileContext.Provider>
  );
}
