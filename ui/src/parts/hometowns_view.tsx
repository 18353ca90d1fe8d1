// The History page's Hometowns view: any program's hometown map over a span
// of its history. A dot's click opens the player's card.

import { useMemo, useState } from "react";
import { api } from "../api/client";
import type { HometownMap, RecordsMeta } from "../api/commands";
import { Loaded, useLoad } from "../kit/load";
import { Segmented } from "../kit/inputs";
import { HometownLayout, HometownMapView, HometownStats, StateList } from "./hometown_map";
import { span_players, type HometownSpan } from "./hometown_rules";
import { Select } from "../kit/select";
import { useProfileLinks } from "./player_link";

const SPANS: readonly { value: HometownSpan; label: string }[] = [
  { value: "all", label: "All-Time" },
  { value: "last10", label: "Last 10" },
  { value: "last5", label: "Last 5" },
  { value: "roster", label: "Roster" },
];

export function HometownsView({
  meta,
  userProgramId,
  version,
}: {
  meta: Pick<RecordsMeta, "programs" | "award_years">;
  userProgramId: number | null;
  version: number;
}) {
  const [chosen, setChosen] = useState<number | null>(userProgramId ?? meta.programs[0]?.id ?? null);
  const [span, setSpan] = useState<HometownSpan>("all");
  const options = useMemo(
    () =>
      [...meta.programs]
        .sort((a, b) => a.school.localeCompare(b.school))
        .map((p) => ({ value: String(p.id), label: p.school, ...(p.id === userProgramId ? { sub: "Yours" } : {}) })),
    [meta.programs, userProgramId],
  );
  const school = meta.programs.find((p) => p.id === chosen)?.school ?? "";

  return (
    <div className="hx-view">
      <div className="screen-toolbar">
        <Select
          search
          label="Program"
          value={String(chosen ?? "")}
          options={options}
          onChange={(v) => setChosen(Number(v))}
          width={240}
        />
        <Segmented label="Span" size="sm" options={SPANS} value={span} onChange={(v) => setSpan(v as HometownSpan)} />
      </div>
      {chosen !== null && (
        <ProgramHometowns
          key={chosen}
          programId={chosen}
          school={school}
          span={span}
          awardYears={meta.award_years}
          version={version}
        />
      )}
    </div>
  );
}

function ProgramHometowns({
  programId,
  school,
  span,
  awardYears,
  version,
}: {
  programId: number;
  school: string;
  span: HometownSpan;
  awardYears: readonly number[];
  version: number;
}) {
  const load = useLoad<HometownMap>(() => api.hometownMap(programId), `${programId}:${version}`);
  return (
    <Loaded load={load} rows={10}>
      {(map) => <SpanMap map={map} school={school} span={span} awardYears={awardYears} />}
    </Loaded>
  );
}

function SpanMap({
  map,
  school,
  span,
  awardYears,
}: {
  map: HometownMap;
  school: string;
  span: HometownSpan;
  awardYears: readonly number[];
}) {
  const links = useProfileLinks();
  const [selected, setSelected] = useState<number | null>(null);
  const players = useMemo(() => span_players(map.players, span, awardYears), [map, span, awardYears]);
  const select = (id: number) => {
    setSelected(id);
    links?.open(id);
  };
  return (
    <>
      <HometownStats map={map} players={players} />
      <HometownLayout
        map={
          <HometownMapView
            map={map}
            players={players}
            selected={selected}
            onSelect={select}
            school={school}
            showYears
          />
        }
        list={<StateList players={players} limit={20} />}
      />
    </>
  );
}
