import { afterEach, describe, expect, it } from "vitest";
import type { CareerSeason, Finish } from "../api/commands";
import { setNaming } from "../naming/naming";
import {
  ending_label,
  finish_label,
  honor_title,
  profile_line,
  signed_grade,
  stop_years,
  verdict_chip,
  win_pct,
} from "./coach_rules";

afterEach(() => setNaming(null));

const M = "\u2212";

describe("coach formatters", () => {
  it("writes the win percentage with three decimals and no leading zero", () => {
    expect([win_pct(0, 0), win_pct(5, 3), win_pct(4, 0), win_pct(0, 7), win_pct(1, 2)]).toEqual([
      "—",
      ".625",
      "1.000",
      ".000",
      ".333",
    ]);
  });

  it("signs a grade rounded to a whole number, halves away from zero", () => {
    const cases: Array<[number | null, string]> = [
      [-0.4, "0"],
      [0.4, "0"],
      [0, "0"],
      [7.6, "+8"],
      [-12.6, `${M}13`],
      [2.5, "+3"],
      [-2.5, `${M}3`],
      [null, "—"],
    ];
    for (const [grade, text] of cases) expect(signed_grade(grade), String(grade)).toBe(text);
  });

  it("chips a season by its verdict, and a fired one in the bad colour whatever its verdict", () => {
    const s = (verdict: CareerSeason["verdict"], grade: number, fired = false) => ({ verdict, grade, fired });
    expect(verdict_chip(s("exceeded", 9.2))).toEqual({ text: "Exceeded +9", tone: "good" });
    expect(verdict_chip(s("met", -0.2))).toEqual({ text: "Met 0", tone: null });
    expect(verdict_chip(s("fell_short", -5))).toEqual({ text: `Fell Short ${M}5`, tone: "bad" });
    expect(verdict_chip(s("failed", -20))).toEqual({ text: `Failed ${M}20`, tone: "bad" });
    expect(verdict_chip(s("met", 1, true))).toEqual({ text: "Fired +1", tone: "bad" });
  });

  it("labels finishes through the naming layer, the missed field faint and a title good", () => {
    setNaming({ series_short: "Summit", finals: "Summit Finals", playoff: "Big Dance" });
    const finishes: Finish[] = ["none", "conference", "regional", "super", "cws", "finals", "champion"];
    expect(finishes.map(finish_label)).toEqual([
      { text: "Missed field", tone: "faint" },
      { text: "Conf Tournament", tone: null },
      { text: "Regional", tone: null },
      { text: "Super Regional", tone: null },
      { text: "Summit", tone: null },
      { text: "Summit Finals", tone: null },
      { text: "National Champion", tone: "good" },
    ]);
  });

  it("labels how a stop ended, and its years open while it runs", () => {
    expect(ending_label(null)).toEqual({ text: "Current", tone: "faint" });
    expect(ending_label("fired")).toEqual({ text: "Fired", tone: "bad" });
    expect(ending_label("left")).toEqual({ text: "Left", tone: "muted" });
    expect(ending_label("retired")).toEqual({ text: "Retired", tone: "muted" });
    expect(stop_years({ first: 2027, last: null })).toBe("2027–");
    expect(stop_years({ first: 2027, last: 2031 })).toBe("2027–2031");
  });

  it("writes the profile's muted line: retired, unemployed, his school, and you", () => {
    const base = { retired: false, program_id: 4, school: "Vale", yours: false };
    expect(profile_line({ ...base, retired: true })).toEqual({ text: "Retired", program_id: null, you: false });
    expect(profile_line({ ...base, program_id: null, school: null })).toEqual({
      text: "Unemployed",
      program_id: null,
      you: false,
    });
    expect(profile_line(base)).toEqual({ text: "Vale", program_id: 4, you: false });
    expect(profile_line({ ...base, yours: true })).toEqual({ text: "Vale", program_id: 4, you: true });
  });

  it("names the coach-of-the-year honors through the naming layer", () => {
    setNaming({ coach_of_year: "Skipper of the Season" });
    expect(honor_title(null)).toBe("National Skipper of the Season");
    expect(honor_title("MVC")).toBe("MVC Skipper of the Season");
  });
});
