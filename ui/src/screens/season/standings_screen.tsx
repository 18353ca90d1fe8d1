// The Standings screen: one conference's table in standings order with the
// tournament cut, the promotion and relegation zones, and the chosen
// program's place and résumé beside it.

import { useMemo, useState } from "react";
import { RetryLine, useLoad } from "../../api/load";
import { DetailPane, KeyValues, Page } from "../../kit/frame";
import { Empty, Skeleton } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { DataTable, type Column } from "../../kit/table";
import { ConferenceLink, ProgramLink } from "../../parts/page_links";
import { ShellHeader, useShell } from "../../shell/context";
import { ordinal } from "../../parts/words";
import { cut_after, games_behind, pair_text, rank_move, rpi_text, streak_text } from "./rules";
import { season_api, type ConferenceTable, type StandingsLine } from "./wire";
import "./season.css";

type Line = StandingsLine & { place: number };

// The marks of one row: own program, eliminated, cut line, zones.
export function row_marks(table: ConferenceTable, place: number, me: number | null, row: StandingsLine): string {
  const marks: string[] = [];
  if (row.program_id === me) marks.push("is-me");
  if (row.berth === "out") marks.push("is-out");
  if (cut_after(table.berths, table.rows.length) === place) marks.push("is-cut");
  if (place <= table.up) marks.push("is-up");
  if (place > table.rows.length - table.down) marks.push("is-down");
  return marks.join(" ");
}

