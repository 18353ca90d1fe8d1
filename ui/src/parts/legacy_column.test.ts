import { describe, expect, it } from "vitest";
import { sort_rows } from "../kit/table";
import { legacy_column } from "./legacy_column";
import { legacy_marks } from "./rushmore_rules";
import { candidate } from "./rushmore_test_data";

// Candidates come best first; 11 and 12 both show a Legacy of 70.
const marks = legacy_marks([
  candidate(11, { score: 0.704 }),
  candidate(12, { score: 0.701 }),
  candidate(13, { score: 0.3 }),
]);
const column = legacy_column<{ id: number }>(marks);
// The table's own order (by position) puts the lesser of the two first.
const rows = [{ id: 20 }, { id: 12 }, { id: 13 }, { id: 11 }];

describe("sorting by the Legacy column", () => {
  it.each([
    ["highest first", true, [11, 12, 13, 20]],
    ["lowest first", false, [20, 13, 12, 11]],
  ])("%s, equal figures in their places and non-candidates at the low end", (_, desc, ids) => {
    expect(sort_rows(rows, [column], { key: "legacy", desc }).map((r) => r.id)).toEqual(ids);
  });
});
