// The Conference page: one conference's overview, standings, members,
// scoreboard, leaders, history and awards.

import { useMemo, useState } from "react";
import { api } from "../../api/client";
import type { ConferenceStandings, ProgramCard, RecordsMeta } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { Button } from "../../kit/buttons";
import { Page, PageHeader, Section } from "../../kit/frame";
import { SearchBox, Segmented } from "../../kit/inputs";
import { Empty, Skeleton } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { DataTable, type Column } from "../../kit/table";
import { Rating, StatTile, Tiles } from "../../kit/values";
import { AwardsBrowser } from "../../parts/awards_browser";
import { ConferenceHistoryView } from "../../parts/history_views";
import { LeadersPanel } from "../../parts/leaders_panel";
import type { LeadersMode } from "../../parts/leaders_rules";
import { ProgramLink } from "../../parts/page_links";
import { StandingsTable } from "../../parts/standings_table";
import { useShell } from "../../context/context";
import { SchoolMark } from "../../theme/schools";
import {
  average_rpi,
  conference_entry,
  conference_members,
  conference_view,
  CONFERENCE_VIEWS,
  national_picture,
  race_line,
  roster_strength,
  rpi_place,
  search_members,
  type ConferenceView,
  type Member,
} from "./conference_rules";
import { ConferenceScoreboard } from "./conference_scoreboard";
import "../../parts/pages.css";

type Loaded = { standings: ConferenceStandings[]; programs: ProgramCard[]; meta: RecordsMeta };

// Every conference's standings, the programs and the records' index, and
// from them the chosen conference, its members and each program's
// conference.
function useConference(abbrev: string, version: number, me: number | null) {
  const [retry, setRetry] = useState(0);
  const load = useLoad<Loaded>(
    () =>
      Promise.all([api.standings(), api.listPrograms(), api.recordsMeta()]).then(([standings, programs, meta]) => ({
        standings,
        programs,
        meta,
      })),
    `${version}:${retry}`,
  );
  const data = load.data;
  const entry = data ? conference_entry(abbrev, data.standings, data.meta) : null;
  const members = useMemo(() => (data && entry ? conference_members(entry, data.programs) : []), [data, entry]);
  const member_ids = useMemo(() => new Set(members.map((m) => m.id)), [members]);
  const abbrevs = useMemo(() => {
    const map = new Map<number, string>();
    for (const t of data?.standings ?? []) for (const r of t.rows) map.set(r.program_id, t.abbrev);
    return map;
  }, [data]);
  const mine = data?.standings.find((t) => t.rows.some((r) => r.program_id === me));
  const retry_load = () => setRetry((n) => n + 1);
  return { error: load.error, data, entry, members, member_ids, abbrevs, mine, retry: retry_load };
}

type Conference = ReturnType<typeof useConference>;

// The header with the conference switch, and the row of views below it.
function ConferenceHead({ page, abbrev, view }: { page: Conference; abbrev: string; view: ConferenceView }) {
  const shell = useShell();
  const { data, entry, mine } = page;
  const actions = (
    <>
      {data && data.meta.conferences.length > 0 && (
        <Select
          label="Conference"
          width={250}
          placeholder="Choose a conference"
          value={entry?.abbrev ?? ""}
          onChange={(v) => {
            shell.openConference(v);
            shell.setConferenceTab(view);
          }}
          options={data.meta.conferences.map((c) =>
            c.abbrev === mine?.abbrev
              ? { value: c.abbrev, label: c.name, sub: "Yours" }
              : { value: c.abbrev, label: c.name },
          )}
        />
      )}
      <Button onClick={shell.back}>Back</Button>
      {shell.header.actions}
    </>
  );
  return (
    <>
      <PageHeader eyebrow={`${shell.game.year} · Conference`} title={entry?.name ?? abbrev} actions={actions} />
      <div className="program-views">
        <Segmented
          label="Conference view"
          value={view}
          onChange={(v) => shell.setConferenceTab(v)}
          options={CONFERENCE_VIEWS.map((o) => ({ value: o.value, label: o.label }))}
        />
      </div>
    </>
  );
}

