// The awards browser: any past season's awards, nationally and for one
// conference. The History page shows it whole; a conference page fixes it
// to its conference, which drops the national sections and the conference
// choice. It is handed the records index and loads the chosen year itself.

import { useContext, useEffect, useMemo, useState, type CSSProperties, type ReactNode } from "react";
import { api } from "../api/client";
import type { AwardKind, AwardRow, RecordsMeta } from "../api/commands";
import { RetryLine, useLoad } from "../kit/load";
import { Stepper } from "../kit/inputs";
import { Empty, Skeleton } from "../kit/placeholders";
import { Select } from "../kit/select";
import { ShellContext } from "../context/context";
import { schoolTheme } from "../theme/colour";
import { AwardSection, NotAwarded, TeamCards } from "./award_cards";
import { award_name, award_title, class_word, in_scope, SINGLE_KINDS } from "./award_rules";
import { ProgramLink, useConferencePages } from "./page_links";
import { PlayerLink } from "./player_link";
import "./awards.css";

// The part of the records index the browser reads: award years newest first
// and the conferences by name.
// The records index (`records_meta`) holds every choice the browser offers.
export type AwardsIndex = RecordsMeta;

function WinnerCard({ kind, row }: { kind: AwardKind; row: AwardRow | undefined }) {
  return (
    <article className="aw-winner" aria-label={award_name(kind)}>
      <div
        className={row === undefined ? "aw-band is-plain" : "aw-band school-band"}
        style={row === undefined ? undefined : (schoolTheme(row.colors) as CSSProperties)}
      >
        <span className="aw-band-label">{award_name(kind)}</span>
      </div>
      <div className="aw-winner-body">
        {row === undefined ? (
          <NotAwarded />
        ) : (
          <>
            <PlayerLink id={row.player_id} className="aw-winner-name">
              {row.name}
            </PlayerLink>
            <span className="aw-winner-facts">
              {[row.position, class_word(row.class)].filter((p) => p !== "").join(" · ")}
              {row.school !== "" && (
                <>
                  {" · "}
                  <ProgramLink id={row.program_id}>{row.school}</ProgramLink>
                </>
              )}
            </span>
            <span className="aw-winner-line num">{row.line}</span>
          </>
        )}
      </div>
    </article>
  );
}

function SingleAwards({ rows }: { rows: readonly AwardRow[] }) {
  return (
    <div className="aw-cards">
      {SINGLE_KINDS.map((kind) => (
        <WinnerCard key={kind} kind={kind} row={rows.find((r) => r.kind === kind)} />
      ))}
    </div>
  );
}

function of_kind(rows: readonly AwardRow[], kind: AwardKind): AwardRow[] {
  return rows.filter((r) => r.kind === kind);
}

function YearAwards({
  rows,
  conference,
  conferenceName,
  fixed,
  programId,
  picker,
}: {
  rows: AwardRow[];
  conference: number | null;
  conferenceName: string;
  fixed: boolean;
  programId: number | null;
  picker: ReactNode;
}) {
  const national = in_scope(rows, null);
  const mine = conference === null ? [] : in_scope(rows, conference);
  return (
    <>
      {!fixed && (
        <>
          <AwardSection title="National">
            <SingleAwards rows={national} />
          </AwardSection>
          <AwardSection title={award_title("all_american")}>
            <TeamCards rows={of_kind(national, "all_american")} programId={programId} numbered />
          </AwardSection>
          <AwardSection title={award_title("gold_glove")}>
            <TeamCards rows={of_kind(national, "gold_glove")} programId={programId} title={award_title("gold_glove")} />
          </AwardSection>
          <AwardSection title={award_title("silver_slugger")}>
            <TeamCards
              rows={of_kind(national, "silver_slugger")}
              programId={programId}
              title={award_title("silver_slugger")}
            />
          </AwardSection>
        </>
      )}
      <AwardSection title={conferenceName} actions={picker}>
        {mine.length === 0 ? (
          <Empty title="No conference awards this season" />
        ) : (
          <>
            <SingleAwards rows={mine} />
            <div className="aw-conference-teams">
              <TeamCards rows={of_kind(mine, "all_conference")} programId={programId} title={`All-${conferenceName}`} />
              <TeamCards
                rows={of_kind(mine, "gold_glove")}
                programId={programId}
                title={`${conferenceName} ${award_title("gold_glove")}`}
              />
              <TeamCards
                rows={of_kind(mine, "silver_slugger")}
                programId={programId}
                title={`${conferenceName} ${award_title("silver_slugger")}`}
              />
            </div>
          </>
        )}
      </AwardSection>
    </>
  );
}

export function AwardsBrowser({
  index,
  programId,
  conferenceId,
  fixedConference,
}: {
  index: AwardsIndex;
  programId: number | null;
  // The user's conference, marked in the choice and chosen first.
  conferenceId: number | null;
  // A conference page's own conference: no national sections, no choice.
  fixedConference?: number;
}) {
  const shell = useContext(ShellContext);
  const pages = useConferencePages();
  const years = index.award_years;
  const newest = years[0];
  const [chosen, setChosen] = useState<number | undefined>(newest);
  // A new index that no longer holds the season moves to the newest.
  const year = chosen !== undefined && years.includes(chosen) ? chosen : newest;
  const first_conference = fixedConference ?? conferenceId ?? index.conferences[0]?.id ?? null;
  const [picked, setPicked] = useState<number | null>(first_conference);
  const conference = fixedConference ?? picked;
  useEffect(() => {
    if (fixedConference !== undefined) setPicked(fixedConference);
  }, [fixedConference]);

  const load = useLoad<AwardRow[]>(
    () => (year === undefined ? Promise.resolve([]) : api.awards(year)),
    `${year}:${shell?.version ?? 0}`,
  );
  const ascending = useMemo(() => [...years].sort((a, b) => a - b), [years]);
  const options = useMemo(
    () =>
      [...index.conferences]
        .sort((a, b) => a.name.localeCompare(b.name))
        .map((c) => ({ value: String(c.id), label: c.name, ...(c.id === conferenceId ? { sub: "Yours" } : {}) })),
    [index.conferences, conferenceId],
  );

  if (year === undefined) return <Empty title="No awards yet" />;

  const named = index.conferences.find((c) => c.id === conference);
  const conferenceName = named?.name ?? "Conference";
  const fixed = fixedConference !== undefined;
  const picker = fixed ? undefined : (
    <>
      <Select
        compact
        label="Conference"
        value={String(conference ?? "")}
        options={options}
        onChange={(v) => setPicked(Number(v))}
      />
      {pages && named !== undefined && (
        <button type="button" className="btn btn-quiet btn-sm" onClick={() => shell?.openConference(named.id)}>
          Conference page
        </button>
      )}
    </>
  );

  return (
    <div className="aw-browser">
      <div className="aw-browser-controls">
        <span className="eyebrow">Season</span>
        <Stepper items={ascending} value={year} onChange={(y) => setChosen(y)} label="Season" />
      </div>
      {load.error !== undefined ? (
        <RetryLine error={load.error} retry={load.retry} label="Retry awards" />
      ) : load.data === undefined ? (
        <Skeleton rows={8} />
      ) : (
        <YearAwards
          rows={load.data}
          conference={conference}
          conferenceName={conferenceName}
          fixed={fixed}
          programId={programId}
          picker={picker}
        />
      )}
    </div>
  );
}
