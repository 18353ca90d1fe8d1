// The Season Review's Team Review: the user's year in one line at its head,
// with the mandate he was judged by and whether he met it.

import type { CSSProperties } from "react";
import { api } from "../../api/client";
import type { EvaluationView, SeasonRow } from "../../api/commands";
import { Loaded, useLoad } from "../../kit/load";
import { Page } from "../../kit/frame";
import { Icon } from "../../kit/icons";
import { goal_text, mandate_met } from "../../parts/career_rules";
import { Empty } from "../../kit/placeholders";
import { ShellHeader, useShell } from "../../context/context";
import { schoolStyle, useSchool } from "../../theme/schools";
import { team_head } from "./review_rules";
import { CarvedSection } from "../../parts/carved_section";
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

export function TeamReviewScreen() {
  const { version, game } = useShell();
  const load = useLoad(() => Promise.all([api.seasonReview(), api.evaluation()]), version);
  return (
    <Page className="tr-page">
      <ShellHeader title="Team Review" />
      <Loaded load={load} rows={4}>
        {([rows, evaluation]) => {
          const row = rows.find((r) => r.program_id === game.user_program_id);
          if (row === undefined) return <Empty title="No season played" />;
          return (
            <>
              <TeamReviewHead row={row} evaluation={evaluation} />
              <CarvedSection year={row.year} review="team" programId={game.user_program_id} version={version} />
            </>
          );
        }}
      </Loaded>
    </Page>
  );
}
