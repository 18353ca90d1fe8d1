// The live page's board: the line score, the field with its chips and the
// staged play, the last play, the call and the staff's advice, the pace
// settings, the matchup and the play-by-play; and the final's scoreboard.

import type { CSSProperties } from "react";
import type { CallKind, GameDayView, PlayerSheet, TeamState } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { Section } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Meter } from "../../kit/values";
import type { Focus } from "./dugout";
import {
  half_label,
  homer_field,
  play_text,
  running_scores,
  score_line,
  sub_text,
  type Frame,
  type Speed,
} from "./plays";
import { LineScoreTable } from "../../parts/line_score";
import { ordinal } from "../../parts/words";
import {
  advice_text,
  call_label,
  decisions_line,
  live_inning_cells,
  percent,
  season_batting,
  today_batting,
  today_pitching,
  user_batting,
  type Stops,
} from "./rules";

export function sheet(view: GameDayView, id: number | null | undefined): PlayerSheet | undefined {
  return id === null || id === undefined ? undefined : view.players[String(id)];
}
export const name_of = (view: GameDayView) => (id: number) => sheet(view, id)?.name ?? "";
export const last_of = (view: GameDayView) => (id: number) => sheet(view, id)?.last ?? "";

export function LineScore({ view }: { view: GameDayView }) {
  const s = view.state;
  return (
    <div className="gd-linescore-row">
      <LineScoreTable
        className="gd-linescore num"
        totalClass="is-total"
        current={s.over ? null : { inning: s.inning - 1, side: s.top ? 0 : 1 }}
        sides={s.teams.map((t, side) => ({
          name: view.teams[side]?.school,
          cells: live_inning_cells(view, side),
          runs: t.runs,
          hits: t.hits,
          errors: t.errors,
          className: side === view.user_side ? "is-user" : undefined,
        }))}
      />
      {/* After the last out there is no half inning to point at; the page says Final. */}
      {!s.over && (
        <div className="gd-inning" aria-label="Inning">
          <span className="gd-half">{s.top ? "▲" : "▼"}</span>
          <span className="gd-inning-number">{s.inning}</span>
          <span className="gd-outs" role="img" aria-label={`${s.outs} out`}>
            {[0, 1, 2].map((n) => (
              <span key={n} className={`gd-out${n < s.outs ? " is-on" : ""}`} />
            ))}
          </span>
        </div>
      )}
    </div>
  );
}

export function Final({ view }: { view: GameDayView }) {
  const [away, home] = view.state.teams;
  const loser = away.runs < home.runs ? 0 : away.runs > home.runs ? 1 : -1;
  return (
    <section className="gd-final" aria-label="Final">
      <div className="gd-final-score">
        {view.teams.map((t, side) => (
          <div key={side} className={`gd-final-team${side === loser ? " is-loser" : ""}`}>
            <span className="gd-final-school">{t.school}</span>
            <span className="gd-final-runs num">{view.state.teams[side]?.runs}</span>
          </div>
        ))}
      </div>
      <p className="gd-decisions">{decisions_line(view, name_of(view))}</p>
    </section>
  );
}

// Where the chips stand on the field, in percent of its box.
const SPOTS: Record<string, [number, number]> = {
  C: [60, 95],
  "1B": [68, 62],
  "2B": [62, 45],
  SS: [38, 45],
  "3B": [32, 62],
  LF: [22, 28],
  CF: [50, 16],
  RF: [78, 28],
  P: [50, 62],
  batter: [34, 87],
  base0: [71, 67],
  base1: [50, 48],
  base2: [29, 67],
};

// Runners stand off their bag, clear of the fielders' chips.
const RUNNER_SPOTS: ReadonlyArray<[number, number]> = [
  [81, 74],
  [50, 36],
  [19, 74],
];

type BoardProps = {
  view: GameDayView;
  call: CallKind;
  onCall: (call: CallKind) => void;
  frame: Frame | null;
  onSkip: () => void;
  status: string | null;
  focus: Focus | null;
  onFocus: (focus: Focus) => void;
  canAct: boolean;
  onDoIt: () => void;
  speed: Speed;
  onSpeed: (speed: Speed) => void;
  stops: Stops;
  onStops: (stops: Stops) => void;
};

