import { describe, expect, it } from "vitest";
import { days_between, last_played_text, phase_label } from "./phases";

describe("phase_label", () => {
  it.each([
    ["preseason", "Preseason"],
    ["regular_season", "Regular Season"],
    ["postseason", "Postseason"],
    ["postseason_wrap", "Season Review"],
    ["program_investment", "Budget"],
    ["roster_attrition", "Roster Turnover"],
    ["recruiting", "Recruiting"],
    ["class_rankings", "Class Rankings"],
    ["development", "Development"],
    ["offseason", "offseason"],
  ])("%s reads %s", (phase, label) => {
    expect(phase_label(phase)).toBe(label);
  });
});

describe("last_played_text", () => {
  // Local times, so the table holds in every time zone.
  const at = (d: number, h: number, m: number) => new Date(2027, 2, d, h, m).getTime() / 1000;
  const now = new Date(2027, 2, 10, 0, 10);
  const time = (s: number) => new Date(s * 1000).toLocaleTimeString("en-US", { timeStyle: "short" });

  it.each([
    ["just after midnight today", at(10, 0, 5), `Today ${time(at(10, 0, 5))}`],
    ["later today (a clock ahead)", at(10, 18, 0), `Today ${time(at(10, 18, 0))}`],
    ["twenty minutes ago, before midnight", at(9, 23, 50), "Yesterday"],
    ["yesterday morning", at(9, 0, 1), "Yesterday"],
    ["two midnights back", at(8, 23, 59), "2 days ago"],
    ["six days back", at(4, 12, 0), "6 days ago"],
    ["seven days back", at(3, 12, 0), "Mar 3, 2027"],
  ])("%s", (_name, seconds, text) => {
    expect(last_played_text(seconds, now, "en-US")).toBe(text);
  });

  it("counts days across a change of month and year", () => {
    expect(days_between(new Date(2026, 11, 31, 23, 0), new Date(2027, 0, 1, 1, 0))).toBe(1);
    expect(days_between(new Date(2027, 1, 28, 12, 0), new Date(2027, 2, 2, 12, 0))).toBe(2);
  });
});
