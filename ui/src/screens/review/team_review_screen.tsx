// The Season Review's Team Review: the user's year in one line at its head,
// with the mandate he was judged by and whether he met it; the season's
// standouts by WAR; the program measured against the field; and every
// player's line in the Stats screen's tables. The page waits for all five
// of its reads and shows none of them before.

import { useMemo, type CSSProperties } from "react";
import { api } from "../../api/client";
import type { EvaluationView, RosterAnswer, RosterPlayer, SeasonRow, TeamRank, TeamStats } from "../../api/commands";
import { Loaded, useLoad } from "../../kit/load";
import { capLetters, faceFromKey, faceKey, yearIndex } from "../../kit/face";
import { Page, Section } from "../../kit/frame";
import { Icon } from "../../kit/icons";
import { Empty } from "../../kit/placeholders";
import { PlayerFace } from "../../kit/player_face";
import { DataTable, type Column } from "../../kit/table";
import { PositionTag } from "../../kit/values";
import { goal_text, mandate_met } from "../../parts/career_rules";
import { CarvedSection } from "../../parts/carved_section";
import { PlayerLink } from "../../parts/player_link";
import { CLASS_NAMES } from "../../parts/player_rules";
import { tenth } from "../../parts/stat_rates";
import { StatsTables } from "../../parts/team_stats_tables";
import { ordinal } from "../../parts/words";
import { ShellHeader, useShell } from "../../context/context";
import { schoolStyle, useSchool } from "../../theme/schools";
import { team_head } from "./review_rules";
import {
  field_tables,
  field_value,
  rank_tone,
  standout_figures,
  standouts,
  type FieldTable,
  type Standout,
} from "./team_review_rules";
import "./review.css";

// The goal in its long form and whether the closed season reached it.
function mandate_fact(view: Pick<EvaluationView, "goal" | "finish" | "rpi">): { goal: string; met: boolean } {
  return { goal: goal_text(view.goal), met: mandate_met(view.goal, view.finish, view.rpi) };
}

export function TeamReviewHead({ row, evaluation }: { row: SeasonRow; evaluation?: EvaluationView }) {
  const school = useSchool(row.program_id);
  const head = team_head(row);
  const style = school ? (schoolStyle(school.colors) as CSSProperties) : undefined;
  const tone = head.change > 0 ? "tone-good" : head.change < 0 ? "tone-bad" : "tone-muted";
  return (
    <section className="tr-head school-band" style={style} aria-label="Season">
      <div className="tr-head-main">
        <div className="eyebrow">{head.season}</div>
        <h2>
          {row.finish === "champion" && <Icon name="trophy" size={20} />} {head.title}
        </h2>
        <div className="tr-head-line">{row.school}</div>
        {evaluation !== undefined && <MandateFact view={evaluation} />}
      </div>
      <div className="tr-figures">
        <Figure label="Record" value={head.record} />
        <Figure label="Conference" value={head.conference} />
        {head.rpi !== null && <Figure label="RPI" value={head.rpi} />}
        <Figure
          label="Prestige"
          value={
            <>
              {head.prestige} <span className={`tr-change ${tone}`}>{head.changeText}</span>
            </>
          }
        />
      </div>
    </section>
  );
}

function MandateFact({ view }: { view: EvaluationView }) {
  const fact = mandate_fact(view);
  return (
    <div className="tr-mandate" role="group" aria-label="Mandate">
      <span className="tr-figure-label">Mandate</span>
      <span className="tr-mandate-goal">{fact.goal}</span>
      <span className={`tr-mandate-chip ${fact.met ? "is-met" : "is-missed"}`}>{fact.met ? "Met" : "Missed"}</span>
    </div>
  );
}

function Figure({ label, value }: { label: string; value: React.ReactNode }) {
  return (
    <div className="tr-figure" role="group" aria-label={label}>
      <div className="tr-figure-label">{label}</div>
      <div className="tr-figure-value num">{value}</div>
    </div>
  );
}

// ---- Standouts ----

function StandoutCard({
  standout,
  player,
  team,
}: {
  standout: Standout;
  player: RosterPlayer | undefined;
  team: RosterAnswer["program"];
}) {
  const { line } = standout;
  const key = player ? faceKey(player) : `${line.player_id}|${line.name}`;
  const class_name = player ? CLASS_NAMES[player.class] : "";
  return (
    <article className="tr-standout" aria-label={line.name}>
      <PlayerFace
        face={faceFromKey(key)}
        colors={team.colors}
        mark={capLetters(team.school)}
        year={yearIndex(player?.class ?? "")}
        size={56}
        crop="bust"
      />
      <div className="tr-standout-text">
        <div className="tr-standout-tags">
          <PositionTag pos={line.position} />
          <span className="cell-muted">{standout.kind === "batting" ? "Batting" : "Pitching"}</span>
          {class_name !== "" && <span className="cell-faint">{class_name}</span>}
        </div>
        <div className="tr-standout-name">
          <PlayerLink id={line.player_id}>{line.name}</PlayerLink>
        </div>
        <dl className="tr-standout-figures">
          {standout_figures(standout).map((f) => (
            <div key={f.label}>
              <dt>{f.label}</dt>
              <dd className="num">{f.value}</dd>
            </div>
          ))}
        </dl>
      </div>
      <div className="tr-standout-war" title="Wins above replacement">
        <span className="num">{tenth(line.war)}</span>
        <span className="tr-figure-label">WAR</span>
      </div>
    </article>
  );
}