function LeadersView({
  conferenceId,
  mode,
  onMode,
}: {
  conferenceId: number;
  mode: LeadersMode;
  onMode: (mode: LeadersMode) => void;
}) {
  return (
    <>
      <div className="program-views">
        <Segmented
          label="Conference leaders"
          size="sm"
          value={mode}
          onChange={(v) => onMode(v as LeadersMode)}
          options={[
            { value: "leaderboards", label: "Season leaders" },
            { value: "records", label: "Record book" },
          ]}
        />
      </div>
      <LeadersPanel key={mode} mode={mode} fixedScope={{ kind: "conference", id: conferenceId }} />
    </>
  );
}

// The chosen view of the conference, or the load's placeholder or failure.
// A loaded scoreboard is drawn by the page around its own cards.
function ConferenceBody({
  page,
  view,
  me,
  search,
  onSearch,
  mode,
  onMode,
}: {
  page: Conference;
  view: ConferenceView;
  me: number | null;
  search: string;
  onSearch: (text: string) => void;
  mode: LeadersMode;
  onMode: (mode: LeadersMode) => void;
}) {
  const shell = useShell();
  const { data, entry, members } = page;
  if (!data)
    return page.error !== undefined ? (
      <RetryLine error={page.error} retry={page.retry} label="Retry conference" />
    ) : (
      <Skeleton rows={12} />
    );
  if (entry === null) return <Empty title="Conference unavailable" />;
  if ((view === "overview" || view === "standings" || view === "programs") && members.length === 0)
    return <Empty title="No member programs this season" />;
  switch (view) {
    case "overview":
      return <Overview entry={entry} all={data.standings} members={members} me={me} onView={shell.setConferenceTab} />;
    case "standings":
      return <StandingsTable table={entry} me={me} selectedKey={me} />;
    case "programs":
      return <ProgramsView members={members} me={me} search={search} onSearch={onSearch} />;
    case "leaders":
      return <LeadersView conferenceId={entry.conference_id} mode={mode} onMode={onMode} />;
    case "history":
      return (
        <div className="conference-history">
          <ConferenceHistoryView conferenceId={entry.conference_id} summary />
        </div>
      );
    case "scoreboard":
      return null;
    case "awards":
      return (
        <AwardsBrowser
          index={data.meta}
          programId={me}
          conferenceId={entry.conference_id}
          fixedConference={entry.conference_id}
        />
      );
  }
}

export function ConferencePage() {
  const shell = useShell();
  const abbrev = shell.conferenceTarget ?? "";
  const view = conference_view(shell.conferenceTab);
  const me = shell.game.user_program_id;
  const [search, setSearch] = useState("");
  const [mode, setMode] = useState<LeadersMode>("leaderboards");
  const page = useConference(abbrev, shell.version, me);
  const head = <ConferenceHead page={page} abbrev={abbrev} view={view} />;

  if (page.data && page.entry !== null && view === "scoreboard") {
    return (
      <div className="program-split">
        <ConferenceScoreboard
          members={page.member_ids}
          abbrevs={page.abbrevs}
          me={me}
          week={shell.week}
          version={shell.version}
        >
          {head}
        </ConferenceScoreboard>
      </div>
    );
  }
  return (
    <div className="program-split">
      <Page className="program-page">
        {head}
        <ConferenceBody
          page={page}
          view={view}
          me={me}
          search={search}
          onSearch={setSearch}
          mode={mode}
          onMode={setMode}
        />
      </Page>
    </div>
  );
}