export function LiveBoard(props: BoardProps) {
  const { view, call, onCall, status, canAct, onDoIt } = props;
  const s = view.state;
  const batting = user_batting(view);
  const latest = s.plays[s.plays.length - 1];
  const chosen = s.calls.includes(call) ? call : "normal";
  const advice = s.advice;
  return (
    <div className="gd-board">
      <div className="gd-board-top">
        <Field {...props} />
        <div className="gd-side">
          <div className="gd-last" aria-label="Last play">
            <span className="eyebrow">Last play</span>
            <span className="gd-last-text">{latest ? play_text(latest, last_of(view)) : "First pitch"}</span>
            {status && <span className="gd-status">{status}</span>}
          </div>
          <div className="gd-call">
            <Segmented
              label="Call"
              value={chosen}
              options={s.calls.map((c) => ({ value: c, label: call_label(c, batting) }))}
              onChange={(value) => onCall(value as CallKind)}
            />
            {advice && (
              <div className="gd-advice">
                <span className="eyebrow">Staff</span>
                <span className="gd-advice-text">{advice_text(view, advice, name_of(view))}</span>
                <Button
                  size="sm"
                  variant="team"
                  disabled={!canAct}
                  title="Take the staff's suggestion (D)"
                  onClick={onDoIt}
                >
                  Do It
                </Button>
              </div>
            )}
          </div>
          <Pace {...props} />
          <Matchup view={view} />
        </div>
      </div>
      <PlayByPlay view={view} />
    </div>
  );
}

function Pace({ speed, onSpeed, stops, onStops }: BoardProps) {
  return (
    <div className="gd-pace">
      <div className="gd-pace-row">
        <span className="eyebrow">Stops</span>
        <Segmented
          size="sm"
          label="Stops"
          value={stops}
          options={[
            { value: "advice", label: "Advice", title: "Only the staff's suggestions" },
            { value: "chances", label: "RISP", title: "The staff's suggestions and any runner in scoring position" },
            {
              value: "late",
              label: "Late",
              title: "Also every plate appearance from the 7th inning on with the game within two runs",
            },
          ]}
          onChange={(v) => onStops(v === "advice" || v === "late" ? v : "chances")}
        />
      </div>
      <div className="gd-pace-row">
        <span className="eyebrow">Speed</span>
        <Segmented
          size="sm"
          label="Speed"
          value={speed}
          options={[
            { value: "normal", label: "Normal" },
            { value: "fast", label: "Fast" },
            { value: "instant", label: "Instant" },
          ]}
          onChange={(v) => onSpeed(v === "fast" || v === "instant" ? v : "normal")}
        />
      </div>
    </div>
  );
}

type ChipProps = {
  at: [number, number];
  label: string;
  detail: string;
  clickable: boolean;
  chosen: boolean;
  onPick: () => void;
  extra?: string;
};

// A player on the field; the managing side picks him to see his moves.
function Chip({ at, label, detail, clickable, chosen, onPick, extra = "" }: ChipProps) {
  return (
    <button
      type="button"
      className={`gd-chip${chosen ? " is-focus" : ""}${extra}`}
      style={{ left: `${at[0]}%`, top: `${at[1]}%` }}
      disabled={!clickable}
      onClick={(e) => {
        e.stopPropagation();
        onPick();
      }}
    >
      <span className="gd-chip-label">{label}</span>
      <span className="gd-chip-detail">{detail}</span>
    </button>
  );
}

// The grass, the infield and the three bases, lit where a runner stands.
function Diamond({ bases }: { bases: GameDayView["state"]["bases"] }) {
  return (
    <>
      <svg className="gd-diamond" viewBox="0 0 100 100" preserveAspectRatio="none" aria-hidden="true">
        <path d="M50 96 L4 46 Q50 -8 96 46 Z" className="gd-grass" />
        <path d="M50 90 L71 67 L50 46 L29 67 Z" className="gd-infield" />
      </svg>
      {[0, 1, 2].map((b) => (
        <span
          key={b}
          className={`gd-base${bases[b] !== null ? " is-on" : ""}`}
          style={{ left: `${SPOTS[`base${b}`]?.[0]}%`, top: `${SPOTS[`base${b}`]?.[1]}%` }}
        />
      ))}
    </>
  );
}

type ChipsProps = Pick<BoardProps, "view" | "focus" | "onFocus"> & { userFields: boolean };

