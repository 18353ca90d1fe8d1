import { describe, expect, it } from "vitest";
import type { PostseasonRun } from "../api/commands";
import { run_sentence } from "./postseason_run";

// Where the run stands is the back end's answer; these are its words.
describe("run_sentence", () => {
  const cases: Array<[PostseasonRun, string]> = [
    [
      { kind: "waiting_field", bracket: null, by: null },
      "Not in a conference tournament. The National Tournament field is picked once the conference tournaments end.",
    ],
    [
      { kind: "waiting_field", bracket: "NCC Tournament", by: "Lakeside" },
      "Out of the NCC Tournament, beaten by Lakeside. The National Tournament field is picked once the conference tournaments end.",
    ],
    [
      { kind: "next", bracket: "NCC Tournament", opponent: "Harbor State", home: false, game_id: 4 },
      "Alive in the NCC Tournament. Next game: at Harbor State.",
    ],
    [
      { kind: "next", bracket: "NCC Tournament", opponent: "Harbor State", home: true, game_id: 4 },
      "Alive in the NCC Tournament. Next game: vs Harbor State.",
    ],
    [
      { kind: "alive", bracket: "NCC Tournament", w: 1, l: 0 },
      "Alive in the NCC Tournament at 1-0. The next game is set once the bracket's other games are played.",
    ],
    [
      { kind: "advanced", bracket: "NCC Tournament" },
      "Won the NCC Tournament. Waiting to be placed in the next round.",
    ],
    [{ kind: "missed_field", bracket: null, by: null }, "Missed the National Tournament field."],
    [
      { kind: "missed_field", bracket: "NCC Tournament", by: null },
      "Out of the NCC Tournament, and missed the National Tournament field.",
    ],
    [
      { kind: "eliminated", bracket: "Pine Bluff Regional", by: "Pine Bluff" },
      "Eliminated in the Pine Bluff Regional, beaten by Pine Bluff.",
    ],
    [{ kind: "champion", bracket: "National Finals" }, "Won the National Finals."],
  ];
  it.each(cases)("%j", (run, sentence) => {
    expect(run_sentence(run, "National Tournament field")).toBe(sentence);
  });
});
