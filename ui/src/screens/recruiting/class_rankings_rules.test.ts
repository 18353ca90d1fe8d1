import { describe, expect, it } from "vitest";
import type { ClassRanking } from "../../api/commands";
import { class_line, conference_place, detail_row, star_counts } from "./class_rankings_rules";

const row = (program_id: number, rank: number, conference: string, over: Partial<ClassRanking> = {}): ClassRanking => ({
  program_id,
  school: `School ${program_id}`,
  conference,
  rank,
  points: 0,
  signees: 0,
  five: 0,
  four: 0,
  three: 0,
  two: 0,
  one: 0,
  avg_stars: null,
  best: null,
  best_id: null,
  ...over,
});

describe("class rankings", () => {
  const rows = [row(1, 1, "North"), row(2, 2, ""), row(3, 3, "North"), row(4, 4, ""), row(5, 5, "South")];

  it.each([
    [3, 2, 2],
    [4, 2, 2],
    [5, 1, 1],
    [1, 1, 2],
  ])("program %i is %i of %i in its conference, an empty one compared as text", (id, place, of) => {
    expect(conference_place(rows, rows.find((r) => r.program_id === id) as ClassRanking)).toEqual({ place, of });
  });

  it.each([
    [null, 3, 3],
    [5, 3, 5],
    [99, 3, 3],
    [null, 99, null],
    [2, 99, 2],
  ])("selected %s, user %i: the panel shows %s", (selected, user, shown) => {
    expect(detail_row(rows, selected, user)?.program_id ?? null).toBe(shown);
  });

  it("counts only the star levels present, and the line uses one decimal", () => {
    const r = row(1, 1, "North", { signees: 4, points: 212, five: 1, three: 3, avg_stars: 3.5 });
    expect(star_counts(r)).toEqual([
      { stars: 5, count: 1 },
      { stars: 3, count: 3 },
    ]);
    expect(class_line(r)).toBe("4 signees · 212 pts · 3.5★ avg");
  });
});
