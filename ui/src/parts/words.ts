// Words several screens use for the same things: ordinals and the names of
// the season's stages. The schedule's label names a game's stage
// ("Regional"); the stage name heads a stretch of the season ("Regionals").

import type { Stage } from "../api/commands";
import { currentNaming, rename } from "../naming/naming";

export function ordinal(n: number): string {
  const tens = n % 100;
  if (tens >= 11 && tens <= 13) return `${n}th`;
  const suffix = ["th", "st", "nd", "rd"][n % 10] ?? "th";
  return `${n}${n % 10 > 3 ? "th" : suffix}`;
}

// A game's stage, as the schedule and the box score label it.
export function stage_label(stage: Stage): string {
  const naming = currentNaming();
  switch (stage) {
    case "regular":
      return "Regular Season";
    case "conference":
      return "Conference Tournament";
    case "regional":
      return "Regional";
    case "super":
      return "Super Regional";
    case "cws":
      return naming.series_short;
    case "final":
      return naming.finals;
  }
}

// A stretch of the season, as the week's heading names it.
export function stage_name(stage: Stage): string {
  switch (stage) {
    case "conference":
      return "Conference Tournament";
    case "regional":
      return "Regionals";
    case "super":
      return "Super Regionals";
    case "cws":
      return rename("College World Series");
    case "final":
      return rename("CWS Finals");
    case "regular":
      return "Regular season";
  }
}
