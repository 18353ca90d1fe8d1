// What a play reads like: the play-by-play text of each event with its
// runners, the banner title, the running score, and how long the field
// stages a play at a given speed. Pure; the screen draws what this answers.

import type { EventKind, GameDayView, PlayEvent, Position, Substitution } from "../../api/commands";
import { ordinal } from "../../parts/words";

// A player's last name by id; unknown ids read as nobody in particular.
export type LastName = (id: number) => string;

export const BANNER_TITLES: Record<EventKind, string> = {
  strikeout: "Strikeout",
  walk: "Walk",
  intentional_walk: "Intentional walk",
  hit_by_pitch: "Hit by pitch",
  single: "Single",
  double: "Double",
  triple: "Triple",
  home_run: "Home run",
  ground_out: "Ground out",
  fielders_choice: "Fielder's choice",
  double_play: "Double play",
  fly_out: "Fly out",
  sac_fly: "Sacrifice fly",
  line_out: "Line out",
  reached_on_error: "Error",
  stolen_base: "Stolen base",
  caught_stealing: "Caught stealing",
  wild_pitch: "Wild pitch",
  sac_bunt: "Sacrifice bunt",
};

const ZONE_WORDS: Partial<Record<Position, string>> = {
  "1B": "first",
  "2B": "second",
  SS: "short",
  "3B": "third",
  LF: "left",
  CF: "center",
  RF: "right",
};

const FIELDERS: Partial<Record<Position, string>> = {
  C: "the catcher",
  "1B": "the first baseman",
  "2B": "the second baseman",
  SS: "the shortstop",
  "3B": "the third baseman",
  LF: "the left fielder",
  CF: "the center fielder",
  RF: "the right fielder",
};

// Bases as plays name them: 1 first, 2 second, 3 third, 4 and beyond home.
export function base_word(base: number): string {
  if (base <= 1) return "first";
  if (base === 2) return "second";
  if (base === 3) return "third";
  return "home";
}

function to_zone(zone: Position | null): string {
  const word = zone ? ZONE_WORDS[zone] : undefined;
  return word ? ` to ${word}` : "";
}

function and_list(names: readonly string[]): string {
  if (names.length <= 1) return names.join("");
  return `${names.slice(0, -1).join(", ")} and ${names[names.length - 1]}`;
}

const STEALS: ReadonlySet<EventKind> = new Set(["stolen_base", "caught_stealing"]);

// How far beyond his base a runner thrown out on a hit or a fly was going.
const THROWN_OUT_REACH: Partial<Record<EventKind, number>> = { single: 2, double: 3, fly_out: 1, sac_fly: 1 };

function headline(play: PlayEvent, last: LastName): string {
  const b = last(play.batter);
  const to = to_zone(play.zone);
  // On a steal the runner is the one who moves, not the man at the plate.
  const runner = play.moves.find((m) => m.from > 0);
  switch (play.event) {
    case "strikeout":
      return `${b} strikes out`;
    case "walk":
      return `${b} walks`;
    case "intentional_walk":
      return `${b} walked intentionally`;
    case "hit_by_pitch":
      return `${b} hit by a pitch`;
    case "single":
      return `${b} singles${to}`;
    case "double":
      return `${b} doubles${to}`;
    case "triple":
      return `${b} triples${to}`;
    case "home_run":
      return play.runs === 4 ? `${b} hits a grand slam` : `${b} homers`;
    case "ground_out":
      return `${b} grounds out${to}`;
    case "fielders_choice":
      return `${b} reaches on a fielder's choice`;
    case "double_play":
      return `${b} grounds into a double play`;
    case "fly_out":
      return `${b} flies out${to}`;
    case "sac_fly":
      return `${b} hits a sacrifice fly${to}`;
    case "line_out":
      return `${b} lines out${to}`;
    case "reached_on_error":
      return `${b} reaches on an error by ${(play.zone && FIELDERS[play.zone]) ?? "the defense"}`;
    case "stolen_base": {
      const reached = runner && runner.to >= 1 && runner.to <= 3 ? base_word(runner.to) : "a base";
      return `${runner ? last(runner.player) : b} steals ${reached}`;
    }
    case "caught_stealing":
      return runner ? `${last(runner.player)} caught stealing ${base_word(runner.from + 1)}` : `${b} caught stealing`;
    case "wild_pitch":
      return "Wild pitch";
    case "sac_bunt":
      return `${b} sacrifices`;
  }
}

