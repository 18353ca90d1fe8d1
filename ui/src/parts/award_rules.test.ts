import { afterEach, describe, expect, it } from "vitest";
import type { AwardRow } from "../api/commands";
import { RENAMED_TERMS, setNaming } from "../naming/naming";
import {
  class_word,
  face_age,
  finish_word,
  honor_text,
  honored_players,
  school_mark,
  split_line,
  summary_counts,
} from "./award_rules";
import { award, coach } from "./award_test_data";

afterEach(() => setNaming(null));

describe("a season line as figures", () => {
  it.each([
    [
      "a pitcher's line",
      "9-3, 2.45 ERA, 88 SO",
      [
        ["9-3", "W-L"],
        ["2.45", "ERA"],
        ["88", "SO"],
      ],
    ],
    [
      "a hitter's line",
      ".312, 14 HR, 55 RBI",
      [
        [".312", "AVG"],
        ["14", "HR"],
        ["55", "RBI"],
      ],
    ],
    [
      "a closer's line",
      "14 SV, 2.05 ERA, 61 SO",
      [
        ["14", "SV"],
        ["2.05", "ERA"],
        ["61", "SO"],
      ],
    ],
    [
      "a fielder's line",
      "+6.4 Fld, -1.3 OAA, .987 FPCT",
      [
        ["+6.4", "Fld"],
        ["-1.3", "OAA"],
        [".987", "FPCT"],
      ],
    ],
    [
      "a hitter without at-bats",
      "---, 0 HR, 0 RBI",
      [
        ["---", "AVG"],
        ["0", "HR"],
        ["0", "RBI"],
      ],
    ],
    [
      "a pitcher without outs",
      "0-0, --- ERA, 0 SO",
      [
        ["0-0", "W-L"],
        ["---", "ERA"],
        ["0", "SO"],
      ],
    ],
    [
      "pieces split at a middle dot",
      "1.000 · 3 HR",
      [
        ["1.000", "AVG"],
        ["3", "HR"],
      ],
    ],
  ])("%s", (_, line, figures) => {
    expect(split_line(line).map((f) => [f.value, f.label])).toEqual(figures);
  });
});

describe("words", () => {
  it.each([
    ["FR", "Freshman", 1],
    ["SO", "Sophomore", 2],
    ["JR", "Junior", 3],
    ["SR", "Senior", 4],
    ["--", "", 4],
  ])("class %s", (label, word, age) => {
    expect(class_word(label)).toBe(word);
    expect(face_age(label)).toBe(age);
  });

  it.each([
    ["none", "Regular season"],
    ["conference", "Conference tournament"],
    ["regional", "Regional"],
    ["super", "Super Regional"],
    ["cws", "Championship Series"],
    ["finals", "National finalist"],
    ["champion", "National champion"],
    ["bowl", "bowl"],
  ])("finish %s", (finish, word) => {
    expect(finish_word(finish)).toBe(word);
  });

  it("shows every finish without a real-world term under a universe's own names", () => {
    setNaming({ playoff: "Big Dance", series: "Summit", series_short: "Summit", finals: "Last Stand" });
    const words = ["none", "conference", "regional", "super", "cws", "finals", "champion"].map(finish_word);
    expect(words.filter((w) => RENAMED_TERMS.some((term) => w.includes(term)))).toEqual([]);
  });

  it.each([
    ["LSU", "LSU"],
    ["A&M", "A&M"],
    ["Texas A&M", "T"],
    ["State U", "S"],
    ["UCLAX", "U"],
    ["eastern", "E"],
  ])("the school mark of %s", (school, mark) => {
    expect(school_mark(school)).toBe(mark);
  });
});

describe("honour texts", () => {
  it.each<[string, Partial<AwardRow>, string]>([
    ["a national single award", { kind: "player_of_year", conference: null }, "National Player of the Year"],
    [
      "a conference single award",
      { kind: "freshman_of_year", conference: "SEC", conference_id: 3 },
      "SEC Freshman of the Year",
    ],
    ["a national gold glove", { kind: "gold_glove", conference: null, slot: "SS" }, "National Fielding Award, SS"],
    [
      "a conference silver slugger",
      { kind: "silver_slugger", conference: "ACC", conference_id: 2, slot: "C" },
      "ACC Hitting Award, C",
    ],
    ["an All-American", { kind: "all_american", team: 2, slot: "RP" }, "All-National, second team, RP"],
    [
      "an All-Conference pick",
      { kind: "all_conference", conference: "WE", conference_id: 2, slot: "OF" },
      "WE All-Conference, OF",
    ],
  ])("%s", (_, over, text) => {
    expect(honor_text(award(over))).toBe(text);
  });

  it("follows the save's naming", () => {
    setNaming({ gold_glove: "Golden Mitt" });
    expect(honor_text(award({ kind: "gold_glove", slot: "CF" }))).toBe("National Golden Mitt, CF");
  });
});

describe("the summary", () => {
  const rows = [
    award({ player_id: 1, name: "Al Zed", kind: "silver_slugger", conference_id: 2, conference: "EA", slot: "1B" }),
    award({ player_id: 2, name: "Bo Young", kind: "all_american", team: 3, slot: "SS" }),
    award({ player_id: 3, name: "Cy Xu", kind: "all_american", team: 3, slot: "CF" }),
    award({ player_id: 4, name: "Di Webb", kind: "pitcher_of_year", conference_id: 2, conference: "EA" }),
    award({ player_id: 5, name: "Ed Vance", kind: "player_of_year" }),
    award({ player_id: 4, name: "Di Webb", kind: "all_american", team: 1, slot: "SP" }),
    award({ player_id: 6, name: "Fe Ulm", kind: "gold_glove", slot: "C" }),
    award({ player_id: 7, name: "Gus Toms", kind: "all_conference", conference_id: 2, conference: "EA", slot: "2B" }),
    award({
      player_id: 8,
      name: "Hal Other",
      kind: "player_of_year",
      conference_id: 2,
      conference: "EA",
      program_id: 9,
    }),
  ];

  it("orders honoured players by their best honour, then by last name, each with his honours best first", () => {
    const players = honored_players(rows, 1);
    expect(players.map((p) => p.row.name)).toEqual([
      "Ed Vance",
      "Di Webb",
      "Cy Xu",
      "Bo Young",
      "Gus Toms",
      "Fe Ulm",
      "Al Zed",
    ]);
    expect(players[1]?.honors.map((h) => h.kind)).toEqual(["pitcher_of_year", "all_american"]);
  });

  it("counts the program's honours with its coaches of the year", () => {
    const coaches = [
      coach({ rank: 1, program_id: 1 }),
      coach({ rank: 2, program_id: 1, conference_id: null }),
      coach({ rank: 1, program_id: 9, conference_id: 2 }),
    ];
    expect(summary_counts(rows, coaches, 1)).toEqual({
      honors: 9,
      player_awards: 2,
      all_americans: 3,
      all_conference: 1,
      gold_gloves: 1,
      silver_sluggers: 1,
    });
  });
});
