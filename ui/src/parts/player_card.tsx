// The player card of the roster and training screens' detail panes: face, position and
// status, name, class and home, overall and potential, and the ratings with
// those that don't count at his position dimmed.

import type { ReactNode } from "react";
import type { ProgramCard, RosterPlayer } from "../api/commands";
import { capLetters, faceFromKey, faceKey, yearIndex } from "../kit/face";
import { Section } from "../kit/frame";
import { PlayerFace } from "../kit/player_face";
import { GradeChip, PositionTag, Rating, RatingTiles, StatTile, Tiles } from "../kit/values";
import { PlayerLink } from "./player_link";
import { CLASS_NAMES, dimmed_at, rating_labels } from "./player_rules";
import "./screen_parts.css";

// A rating shown faintly where it doesn't count.
export function Dimmable({ value, off }: { value: number | undefined; off: boolean }) {
  if (!off) return <Rating value={value} />;
  return (
    <span className="is-dim">
      <Rating value={value} off />
    </span>
  );
}

// A player's name as a link to his profile, through the profile provider
// around the screen.
export function PlayerName({ id, children }: { id: number; children: ReactNode }) {
  return <PlayerLink id={id}>{children}</PlayerLink>;
}

// A full name that gives way to "J. Smith" where a table is too narrow for it.
export function short_name(full: string): string {
  const space = full.indexOf(" ");
  return space <= 0 ? full : `${full[0]}. ${full.slice(space + 1)}`;
}

export function FittedName({ full }: { full: string }) {
  return (
    <>
      <span className="name-full">{full}</span>
      <span className="name-short" aria-hidden="true">
        {short_name(full)}
      </span>
    </>
  );
}

export function home_text(player: Pick<RosterPlayer, "hometown" | "home_state">): string {
  return [player.hometown, player.home_state].filter((part) => part !== "").join(", ");
}

export function card_line(player: RosterPlayer): string {
  return [CLASS_NAMES[player.class] ?? "", `${player.bats}/${player.throws}`, home_text(player)]
    .filter((part) => part !== "")
    .join(" · ");
}

export function PlayerCard({
  player,
  program,
  status,
  footer,
  showRatings = true,
  extra,
}: {
  player: RosterPlayer;
  program: ProgramCard;
  status?: string | undefined;
  footer?: ReactNode;
  showRatings?: boolean;
  extra?: ReactNode;
}) {
  const labels = rating_labels(player.position);
  return (
    <div className="player-card">
      <div className="player-card-face">
        <PlayerFace
          face={faceFromKey(faceKey(player))}
          colors={program.colors}
          mark={capLetters(program.school)}
          year={yearIndex(player.class)}
          size={92}
        />
      </div>
      <div className="player-card-chips">
        <PositionTag pos={player.position} />
        {status !== undefined && <span className="status-chip">{status}</span>}
      </div>
      <h2 className="player-card-name">
        <PlayerName id={player.id}>
          {player.first_name} {player.last_name}
        </PlayerName>
      </h2>
      <div className="player-card-line">{card_line(player)}</div>
      <Tiles columns={2}>
        <StatTile label="OVR" value={player.ovr} rating={player.ovr} numeric />
        <StatTile label="Potential" value={<GradeChip grade={player.potential} />} />
      </Tiles>
      {showRatings && (
        <Section label="Ratings">
          <RatingTiles
            labels={labels.map((l) => l.short)}
            values={player.ratings}
            columns={4}
            off={dimmed_at(player.position)}
            dense
          />
        </Section>
      )}
      {extra}
      {footer !== undefined && <div className="player-card-foot">{footer}</div>}
    </div>
  );
}
