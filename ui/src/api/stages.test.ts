import { afterEach, describe, expect, it } from "vitest";
import { api, invoke, setTransport } from "./client";
import type { JsonValue } from "./json";
import { read_bracket_stage, read_stage, STAGES } from "./stages";

afterEach(() => setTransport(null));

describe("the stage reader", () => {
  it("reads every stage the back end stores", () => {
    expect(STAGES.map(read_stage)).toEqual([...STAGES]);
  });

  it.each<[string, unknown, string]>([
    ["a capitalised stage", "Regional", 'unknown stage "Regional"'],
    ["a padded stage", "final ", 'unknown stage "final "'],
    ["a plural heading", "regionals", 'unknown stage "regionals"'],
    ["no text", "", 'unknown stage ""'],
    ["null", null, "unknown stage null"],
    ["a number", 3, "unknown stage 3"],
    ["nothing", undefined, "unknown stage undefined"],
  ])("refuses %s", (_, text, message) => {
    expect(() => read_stage(text)).toThrow(message);
  });

  it("gives brackets only the postseason's stages", () => {
    expect(read_bracket_stage("final")).toBe("final");
    expect(() => read_bracket_stage("regular")).toThrow('unknown stage "regular"');
  });
});

// The answers as the back end would send them, one stage in each.
const answers: Record<string, (stage: string) => JsonValue> = {
  schedule: (stage) => [{ id: 1, day: 3, stage }],
  brackets: (stage) => [{ id: 4, stage, number: 1, teams: [], games: [] }],
  home_week: (stage) => ({ games: [{ game_id: 1, stage }], rpi: [], schedule: [{ id: 1, day: 3, stage }] }),
};

function answering(stage: string) {
  setTransport({ call: (name) => Promise.resolve(answers[name]?.(stage) ?? null) });
}

describe("answers carrying a stage", () => {
  it("pass through the reader unchanged when every stage is known", async () => {
    answering("regional");
    await expect(api.schedule(2)).resolves.toEqual(answers.schedule!("regional"));
    await expect(api.brackets()).resolves.toEqual(answers.brackets!("regional"));
    await expect(api.homeWeek(2, 1)).resolves.toEqual(answers.home_week!("regional"));
  });

  it.each<["schedule" | "brackets" | "home_week", string]>([
    ["schedule", "semifinal"],
    ["brackets", "regular"],
    ["brackets", "Regional"],
    ["home_week", "playoff"],
  ])("%s refuses a stage it does not know (%s), naming the command", async (name, stage) => {
    answering(stage);
    const args = name === "brackets" ? {} : { programId: 2 };
    await expect(invoke(name, args as never)).rejects.toBe(`the ${name} answer is damaged: unknown stage "${stage}"`);
  });
});