function Overview({
  entry,
  all,
  members,
  me,
  onView,
}: {
  entry: ConferenceStandings;
  all: readonly ConferenceStandings[];
  members: readonly Member[];
  me: number | null;
  onView: (view: ConferenceView) => void;
}) {
  const avg = average_rpi(entry);
  const place = rpi_place(entry, all);
  const ranked = members.filter((m) => m.row.rpi_rank !== null).length;
  const top25 = members.filter((m) => m.row.rpi_rank !== null && m.row.rpi_rank <= 25).length;
  const ovr = members.reduce((n, m) => n + m.team_ovr, 0) / members.length;
  const picture = national_picture(members);
  const strongest = roster_strength(members);
  return (
    <div className="conference-overview">
      <Tiles columns={4}>
        <StatTile label="Programs" value={members.length} sub={entry.abbrev} numeric />
        <StatTile
          label="Average RPI"
          value={avg === null ? "—" : avg.toFixed(1)}
          sub={
            avg === null || place === null
              ? "Available after games are played"
              : `${place.place} of ${place.of} conferences · ${ranked} ranked teams`
          }
          numeric
        />
        <StatTile label="RPI Top 25" value={top25} numeric />
        <StatTile label="Average OVR" value={ovr.toFixed(1)} numeric />
      </Tiles>
      <div className="conference-strip">
        {[...members]
          .sort((a, b) => a.school.localeCompare(b.school))
          .map((m) => (
            <span key={m.id} className="conference-member">
              <SchoolMark id={m.id} /> <ProgramLink id={m.id}>{m.school}</ProgramLink>
            </span>
          ))}
      </div>
      <Section
        label="Conference race"
        actions={
          <Button variant="quiet" size="sm" onClick={() => onView("standings")}>
            Full standings
          </Button>
        }
      >
        <p className="cell-muted">{race_line(entry)}</p>
        <StandingsTable table={entry} me={me} selectedKey={me} compact />
      </Section>
      <div className="program-columns">
        <Section label="National picture">
          {picture.length === 0 ? (
            <p className="cell-muted">No RPI rankings yet</p>
          ) : (
            <ul className="program-games">
              {picture.map((m) => (
                <li key={m.id} className="conference-line">
                  <ProgramLink id={m.id}>{m.school}</ProgramLink>
                  <span className="cell-muted">
                    RPI {m.row.rpi_rank} · {m.row.w}-{m.row.l}
                  </span>
                </li>
              ))}
            </ul>
          )}
        </Section>
        <Section
          label="Roster strength"
          actions={
            <Button variant="quiet" size="sm" onClick={() => onView("programs")}>
              All programs
            </Button>
          }
        >
          <ul className="program-games">
            {strongest.map((m) => (
              <li key={m.id} className="conference-line">
                <ProgramLink id={m.id}>{m.school}</ProgramLink>
                <Rating value={m.team_ovr} />
              </li>
            ))}
          </ul>
        </Section>
      </div>
    </div>
  );
}

const PROGRAM_COLUMNS: Column<Member>[] = [
  {
    key: "program",
    label: "Program",
    sort: (m) => m.school,
    render: (m) => (
      <span className="rival-name">
        <b>
          <ProgramLink id={m.id}>{m.school}</ProgramLink>
        </b>{" "}
        <span className="cell-faint">{m.nickname}</span>
      </span>
    ),
  },
  {
    key: "location",
    label: "Location",
    hide: 2,
    sort: (m) => `${m.city}, ${m.state}`,
    render: (m) => `${m.city}, ${m.state}`,
  },
  {
    key: "ovr",
    label: "OVR",
    title: "Mean roster overall rating",
    align: "right",
    width: 56,
    sort: (m) => m.team_ovr,
    render: (m) => <Rating value={m.team_ovr} />,
  },
  { key: "prestige", label: "Prestige", align: "right", width: 72, sort: (m) => m.prestige, render: (m) => m.prestige },
  {
    key: "overall",
    label: "Overall",
    align: "right",
    width: 72,
    sort: (m) => m.row.w - m.row.l,
    render: (m) => `${m.row.w}-${m.row.l}`,
  },
  {
    key: "conf",
    label: "Conf",
    title: "Conference record",
    align: "right",
    width: 64,
    sort: (m) => m.row.conf_w - m.row.conf_l,
    render: (m) => `${m.row.conf_w}-${m.row.conf_l}`,
  },
  {
    key: "rpi",
    label: "RPI",
    align: "right",
    width: 56,
    sort: (m) => m.row.rpi_rank ?? Number.MAX_SAFE_INTEGER,
    render: (m) => m.row.rpi_rank ?? "—",
  },
];

function ProgramsView({
  members,
  me,
  search,
  onSearch,
}: {
  members: readonly Member[];
  me: number | null;
  search: string;
  onSearch: (text: string) => void;
}) {
  const shown = search_members(members, search);
  return (
    <>
      <div className="program-views">
        <SearchBox value={search} onChange={onSearch} placeholder="Find a program" width={220} />
        <span className="cell-muted">{shown.length} programs</span>
      </div>
      {shown.length === 0 ? (
        <Empty title="No matching programs" />
      ) : (
        <div className="table-scroll">
          <DataTable
            label="Programs"
            compact
            columns={PROGRAM_COLUMNS}
            rows={shown}
            rowKey={(m) => m.id}
            selectedKey={me}
            defaultSort={{ key: "program", desc: false }}
          />
        </div>
      )}
    </>
  );
}
