// The main menu's small rules: the order saves are listed in and the rows a
// save's preview shows. Pure; the menu only draws what they answer.

import type { SaveSummary } from "../api/commands";
import { phase_label, played_at_text } from "../context/phases";

export function newest_first(saves: readonly SaveSummary[]): SaveSummary[] {
  return [...saves].sort((a, b) => b.last_played - a.last_played);
}

// A save made before its school was chosen, or from the old format, leaves
// out what it does not know.
export function preview_rows(save: SaveSummary): Array<readonly [string, string]> {
  const rows: Array<readonly [string, string]> = [
    ["School", save.school !== null ? `${save.school} ${save.nickname ?? ""}`.trim() : "Not chosen yet"],
  ];
  if (save.conference !== null) rows.push(["Conference", save.conference]);
  if (save.universe !== null) rows.push(["Universe", save.universe]);
  rows.push(
    ["Season", String(save.year)],
    ["Current phase", phase_label(save.phase)],
    ["Last played", played_at_text(save.last_played)],
  );
  return rows;
}
