import { afterEach, describe, expect, it } from "vitest";
import type { AwardRow, Finish, TeamSeason } from "../../api/commands";
import { setNaming } from "../../naming/naming";
import { final_text, finish_label, national_awards, semifinalists, story_tone, story_texts } from "./timeline_rules";
import { user_conference_id } from "./history_rules";

afterEach(() => setNaming(null));

const team = (program_id: number, finish: Finish, rpi_rank: number | null = null): TeamSeason => ({
  program_id,
  school: `School ${program_id}`,
  conference: "EA",
  w: 40,
  l: 20,
  conf_w: 20,
  conf_l: 10,
  rpi_rank,
  finish,
});

describe("the timeline's words", () => {
  it("labels finishes through the naming", () => {
    const rows: [Finish, string][] = [
      ["none", ""],
      ["conference", "Conf Tournament"],
      ["regional", "Regional"],
      ["super", "Super Regional"],
      ["cws", "Championship Series"],
      ["finals", "National Finals"],
      ["champion", "National Champion"],
    ];
    for (const [finish, label] of rows) expect(finish_label(finish)).toBe(label);
    setNaming({ series_short: "The Show", finals: "Big Final" });
    expect(finish_label("cws")).toBe("The Show");
    expect(final_text({ final_series: "2-1" })).toBe("Won the Big Final 2-1");
    expect(final_text({ final_series: null })).toBe("Won the Big Final");
  });

  it("keeps the cws teams beyond the finalists in the answer's order", () => {
    const omaha = [
      team(5, "champion", 30),
      team(4, "finals", 1),
      team(3, "cws", 3),
      team(1, "cws", 12),
      team(2, "cws"),
    ];
    expect(semifinalists({ omaha }).map((t) => t.program_id)).toEqual([3, 1, 2]);
  });

  it("puts the three national awards in order, a missing one left empty", () => {
    const award = (kind: AwardRow["kind"], conference_id: number | null) =>
      ({ kind, conference_id, player_id: 1 }) as AwardRow;
    const picked = national_awards([
      award("freshman_of_year", null),
      award("player_of_year", 2),
      award("player_of_year", null),
    ]);
    expect(picked.map((a) => [a.kind, a.row === undefined ? "none" : a.row.conference_id])).toEqual([
      ["player_of_year", null],
      ["pitcher_of_year", "none"],
      ["freshman_of_year", null],
    ]);
  });

  it("gives each story kind its tone and renames its texts", () => {
    const tones = [
      "National champion",
      "Wire to wire",
      "Record book",
      "Preseason No. 1",
      "Streak over",
      "Long shot",
      "On the rise",
    ].map((label) => story_tone({ label }));
    expect(tones).toEqual(["title", "title", "record", "fall", "fall", "plain", "plain"]);
    setNaming({ series_trip: "the Show" });
    expect(story_texts({ label: "Long shot", title: "Oak reaches Omaha", detail: null })).toEqual({
      label: "Long shot",
      title: "Oak reaches the Show",
      detail: null,
    });
  });

  it("finds the user's conference by abbreviation or name", () => {
    const meta = {
      conferences: [
        { id: 3, name: "East", abbrev: "EA" },
        { id: 4, name: "West", abbrev: "WE" },
      ],
    };
    expect(user_conference_id(meta, "WE")).toBe(4);
    expect(user_conference_id(meta, "East")).toBe(3);
    expect(user_conference_id(meta, "XX")).toBeNull();
    expect(user_conference_id(meta, null)).toBeNull();
  });
});
