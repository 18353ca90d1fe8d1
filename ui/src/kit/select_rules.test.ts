import { describe, expect, it } from "vitest";
import { group_headings, list_key, type ListKey } from "./select_rules";

describe("a key in the open list", () => {
  it.each<[string, string, number, number, boolean, ListKey]>([
    ["down moves one on", "ArrowDown", 2, 10, false, { move: 3 }],
    ["down stops at the last", "ArrowDown", 9, 10, false, { move: 9 }],
    ["up stops at the first", "ArrowUp", 0, 10, false, { move: 0 }],
    ["page down moves a page, clamped", "PageDown", 5, 10, false, { move: 9 }],
    ["page up moves a page, clamped", "PageUp", 5, 10, false, { move: 0 }],
    ["end goes to the last", "End", 0, 10, false, { move: 9 }],
    ["home goes to the first", "Home", 7, 10, false, { move: 0 }],
    ["home is the search box's", "Home", 7, 10, true, null],
    ["end is the search box's", "End", 0, 10, true, null],
    // A search that leaves nothing keeps the highlight at the top.
    ["down in an empty list", "ArrowDown", 0, 0, true, { move: 0 }],
    ["enter picks", "Enter", 3, 10, false, "pick"],
    ["escape closes", "Escape", 3, 10, false, "escape"],
    ["tab closes", "Tab", 3, 10, true, "tab"],
    ["a letter is typed", "a", 3, 10, true, null],
  ])("%s", (_, key, highlight, count, with_search, expected) => {
    expect(list_key(key, highlight, count, with_search)).toEqual(expected);
  });
});

describe("group headings", () => {
  it("heads each run of a group once and leaves ungrouped options bare", () => {
    const options = [
      { value: "a", label: "A" },
      { value: "b", label: "B", group: "Arms" },
      { value: "c", label: "C", group: "Arms" },
      { value: "d", label: "D", group: "Bats" },
      { value: "e", label: "E" },
      { value: "f", label: "F", group: "Arms" },
    ];
    expect(group_headings(options)).toEqual([undefined, "Arms", undefined, "Bats", undefined, "Arms"]);
  });
});