export function play_text(play: PlayEvent, last: LastName): string {
  const parts = [headline(play, last)];
  const runners = play.moves.filter((m) => m.from > 0);
  if (play.event === "fielders_choice") {
    for (const m of runners) if (m.to === 0) parts.push(`${last(m.player)} out at ${base_word(m.from + 1)}`);
  }
  const reach = THROWN_OUT_REACH[play.event];
  if (reach !== undefined) {
    for (const m of runners) if (m.to === 0) parts.push(`${last(m.player)} thrown out at ${base_word(m.from + reach)}`);
  }
  if (!STEALS.has(play.event)) {
    for (const m of runners) if (m.to >= 1 && m.to <= 3) parts.push(`${last(m.player)} to ${base_word(m.to)}`);
  }
  const scored = play.moves
    .filter((m) => m.to === 4 && !(play.event === "home_run" && m.from === 0))
    .map((m) => last(m.player));
  if (scored.length > 0) parts.push(`${and_list(scored)} ${scored.length === 1 ? "scores" : "score"}`);
  else if (runners.length === 0 && play.runs > 0 && play.event !== "home_run") {
    parts.push(play.runs === 1 ? "a run scores" : `${play.runs} runs score`);
  }
  return parts.join(", ");
}

export function sub_text(sub: Substitution, last: LastName): string {
  const into = last(sub.player_in);
  const out = last(sub.player_out);
  switch (sub.kind) {
    case "pitcher":
      return `${into} pitching for ${out}`;
    case "pinch_hitter":
      return `${into} pinch hits for ${out}`;
    case "pinch_runner":
      return `${into} pinch runs for ${out}`;
    case "defense":
      return `${into} in at ${sub.position ?? ""} for ${out}`;
    case "switch":
      return `${into} to ${sub.position ?? ""}, ${out} trades with him`;
  }
}

export function outs_on(play: PlayEvent): number {
  return play.moves.filter((m) => m.to === 0).length;
}

// The score after each play, [away, home].
export function running_scores(plays: readonly PlayEvent[]): Array<[number, number]> {
  let away = 0;
  let home = 0;
  return plays.map((p) => {
    if (p.top) away += p.runs;
    else home += p.runs;
    return [away, home];
  });
}

export function score_line(view: GameDayView, [away, home]: readonly [number, number]): string {
  return `${view.teams[0].school} ${away}, ${view.teams[1].school} ${home}`;
}

export function half_label(top: boolean, inning: number): string {
  return `${top ? "Top" : "Bottom"} ${ordinal(inning)}`;
}

// ---- Staging ----------------------------------------------------------------

export type Speed = "normal" | "fast" | "instant";
export const SPEED_FACTORS: Record<Speed, number> = { normal: 1, fast: 0.45, instant: 0 };

export function speed_factor(speed: Speed, reduce_motion: boolean): number {
  return reduce_motion ? 0 : SPEED_FACTORS[speed];
}

// Only a handful of new plays are worth watching; a longer run (a sim to
// the end, a reload) shows at once.
export const MAX_STAGED = 3;

export function plays_to_stage(before: number | null, after: number, factor: number): number {
  if (before === null || factor <= 0) return 0;
  const fresh = after - before;
  return fresh >= 1 && fresh <= MAX_STAGED ? fresh : 0;
}

