// The Standings screen: one conference's table in standings order with the
// tournament cut, the promotion and relegation zones, and the chosen
// program's place and résumé beside it.

import { useMemo, useState } from "react";
import { api } from "../../api/client";
import type { OddsRow } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { DetailPane, KeyValues, Page } from "../../kit/frame";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { ConferenceLink, ProgramLink } from "../../parts/page_links";
import { StandingsTable, standings_places, type StandingsPlace } from "../../parts/standings_table";
import { ShellHeader, useShell } from "../../context/context";
import { OddsSection } from "../../parts/odds";
import { ODDS_LOADING, odds_of, odds_state, type OddsState } from "../../parts/odds_rules";
import { ordinal } from "../../parts/words";
import { rpi_text } from "./rules";
import { season_api, type ConferenceTable } from "./wire";
import "./season.css";

export function StandingsScreen() {
  const shell = useShell();
  const load = useLoad(() => season_api.standings(), shell.version);
  // The odds follow the standings; until they answer their columns wait.
  const odds_load = useLoad(
    () => (load.data ? api.standingsOdds().then(odds_state) : Promise.resolve(ODDS_LOADING)),
    `${shell.version}:${load.data ? "in" : "out"}`,
  );
  const odds: OddsState = odds_load.data ?? ODDS_LOADING;
  const me = shell.game.user_program_id;
  const tables = load.data;
  const mine = tables?.find((t) => t.rows.some((r) => r.program_id === me)) ?? tables?.[0];
  const [choice, setChoice] = useState<number | null>(null);
  const table = tables?.find((t) => t.conference_id === choice) ?? mine;
  const [picked, setPicked] = useState<number | null>(null);

  const lines = useMemo(() => standings_places(table), [table]);
  const selected = lines.find((l) => l.program_id === picked) ?? lines.find((l) => l.program_id === me) ?? lines[0];
  return (
    <div className="season-split">
      <Page className="season-page">
        <ShellHeader title="Standings" />
        {odds_load.error !== undefined && <ErrorLine error={odds_load.error} />}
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
          {table !== undefined && <ConferenceLink conference={table.abbrev}>Conference page</ConferenceLink>}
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
          <StandingsTable
            table={table}
            me={me}
            odds={odds}
            selectedKey={selected?.program_id ?? null}
            onSelect={(r) => setPicked(r.program_id)}
          />
        )}
      </Page>
      <DetailPane>
        {selected === undefined ? (
          tables === undefined ? (
            <Skeleton rows={6} />
          ) : (
            <Empty title="No program chosen" />
          )
        ) : (
          <ProgramStanding
            line={selected}
            abbrev={(table as ConferenceTable).abbrev}
            odds={odds_of(odds, selected.program_id)}
          />
        )}
      </DetailPane>
    </div>
  );
}

// The chosen program's place and résumé; the Rankings screen shows it too.
export function ProgramStanding({
  line,
  abbrev,
  odds,
}: {
  line: StandingsPlace;
  abbrev: string;
  odds?: OddsRow | undefined;
}) {
  const status = line.berth === "clinched" ? "Clinched a berth" : line.berth === "out" ? "Eliminated" : null;
  return (
    <div className="standings-detail">
      <div className="eyebrow">
        {ordinal(line.place)} in the {abbrev}
        {status !== null && ` · ${status}`}
      </div>
      <h2>
        <ProgramLink id={line.program_id}>{line.school}</ProgramLink>
      </h2>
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
      {odds && <OddsSection odds={odds} />}
    </div>
  );
}
