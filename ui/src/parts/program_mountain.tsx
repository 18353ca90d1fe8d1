// A school's Mount Rushmore in compact form, for the head of a program's
// history: four small slots, no edits. Nothing shows until the mountain
// has a face, and nothing after a failed load.

import type { CSSProperties } from "react";
import { api } from "../api/client";
import type { RushmoreCandidate } from "../api/commands";
import { useLoad } from "../kit/load";
import { faceFromKey } from "../kit/face";
import { Section } from "../kit/frame";
import { PlayerFace } from "../kit/player_face";
import { PositionTag } from "../kit/values";
import { schoolTheme } from "../theme/colour";
import { school_mark } from "./award_rules";
import { PlayerLink } from "./player_link";
import { card_texts, legacy_of, mountain_slots, split_name, war_text, years_text } from "./rushmore_rules";
import "./rushmore.css";

export function RushmoreName({ c }: { c: Pick<RushmoreCandidate, "player_id" | "name"> }) {
  const [first, last] = split_name(c.name);
  return (
    <PlayerLink id={c.player_id} className="rm-name">
      <span className="rm-first">{first}</span> <span className="rm-last">{last}</span>
    </PlayerLink>
  );
}

export function RushmorePortrait({ c, size }: { c: RushmoreCandidate; size: number }) {
  return (
    <PlayerFace
      face={faceFromKey(c.face_key)}
      colors={c.colors}
      mark={school_mark(c.school)}
      year={4}
      size={size}
      crop="bust"
      title={c.name}
    />
  );
}

export function CompactFace({ slot, c }: { slot: number; c: RushmoreCandidate }) {
  return (
    <div className="rm-compact" style={schoolTheme(c.colors) as CSSProperties}>
      <div className="rm-band school-band">
        <span className="rm-slot">{slot}</span>
        <span className="rm-band-text">{years_text(c.first, c.last)}</span>
      </div>
      <div className="rm-compact-body">
        <RushmorePortrait c={c} size={48} />
        <div className="rm-compact-text">
          <PositionTag pos={c.position} />
          <RushmoreName c={c} />
          <span className="rm-line">
            {legacy_of(c.score) ?? "—"} Legacy · {war_text(c.war)} WAR
          </span>
          <ul className="rm-honors">
            {card_texts(c)
              .slice(0, 2)
              .map((t) => (
                <li key={t}>{t}</li>
              ))}
          </ul>
        </div>
      </div>
    </div>
  );
}

function CompactVacant({ slot }: { slot: number }) {
  return (
    <div className="rm-compact is-vacant">
      <div className="rm-band">
        <span className="rm-slot">{slot}</span>
        <span className="rm-band-text">Vacant</span>
      </div>
    </div>
  );
}

// Every face of a school's mountain played there, so the first names it.
export function ProgramMountain({
  programId,
  school,
  version,
}: {
  programId: number;
  school?: string;
  version?: number;
}) {
  const load = useLoad(() => api.rushmore({ kind: "program", id: programId }), `${programId}:${version ?? 0}`);
  const faces = load.data?.faces ?? [];
  if (faces.length === 0) return null;
  return (
    <Section label={`${school ?? faces[0]!.school} · Mount Rushmore`}>
      <div className="rm-compact-row">
        {mountain_slots(faces).map((c, i) =>
          c ? <CompactFace key={c.player_id} slot={i + 1} c={c} /> : <CompactVacant key={`vacant-${i}`} slot={i + 1} />,
        )}
      </div>
    </Section>
  );
}
