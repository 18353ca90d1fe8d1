// The list of Choose a Program: every program of the league, narrowed by
// conference, prestige band and a search of the schools, most prestigious
// first. A row picks the program the preview shows.

import { useMemo, useState } from "react";
import type { ProgramCard } from "../../api/commands";
import { SearchBox, Segmented } from "../../kit/inputs";
import { Loaded, type Load } from "../../kit/load";
import { Empty } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { DataTable, type Column } from "../../kit/table";
import { Rating } from "../../kit/values";
import { SchoolSwatch } from "../../theme/schools";
import { ALL_CONFERENCES, BANDS, conference_choices, filter_programs, type Band } from "./chooser";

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

export function ProgramList({
  list,
  selectedId,
  onSelect,
}: {
  list: Load<ProgramCard[]>;
  selectedId: number | null;
  onSelect: (id: number) => void;
}) {
  const programs = list.data;
  const [conference, setConference] = useState(ALL_CONFERENCES);
  const [band, setBand] = useState<Band>("all");
  const [query, setQuery] = useState("");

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

  return (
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
              onSelect={(p) => onSelect(p.id)}
              defaultSort={{ key: "prestige", desc: true }}
            />
          )
        }
      </Loaded>
    </main>
  );
}
