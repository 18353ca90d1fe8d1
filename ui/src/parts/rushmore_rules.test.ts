import { afterEach, describe, expect, it } from "vitest";
import type { Carving, RushmoreCandidate } from "../api/commands";
import { setNaming } from "../naming/naming";
import { candidate } from "./rushmore_test_data";
import {
  carved_cards,
  eligible_candidates,
  honor_text,
  legacy_marks,
  legacy_of,
  mountain_slots,
  split_name,
  summary_line,
  title_line,
  years_text,
} from "./rushmore_rules";

afterEach(() => setNaming());

describe("the text rules", () => {
  it.each([
    [0, 0],
    [0.604, 60],
    [0.605, 61],
    [1, 100],
  ])("a score of %d is a Legacy of %d", (score, legacy) => {
    expect(legacy_of(score)).toBe(legacy);
  });

  it("a score the back end could not make has no Legacy", () => {
    expect(legacy_of(null)).toBeNull();
  });

  it.each([
    [2031, 2031, "2031"],
    [2031, 2034, "2031–34"],
    [2098, 2101, "2098–01"],
    [2009, 2010, "2009–10"],
  ])("%d to %d reads %s", (first, last, text) => {
    expect(years_text(first, last)).toBe(text);
  });

  it.each([
    [{ kind: "player_of_year", national: true, count: 1 }, "Player of the Year"],
    [{ kind: "player_of_year", national: false, count: 2 }, "2× Conference Player of the Year"],
    [{ kind: "all_american", national: true, count: 3 }, "3× All-National"],
    [{ kind: "all_conference", national: false, count: 1 }, "All-Conference"],
    [{ kind: "gold_glove", national: false, count: 1 }, "Conference Fielding Award"],
    [{ kind: "silver_slugger", national: true, count: 1 }, "Hitting Award"],
  ] as const)("%j reads %s through the naming layer", (honor, text) => {
    expect(honor_text(honor)).toBe(text);
  });

  it("a universe's own award names replace the labels", () => {
    setNaming({ all_american: "All-American", gold_glove: "Iron Mitt" });
    expect(honor_text({ kind: "all_american", national: true, count: 2 })).toBe("2× All-American");
    expect(honor_text({ kind: "gold_glove", national: true, count: 1 })).toBe("Iron Mitt");
  });

  it.each([
    [{ titles: 1, omaha: 1, best_year: 2031 }, "2031 national champion"],
    [{ titles: 2, omaha: 3, best_year: 2033 }, "2× national champion"],
    [{ titles: 0, omaha: 1, best_year: 2030 }, "1 Championship Series trip"],
    [{ titles: 0, omaha: 2, best_year: 2030 }, "2 Championship Series trips"],
    [{ titles: 0, omaha: 0, best_year: null }, null],
    // A title without a year of its own falls back to the trips.
    [{ titles: 1, omaha: 1, best_year: null }, "1 Championship Series trip"],
  ])("%j gives the title line %s", (c, text) => {
    expect(title_line(c)).toBe(text);
  });

  it("the series word follows the naming layer", () => {
    setNaming({ series_short: "CWS" });
    expect(title_line({ titles: 0, omaha: 3, best_year: null })).toBe("3 CWS trips");
  });

  it("the summary line is the WAR, the first two honours and the title line", () => {
    const c = candidate(1, {
      war: 7.25,
      honors: [
        { kind: "player_of_year", national: true, count: 1 },
        { kind: "all_american", national: true, count: 2 },
        { kind: "all_conference", national: false, count: 3 },
      ],
      titles: 1,
      omaha: 1,
      best_year: 2031,
    });
    expect(summary_line(c)).toBe("7.3 WAR · Player of the Year · 2× All-National · 2031 national champion");
    expect(summary_line(candidate(2, { war: 3 }))).toBe("3.0 WAR");
    expect(summary_line(candidate(3, { war: null }))).toBe("— WAR");
  });

  it.each([
    ["Pat Oakes", ["Pat", "Oakes"]],
    ["Mary Ann Lee", ["Mary Ann", "Lee"]],
    ["Cher", ["", "Cher"]],
  ])("%s splits at the last blank", (name, parts) => {
    expect(split_name(name)).toEqual(parts);
  });
});

describe("the mountain", () => {
  it.each([
    [[], [null, null, null, null]],
    [
      [7, 9],
      [7, 9, null, null],
    ],
    [
      [1, 2, 3, 4],
      [1, 2, 3, 4],
    ],
  ])("faces %j fill the four slots %j", (faces, slots) => {
    expect(mountain_slots(faces)).toEqual(slots);
  });
});

describe("the pick dialog's list", () => {
  const list = [
    candidate(1, { name: "Pat Oakes" }),
    candidate(2, { name: "Ty Oakley" }),
    candidate(3, { name: "Bo Hale" }),
  ];
  it.each([
    ["", [], [1, 2, 3]],
    ["", [1], [2, 3]],
    ["  OAK ", [], [1, 2]],
    ["oak", [2], [1]],
    ["ale", [], [3]],
    ["zzz", [], []],
  ])("%j without faces %j lists %j", (search, faces, ids) => {
    expect(eligible_candidates(list, faces, search).map((c) => c.player_id)).toEqual(ids);
  });
});

function carving(scope: Carving["scope"], title: string, player: number, program = 1): Carving {
  return {
    scope,
    scope_id: scope === "national" ? 0 : 1,
    title,
    rank: 1,
    face: candidate(player, { program_id: program }),
    replaced_id: null,
    replaced: null,
  };
}

describe("the carved section", () => {
  const carvings = [
    carving("national", "National", 1),
    carving("national", "National", 8, 5),
    carving("conference", "Big Ten", 1),
    carving("conference", "Big Ten", 9, 5),
    carving("conference", "Big Ten", 2),
    carving("program", "School 1", 1),
    carving("program", "School 1", 3),
  ];
  const shown = (cards: ReturnType<typeof carved_cards>) =>
    cards.map(
      (c) => `${c.carving.face.player_id} ${c.carving.scope}${c.also.length ? ` also ${c.also.join(", ")}` : ""}`,
    );

  it("the national review shows every mountain but a school's, one card each", () => {
    expect(shown(carved_cards(carvings, "national", 1))).toEqual([
      "1 national",
      "8 national",
      "1 conference",
      "9 conference",
      "2 conference",
    ]);
  });

  it("the team review shows one card per player of the school, its own carving first", () => {
    expect(shown(carved_cards(carvings, "team", 1))).toEqual([
      "1 program also National, Big Ten",
      "2 conference",
      "3 program",
    ]);
  });

  it("nothing carved gives no cards", () => {
    expect(carved_cards([], "team", 1)).toEqual([]);
  });
});

describe("the Legacy column's marks", () => {
  it("each candidate keeps his Legacy and his place in the list", () => {
    const list: RushmoreCandidate[] = [
      candidate(7, { score: 1 }),
      candidate(3, { score: 0.42 }),
      candidate(9, { score: null }),
    ];
    const marks = legacy_marks(list);
    expect(marks.get(7)).toEqual({ legacy: 100, place: 1 });
    expect(marks.get(3)).toEqual({ legacy: 42, place: 2 });
    expect(marks.get(9)).toEqual({ legacy: 0, place: 3 });
    expect(marks.get(1)).toBeUndefined();
  });
});
