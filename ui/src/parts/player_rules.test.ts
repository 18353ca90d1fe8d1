import { describe, expect, it } from "vitest";
import { counts_at, dimmed_at, potential_score } from "./player_rules";

describe("potential_score", () => {
  it.each([
    ["A+", 12],
    ["A", 11],
    ["A-", 10],
    ["B+", 9],
    ["C", 5],
    ["D-", 1],
    ["", 0],
    ["E", 0],
    ["A*", 0],
  ])("%s scores %i", (grade, score) => {
    expect(potential_score(grade)).toBe(score);
  });
});

describe("ratings that count", () => {
  it("dims what a position doesn't use", () => {
    expect(dimmed_at("C")).toEqual([3, 5, 6]);
    expect(dimmed_at("DH")).toEqual([3, 4, 5, 6, 7]);
    expect(dimmed_at("1B")).toEqual([3, 4, 6, 7]);
    expect(dimmed_at("SP")).toEqual([]);
    expect(counts_at("CF", 6)).toBe(true);
    expect(counts_at("SS", 6)).toBe(false);
  });
});
