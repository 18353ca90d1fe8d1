// The game preview dialog and the provider of its opener: any screen below
// the shell asks `usePreviewOpener()` (parts/) for the function that opens it
// on a game without a result. The dialog loads the preview for its game, again on every new data
// version, and drops an answer that comes back after it closed or moved on.

import { useEffect, useMemo, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { GamePreview, PreviewTeam, StarterCard } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { capLetters, faceFromKey, faceKey, yearIndex } from "../../kit/face";
import { Modal } from "../../kit/modal";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { PlayerFace } from "../../kit/player_face";
import { DataTable, type Column } from "../../kit/table";
import { Rating } from "../../kit/values";
import { schoolStyle, useSchool } from "../../theme/schools";
import { ProgramLink } from "../../parts/page_links";
import { PlayerLink } from "../../parts/player_link";
import { PreviewContext } from "../../parts/preview_opener";
import {
  chance_text,
  compare_rows,
  meeting_line,
  preview_eyebrow,
  rate_text,
  series_title,
  starter_figures,
} from "./preview_rules";
import "./preview.css";

// `navKey` names the page shown; any change closes the dialog.
export function PreviewProvider({
  version,
  navKey,
  children,
}: {
  version: number;
  navKey: string;
  children?: ReactNode;
}) {
  const [gameId, setGameId] = useState<number | null>(null);
  const [shownFor, setShownFor] = useState(navKey);
  if (shownFor !== navKey) {
    setShownFor(navKey);
    setGameId(null);
  }
  return (
    <PreviewContext.Provider value={setGameId}>
      {children}
      {gameId !== null && <GamePreviewDialog gameId={gameId} version={version} onClose={() => setGameId(null)} />}
    </PreviewContext.Provider>
  );
}

type Loaded = { key: string; preview: GamePreview | null } | { key: string; error: string };

export function GamePreviewDialog({
  gameId,
  version,
  onClose,
}: {
  gameId: number;
  version: number;
  onClose: () => void;
}) {
  const key = `${gameId}:${version}`;
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  useEffect(() => {
    let live = true;
    api.gamePreview(gameId).then(
      (preview) => live && setLoaded({ key, preview }),
      (reason: unknown) => live && setLoaded({ key, error: failure_text(reason) }),
    );
    return () => {
      live = false;
    };
  }, [gameId, key]);
  const current = loaded?.key === key ? loaded : null;

  return (
    <Modal label="Game Preview" onClose={onClose} className="game-preview">
      {current && "error" in current && <ErrorLine error={current.error} />}
      {current === null ? (
        <Skeleton rows={8} />
      ) : "error" in current ? null : current.preview === null ? (
        <Empty title="Final" />
      ) : (
        <PreviewBody preview={current.preview} />
      )}
    </Modal>
  );
}

function TeamBand({ team, side, chance }: { team: PreviewTeam; side: "Away" | "Home"; chance: number }) {
  const school = useSchool(team.program_id);
  return (
    <div className="gp-band" style={school ? schoolStyle(school.colors) : undefined}>
      <div className="gp-eyebrow">{side}</div>
      <div className="gp-school">
        <ProgramLink id={team.program_id}>{team.school}</ProgramLink>
      </div>
      {school && <div className="gp-nickname">{school.nickname}</div>}
      <div className="gp-chance">
        <div className="gp-eyebrow">To win</div>
        <div className="gp-chance-value num">{chance_text(chance)}</div>
      </div>
    </div>
  );
}

function StarterBox({ card, programId }: { card: StarterCard; programId: number }) {
  const school = useSchool(programId);
  const figures = starter_figures(card);
  return (
    <div className="gp-starter">
      <div className="gp-eyebrow">Probable starter</div>
      <PlayerFace
        face={faceFromKey(faceKey({ id: card.player_id, ...card }))}
        colors={school?.colors ?? null}
        mark={school ? capLetters(school.school) : ""}
        year={yearIndex(card.class)}
        size={88}
        backdrop
        title={`${card.first_name} ${card.last_name} portrait`}
      />
      <PlayerLink id={card.player_id}>
        {card.first_name} {card.last_name}
      </PlayerLink>
      <div className="gp-starter-sub">
        {card.throws}HP · {card.class}
      </div>
      <dl className="gp-figures num">
        <div>
          <dt>W-L</dt>
          <dd>{figures.record}</dd>
        </div>
        <div>
          <dt>ERA</dt>
          <dd>{figures.era}</dd>
        </div>
        <div>
          <dt>IP</dt>
          <dd>{figures.ip}</dd>
        </div>
      </dl>
    </div>
  );
}

type LineupRow = PreviewTeam["lineup"][number] & { spot: number };

const LINEUP_COLUMNS: Column<LineupRow>[] = [
  { key: "spot", label: "#", render: (r) => <span className="faint">{r.spot}</span> },
  {
    key: "batter",
    label: "Batter",
    align: "left",
    render: (r) => (
      <>
        <PlayerLink id={r.player_id}>{r.name}</PlayerLink> <span className="faint">{r.position}</span>
      </>
    ),
  },
  { key: "bats", label: "B", title: "Bats", align: "center", render: (r) => <span className="muted">{r.bats}</span> },
  { key: "avg", label: "AVG", title: "Batting average", align: "right", render: (r) => rate_text(r.avg, r.pa) },
  { key: "ops", label: "OPS", title: "On-base plus slugging", align: "right", render: (r) => rate_text(r.ops, r.pa) },
  { key: "hr", label: "HR", title: "Home runs", align: "right", render: (r) => r.hr },
];

function PreviewBody({ preview }: { preview: GamePreview }) {
  const [away, home] = preview.teams;
  const rows = useMemo(() => compare_rows(preview.teams), [preview.teams]);
  return (
    <div className="gp-body">
      <div className="gp-eyebrow gp-top">{preview_eyebrow(preview)}</div>
      <div className="gp-hero">
        <TeamBand team={away} side="Away" chance={1 - preview.home_win} />
        <div className="gp-at">at</div>
        <TeamBand team={home} side="Home" chance={preview.home_win} />
      </div>
      <div className="gp-matchup">
        <StarterBox card={away.starter} programId={away.program_id} />
        <table className="gp-compare num" aria-label="Team comparison">
          <tbody>
            {rows.map((r) => (
              <tr key={r.label}>
                <td className="gp-away">{r.rating ? <Rating value={Number(r.away)} /> : r.away}</td>
                <th scope="row">{r.label}</th>
                <td className="gp-home">{r.rating ? <Rating value={Number(r.home)} /> : r.home}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <StarterBox card={home.starter} programId={home.program_id} />
      </div>
      {preview.meetings.length > 0 && (
        <section className="gp-section">
          <h3 className="gp-section-title">{series_title(preview.meetings, preview.teams)}</h3>
          <ul className="gp-meetings">
            {preview.meetings.map((m) => (
              <li key={m.game_id}>{meeting_line(m, preview.teams)}</li>
            ))}
          </ul>
        </section>
      )}
      <div className="gp-lineups">
        {[away, home].map((team) => (
          <section className="gp-section" key={team.program_id}>
            <h3 className="gp-section-title">{team.school} lineup</h3>
            <DataTable
              label={`${team.school} lineup`}
              compact
              columns={LINEUP_COLUMNS}
              rows={team.lineup.map((b, i) => ({ ...b, spot: i + 1 }))}
              rowKey={(r) => r.player_id}
            />
          </section>
        ))}
      </div>
    </div>
  );
}
