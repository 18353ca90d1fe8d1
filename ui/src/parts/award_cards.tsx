// The award cards the ceremony and the awards browser draw: one winner or
// finalist in his program's colours with his season in figures, a coach of
// the year, and the team cards of the All-American, All-Conference and
// position awards.

import type { CSSProperties, ReactNode } from "react";
import type { AwardRow, CoachFinalist } from "../api/commands";
import { faceFromKey } from "../kit/face";
import { PlayerFace } from "../kit/player_face";
import { PositionTag } from "../kit/values";
import { schoolTheme } from "../theme/colour";
import {
  class_word,
  extra_figures,
  face_age,
  finish_word,
  first_name,
  last_name,
  picks_note,
  school_mark,
  split_line,
  team_groups,
  team_title,
  teams_of,
  type Figure,
} from "./award_rules";
import { ProgramLink } from "./page_links";
import { PlayerLink } from "./player_link";
import { ordinal } from "./words";
import "./awards.css";

export type CardState = "winner" | "out" | undefined;

function band_style(colors: AwardRow["colors"]): CSSProperties {
  return schoolTheme(colors) as CSSProperties;
}

export function AwardFace({
  row,
  size,
}: {
  row: Pick<AwardRow, "face_key" | "player_id" | "name" | "colors" | "school" | "class">;
  size: number;
}) {
  const key = row.face_key !== "" ? row.face_key : `${row.player_id}|${row.name}`;
  return (
    <PlayerFace
      face={faceFromKey(key)}
      colors={row.colors}
      mark={school_mark(row.school)}
      year={face_age(row.class)}
      size={size}
      crop="bust"
    />
  );
}

export function Figures({ figures, className }: { figures: readonly Figure[]; className?: string }) {
  return (
    <dl className={className ? `aw-figures ${className}` : "aw-figures"}>
      {figures.map((f, i) => (
        <div key={i} className="aw-figure">
          <dt>{f.label}</dt>
          <dd className="num">{f.value}</dd>
        </div>
      ))}
    </dl>
  );
}

export function NotAwarded() {
  return <div className="aw-none">Not awarded</div>;
}

function Band({
  colors,
  label,
  school,
  programId,
  nickname,
}: {
  colors: AwardRow["colors"];
  label: string;
  school: string;
  programId: number;
  nickname: string;
}) {
  return (
    <div className="aw-band school-band" style={band_style(colors)}>
      <span className="aw-band-label">{label}</span>
      <span className="aw-band-school">
        <ProgramLink id={programId}>{school}</ProgramLink> <span className="aw-band-nick">{nickname}</span>
      </span>
    </div>
  );
}

function state_class(base: string, state: CardState, mine: boolean): string {
  return `${base}${state === "winner" ? " is-winner" : state === "out" ? " is-out" : ""}${mine ? " is-mine" : ""}`;
}

// A single award's winner or finalist.
export function AwardCard({
  row,
  label,
  state,
  mine = false,
  honors,
  style,
}: {
  row: AwardRow;
  label: string;
  state?: CardState;
  mine?: boolean;
  honors?: readonly string[];
  style?: CSSProperties;
}) {
  return (
    <article className={state_class("aw-card", state, mine)} style={style} aria-label={`${label}: ${row.name}`}>
      <Band
        colors={row.colors}
        label={state === "winner" ? "Winner" : label}
        school={row.school}
        programId={row.program_id}
        nickname={row.nickname}
      />
      <div className="aw-card-body">
        <div className="aw-card-face">
          <AwardFace row={row} size={96} />
        </div>
        <div className="aw-card-who">
          <div className="aw-card-tags">
            <PositionTag pos={row.position} />
            <span className="aw-class">{class_word(row.class)}</span>
          </div>
          <PlayerLink id={row.player_id} className="aw-card-name">
            <span className="aw-first">{first_name(row.name)}</span>{" "}
            <span className="aw-last">{last_name(row.name)}</span>
          </PlayerLink>
          <Figures figures={split_line(row.line)} className="aw-line" />
        </div>
      </div>
      <Figures figures={extra_figures(row)} className="aw-extras" />
      {honors !== undefined && honors.length > 0 && (
        <ul className="aw-honors">
          {honors.map((h, i) => (
            <li key={i}>{h}</li>
          ))}
        </ul>
      )}
    </article>
  );
}

