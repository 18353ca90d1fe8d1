// The Timeline view: every closed season of the save, newest first, as one
// block a year: the champion and its final, the runner-up, the rest of the
// field at the cws, the two No. 1s, the three national awards and the
// year's stories. Its conference scope shows one conference's years instead.

import { useState } from "react";
import { api } from "../../api/client";
import type { AwardKind, AwardRow, RecordsMeta, TeamSeason, TimelineStory, TimelineYear } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { Icon } from "../../kit/icons";
import { Segmented } from "../../kit/inputs";
import { Empty, Skeleton } from "../../kit/placeholders";
import { rename } from "../../naming/naming";
import { award_name } from "../../parts/award_rules";
import { ConferenceChampions } from "../../parts/history_views";
import { ProgramLink } from "../../parts/page_links";
import { PlayerLink } from "../../parts/player_link";
import { useShell } from "../../context/context";
import {
  final_text,
  finish_label,
  national_awards,
  record_text,
  rpi_text,
  semifinalists,
  story_texts,
  story_tone,
} from "./timeline_rules";

function School({ team, mine }: { team: TeamSeason; mine: boolean }) {
  return (
    <span className={mine ? "ht-school is-mine" : "ht-school"}>
      <ProgramLink id={team.program_id}>{team.school}</ProgramLink>
    </span>
  );
}

function TeamLine({
  label,
  team,
  note,
  mine,
}: {
  label: string;
  team: TeamSeason | null;
  note?: string | undefined;
  mine: number | null;
}) {
  return (
    <div className="ht-team-line">
      <span className="ht-team-label">{label}</span>
      {team === null ? (
        <span className="ht-faint">—</span>
      ) : (
        <span className="ht-team">
          <School team={team} mine={team.program_id === mine} />
          <span className="ht-faint num">
            {team.conference} · {record_text(team)}
            {note !== undefined && ` · ${note}`}
          </span>
        </span>
      )}
    </div>
  );
}

function Champion({ year, mine }: { year: TimelineYear; mine: number | null }) {
  const champion = year.champion;
  if (champion === null) {
    return (
      <div className="ht-champion">
        <span className="eyebrow">{finish_label("champion")}</span>
        <span className="ht-faint">Not decided</span>
      </div>
    );
  }
  return (
    <div className="ht-champion">
      <span className="eyebrow">
        <Icon name="trophy" size={13} /> {finish_label("champion")}
      </span>
      <span className={champion.program_id === mine ? "ht-champion-name is-mine" : "ht-champion-name"}>
        <ProgramLink id={champion.program_id}>{champion.school}</ProgramLink>
      </span>
      <span className="ht-champion-facts num">
        {champion.conference} · {record_text(champion)} · RPI {rpi_text(champion)}
      </span>
      <span className="ht-final">
        {final_text(year)}
        {year.runner_up !== null && (
          <>
            {" over "}
            <School team={year.runner_up} mine={year.runner_up.program_id === mine} />
          </>
        )}
      </span>
    </div>
  );
}

function Field({ year, mine }: { year: TimelineYear; mine: number | null }) {
  const rest = semifinalists(year);
  return (
    <div className="ht-field">
      <span className="ht-team-label">{rename("CWS")}</span>
      {rest.length === 0 ? (
        <span className="ht-faint">—</span>
      ) : (
        <ul className="ht-field-list" aria-label={rename("College World Series")}>
          {rest.map((t) => (
            <li key={t.program_id}>
              <School team={t} mine={t.program_id === mine} />
              <span className="ht-faint num">{t.rpi_rank === null ? "" : ` ${t.rpi_rank}`}</span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function AwardCard({ kind, row }: { kind: AwardKind; row: AwardRow | undefined }) {
  return (
    <article className="ht-award" aria-label={award_name(kind)}>
      <span className="ht-award-kind">{award_name(kind)}</span>
      {row === undefined ? (
        <span className="ht-faint">Not awarded</span>
      ) : (
        <>
          <PlayerLink id={row.player_id} className="ht-award-name">
            {row.name}
          </PlayerLink>
          <span className="ht-faint">
            {row.position} · <ProgramLink id={row.program_id}>{row.school}</ProgramLink>
          </span>
          <span className="ht-award-line num">{row.line}</span>
        </>
      )}
    </article>
  );
}

function Story({ story }: { story: TimelineStory }) {
  const texts = story_texts(story);
  return (
    <li className={`ht-story tone-${story_tone(story)}`}>
      <span className="ht-story-label">{texts.label}</span>
      <span className="ht-story-text">
        <span className="ht-story-title">{texts.title}</span>
        {texts.detail !== null && <span className="ht-faint ht-story-detail">{texts.detail}</span>}
      </span>
    </li>
  );
}

function YearBlock({ year, mine }: { year: TimelineYear; mine: number | null }) {
  return (
    <section className="ht-year" aria-label={`Season ${year.year}`}>
      <h2 className="ht-year-number num">{year.year}</h2>
      <div className="ht-year-body">
        <div className="ht-results">
          <Champion year={year} mine={mine} />
          <Field year={year} mine={mine} />
          <TeamLine label="RPI No. 1" team={year.rpi_top} mine={mine} />
          <TeamLine
            label="Preseason No. 1"
            team={year.preseason_top}
            note={year.preseason_top === null ? undefined : finish_label(year.preseason_top.finish) || "No bid"}
            mine={mine}
          />
        </div>
        <div className="ht-awards">
          {national_awards(year.awards).map(({ kind, row }) => (
            <AwardCard key={kind} kind={kind} row={row} />
          ))}
        </div>
        {year.stories.length > 0 && (
          <ul className="ht-stories" aria-label={`Stories of ${year.year}`}>
            {year.stories.map((s, i) => (
              <Story key={i} story={s} />
            ))}
          </ul>
        )}
      </div>
    </section>
  );
}

const SCOPES = [
  { value: "national", label: "National" },
  { value: "conference", label: "Conference" },
];

export function TimelineView({ meta }: { meta: Pick<RecordsMeta, "conferences"> }) {
  const [scope, setScope] = useState("national");
  return (
    <>
      <div className="ht-scope">
        <Segmented size="sm" label="Champions scope" options={SCOPES} value={scope} onChange={setScope} />
      </div>
      {scope === "national" ? <NationalTimeline /> : <ConferenceChampions meta={meta} />}
    </>
  );
}

function NationalTimeline() {
  const shell = useShell();
  const load = useLoad<TimelineYear[]>(() => api.historyTimeline(), shell.version);
  if (load.error !== undefined) return <RetryLine error={load.error} retry={load.retry} label="Retry timeline" />;
  if (load.data === undefined) return <Skeleton rows={10} />;
  if (load.data.length === 0) return <Empty title="No completed seasons" />;
  const mine = shell.game.user_program_id;
  return (
    <div className="ht-timeline">
      {load.data.map((y) => (
        <YearBlock key={y.year} year={y} mine={mine} />
      ))}
    </div>
  );
}