// The fielding side: its fielders and its pitcher with his pitches against
// his limit, picked when the user fields; the staff's advice is marked.
function DefenseChips({ view, focus, onFocus, userFields }: ChipsProps) {
  const s = view.state;
  const fielding: TeamState = s.teams[s.top ? 1 : 0];
  const advice = s.advice;
  const advised = advice?.kind === "defense" ? advice.out : advice?.kind === "pitcher" ? fielding.pitcher.id : null;
  const pitcher = sheet(view, fielding.pitcher.id);
  const p = fielding.pitcher;
  const tiring = p.pitches > p.limit - 20;
  return (
    <>
      {fielding.lineup
        .filter((spot) => spot.position !== "DH")
        .map((spot) => (
          <Chip
            key={`f${spot.id}`}
            at={SPOTS[spot.position] ?? [50, 50]}
            label={spot.position}
            detail={sheet(view, spot.id)?.last ?? ""}
            clickable={userFields}
            chosen={focus?.kind === "fielder" && focus.id === spot.id}
            onPick={() => onFocus({ kind: "fielder", id: spot.id })}
            extra={advised === spot.id ? " is-advised" : ""}
          />
        ))}
      <Chip
        at={[SPOTS.P?.[0] ?? 50, (SPOTS.P?.[1] ?? 60) - 6]}
        label={pitcher?.last ?? ""}
        detail={`${p.pitches}p`}
        clickable={userFields}
        chosen={focus?.kind === "pitcher"}
        onPick={() => onFocus({ kind: "pitcher" })}
        extra={`${advised === p.id ? " is-advised" : ""}${tiring ? " is-tiring" : ""}`}
      />
      <span
        className="gd-chip-meter"
        style={{ left: `${SPOTS.P?.[0]}%`, top: `${(SPOTS.P?.[1] ?? 60) + 3}%` }}
        aria-label="Pitches against his limit"
      >
        <span
          className={`gd-chip-meter-fill${tiring ? " is-tiring" : ""}`}
          style={{ width: `${Math.min(100, (100 * p.pitches) / Math.max(1, p.limit))}%` }}
        />
      </span>
    </>
  );
}

// The batting side: the batter and the runners, picked when the user bats.
function OffenseChips({ view, focus, onFocus, userFields }: ChipsProps) {
  const s = view.state;
  const hitting: TeamState = s.teams[s.top ? 0 : 1];
  const batter_id = hitting.lineup[hitting.up]?.id;
  const batter = sheet(view, batter_id);
  return (
    <>
      {batter_id !== undefined && (
        <Chip
          at={SPOTS.batter ?? [34, 87]}
          label={batter?.last ?? ""}
          detail={`Bats ${batter?.hand ?? ""}`}
          clickable={!userFields}
          chosen={focus?.kind === "batter"}
          onPick={() => onFocus({ kind: "batter" })}
          extra=" is-batter"
        />
      )}
      {s.bases.map((runner, b) =>
        runner === null ? null : (
          <Chip
            key={`r${b}`}
            at={RUNNER_SPOTS[b] ?? [50, 50]}
            label={sheet(view, runner)?.last ?? ""}
            detail={`Spd ${sheet(view, runner)?.ratings[3] ?? ""}`}
            clickable={!userFields}
            chosen={focus?.kind === "runner" && focus.base === b}
            onPick={() => onFocus({ kind: "runner", base: b })}
            extra=" is-runner"
          />
        ),
      )}
    </>
  );
}

// The staged ball: a pitch to the plate, or a flight to where the play went
// (the fielder's spot of its zone).
function Ball({ view, frame }: { view: GameDayView; frame: Frame | null }) {
  const ball = frame && (frame.kind === "pitch" || frame.kind === "flight") ? frame : null;
  if (!ball) return null;
  const staged_play = view.state.plays[ball.play];
  let ball_class = "";
  if (ball.kind === "pitch") ball_class = "is-pitch";
  else ball_class = `is-${ball.path}${ball.path === "homer" && staged_play ? `-${homer_field(staged_play)}` : ""}`;
  const zone_spot = (staged_play?.zone &&
    SPOTS[staged_play.zone === "SP" || staged_play.zone === "RP" ? "P" : staged_play.zone]) || [50, 40];
  return (
    <span
      key={`${ball.kind}-${"pitch" in ball ? ball.pitch : ""}-${ball.play}`}
      className={`gd-ball ${ball_class}`}
      style={
        {
          animationDuration: `${ball.ms}ms`,
          "--tx": `${zone_spot[0]}%`,
          "--ty": `${zone_spot[1]}%`,
        } as CSSProperties
      }
    />
  );
}

// A play's result or the break between halves, over the field.
function Banner({ frame }: { frame: Frame | null }) {
  const banner = frame && (frame.kind === "result" || frame.kind === "break") ? frame.banner : null;
  if (!banner) return null;
  return (
    <div
      className={`gd-banner${banner.tone ? ` tone-${banner.tone}` : ""}${banner.large ? " is-large" : ""}`}
      role="status"
    >
      <strong>{banner.title}</strong>
      {banner.runs > 0 && <span className="gd-banner-runs">+{banner.runs}</span>}
      <span>{banner.text}</span>
    </div>
  );
}

function Field({ view, frame, onSkip, focus, onFocus }: BoardProps) {
  const s = view.state;
  const user_fields = (s.top ? 0 : 1) !== view.user_side;
  return (
    <div className="gd-field" onClick={frame ? onSkip : undefined} aria-label="Field">
      <Diamond bases={s.bases} />
      <DefenseChips view={view} focus={focus} onFocus={onFocus} userFields={user_fields} />
      <OffenseChips view={view} focus={focus} onFocus={onFocus} userFields={user_fields} />
      <Ball view={view} frame={frame} />
      <Banner frame={frame} />
    </div>
  );
}