export function CoachCard({
  coach,
  label,
  state,
  mine = false,
  style,
}: {
  coach: CoachFinalist;
  label: string;
  state?: CardState;
  mine?: boolean;
  style?: CSSProperties;
}) {
  const figures: Figure[] = [
    { value: `${coach.w}–${coach.l}`, label: "Record" },
    // The preseason poll's place, read as where the program was expected to finish.
    { value: coach.poll_rank === null ? "—" : ordinal(coach.poll_rank), label: "Expected" },
    { value: coach.rpi_rank === null ? "—" : String(coach.rpi_rank), label: "RPI" },
  ];
  return (
    <article
      className={state_class("aw-card aw-coach", state, mine)}
      style={style}
      aria-label={`${label}: ${coach.name}`}
    >
      <Band
        colors={coach.colors}
        label={state === "winner" ? "Winner" : label}
        school={coach.school}
        programId={coach.program_id}
        nickname={coach.nickname}
      />
      <div className="aw-card-body">
        <div className="aw-card-who">
          <div className="aw-card-tags">
            <span className="aw-class">Head Coach</span>
          </div>
          <span className="aw-card-name">{coach.name}</span>
          <Figures figures={figures} className="aw-line" />
          <div className="aw-finish">{finish_word(coach.finish)}</div>
        </div>
      </div>
    </article>
  );
}

function Pick({ row, mine }: { row: AwardRow; mine: boolean }) {
  const figures = [...split_line(row.line), ...extra_figures(row).slice(0, 3)];
  return (
    <li className={mine ? "aw-pick is-mine" : "aw-pick"}>
      <span className="aw-stripe" style={{ background: row.colors.primary }} aria-hidden="true" />
      <span className="aw-pick-face">
        <AwardFace row={row} size={40} />
        {row.slot !== null && <PositionTag pos={row.slot} />}
      </span>
      <span className="aw-pick-who">
        <PlayerLink id={row.player_id} className="aw-pick-name">
          {row.name}
        </PlayerLink>
        <span className="aw-pick-school cut" title={`${row.school} · ${row.class}`}>
          <ProgramLink id={row.program_id}>{row.school}</ProgramLink>
          <span className="aw-pick-class">{` · ${row.class}`}</span>
        </span>
      </span>
      <Figures figures={figures} className="aw-pick-figures" />
    </li>
  );
}

function TeamCard({
  title,
  rows,
  programId,
  wide,
}: {
  title: string;
  rows: readonly AwardRow[];
  programId: number | null;
  wide: boolean;
}) {
  const { hitters, pitchers } = team_groups(rows);
  const note = picks_note(rows, programId);
  return (
    <section className={wide ? "aw-team is-wide" : "aw-team"} aria-label={title}>
      <header className="aw-team-head">
        <span className="aw-team-title">{title}</span>
        {note !== "" && <span className="aw-team-note">{note}</span>}
      </header>
      {[hitters, pitchers].map(
        (group, i) =>
          group.length > 0 && (
            <ul key={i} className="aw-picks">
              {group.map((row) => (
                <Pick key={`${row.player_id}-${row.slot ?? ""}`} row={row} mine={row.program_id === programId} />
              ))}
            </ul>
          ),
      )}
    </section>
  );
}

// The team cards of one team award: the All-American teams by number, or
// one card under the given title.
export function TeamCards({
  rows,
  programId,
  title,
  numbered = false,
}: {
  rows: readonly AwardRow[];
  programId: number | null;
  title?: string;
  numbered?: boolean;
}) {
  if (rows.length === 0 && (numbered || title === undefined)) return <NotAwarded />;
  if (rows.length === 0)
    return (
      <section className="aw-team" aria-label={title}>
        <header className="aw-team-head">
          <span className="aw-team-title">{title}</span>
        </header>
        <div className="aw-team-none">
          <NotAwarded />
        </div>
      </section>
    );
  const teams = numbered
    ? teams_of(rows).map((t) => ({ title: team_title(t.team), rows: t.rows }))
    : [{ title: title ?? "Team", rows }];
  return (
    <div className="aw-teams">
      {teams.map((t, i) => (
        <TeamCard key={t.title} title={t.title} rows={t.rows} programId={programId} wide={i === 0} />
      ))}
    </div>
  );
}

export function AwardSection({
  title,
  children,
  actions,
}: {
  title: ReactNode;
  children?: ReactNode;
  actions?: ReactNode;
}) {
  return (
    <section className="aw-section">
      <header className="aw-section-head">
        <h2>{title}</h2>
        {actions !== undefined && <span className="aw-section-actions">{actions}</span>}
      </header>
      {children}
    </section>
  );
}