export type Path = "none" | "ground" | "fly" | "line" | "homer";

export function path_of(event: EventKind): Path {
  switch (event) {
    case "ground_out":
    case "fielders_choice":
    case "double_play":
    case "reached_on_error":
    case "sac_bunt":
      return "ground";
    case "fly_out":
    case "sac_fly":
    case "double":
    case "triple":
      return "fly";
    case "single":
    case "line_out":
      return "line";
    case "home_run":
      return "homer";
    default:
      return "none";
  }
}

const PATH_MS: Record<Path, number> = { none: 0, ground: 900, fly: 1200, line: 700, homer: 1400 };

const HOLD_MS: Partial<Record<EventKind, number>> = {
  home_run: 1100,
  triple: 800,
  double: 750,
  single: 650,
  walk: 600,
  intentional_walk: 600,
  hit_by_pitch: 600,
  stolen_base: 650,
  caught_stealing: 700,
  wild_pitch: 550,
};

// Left, center or right field for a home run, fixed by the play itself.
export function homer_field(play: PlayEvent): 0 | 1 | 2 {
  return (Math.abs(7 * play.batter + 3 * play.inning + play.outs) % 3) as 0 | 1 | 2;
}

export type Banner = { title: string; text: string; tone: "good" | "bad" | null; large: boolean; runs: number };

export type Frame =
  | { kind: "lead"; ms: number }
  | { kind: "pitch"; ms: number; play: number; pitch: number }
  | { kind: "flight"; ms: number; play: number; path: Path }
  | { kind: "result"; ms: number; play: number; banner: Banner }
  | { kind: "break"; ms: number; banner: Banner };

// An intentional walk throws no pitches, so it shows none.
function pitch_frames(play: PlayEvent): number {
  if (play.event === "wild_pitch") return 1;
  if (STEALS.has(play.event)) return 0;
  return play.pitches;
}

// The frames that stage `count` newest plays of the view, every duration
// multiplied by the speed factor. At factor 0 there is nothing to stage.
export function stage_frames(view: GameDayView, count: number, factor: number, last: LastName): Frame[] {
  if (factor <= 0 || count <= 0) return [];
  const plays = view.state.plays;
  const scores = running_scores(plays);
  const frames: Frame[] = [{ kind: "lead", ms: 280 * factor }];
  const user_top = view.user_side === 0;
  for (let i = plays.length - count; i < plays.length; i++) {
    const play = plays[i];
    if (!play) continue;
    const pitches = pitch_frames(play);
    const each = pitches > 0 ? Math.max(90, Math.min(190, 880 / pitches)) : 0;
    for (let n = 0; n < pitches; n++) frames.push({ kind: "pitch", ms: each * factor, play: i, pitch: n });
    const path = path_of(play.event);
    const length = PATH_MS[path];
    if (length > 0) frames.push({ kind: "flight", ms: 0.55 * length * factor, play: i, path });
    const hold = (HOLD_MS[play.event] ?? 520) + (play.runs > 0 ? 350 : 0);
    const ours = play.top === user_top;
    const banner: Banner = {
      title: BANNER_TITLES[play.event],
      text: play_text(play, last),
      tone: play.runs > 0 ? (ours ? "good" : "bad") : null,
      large: play.event === "home_run" || play.event === "triple" || play.runs >= 2,
      runs: play.runs,
    };
    frames.push({ kind: "result", ms: (0.45 * length + hold) * factor, play: i, banner });
    const ends_game = i === plays.length - 1 && view.state.over;
    const score = scores[i];
    if (play.outs + outs_on(play) >= 3 && !ends_game && score) {
      frames.push({
        kind: "break",
        ms: 900 * factor,
        banner: {
          title: `${play.top ? "Middle" : "End"} ${ordinal(play.inning)}`,
          text: score_line(view, score),
          tone: null,
          large: false,
          runs: 0,
        },
      });
    }
  }
  return frames;
}
