// The box-score panel beside the Schedule and the Scoreboard: one played
// game laid out like a newspaper's, the line score on top and one side's
// batting, notes and pitching below, with a switch between the sides.

import { useState } from "react";
import { api } from "../api/client";
import type { BoxScore, BoxTeam } from "../api/commands";
import { RetryLine, useLoad } from "../kit/load";
import { Segmented } from "../kit/inputs";
import { Skeleton } from "../kit/placeholders";
import { BattingLines, PitchingLines } from "./box_lines";
import { ProgramLink } from "./page_links";
import { LineScoreTable } from "./line_score";
import { PlayerLink } from "./player_link";
import { stage_label } from "./words";
import { batting_position, default_side, inning_cells, NOTE_LINES, note_text } from "./season_rules";
import "./season_widgets.css";

export function BoxScorePanel({
  gameId,
  version,
  programId,
}: {
  gameId: number;
  version: number;
  programId: number | null;
}) {
  const load = useLoad(() => api.boxScore(gameId), `${gameId}:${version}`);
  if (load.error !== undefined) return <RetryLine error={load.error} retry={load.retry} />;
  if (load.data === undefined || load.data.id !== gameId) return <Skeleton rows={10} />;
  return <BoxScoreView box={load.data} programId={programId} key={load.data.id} />;
}

function SchoolLink({ team }: { team: BoxTeam }) {
  return <ProgramLink id={team.program_id}>{team.school}</ProgramLink>;
}

export function BoxScoreView({ box, programId }: { box: BoxScore; programId: number | null }) {
  const [side, setSide] = useState<0 | 1>(() => default_side(box.teams, programId));
  const [away, home] = box.teams;
  const cells = inning_cells(away.innings, home.innings);
  const head = box.stage === "regular" ? `Week ${box.week}` : stage_label(box.stage);
  const team = box.teams[side];
  const loser = box.home_won ? 0 : 1;
  return (
    <div className="box-score" aria-label="Box score">
      <div className="box-head eyebrow">
        {head} · {box.weekday} · Final
      </div>
      <div className="box-teams">
        {box.teams.map((t, i) => (
          <div key={i} className={`box-team${loser === i ? " is-loser" : ""}`}>
            <SchoolLink team={t} />
            <span className="box-runs num">{t.runs}</span>
          </div>
        ))}
      </div>
      <LineScoreTable
        className="line-score"
        totalClass="line-total"
        totalHead
        sides={[
          { name: away.school, cells: cells.away, runs: away.runs, hits: away.hits, errors: away.errors },
          { name: home.school, cells: cells.home, runs: home.runs, hits: home.hits, errors: home.errors },
        ]}
      />
      <div className="box-side">
        <Segmented
          label="Side"
          size="sm"
          value={String(side)}
          onChange={(v) => setSide(v === "1" ? 1 : 0)}
          options={[
            { value: "0", label: away.school, title: away.school },
            { value: "1", label: home.school, title: home.school },
          ]}
        />
      </div>
      <BattingTable team={team} />
      <div className="box-notes">
        {NOTE_LINES.map(([label, key]) => {
          const text = note_text(team.batting, key);
          return text === "" ? null : (
            <div key={label}>
              <b>{label}:</b> {text}
            </div>
          );
        })}
      </div>
      <PitchingTable team={team} />
    </div>
  );
}

function BattingTable({ team }: { team: BoxTeam }) {
  if (team.batting.length === 0) return <p className="cell-muted">No batting lines kept for this game.</p>;
  return (
    <BattingLines
      rows={team.batting}
      className="box-table"
      label="Batting"
      head="Batting"
      headClass="box-name"
      nameClass="box-name"
      rowClass={(r) => (r.entered !== null ? "is-sub" : undefined)}
      totals
      name={(r) => (
        <>
          <PlayerLink id={r.player_id}>{r.name}</PlayerLink> <span className="box-pos">{batting_position(r)}</span>
        </>
      )}
    />
  );
}

function PitchingTable({ team }: { team: BoxTeam }) {
  if (team.pitching.length === 0) return null;
  return (
    <PitchingLines
      rows={team.pitching}
      className="box-table"
      label="Pitching"
      head="Pitching"
      headClass="box-name"
      nameClass="box-name"
      name={(p) => (
        <>
          <PlayerLink id={p.player_id}>{p.name}</PlayerLink>
          {p.decision !== null && <span className="box-pos"> ({p.decision})</span>}
        </>
      )}
    />
  );
}
