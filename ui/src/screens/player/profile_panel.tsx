// The profile panel: a modal dialog with everything the game knows of one
// player: who he is, his program, his grades and ratings, his honors, his
// career and this season's game log. It reloads when the data version
// changes and writes nothing.

import type { CSSProperties, ReactNode } from "react";
import { api } from "../../api/client";
import type { PlayerProfile } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { capLetters, faceFromKey, faceKey, yearIndex } from "../../kit/face";
import { EN_DASH } from "../../kit/format";
import { KeyValues, Section } from "../../kit/frame";
import { Modal } from "../../kit/modal";
import { Skeleton } from "../../kit/placeholders";
import { PlayerFace } from "../../kit/player_face";
import { GradeChip, PositionTag, RatingTiles, Stars, StatTile, Tiles } from "../../kit/values";
import { schoolTheme } from "../../theme/colour";
import { CLASS_NAMES, dimmed_at, rating_labels } from "../../parts/player_rules";
import { CareerSection } from "./career";
import { GameLog } from "./game_log";
import { award_title, honor_cell, honor_line } from "../../parts/career";
import { ConferenceLink, ProgramLink } from "../../parts/page_links";
import { honor_table, shown_position, STATUS_CHIPS } from "./profile_rules";
import "./profile.css";

export function ProfilePanel({
  playerId,
  version,
  onClose,
}: {
  playerId: number;
  version: number;
  onClose: () => void;
}) {
  const load = useLoad(() => api.playerProfile(playerId), `${playerId}:${version}`);
  const profile = load.data;
  const program = profile?.program ?? null;
  const title = profile ? `${profile.first_name} ${profile.last_name}` : "Player";
  return (
    <Modal
      label={title}
      onClose={onClose}
      className={program ? "profile branded" : "profile"}
      {...(program ? { style: schoolTheme(program.colors) as CSSProperties } : {})}
    >
      {load.error !== undefined ? (
        <>
          <h2 className="profile-title">{title}</h2>
          <RetryLine error={load.error} retry={load.retry} />
        </>
      ) : profile === undefined ? (
        <>
          <h2 className="profile-title">{title}</h2>
          <Skeleton rows={6} />
        </>
      ) : (
        <ProfileBody profile={profile} />
      )}
    </Modal>
  );
}

// Links to the program and conference pages, where the shell offers them.
export function ProfileBody({ profile }: { profile: PlayerProfile }) {
  const program = profile.program;
  const chip = STATUS_CHIPS[profile.status];
  const position = shown_position(profile);
  return (
    <div className="profile-body">
      <div className="profile-hero">
        <PlayerFace
          face={faceFromKey(faceKey(profile))}
          colors={program?.colors ?? null}
          mark={program ? capLetters(program.school) : ""}
          year={yearIndex(profile.class)}
          size={148}
        />
        <div className="profile-hero-text">
          <div className="profile-chips">
            <PositionTag pos={position} />
            {chip !== null && <span className="status-chip">{chip}</span>}
          </div>
          <h2 className="profile-title">
            {profile.first_name} {profile.last_name}
          </h2>
          {program && (
            <div className="profile-program">
              <ConferenceLink conference={program.conference}>{program.conference}</ConferenceLink>
              <span aria-hidden="true"> · </span>
              <ProgramLink id={program.id}>{program.school}</ProgramLink>
              <span className="cell-muted"> {program.nickname}</span>
            </div>
          )}
        </div>
      </div>
      <KeyValues pairs={facts(profile)} />
      <GradeTiles profile={profile} />
      <Section label="Ratings">
        <RatingsRow profile={profile} />
      </Section>
      {profile.honors.length > 0 && (
        <Section label="Honors" count={profile.honors.length}>
          <HonorsTable profile={profile} />
        </Section>
      )}
      <CareerSection profile={profile} />
      {profile.games.length > 0 && (
        <Section label="Game log" count={profile.games.length}>
          <GameLog profile={profile} />
        </Section>
      )}
    </div>
  );
}

function facts(profile: PlayerProfile): [ReactNode, ReactNode][] {
  const pairs: [ReactNode, ReactNode][] = [
    [
      "Position",
      profile.playing ? (
        <>
          {profile.playing} <span className="cell-muted">· listed {profile.position}</span>
        </>
      ) : (
        profile.position
      ),
    ],
    ["Class", CLASS_NAMES[profile.class] || "—"],
    ["Bats / Throws", `${profile.bats} / ${profile.throws}`],
    ["Hometown", `${profile.hometown}, ${profile.home_state}`],
  ];
  if (profile.signed) pairs.push(["Signed", `${profile.signed[0]} · Wave ${profile.signed[1]}`]);
  const booster = profile.booster;
  if (booster) {
    const since = booster.left === null ? `since ${booster.joined}` : `${booster.joined}${EN_DASH}${booster.left}`;
    pairs.push(["Booster", `${booster.school} · ${since}`]);
  }
  return pairs;
}

function GradeTiles({ profile }: { profile: PlayerProfile }) {
  const stars = profile.stars;
  return (
    <Tiles columns={stars === null ? 2 : 3}>
      {profile.ovr === null ? (
        <StatTile label="OVR" value="—" numeric />
      ) : (
        <StatTile label="OVR" value={profile.ovr} rating={profile.ovr} numeric />
      )}
      <StatTile label="Potential" value={<GradeChip grade={profile.potential} />} />
      {stars !== null && (
        <StatTile
          label={profile.signed ? `Class of ${profile.signed[0]}` : "Recruit"}
          value={<Stars count={stars} />}
          {...(profile.position_rank !== null && profile.national_rank !== null
            ? {
                sub: `#${profile.position_rank} ${profile.recruit_position ?? profile.position} · #${profile.national_rank} overall`,
              }
            : {})}
        />
      )}
    </Tiles>
  );
}

function RatingsRow({ profile }: { profile: PlayerProfile }) {
  if (!profile.ratings) {
    return (
      <p className="cell-muted">
        {profile.status === "recruit" ? "Scouting reports are on the Recruiting screen." : "Not rated."}
      </p>
    );
  }
  const labels = rating_labels(profile.position).map((l) => l.short);
  return (
    <RatingTiles
      labels={labels}
      values={profile.ratings}
      columns={labels.length}
      off={dimmed_at(shown_position(profile))}
      dense
    />
  );
}

function HonorsTable({ profile }: { profile: PlayerProfile }) {
  const table = honor_table(profile.honors, profile.seasons);
  return (
    <div className="table-scroll">
      <table className="profile-table" aria-label="Honors">
        <thead>
          <tr>
            <th className="is-text">Award</th>
            {table.years.map((y) => (
              <th key={y.year}>{y.head}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {table.rows.map((row) => (
            <tr key={row.kind}>
              <th scope="row" className="is-text">
                {award_title(row.kind)}
              </th>
              {row.cells.map((cell, i) => (
                <td key={i} title={cell.map(honor_line).join("\n") || undefined}>
                  {cell.map((h, j) => (
                    <span key={j}>
                      {j > 0 && " · "}
                      <span className={h.conference === null ? "honor-national" : undefined}>{honor_cell(h)}</span>
                    </span>
                  ))}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
