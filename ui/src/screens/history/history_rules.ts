// The History page's views and the user's conference in the records index.

import type { RecordsMeta } from "../../api/commands";
import type { SegmentOption } from "../../kit/inputs";

// In the page's order.
export type HistoryView = "timeline" | "league" | "program" | "hometowns" | "records" | "awards" | "rushmore";

export const HISTORY_VIEWS: readonly SegmentOption[] = [
  { value: "timeline", label: "Timeline" },
  { value: "league", label: "League" },
  { value: "program", label: "Program History" },
  { value: "hometowns", label: "Hometowns" },
  { value: "records", label: "Record Book" },
  { value: "awards", label: "Awards" },
  { value: "rushmore", label: "Rushmore" },
];

// The program card names its conference by abbreviation.
export function user_conference_id(meta: Pick<RecordsMeta, "conferences">, conference: string | null): number | null {
  if (conference === null) return null;
  return meta.conferences.find((c) => c.abbrev === conference || c.name === conference)?.id ?? null;
}

export type MountainKind = "national" | "conference" | "program";

export const MOUNTAIN_KINDS: readonly SegmentOption[] = [
  { value: "national", label: "National" },
  { value: "conference", label: "Conference" },
  { value: "program", label: "Program" },
];

// The mountain's name in its eyebrow; a missing name falls back to the kind.
export function mountain_title(kind: MountainKind, conference: string | null, school: string | null): string {
  if (kind === "national") return "National";
  if (kind === "conference") return conference ?? "Conference";
  return school ?? "Program";
}
