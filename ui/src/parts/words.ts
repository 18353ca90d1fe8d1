// Words several screens use for the same things: ordinals and the names of
// the season's finishes and stages. The schedule's label names a game's stage
// ("Regional"); the stage name heads a stretch of the season ("Regionals").

import type { Finish, Stage } from "../api/commands";
import { rename } from "../naming/naming";

export function ordinal(n: number): string {
  const tens = n % 100;
  if (tens >= 11 && tens <= 13) return `${n}th`;
  const suffix = ["th", "st", "nd", "rd"][n % 10] ?? "th";
  return `${n}${n % 10 > 3 ? "th" : suffix}`;
}

// The interface's one table of finish and stage words, a column a use. The
// words are written as the real-world league says them and go through the
// naming layer where they are shown.
export const FINISH_WORDS: Readonly<Record<Finish, { label: string; word: string }>> = {
  // `label` marks a season's finish in tables, cards and tiles; `word` is the
  // season an award line names.
  none: { label: "", word: "Regular season" },
  conference: { label: "Conf Tournament", word: "Conference tournament" },
  regional: { label: "Regional", word: "Regional" },
  super: { label: "Super Regional", word: "Super Regional" },
  cws: { label: "CWS", word: "College World Series" },
  finals: { label: "CWS Finals", word: "National finalist" },
  champion: { label: "National Champion", word: "National champion" },
};

// The interface's one order of finishes, from no postseason to the title,
// each a round further than the one before: filters, sorts and goals compare
// finishes by it.
export const FINISH_ORDER: readonly Finish[] = ["none", "conference", "regional", "super", "cws", "finals", "champion"];

// How far a finish went: 0 for no postseason (and for a word this interface
// does not know), up to the title's 6.
export function finish_depth(finish: Finish): number {
  return Math.max(0, FINISH_ORDER.indexOf(finish));
}

export const STAGE_WORDS: Readonly<
  Record<Stage, { label: string; heading: string; preview: string; rival: string; short: string }>
> = {
  // `label` names a game's stage (schedule, box score); `heading` a stretch
  // of the season; `preview` a game preview's stage; `rival` a rivalry's
  // meeting; `short` the game log's group.
  regular: {
    label: "Regular Season",
    heading: "Regular season",
    preview: "Regular Season",
    rival: "Regular season",
    short: "",
  },
  conference: {
    label: "Conference Tournament",
    heading: "Conference Tournament",
    preview: "Conference Tournament",
    rival: "Conf tourney",
    short: "CT",
  },
  regional: { label: "Regional", heading: "Regionals", preview: "Regional", rival: "Regional", short: "Reg" },
  super: {
    label: "Super Regional",
    heading: "Super Regionals",
    preview: "Super Regional",
    rival: "Super regional",
    short: "Sup",
  },
  cws: { label: "CWS", heading: "College World Series", preview: "College World Series", rival: "CWS", short: "CWS" },
  final: { label: "CWS Finals", heading: "CWS Finals", preview: "CWS Finals", rival: "CWS finals", short: "Final" },
};

// A season's finish as tables and cards mark it; "" for none, or for a word
// this interface does not know.
export function finish_label(finish: Finish): string {
  return rename((FINISH_WORDS as Partial<Record<string, { label: string }>>)[finish]?.label ?? "");
}

// A game's stage, as the schedule and the box score label it.
export function stage_label(stage: Stage): string {
  return rename(STAGE_WORDS[stage].label);
}

// A stretch of the season, as the week's heading names it.
export function stage_name(stage: Stage): string {
  return rename(STAGE_WORDS[stage].heading);
}
