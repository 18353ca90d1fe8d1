import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { EvaluationView, Finish, Goal, SeasonRow } from "../../api/commands";
import { rename } from "../../naming/naming";
import { TeamReviewHead } from "./team_review_screen";

afterEach(cleanup);

const row: SeasonRow = {
  program_id: 7,
  school: "Harbor State",
  conference: "WE",
  year: 2027,
  w: 40,
  l: 20,
  conf_w: 20,
  conf_l: 10,
  conf_rank: 2,
  rpi_rank: 18,
  class_rank: null,
  finish: "super",
  prestige_before: 50,
  prestige_after: 52,
  runs_for: 300,
  runs_against: 250,
  coach_id: null,
  coach: null,
};

function judged(goal: Goal, finish: Finish, rpi: number | null) {
  return { goal, finish, rpi } as EvaluationView;
}

describe("Team Review's mandate fact", () => {
  it.each([
    [
      "a tournament goal reached by a regional",
      { kind: "tournament", rpi: 0 },
      "regional",
      30,
      "Make the NCAA Tournament",
      "Met",
    ],
    [
      "a tournament goal missed at the conference",
      { kind: "tournament", rpi: 0 },
      "conference",
      12,
      "Make the NCAA Tournament",
      "Missed",
    ],
    [
      "a super goal reached by going further",
      { kind: "super", rpi: 0 },
      "champion",
      1,
      "Reach a Super Regional",
      "Met",
    ],
    ["an Omaha goal stopped at a super regional", { kind: "omaha", rpi: 0 }, "super", 5, "Reach Omaha", "Missed"],
    ["an RPI goal at its bound", { kind: "rpi", rpi: 25 }, "none", 25, "Finish in the RPI top 25", "Met"],
    ["an RPI goal just outside", { kind: "rpi", rpi: 25 }, "regional", 26, "Finish in the RPI top 25", "Missed"],
    ["an RPI goal without a rank", { kind: "rpi", rpi: 25 }, "none", null, "Finish in the RPI top 25", "Missed"],
  ] as Array<[string, Goal, Finish, number | null, string, string]>)("%s", (_, goal, finish, rpi, text, chip) => {
    render(<TeamReviewHead row={row} evaluation={judged(goal, finish, rpi)} />);
    const fact = screen.getByRole("group", { name: "Mandate" });
    expect(fact.textContent).toContain(rename(text));
    expect(fact.querySelector(".tr-mandate-chip")?.textContent).toBe(chip);
    expect(fact.querySelector(".tr-mandate-chip")?.className).toContain(chip === "Met" ? "is-met" : "is-missed");
  });

  it("is left out without an evaluation", () => {
    render(<TeamReviewHead row={row} />);
    expect(screen.queryByRole("group", { name: "Mandate" })).toBeNull();
  });
});