function Matchup({ view }: { view: GameDayView }) {
  const s = view.state;
  const hitting = s.teams[s.top ? 0 : 1];
  const fielding = s.teams[s.top ? 1 : 0];
  const spot = hitting.lineup[hitting.up];
  const batter = sheet(view, spot?.id);
  const deck = sheet(view, hitting.lineup[(hitting.up + 1) % 9]?.id);
  const today = hitting.batting.filter((l) => l.player_id === spot?.id).pop();
  const p = fielding.pitcher;
  const pitcher = sheet(view, p.id);
  const pitching_today = fielding.pitching.find((l) => l.player_id === p.id);
  const fatigue = Math.round(p.fatigue);
  const r = batter?.ratings ?? [];
  const pr = pitcher?.ratings ?? [];
  const less = (v: number | undefined) => (v === undefined ? "" : String(Math.round(v - p.fatigue)));
  return (
    <div className="gd-matchup">
      <div className="gd-matchup-col gd-bat">
        <div className="eyebrow">At bat · {ordinal(hitting.up + 1)} in the order</div>
        <div className="gd-matchup-name">
          {batter?.name}{" "}
          <span className="gd-muted">
            {spot?.position} · Bats {batter?.hand}
          </span>
        </div>
        <div className="gd-muted">{today_batting(today) || "First time up"}</div>
        <div className="gd-muted">{season_batting(batter?.batting ?? null)}</div>
        <div className="gd-ratings num">
          Con {r[0]} · Pow {r[1]} · Eye {r[2]} · Spd {r[3]}
        </div>
        <div className="gd-muted">On deck: {deck?.name}</div>
      </div>
      {s.odds && (
        <div className="gd-odds num" aria-label="Odds">
          <span>Reach {percent(s.odds.reach)}</span>
          <span>K {percent(s.odds.k)}</span>
          <span>HR {percent(s.odds.hr)}</span>
        </div>
      )}
      <div className="gd-matchup-col gd-pit">
        <div className="eyebrow">Pitching</div>
        <div className="gd-matchup-name">
          {pitcher?.name} <span className="gd-muted">Throws {pitcher?.hand}</span>
        </div>
        <div className="gd-muted">{today_pitching(pitching_today)}</div>
        <Meter label={fatigue > 0 ? `Pitches · tiring, −${fatigue}` : "Pitches"} value={p.pitches} max={p.limit} />
        <div className="gd-ratings num">
          Sta {pr[0]} · Fb {less(pr[1])} · Off {less(pr[2])} · Ctl {less(pr[3])} · IQ {pr[4]}
        </div>
      </div>
    </div>
  );
}

type PbpItem = { key: string; text: string; score: string | null; sub: boolean };

function PlayByPlay({ view }: { view: GameDayView }) {
  const s = view.state;
  const last = last_of(view);
  const scores = running_scores(s.plays);
  const halves: Array<{ key: string; label: string; items: PbpItem[] }> = [];
  const half_for = (inning: number, top: boolean) => {
    const key = `${inning}${top ? "t" : "b"}`;
    let h = halves.find((x) => x.key === key);
    if (!h) {
      h = { key, label: half_label(top, inning), items: [] };
      halves.push(h);
    }
    return h;
  };
  let sub_i = 0;
  s.plays.forEach((play, i) => {
    while (sub_i < s.subs.length && (s.subs[sub_i]?.at ?? 0) <= i) {
      const sub = s.subs[sub_i];
      if (sub)
        half_for(sub.inning, sub.top).items.push({
          key: `s${sub_i}`,
          text: sub_text(sub, last),
          score: null,
          sub: true,
        });
      sub_i++;
    }
    const score = scores[i];
    half_for(play.inning, play.top).items.push({
      key: `p${i}`,
      text: play_text(play, last),
      score: play.runs > 0 && score ? score_line(view, score) : null,
      sub: false,
    });
  });
  for (; sub_i < s.subs.length; sub_i++) {
    const sub = s.subs[sub_i];
    if (sub)
      half_for(sub.inning, sub.top).items.push({ key: `s${sub_i}`, text: sub_text(sub, last), score: null, sub: true });
  }
  return (
    <Section label="Play-by-play">
      <div className="gd-pbp">
        {halves.length === 0 && <p className="gd-muted">No plays yet</p>}
        {[...halves].reverse().map((h) => (
          <div key={h.key} className="gd-pbp-half">
            <div className="gd-pbp-head">{h.label}</div>
            <ol>
              {[...h.items].reverse().map((item) => (
                <li key={item.key} className={`${item.sub ? "is-sub" : ""}${item.score ? " is-scoring" : ""}`}>
                  <span>{item.text}</span>
                  {item.score && <span className="gd-pbp-score">{item.score}</span>}
                </li>
              ))}
            </ol>
          </div>
        ))}
      </div>
    </Section>
  );
}
