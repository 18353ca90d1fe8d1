// The Timeline view's words: finish labels through the naming, records, the
// final's line, the three national awards in their order and each story's
// tone. Pure, so the view only draws.

import type { AwardKind, AwardRow, TeamSeason, TimelineStory, TimelineYear } from "../../api/commands";
import { rename } from "../../naming/naming";
import { SINGLE_KINDS } from "../../parts/award_rules";

export { finish_label } from "../../parts/words";

export function record_text(team: Pick<TeamSeason, "w" | "l">): string {
  return `${team.w}-${team.l}`;
}

export function rpi_text(team: Pick<TeamSeason, "rpi_rank">): string {
  return team.rpi_rank === null ? "—" : `No. ${team.rpi_rank}`;
}

// How the final went, from the champion's side: "Won the National Finals
// 2-1", or without a played game only the event.
export function final_text(year: Pick<TimelineYear, "final_series">): string {
  const finals = rename("CWS Finals");
  return year.final_series === null ? `Won the ${finals}` : `Won the ${finals} ${year.final_series}`;
}

// The field beyond the two finalists: the cws teams by RPI rank.
export function semifinalists(year: Pick<TimelineYear, "omaha">): TeamSeason[] {
  return year.omaha.filter((t) => t.finish === "cws");
}

// Player, pitcher and freshman of the year, in that order; a kind not
// awarded that year is missing.
export function national_awards(awards: readonly AwardRow[]): { kind: AwardKind; row: AwardRow | undefined }[] {
  return SINGLE_KINDS.map((kind) => ({ kind, row: awards.find((a) => a.kind === kind && a.conference_id === null) }));
}

export type StoryTone = "title" | "record" | "fall" | "plain";

const TONES: Readonly<Record<string, StoryTone>> = {
  "National champion": "title",
  "Wire to wire": "title",
  "Record book": "record",
  "Preseason No. 1": "fall",
  "Streak over": "fall",
};

export function story_tone(story: Pick<TimelineStory, "label">): StoryTone {
  return TONES[story.label] ?? "plain";
}

export function story_texts(story: Pick<TimelineStory, "label" | "title" | "detail">): {
  label: string;
  title: string;
  detail: string | null;
} {
  return {
    label: rename(story.label),
    title: rename(story.title),
    detail: story.detail === null ? null : rename(story.detail),
  };
}
