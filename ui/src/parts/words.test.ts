import { describe, expect, it } from "vitest";
import type { Finish } from "../api/commands";
import { FINISH_ORDER, FINISH_WORDS, finish_depth } from "./words";

describe("the finish order", () => {
  it.each<[Finish, number]>([
    ["none", 0],
    ["conference", 1],
    ["regional", 2],
    ["super", 3],
    ["cws", 4],
    ["finals", 5],
    ["champion", 6],
  ])("%s goes %i rounds deep", (finish, depth) => {
    expect(finish_depth(finish)).toBe(depth);
  });

  it("orders every finish the words table names, and reads an unknown word as no postseason", () => {
    expect([...FINISH_ORDER].sort()).toEqual(Object.keys(FINISH_WORDS).sort());
    expect(finish_depth("bowl" as Finish)).toBe(0);
  });
});
