// The chosen recruit's panel: who he is, what the program knows of him,
// his line on Signing Day, the race for him, the user's pitches to him and
// the footer that scouts and pitches him.

import type { ReactNode } from "react";
import type { RecruitDetail, RecruitRow, RecruitingState } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { faceFromKey, faceKey } from "../../kit/face";
import { Toggle } from "../../kit/inputs";
import { PlayerFace } from "../../kit/player_face";
import { GradeChip, PositionTag, Rating, Stars } from "../../kit/values";
import { ordinal } from "../../parts/words";
import { can_pitch, coaches_by_rating, type Mode } from "./recruiting_rules";

// What the last scouting or pitch left, with the week it was made in.
export type Receipt = { recruitId: number; week: number; mode: Mode; lines: ReactNode[] };

export function Pips({ left, max }: { left: number; max: number }) {
  return (
    <span className="recruit-pips" aria-hidden="true">
      {Array.from({ length: max }, (_, i) => (
        <span key={i} className={i < left ? "pip on" : "pip"} />
      ))}
    </span>
  );
}

const HITTER_LABELS = ["Con", "Pow", "Eye", "Spd", "C Gl", "IF Gl", "OF Gl", "Arm"];
const PITCHER_LABELS = ["Sta", "Fb", "Off", "Ctl", "IQ"];

// The recruit's face and name, where he is from, and the tiles of what the
// program knows: his overall, his potential and his place in the race.
function RecruitHero({
  detail,
  row,
  signingUnsigned,
  onFavorite,
}: {
  detail: RecruitDetail;
  row: RecruitRow;
  signingUnsigned: boolean;
  onFavorite: () => void;
}) {
  return (
    <>
      <div className="recruit-hero">
        <PlayerFace face={faceFromKey(faceKey(row))} size={72} year={0} />
        <div>
          <div className="recruit-hero-line">
            <PositionTag pos={row.position} /> <Stars count={row.stars} />
            <button
              type="button"
              className={row.favorite ? "fav-star on" : "fav-star"}
              aria-label={row.favorite ? "Unstar" : "Star"}
              aria-pressed={row.favorite}
              onClick={onFavorite}
            >
              {row.favorite ? "\u2605" : "\u2606"}
            </button>
          </div>
          <h2>
            {row.first_name} {row.last_name}
          </h2>
          <div className="recruit-hero-sub">
            Bats / Throws: {detail.bats} / {detail.throws}
          </div>
          <div className="recruit-hero-sub">
            {row.hometown}, {row.home_state}
            {row.signed_with !== null && ` · Signed with ${row.signed_with}`}
          </div>
        </div>
      </div>
      <div className="recruit-tiles">
        <div className="recruit-tile">
          <span className="eyebrow">OVR</span>
          <Rating value={row.ovr ? [row.ovr.lo, row.ovr.hi] : null} />
        </div>
        <div className="recruit-tile">
          <span className="eyebrow">Potential</span>
          <GradeChip grade={row.potential} />
        </div>
        {signingUnsigned ? (
          <div className="recruit-tile">
            <span className="eyebrow">In line</span>
            <b>{row.line ? ordinal(row.line.place) : "Out"}</b>
            <small>{ordinal(row.rank)} in interest</small>
          </div>
        ) : (
          <div className="recruit-tile">
            <span className="eyebrow">Interest</span>
            <b>{ordinal(row.rank)}</b>
          </div>
        )}
      </div>
    </>
  );
}

// On Signing Day, the programs ahead of the user in his line and the one
// behind.
function HisLine({ line }: { line: NonNullable<RecruitRow["line"]> }) {
  return (
    <div className="recruit-section">
      <span className="eyebrow">His line</span>
      <div className="line-chain">
        {line.out > 0 && <span title="Passed on him or filled up">{line.out} out</span>}
        {line.ahead.map((e) => (
          <span key={e.school} className="line-school">
            {e.school} <small>{e.open} open</small>
          </span>
        ))}
        {line.place - 1 > line.ahead.length && <span>+{line.place - 1 - line.ahead.length}</span>}
        <span className="line-you">You</span>
        {line.next && (
          <span className="line-school" title={line.place === 1 ? "gets him if you pass" : "is next behind you"}>
            {line.next.school}
          </span>
        )}
      </div>
    </div>
  );
}

