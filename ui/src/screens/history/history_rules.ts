// The History page's views and the user's conference in the records index.

import type { RecordsMeta } from "../../api/commands";
import type { SegmentOption } from "../../kit/inputs";

// In the page's order; Rushmore joins when its view exists.
export type HistoryView = "timeline" | "league" | "program" | "hometowns" | "records" | "awards";

export const HISTORY_VIEWS: readonly SegmentOption[] = [
  { value: "timeline", label: "Timeline" },
  { value: "league", label: "League" },
  { value: "program", label: "Program History" },
  { value: "hometowns", label: "Hometowns" },
  { value: "records", label: "Record Book" },
  { value: "awards", label: "Awards" },
];

// The program card names its conference by abbreviation.
export function user_conference_id(meta: Pick<RecordsMeta, "conferences">, conference: string | null): number | null {
  if (conference === null) return null;
  return meta.conferences.find((c) => c.abbrev === conference || c.name === conference)?.id ?? null;
}