function Standouts({ stats, roster }: { stats: TeamStats; roster: RosterAnswer }) {
  const shown = useMemo(() => standouts(stats), [stats]);
  const players = useMemo(() => new Map(roster.players.map((p) => [p.id, p])), [roster]);
  return (
    <Section label="Standouts">
      {shown.length === 0 ? (
        <Empty title="No games played" />
      ) : (
        <div className="tr-standouts">
          {shown.map((s) => (
            <StandoutCard
              key={`${s.kind}:${s.line.player_id}`}
              standout={s}
              player={players.get(s.line.player_id)}
              team={roster.program}
            />
          ))}
        </div>
      )}
    </Section>
  );
}

// ---- Against the field ----

function RankCell({ rank, count }: { rank: number; count: number }) {
  const tone = rank_tone(rank, count);
  return <span className={tone === null ? undefined : `tone-${tone}`}>{ordinal(rank)}</span>;
}

function field_columns(table: FieldTable): Column<TeamRank>[] {
  return [
    {
      key: "stat",
      label: "Stat",
      render: (r) => <span title={r.title}>{r.label}</span>,
    },
    { key: "team", label: "Team", align: "right", render: (r) => field_value(r.kind, r.value) },
    {
      key: "lg",
      label: "Lg",
      title: "Average across every program",
      align: "right",
      render: (r) => <span className="cell-muted">{field_value(r.kind, r.league)}</span>,
    },
    {
      key: "nat",
      label: "Nat",
      title: table.nationalTitle,
      align: "right",
      render: (r) => <RankCell rank={r.national} count={r.teams} />,
    },
    {
      key: "conf",
      label: "Conf",
      title: table.conferenceTitle,
      align: "right",
      render: (r) => <RankCell rank={r.conference} count={r.conference_teams} />,
    },
  ];
}

function FieldTableView({ table }: { table: FieldTable }) {
  const columns = useMemo(() => field_columns(table), [table]);
  return (
    <div className="tr-field-table">
      <div className="tr-field-label">{table.label}</div>
      <DataTable
        label={`${table.label} against the field`}
        columns={columns}
        rows={table.rows}
        rowKey={(r) => r.key}
        compact
      />
    </div>
  );
}

function AgainstTheField({ ranks }: { ranks: readonly TeamRank[] }) {
  const tables = useMemo(() => field_tables(ranks), [ranks]);
  return (
    <Section label="Against the field">
      {tables.length === 0 ? (
        <Empty title="No games played" />
      ) : (
        <div className="tr-field">
          {tables.map((t) => (
            <FieldTableView key={t.group} table={t} />
          ))}
        </div>
      )}
    </Section>
  );
}

type Reads = [SeasonRow[], EvaluationView, TeamStats, TeamRank[], RosterAnswer];

export function TeamReviewScreen() {
  const { version, game } = useShell();
  const program = game.user_program_id;
  // One load of all five: the page shows once every read has answered, and
  // any failure shows in its place.
  const load = useLoad(
    (): Promise<Reads | null> =>
      program === null
        ? Promise.resolve(null)
        : Promise.all([
            api.seasonReview(),
            api.evaluation(),
            api.teamStats(program),
            api.teamRanks(program),
            api.roster(program),
          ]),
    `${program}:${version}`,
  );
  return (
    <Page className="tr-page">
      <ShellHeader title="Team Review" />
      <Loaded load={load} rows={8}>
        {(reads) => {
          const row = reads?.[0].find((r) => r.program_id === program);
          if (reads === null || row === undefined) return <Empty title="No season played" />;
          const [, evaluation, stats, ranks, roster] = reads;
          return (
            <>
              <TeamReviewHead row={row} evaluation={evaluation} />
              <Standouts stats={stats} roster={roster} />
              <AgainstTheField ranks={ranks} />
              <CarvedSection year={row.year} review="team" programId={program} version={version} />
              <Section label="Players">
                <StatsTables stats={stats} />
              </Section>
            </>
          );
        }}
      </Loaded>
    </Page>
  );
}