// The programs most interested in him, with what their interest is made of.
function InterestTable({ detail }: { detail: RecruitDetail }) {
  const interest_rows = detail.mine ? [...detail.top, detail.mine] : detail.top;
  return (
    <div className="recruit-section">
      <span className="eyebrow">Interest</span>
      <table className="interest-table">
        <thead>
          <tr>
            <th>School</th>
            <th>Pr</th>
            <th className="is-part">Loc</th>
            <th className="is-part">PT</th>
            <th className="is-part">Fit</th>
            <th className="is-part" title="Clubhouse">
              Fac
            </th>
            <th>Pit</th>
            <th>Tot</th>
          </tr>
        </thead>
        <tbody>
          {interest_rows.map((e) => (
            <tr key={e.program_id} className={e === detail.mine ? "is-mine" : undefined}>
              <td title={e.school}>
                {e.rank}. {e.school}
              </td>
              <td className="num">{e.parts.prestige}</td>
              <td className="num is-part">{e.parts.location}</td>
              <td className="num is-part">{e.parts.playing_time}</td>
              <td className="num is-part">{e.parts.fit}</td>
              <td className="num is-part">{e.parts.facilities}</td>
              <td className="num">{e.pitches}</td>
              <td className="num">
                <b>{e.total}</b>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

// The pitching weeks' footer: scout him, pitch him with a coach, the
// prestige penalty and the auto-pitch switch.
function PanelFooter({
  row,
  state,
  mode,
  busy,
  autoPitch,
  reach,
  onAutoPitch,
  onScout,
  onPitch,
}: {
  row: RecruitRow;
  state: RecruitingState;
  mode: Mode;
  busy: boolean;
  autoPitch: boolean;
  reach: number;
  onAutoPitch: (on: boolean) => void;
  onScout: () => void;
  onPitch: (index: number) => void;
}) {
  const coaches = coaches_by_rating(state.coaches);
  return (
    <div className="recruit-footer">
      {!row.scouted && (
        <Button size="sm" onClick={onScout} disabled={busy || state.scouts_used >= state.scouts_max}>
          Scout (S)
        </Button>
      )}
      {row.pitched_this_week ? (
        <p className="tone-muted">Pitched this week</p>
      ) : (
        <>
          <span className="eyebrow">Pitch with</span>
          <div className="coach-buttons">
            {coaches.map((c, i) => {
              const left = Math.max(0, c.max - c.used);
              return (
                <button
                  key={c.coach_id}
                  type="button"
                  className="btn btn-sm coach-button"
                  disabled={busy || !can_pitch(row, c, mode) || i >= 9}
                  onClick={() => onPitch(i)}
                >
                  <kbd>{i + 1}</kbd>
                  <span className="coach-name">
                    {c.name}
                    <small>{c.role === "head" ? "Head coach" : "Assistant"}</small>
                  </span>
                  <Rating value={c.recruiting} />
                  <span title={`${left} of ${c.max} pitches left`}>
                    <Pips left={left} max={c.max} />
                  </span>
                </button>
              );
            })}
          </div>
        </>
      )}
      {reach < 100 && (
        <p className="tone-bad" title="Your program's prestige is below his bar. Pitches lose effect.">
          Prestige penalty {"\u2212"}
          {100 - reach}%
        </p>
      )}
      <Toggle checked={autoPitch} onChange={onAutoPitch} label="Auto-pitch" />
    </div>
  );
}

export function RecruitPanel(props: {
  detail: RecruitDetail;
  row: RecruitRow;
  state: RecruitingState;
  mode: Mode;
  busy: boolean;
  autoPitch: boolean;
  receipt: Receipt | null;
  onAutoPitch: (on: boolean) => void;
  onScout: () => void;
  onPitch: (index: number) => void;
  onFavorite: () => void;
}) {
  const { detail, row, state, mode, busy, autoPitch, receipt } = props;
  const pitcher = row.position === "SP" || row.position === "RP";
  const labels = pitcher ? PITCHER_LABELS : HITTER_LABELS;
  const signing_unsigned = mode === "signing" && row.signed_with === null;
  return (
    <div className="recruit-panel">
      <RecruitHero detail={detail} row={row} signingUnsigned={signing_unsigned} onFavorite={props.onFavorite} />
      {mode === "signing" && row.line && <HisLine line={row.line} />}
      {detail.ratings && (
        <div className="recruit-section">
          <span className="eyebrow">Scouting</span>
          <div className="scout-tiles">
            {detail.ratings.map((w, i) => (
              <div key={i} className="scout-tile">
                <small>{labels[i] ?? ""}</small>
                <Rating value={[w.lo, w.hi]} />
              </div>
            ))}
          </div>
        </div>
      )}
      {receipt && (
        <div className="recruit-receipt" role="status">
          {receipt.lines.map((l, i) => (
            <div key={i}>{l}</div>
          ))}
        </div>
      )}
      <InterestTable detail={detail} />
      {detail.pitches.length > 0 && (
        <div className="recruit-section">
          <span className="eyebrow">Your pitches</span>
          {detail.pitches.map((p, i) => (
            <div key={i} className="pitch-log">
              <span>Wk {p.week}</span>
              <span>{p.coach}</span>
              <span className="gain-bar">
                <span style={{ width: `${Math.min(100, (p.gain / 40) * 100)}%` }} />
              </span>
              <span>{p.busted ? "Busted" : `+${p.gain}`}</span>
            </div>
          ))}
          <div className="pitch-log-total">Banked +{row.gained}</div>
        </div>
      )}
      {mode === "pitching" && row.signed_with === null && (
        <PanelFooter
          row={row}
          state={state}
          mode={mode}
          busy={busy}
          autoPitch={autoPitch}
          reach={detail.reach}
          onAutoPitch={props.onAutoPitch}
          onScout={props.onScout}
          onPitch={props.onPitch}
        />
      )}
    </div>
  );
}
