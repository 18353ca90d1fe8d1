// The stages a game is played in, in the order of the year, and the one
// reader of the back end's text for them. A stage outside the set is a
// damaged answer: refused where it arrives, never compared and matched
// against nothing on a screen.

export const STAGES = ["regular", "conference", "regional", "super", "cws", "final"] as const;

// The stage a game is played in: the regular season, then the postseason's.
export type Stage = (typeof STAGES)[number];
// The stages that have brackets: every one after the regular season.
export type BracketStage = Exclude<Stage, "regular">;

export class UnknownStage extends Error {
  constructor(readonly text: unknown) {
    super(`unknown stage ${JSON.stringify(text) ?? String(text)}`);
  }
}

export function is_stage(text: unknown): text is Stage {
  return typeof text === "string" && (STAGES as readonly string[]).includes(text);
}

export function read_stage(text: unknown): Stage {
  if (!is_stage(text)) throw new UnknownStage(text);
  return text;
}

export function read_bracket_stage(text: unknown): BracketStage {
  const stage = read_stage(text);
  if (stage === "regular") throw new UnknownStage(text);
  return stage;
}
