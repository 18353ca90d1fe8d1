import { describe, expect, it } from "vitest";
import type { ProfileHonor } from "../api/commands";
import { career_totals, honor_line } from "./career";
import { season } from "./test_profile";

describe("career totals", () => {
  it("sums every field and the value over the seasons", () => {
    const total = career_totals([
      season(2027),
      season(2028, { war: null, pitching: { ...season(2028).pitching, outs: 9, fip_base: 2.5 } }),
    ]);
    expect(total.batting.h).toBe(84);
    expect(total.batting.sf).toBe(4);
    expect(total.pitching.fip_base).toBe(2.5);
    expect(total.war).toBeCloseTo(1.2);
  });
});

describe("honor lines", () => {
  const honor = (over: Partial<ProfileHonor>): ProfileHonor => ({
    year: 2028,
    kind: "all_conference",
    conference: "EA",
    team: 1,
    slot: "SS",
    ...over,
  });

  it.each([
    { honor: honor({ kind: "player_of_year", conference: null, slot: "12" }), line: "National Player of the Year" },
    { honor: honor({ kind: "gold_glove", conference: "EA" }), line: "EA Fielding Award, SS" },
    {
      honor: honor({ kind: "all_american", conference: null, team: 3, slot: "OF" }),
      line: "All-National, third team, OF",
    },
    { honor: honor({ kind: "all_conference", slot: "DH" }), line: "EA All-Conference, DH" },
  ])("writes $line", ({ honor: h, line }) => {
    expect(honor_line(h)).toBe(line);
  });
});
