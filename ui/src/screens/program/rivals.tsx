// The Rivalries view: the program's rivals in a table and, in the side
// panel, the series with the selected one.

import { useEffect, useMemo, useState, type CSSProperties } from "react";
import { api } from "../../api/client";
import type { RivalRow, RivalrySeries } from "../../api/commands";
import { useLoad } from "../../kit/load";
import { Section } from "../../kit/frame";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { MiniBar } from "../../kit/values";
import { ProgramLink } from "../../parts/page_links";
import { SchoolMark, schoolStyle, useSchool } from "../../theme/schools";
import {
  band_line,
  heat_fill,
  meeting_result,
  pick_rival,
  rival_record_text,
  rival_stage,
  rival_streak,
  season_tone,
  series_text,
  type Marked,
} from "./program_rules";

function MarkedText({ value }: { value: Marked }) {
  const cls =
    value.tone === "good"
      ? "tone-good"
      : value.tone === "bad"
        ? "tone-bad"
        : value.tone === "faint"
          ? "cell-faint"
          : undefined;
  return <span className={cls}>{value.text}</span>;
}

const COLUMNS: Column<RivalRow>[] = [
  {
    key: "rival",
    label: "Rival",
    // A long school and its conference take two lines rather than push the
    // table past the page on a small window.
    className: "name-wraps",
    render: (r) => (
      <span>
        <SchoolMark id={r.program_id} />{" "}
        <b>
          <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
        </b>
        <span className="cell-faint"> · {r.conference}</span>
      </span>
    ),
  },
  {
    key: "since",
    label: "Since",
    align: "right",
    width: 60,
    render: (r) => <span className="cell-muted">{r.since}</span>,
  },
  {
    key: "heat",
    label: "Heat",
    title: "Against the hottest rivalry in the league",
    width: 64,
    render: (r) => <MiniBar value={heat_fill(r.heat_share)} width={48} />,
  },
  { key: "series", label: "Series", align: "right", width: 104, render: (r) => series_text(r.w, r.l) },
  {
    key: "l10",
    label: "L10",
    title: "Last 10 meetings",
    align: "right",
    hide: 2,
    render: (r) => rival_record_text(r.last10_w, r.last10_l),
  },
  {
    key: "strk",
    label: "Strk",
    title: "Streak",
    align: "right",
    hide: 2,
    render: (r) => <MarkedText value={rival_streak(r.streak)} />,
  },
  {
    key: "post",
    label: "Post",
    title: "Postseason meetings",
    align: "right",
    hide: 1,
    render: (r) => rival_record_text(r.post_w, r.post_l),
  },
  {
    key: "close",
    label: "1-Run",
    title: "One-run games",
    align: "right",
    hide: 1,
    render: (r) => rival_record_text(r.close_w, r.close_l),
  },
  {
    key: "last",
    label: "Last",
    title: "Last meeting",
    align: "right",
    width: 96,
    render: (r) =>
      r.last === null ? (
        ""
      ) : (
        <span>
          <span className="cell-faint">{r.last.year}</span> <MarkedText value={meeting_result(r.last)} />
        </span>
      ),
  },
];

export function RivalsTable({
  programId,
  version,
  selected,
  onSelect,
}: {
  programId: number;
  version: number;
  selected: number | null;
  onSelect: (rivalId: number) => void;
}) {
  const load = useLoad(() => api.rivals(programId), `${programId}:${version}`);
  const rows = load.data;
  useEffect(() => {
    if (rows === undefined) return;
    const next = pick_rival(rows, selected);
    if (next !== selected && next !== null) onSelect(next);
  }, [rows, selected, onSelect]);
  if (load.error !== undefined) return <ErrorLine error={load.error} />;
  if (rows === undefined) return <Skeleton rows={8} />;
  if (rows.length === 0)
    return (
      <Empty title="No rivals yet">
        Rivals form over the seasons: close games and series between the same schools, postseason eliminations and
        conference title races. They are picked when each season closes.
      </Empty>
    );
  return (
    <div className="table-scroll">
      <DataTable
        label="Rivals"
        compact
        columns={COLUMNS}
        rows={rows}
        rowKey={(r) => r.program_id}
        selectedKey={selected}
        onSelect={(r) => onSelect(r.program_id)}
      />
    </div>
  );
}

export function RivalDetail({
  programId,
  selected,
  version,
}: {
  programId: number;
  selected: number | null;
  version: number;
}) {
  const [answer, setAnswer] = useState<{ key: string; series: RivalrySeries | null } | null>(null);
  const key = `${programId}:${selected}:${version}`;
  useEffect(() => {
    if (selected === null) return;
    let live = true;
    api.rivalrySeries(programId, selected).then(
      (series) => live && setAnswer({ key, series }),
      () => live && setAnswer({ key, series: null }),
    );
    return () => {
      live = false;
    };
  }, [programId, selected, key]);
  if (selected === null) return <Empty title="No rivals yet" />;
  if (answer === null || answer.key !== key) return <Skeleton rows={8} />;
  if (answer.series === null) return <Empty title="No longer rivals" />;
  return <SeriesView programId={programId} series={answer.series} />;
}

function SeriesView({ programId, series }: { programId: number; series: RivalrySeries }) {
  const rival = useSchool(series.rival.program_id);
  const mine = useSchool(programId);
  const r = series.rival;
  const band = useMemo<CSSProperties | undefined>(() => (rival ? schoolStyle(rival.colors) : undefined), [rival]);
  return (
    <div className="rival-detail">
      <div className="rival-band school-band" style={band}>
        <div className="eyebrow">
          Rival since {r.since} · {r.conference}
        </div>
        <h2>
          <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
        </h2>
        {rival && <div className="rival-nickname">{rival.nickname}</div>}
        <div className="rival-line">{band_line(mine?.school ?? null, r)}</div>
      </div>
      {series.postseason.length > 0 && (
        <Section label="Postseason" count={series.postseason.length}>
          <ol className="rival-list">
            {series.postseason.map((m) => (
              <li key={m.game_id}>
                <span className="cell-faint">{m.year}</span>
                <span>
                  {rival_stage(m.stage)}
                  {m.eliminated && <span className="cell-faint"> · Elimination</span>}
                </span>
                <MarkedText value={meeting_result(m)} />
              </li>
            ))}
          </ol>
        </Section>
      )}
      <Section label="By season">
        <ol className="rival-list">
          {series.seasons.map((s) => (
            <li key={s.year}>
              <span className="cell-faint">{s.year}</span>
              <MarkedText value={{ text: `${s.w}-${s.l}`, tone: season_tone(s.w, s.l) }} />
              <span className="cell-muted" title="Runs scored and allowed">
                {s.runs_for}-{s.runs_against}
              </span>
            </li>
          ))}
        </ol>
      </Section>
    </div>
  );
}
