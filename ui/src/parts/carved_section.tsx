// "Carved · Mount Rushmore" on the season reviews: the faces the season's
// close carved. The national review shows every mountain but a school's; the
// team review the school's own and its players' faces elsewhere, one card
// per player. Nothing shows while loading, after a failure or when empty.

import type { CSSProperties } from "react";
import { api } from "../api/client";
import type { Carving } from "../api/commands";
import { useLoad } from "../kit/load";
import { Section } from "../kit/frame";
import { PositionTag } from "../kit/values";
import { schoolTheme } from "../theme/colour";
import { ProgramLink } from "./page_links";
import { PlayerLink } from "./player_link";
import { RushmoreName, RushmorePortrait } from "./program_mountain";
import { card_texts, carved_cards, legacy_of, war_text, years_text, type CarvedCard } from "./rushmore_rules";
import "./rushmore.css";

function CarvedFace({ card: { carving, also } }: { card: CarvedCard }) {
  const c = carving.face;
  return (
    <article className="rm-compact" style={schoolTheme(c.colors) as CSSProperties} aria-label={c.name}>
      <div className="rm-band school-band">
        {carving.rank !== null && <span className="rm-slot">{carving.rank}</span>}
        <span className="rm-band-text">{carving.title}</span>
      </div>
      <div className="rm-compact-body">
        <RushmorePortrait c={c} size={48} />
        <div className="rm-compact-text">
          <span className="rm-face-pos">
            <PositionTag pos={c.position} />
            <span className="cell-muted num">{years_text(c.first, c.last)}</span>
          </span>
          {carving.scope !== "program" && (
            <span className="rm-carved-school">
              <ProgramLink id={c.program_id}>{c.school}</ProgramLink>
            </span>
          )}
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
      <div className="rm-carved-foot">
        {carving.replaced_id === null ? (
          "Open slot"
        ) : (
          <>
            Replaces <PlayerLink id={carving.replaced_id}>{carving.replaced ?? ""}</PlayerLink>
          </>
        )}
        {also.length > 0 && <div>Also {also.join(" · ")}</div>}
      </div>
    </article>
  );
}

export function CarvedSection({
  year,
  review,
  programId,
  version,
}: {
  year: number;
  review: "national" | "team";
  programId: number | null;
  version?: number;
}) {
  const load = useLoad<Carving[] | null>(() => api.rushmoreCarvings(year).catch(() => null), `${year}:${version ?? 0}`);
  if (!load.data) return null;
  const cards = carved_cards(load.data, review, programId ?? -1);
  if (cards.length === 0) return null;
  return (
    <Section label="Carved · Mount Rushmore" count={cards.length}>
      <div className="rm-carved-row">
        {cards.map((card) => (
          <CarvedFace
            key={`${card.carving.scope}:${card.carving.scope_id}:${card.carving.face.player_id}`}
            card={card}
          />
        ))}
      </div>
    </Section>
  );
}
