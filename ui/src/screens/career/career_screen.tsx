// The Career page: the user's coach over his whole career (record, trips,
// best season, reputation), his ratings with the coach-points panel, the job
// he holds with its mandate, the grade of every season, his seasons and stops
// and the offers he turned down. One load of the career and the mandate,
// again whenever the shell's version moves.

import { useEffect, useState } from "react";
import { api } from "../../api/client";
import type { CareerSeason, CoachingCareer, CoachRatings, Mandate } from "../../api/commands";
import { useLoad } from "../../kit/load";
import { Page, Section } from "../../kit/frame";
import { ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { StatTile, Tiles } from "../../kit/values";
import { rename } from "../../naming/naming";
import { CoachPointsPanel, SecurityMeter, WordText } from "../../parts/career_parts";
import { SECURITY_WORDS, goal_text, mandate_blocks, security_footnote } from "../../parts/career_rules";
import { ChangeChip, CoachLink, FinishText, StopsTable, VerdictChip } from "../../parts/coach_parts";
import { ProgramLink } from "../../parts/page_links";
import { ShellHeader, useShell } from "../../context/context";
import { career_tiles, job_card, round_whole } from "./career_page_rules";
import { GradeChart } from "./grade_chart";
import "./career.css";

type Loaded = { career: CoachingCareer; mandate: Mandate | null };

const SEASON_COLUMNS: Column<CareerSeason>[] = [
  { key: "year", label: "Year", render: (s) => <span className="num">{s.year}</span> },
  { key: "school", label: "School", render: (s) => <ProgramLink id={s.program_id}>{s.school}</ProgramLink> },
  { key: "wl", label: "W-L", align: "right", render: (s) => <span className="num">{`${s.w}-${s.l}`}</span> },
  { key: "rpi", label: "RPI", align: "right", render: (s) => <span className="num">{s.rpi ?? "—"}</span> },
  { key: "finish", label: "Finish", render: (s) => <FinishText finish={s.finish} /> },
  {
    key: "score",
    label: "Score",
    title: "Season score against the AD's expectation",
    align: "right",
    render: (s) => (
      <span className="num">
        {round_whole(s.score ?? 0)} <span className="tone-faint">vs {round_whole(s.expectation ?? 0)}</span>
      </span>
    ),
  },
  { key: "verdict", label: "Verdict", render: (s) => <VerdictChip season={s} /> },
  { key: "security", label: "Security", align: "right", render: (s) => <span className="num">{s.security}</span> },
];

function CurrentJob({ career, mandate }: Loaded) {
  const card = job_card(career.stops, mandate);
  if (card.kind === "between") return <div className="tone-faint">Between jobs.</div>;
  const { stop } = card;
  const m = card.mandate;
  return (
    <div className="career-job">
      <div>
        <strong>
          <ProgramLink id={stop.program_id}>{stop.school}</ProgramLink>
        </strong>{" "}
        <span className="tone-faint">Since {stop.first}</span>
      </div>
      <Tiles columns={3} dense>
        <StatTile label="Here" value={`${stop.w}-${stop.l}`} numeric />
        <StatTile label="Bids" value={stop.tournaments} numeric />
        <StatTile
          label="Prestige"
          value={
            <>
              {stop.prestige_end} <ChangeChip value={stop.prestige_end - stop.prestige_start} />
            </>
          }
          numeric
        />
      </Tiles>
      {m && (
        <>
          <div className="career-job-block">
            <div className="eyebrow">Mandate</div>
            <div className="career-job-goal">{goal_text(m.goal)}</div>
            {mandate_blocks(m).rpi_line && <div className="tone-faint">{mandate_blocks(m).rpi_line}</div>}
          </div>
          <div className="career-job-block">
            <div className="eyebrow">Job security</div>
            <div>
              <WordText word={SECURITY_WORDS[m.status]} /> <span className="tone-faint num">{m.security}</span>
            </div>
            <div className="career-meter">
              <SecurityMeter value={m.security} />
            </div>
            <div className="tone-faint">{security_footnote(m)}</div>
          </div>
        </>
      )}
    </div>
  );
}

function CareerBody({ loaded, onPlaced }: { loaded: Loaded; onPlaced: (coach: CoachRatings) => void }) {
  const { career } = loaded;
  const tiles = career_tiles(career);
  const [coach, setCoach] = useState(career.coach);
  useEffect(() => setCoach(career.coach), [career.coach]);
  return (
    <>
      <Tiles columns={4}>
        <StatTile label="Record" value={tiles.record.value} sub={tiles.record.sub} numeric />
        <StatTile
          label={rename("NCAA Tournaments")}
          value={tiles.tournaments.value}
          sub={tiles.tournaments.sub}
          numeric
          {...(tiles.tournaments.team ? { tone: "team" as const } : {})}
        />
        <StatTile label="Best season" value={tiles.best.value} sub={tiles.best.sub} numeric />
        <StatTile label="Reputation" value={tiles.reputation.value} sub={tiles.reputation.sub} numeric />
      </Tiles>
      <div className="career-cards">
        <Section label="Coach ratings">
          <CoachPointsPanel
            coach={coach}
            onPlaced={(next) => {
              setCoach(next);
              onPlaced(next);
            }}
          />
        </Section>
        <Section label="Current job">
          <CurrentJob career={career} mandate={loaded.mandate} />
        </Section>
      </div>
      {career.seasons.length > 0 && (
        <Section label="Grades">
          <GradeChart seasons={career.seasons} />
        </Section>
      )}
      <Section label="Seasons" count={career.seasons.length}>
        {career.seasons.length === 0 ? (
          <div className="tone-faint">Your first grade comes at Season Review.</div>
        ) : (
          <DataTable columns={SEASON_COLUMNS} rows={career.seasons} rowKey={(s) => s.year} compact label="Seasons" />
        )}
      </Section>
      <Section label="Stops" count={career.stops.length}>
        <StopsTable stops={career.stops} />
      </Section>
      {career.turned_down.length > 0 && (
        <Section label="Offers turned down" count={career.turned_down.length}>
          <ul className="career-offers">
            {career.turned_down.map((o) => (
              <li key={`${o.year}:${o.program_id}`}>
                <span className="tone-faint num">{o.year}</span> <ProgramLink id={o.program_id}>{o.school}</ProgramLink>{" "}
                <span className="tone-muted num">{o.prestige}</span>
              </li>
            ))}
          </ul>
        </Section>
      )}
    </>
  );
}

export function CareerScreen() {
  const shell = useShell();
  // A failed mandate is no mandate; a failed career is the page's error.
  const load = useLoad(
    () =>
      Promise.all([api.coachingCareer(), api.mandate().catch(() => null)]).then(([career, mandate]): Loaded => ({
        career,
        mandate,
      })),
    shell.version,
  );
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  useEffect(() => {
    if (load.data) setLoaded(load.data);
  }, [load.data]);
  const shown = load.data ?? loaded;
  return (
    <Page className="career-page">
      <ShellHeader
        title={
          shown ? (
            <>
              Coach <CoachLink id={shown.career.coach_id}>{shown.career.name}</CoachLink>
            </>
          ) : (
            "Career"
          )
        }
      />
      {load.error !== undefined && <ErrorLine error={load.error} />}
      {shown ? (
        <CareerBody loaded={shown} onPlaced={() => shell.changed()} />
      ) : (
        load.error === undefined && <Skeleton rows={10} />
      )}
    </Page>
  );
}
