// The small card shown over a player link: who he is, his overall and
// potential, his ratings and his last season. It closes on Escape, any
// scroll, a resize or a change of the interface scale.

import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import type { PlayerProfile } from "../../api/commands";
import { capLetters, faceFromKey, faceKey, yearIndex } from "../../kit/face";
import { EN_DASH, formatInnings, formatRate, formatRunAverage } from "../../kit/format";
import { PlayerFace } from "../../kit/player_face";
import { css_zoom } from "../../kit/select";
import { GradeChip, Rating } from "../../kit/values";
import { UI_SCALE_EVENT } from "../../theme/scale";
import { rating_labels } from "../../parts/player_rules";
import { place_preview, profile_is_pitcher, shown_position } from "./profile_rules";

type State = { profile: PlayerProfile } | { failed: true } | null;

// Room kept for the card before it has been measured.
const FIRST_HEIGHT = 240;

export function PreviewCard({
  link,
  load,
  onEnter,
  onLeave,
  onClose,
}: {
  link: HTMLElement;
  load: () => Promise<PlayerProfile>;
  onEnter: () => void;
  onLeave: () => void;
  onClose: () => void;
}) {
  const [state, setState] = useState<State>(null);
  const [height, setHeight] = useState(FIRST_HEIGHT);
  const card = useRef<HTMLDivElement>(null);
  const first_load = useRef(load);

  useEffect(() => {
    let live = true;
    first_load.current().then(
      (profile) => live && setState({ profile }),
      () => live && setState({ failed: true }),
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    const on_key = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    document.addEventListener("keydown", on_key);
    window.addEventListener("scroll", onClose, true);
    window.addEventListener("resize", onClose);
    window.addEventListener(UI_SCALE_EVENT, onClose);
    return () => {
      document.removeEventListener("keydown", on_key);
      window.removeEventListener("scroll", onClose, true);
      window.removeEventListener("resize", onClose);
      window.removeEventListener(UI_SCALE_EVENT, onClose);
    };
  }, [onClose]);

  useLayoutEffect(() => {
    const measured = card.current?.offsetHeight ?? 0;
    if (measured > 0 && measured !== height) setHeight(measured);
  }, [state, height]);

  const place = place_preview(
    link.getBoundingClientRect(),
    height,
    { width: window.innerWidth, height: window.innerHeight },
    css_zoom(),
  );
  return createPortal(
    <div
      ref={card}
      className="profile-preview"
      role="tooltip"
      style={{ left: place.left, top: place.top, width: place.width }}
      onMouseEnter={onEnter}
      onMouseLeave={onLeave}
    >
      {state === null ? (
        <p className="profile-preview-note">Loading player…</p>
      ) : "failed" in state ? (
        <p className="profile-preview-note">Profile unavailable. Click the name to try again.</p>
      ) : (
        <PreviewBody profile={state.profile} />
      )}
    </div>,
    document.body,
  );
}

function PreviewBody({ profile }: { profile: PlayerProfile }) {
  const pitcher = profile_is_pitcher(profile);
  const labels = rating_labels(profile.position);
  const last = profile.seasons[profile.seasons.length - 1];
  const foot = [profile.hometown, profile.home_state].filter((t) => t !== "").join(", ");
  return (
    <>
      <div className="profile-preview-head">
        <PlayerFace
          face={faceFromKey(faceKey(profile))}
          colors={profile.program?.colors ?? null}
          mark={profile.program ? capLetters(profile.program.school) : ""}
          year={yearIndex(profile.class)}
          size={60}
        />
        <div>
          <div className="profile-preview-name">
            {profile.first_name} {profile.last_name}
          </div>
          <div className="profile-preview-school">{profile.program?.school ?? "No program"}</div>
          <div className="profile-preview-line">
            {shown_position(profile)} · {profile.class} · B/T {profile.bats}/{profile.throws}
          </div>
        </div>
      </div>
      <div className="profile-preview-grades">
        <span>
          Overall <Rating value={profile.ovr} />
        </span>
        <span>
          Potential <GradeChip grade={profile.potential} />
        </span>
      </div>
      {profile.ratings && (
        <div className="profile-preview-ratings">
          {profile.ratings.map((value, i) => (
            <span key={i}>
              <span className="profile-preview-label">{labels[i]?.short}</span> <Rating value={value} />
            </span>
          ))}
        </div>
      )}
      {last && (
        <div className="profile-preview-season">
          <span className="profile-preview-label">{last.year} season</span>
          {pitcher ? (
            <span className="num">
              W{EN_DASH}L {last.pitching.w}
              {EN_DASH}
              {last.pitching.l} · ERA {formatRunAverage(last.pitching.er, last.pitching.outs)} · IP{" "}
              {formatInnings(last.pitching.outs)} · SO {last.pitching.so}
            </span>
          ) : (
            <span className="num">
              AVG {formatRate(last.batting.h, last.batting.ab)} · HR {last.batting.hr} · RBI {last.batting.rbi} · SB{" "}
              {last.batting.sb}
            </span>
          )}
        </div>
      )}
      <div className="profile-preview-foot">
        <span>
          {foot}
          {profile.status !== "rostered" && ` · ${profile.status}`}
        </span>
        <span>Click name for full profile</span>
      </div>
    </>
  );
}
