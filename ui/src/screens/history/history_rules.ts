// The History page's views and the user's conference in the records index.

import type { RecordsMeta } from "../../api/commands";
import type { SegmentOption } from "../../kit/inputs";

export type HistoryView = "timeline" | "awards";

export const HISTORY_VIEWS: readonly SegmentOption[] = [
  { value: "timeline", label: "Timeline" },
  { value: "awards", label: "Awards" },
];

// The program card names its conference by abbreviation.
export function user_conference_id(meta: Pick<RecordsMeta, "conferences">, conference: string | null): number | null {
  if (conference === null) return null;
  return meta.conferences.find((c) => c.abbrev === conference || c.name === conference)?.id ?? null;
}
