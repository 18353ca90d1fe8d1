import { describe, expect, it } from "vitest";
import { ordinal } from "../../parts/words";
import {
  conference_window,
  fallers,
  rank_bar,
  risers,
  rpi_line,
  star_line,
  rpi_move_text,
  week_header,
} from "./home_rules";

describe("home rules", () => {
  it("shows a short conference whole and a long one around the user", () => {
    expect(conference_window(9, 8)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8]);
    // 14 programs, the user 11th: places 1-4, a gap, places 9-13.
    expect(conference_window(14, 10)).toEqual([0, 1, 2, 3, null, 8, 9, 10, 11, 12]);
    expect(conference_window(14, 13)).toEqual([0, 1, 2, 3, null, 9, 10, 11, 12, 13]);
    expect(conference_window(12, 1)).toEqual([0, 1, 2, 3, 4]);
  });

  it("draws a one-point RPI line as a dot at the right edge", () => {
    expect(rpi_line([7])).toEqual([{ x: 115, y: 22 }]);
    expect(rpi_line([10, 10])).toEqual([
      { x: 5, y: 22 },
      { x: 115, y: 22 },
    ]);
    expect(rpi_line([20, 5, 10])).toEqual([
      { x: 5, y: 39 },
      { x: 60, y: 5 },
      { x: 115, y: 5 + (5 / 15) * 34 },
    ]);
  });

  it("heads the week by its number and count, a bracket game by its stage", () => {
    const name = (s: string) => (s === "regional" ? "Regionals" : s);
    expect(week_header({ opponent_id: 1, stage: "regular", conference: true, week: 3 }, 4, name)).toBe(
      "Week 3 · 4 games · Conference",
    );
    expect(week_header({ opponent_id: 1, stage: "regular", conference: false, week: 1 }, 1, name)).toBe(
      "Week 1 · 1 game",
    );
    expect(week_header({ opponent_id: 1, stage: "regional", conference: false, week: 15 }, 1, name)).toBe("Regionals");
  });

  it("writes ordinals the English way", () => {
    expect([1, 2, 3, 4, 11, 12, 13, 21, 22, 101, 111].map(ordinal)).toEqual([
      "1st",
      "2nd",
      "3rd",
      "4th",
      "11th",
      "12th",
      "13th",
      "21st",
      "22nd",
      "101st",
      "111th",
    ]);
  });

  it("orders risers and fallers with ties by rank", () => {
    const m = (program_id: number, rank: number, prior: number) => ({ program_id, rank, prior });
    const moves = [m(1, 1, 1), m(2, 5, 9), m(3, 3, 7), m(4, 10, 6), m(5, 12, 8), m(6, 20, 21)];
    expect(risers(moves).map((x) => x.program_id)).toEqual([3, 2, 6]);
    expect(fallers(moves).map((x) => x.program_id)).toEqual([5, 4]);
  });

  it("writes the star's line", () => {
    const b = (h: number, hr: number, rbi: number, doubles = 0, sb = 0) => ({
      h,
      ab: 4,
      doubles,
      triples: 0,
      hr,
      rbi,
      r: 0,
      bb: 0,
      sb,
    });
    expect(star_line(b(2, 1, 3))).toBe("2-4, HR, 3 RBI");
    expect(star_line(b(3, 2, 1, 1, 2))).toBe("3-4, 2 HR, 2B, 1 RBI, 2 SB");
    expect(star_line(b(0, 0, 0))).toBe("0-4");
  });

  it("keeps a sliver of bar for the worst rank", () => {
    expect(rank_bar(1, 300)).toBe(100);
    expect(rank_bar(300, 300)).toBe(4);
  });
});

describe("the RPI tile's move", () => {
  it.each<[number, number, string, string | null]>([
    [12, 9, "regular_season", "▲ 3 this week"],
    [9, 12, "regular_season", "▼ 3 this week"],
    [9, 9, "regular_season", null],
    [12, 9, "postseason", null],
    [12, 9, "roster_attrition", null],
  ])("a move from %i to %i in the %s reads %s", (prior, rank, phase, text) => {
    expect(rpi_move_text(prior, rank, phase)).toBe(text);
  });
});
