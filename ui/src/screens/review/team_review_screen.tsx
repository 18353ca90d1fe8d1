// The Season Review's Team Review: the user's year in one line at its head.

import type { CSSProperties } from "react";
import { api } from "../../api/client";
import type { SeasonRow } from "../../api/commands";
import { Loaded, useLoad } from "../../api/load";
import { Page } from "../../kit/frame";
import { Icon } from "../../kit/icons";
import { Empty } from "../../kit/placeholders";
import { ShellHeader, useShell } from "../../shell/context";
import { schoolStyle, useSchool } from "../../theme/schools";
import { team_head } from "./review_rules";
import "./review.css";

export function TeamReviewHead({ row }: { row: SeasonRow }) {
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
  const load = useLoad(() => api.seasonReview(), version);
  return (
    <Page className="tr-page">
      <ShellHeader title="Team Review" />
      <Loaded load={load} rows={4}>
        {(rows) => {
          const row = rows.find((r) => r.program_id === game.user_program_id);
          return row === undefined ? <Empty title="No season played" /> : <TeamReviewHead row={row} />;
        }}
      </Loaded>
    </Page>
  );
}