export function StandingsScreen() {
  const shell = useShell();
  const load = useLoad(() => season_api.standings(), shell.version);
  const me = shell.game.user_program_id;
  const tables = load.data;
  const mine = tables?.find((t) => t.rows.some((r) => r.program_id === me)) ?? tables?.[0];
  const [choice, setChoice] = useState<number | null>(null);
  const table = tables?.find((t) => t.conference_id === choice) ?? mine;
  const [picked, setPicked] = useState<number | null>(null);

  const lines = useMemo<Line[]>(() => (table ? table.rows.map((r, i) => ({ ...r, place: i + 1 })) : []), [table]);
  const selected = lines.find((l) => l.program_id === picked) ?? lines.find((l) => l.program_id === me) ?? lines[0];
  const columns = useMemo<Column<Line>[]>(() => {
    const first = lines[0];
    const widest = Math.max(1, ...lines.map((l) => Math.abs(l.runs_for - l.runs_against)));
    return [
      { key: "place", label: "#", width: 36, align: "right", render: (r) => r.place },
      {
        key: "school",
        label: "School",
        render: (r) => (
          <span>
            <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
            {r.berth === "clinched" && (
              <span className="clinch-mark" title="Clinched a berth">
                {" "}x
              </span>
            )}
          </span>
        ),
      },
      { key: "conf", label: "Conf", title: "Conference record", width: 64, align: "right", render: (r) => `${r.conf_w}-${r.conf_l}` },
      { key: "gb", label: "GB", title: "Games behind", width: 52, align: "right", render: (r) => (first ? games_behind(first, r) : "—") },
      { key: "rem", label: "Rem", title: "Conference games left", width: 52, align: "right", hide: 2, render: (r) => (r.conf_rem === 0 ? "—" : r.conf_rem) },
      { key: "overall", label: "Overall", width: 72, align: "right", render: (r) => `${r.w}-${r.l}` },
      { key: "last10", label: "L10", title: "Last 10", width: 56, align: "right", hide: 1, render: (r) => pair_text(r.last10) },
      { key: "streak", label: "Strk", title: "Streak", width: 56, align: "right", hide: 1, render: (r) => streak_text(r.streak) },
      {
        key: "diff",
        label: "Diff",
        title: "Run differential",
        width: 110,
        align: "right",
        hide: 2,
        render: (r) => {
          const d = r.runs_for - r.runs_against;
          return (
            <span className="diff-cell">
              <span className={`diff-bar ${d < 0 ? "is-neg" : "is-pos"}`} style={{ width: `${(Math.abs(d) / widest) * 40}px` }} />
              {d > 0 ? `+${d}` : d < 0 ? `−${-d}` : "0"}
            </span>
          );
        },
      },
      {
        key: "rpi",
        label: "RPI",
        title: "National RPI rank and this week's move",
        width: 80,
        align: "right",
        render: (r) => {
          const move = rank_move(r);
          return (
            <span>
              {r.rpi_rank ?? "—"}
              {move !== "" && <span className={move.startsWith("↑") ? "move-up" : "move-down"}> {move}</span>}
            </span>
          );
        },
      },
    ];
  }, [lines, shell.openProgram]);

  const cut = table ? cut_after(table.berths, table.rows.length) : null;
  return (
    <div className="season-split">
      <Page className="season-page">
        <ShellHeader title="Standings" />
        <div className="screen-toolbar">
          {tables !== undefined && tables.length > 0 && table !== undefined && (
            <Select
              label="Conference"
              value={String(table.conference_id)}
              onChange={(v) => {
                setChoice(Number(v));
                setPicked(null);
              }}
              options={tables.map((t) =>
                t === mine && mine.rows.some((r) => r.program_id === me)
                  ? { value: String(t.conference_id), label: `${t.abbrev} · ${t.name}`, sub: "Yours" }
                  : { value: String(t.conference_id), label: `${t.abbrev} · ${t.name}` },
              )}
            />
          )}
          {table !== undefined && (
            <ConferenceLink conference={table.abbrev}>Conference page</ConferenceLink>
          )}
        </div>
        {tables === undefined ? (
          load.error !== undefined ? (
            <RetryLine error={load.error} retry={load.retry} />
          ) : (
            <Skeleton rows={12} />
          )
        ) : table === undefined ? (
          <Empty title="No standings yet" />
        ) : (
          <>
            <div className="table-scroll">
              <DataTable
                label="Standings"
                columns={columns}
                rows={lines}
                rowKey={(r) => r.program_id}
                selectedKey={selected?.program_id ?? null}
                onSelect={(r) => setPicked(r.program_id)}
                rowClass={(r) => row_marks(table, r.place, me, r) || undefined}
              />
            </div>
            <div className="standings-legend cell-muted">
              {table.up > 0 && <span className="legend-up">Top {table.up} up</span>}
              {table.down > 0 && <span className="legend-down">Bottom {table.down} down</span>}
              {cut !== null && (
                <span className="legend-cut">
                  Top {cut} to the tournament · <span className="clinch-mark">x</span> clinched
                </span>
              )}
            </div>
          </>
        )}
      </Page>
      <DetailPane>{selected === undefined ? tables === undefined ? <Skeleton rows={6} /> : <Empty title="No program chosen" /> : <ProgramStanding line={selected} abbrev={(table as ConferenceTable).abbrev} />}</DetailPane>
    </div>
  );
}

// The chosen program's place and résumé; the Rankings screen shows it too.
export function ProgramStanding({ line, abbrev }: { line: StandingsLine & { place: number }; abbrev: string }) {
  const status = line.berth === "clinched" ? "Clinched a berth" : line.berth === "out" ? "Eliminated" : null;
  return (
    <div className="standings-detail">
      <div className="eyebrow">
        {ordinal(line.place)} in the {abbrev}
        {status !== null && ` · ${status}`}
      </div>
      <h2>{line.school}</h2>
      <KeyValues
        pairs={[
          ["Conference", `${line.conf_w}-${line.conf_l}`],
          ["Overall", `${line.w}-${line.l}`],
          ["RPI rank", line.rpi_rank ?? "—"],
        ]}
      />
      {line.rpi_rank !== null && line.rpi !== null && (
        <>
          <div className="eyebrow standings-resume">Résumé</div>
          <KeyValues
            pairs={[
              ["RPI", `${rpi_text(line.rpi)} (${ordinal(line.rpi_rank)})`],
              ["Schedule strength", line.sos_rank === null ? "—" : ordinal(line.sos_rank)],
              ["vs RPI top 50", `${line.vs_top50[0]}-${line.vs_top50[1]}`],
            ]}
          />
        </>
      )}
    </div>
  );
}
