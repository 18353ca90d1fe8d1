import { describe, expect, it } from "vitest";
import type { ProgramCard } from "../../api/commands";
import {
  can_take_over,
  conference_choices,
  filter_programs,
  first_choice,
  points_counter,
  take_over_wait,
  type Points,
} from "./chooser";

function card(
  id: number,
  school: string,
  conference: string,
  prestige: number,
  city = "Akron",
  state = "OH",
): ProgramCard {
  return {
    id,
    school,
    nickname: "Owls",
    conference,
    city,
    state,
    prestige,
    team_ovr: 45,
    colors: { primary: "#112233", secondary: "#ffffff" },
  };
}

const CARDS = [
  card(1, "Alder College", "MID", 80),
  card(2, "Birch State", "ESC", 79),
  card(3, "Cedar University", "MID", 60),
  card(4, "Dogwood Tech", "ESC", 59, "Tempe", "AZ"),
  card(5, "Elm College", "ACE", 80),
];

describe("program list filters", () => {
  it.each<[string, Parameters<typeof filter_programs>[1], number[]]>([
    ["everything", { conference: "", band: "all", query: "" }, [1, 2, 3, 4, 5]],
    ["elite is 80 and above", { conference: "", band: "elite", query: "" }, [1, 5]],
    ["contender is 60 to 79", { conference: "", band: "contender", query: "" }, [2, 3]],
    ["build is under 60", { conference: "", band: "build", query: "" }, [4]],
    ["one conference", { conference: "MID", band: "all", query: "" }, [1, 3]],
    ["a conference and a band together", { conference: "ESC", band: "build", query: "" }, [4]],
    ["search by city, ignoring case and blanks", { conference: "", band: "all", query: "  tEMPE " }, [4]],
    ["search across school and nickname", { conference: "", band: "all", query: "college owls" }, [1, 5]],
    ["search by state", { conference: "", band: "all", query: "az" }, [4]],
    ["nothing matches", { conference: "ACE", band: "build", query: "" }, []],
  ])("%s", (_, filter, ids) => {
    expect(filter_programs(CARDS, filter).map((p) => p.id)).toEqual(ids);
  });

  it("offers each conference A to Z with its count, and starts on the most prestigious program", () => {
    expect(conference_choices(CARDS)).toEqual([
      { abbrev: "ACE", count: 1 },
      { abbrev: "ESC", count: 2 },
      { abbrev: "MID", count: 2 },
    ]);
    expect(first_choice(CARDS)?.id).toBe(1);
    expect(first_choice([])).toBeUndefined();
  });
});

describe("taking over", () => {
  it.each<[string, string, string, Points, boolean, string]>([
    ["the starting split", "Ada", "Byrne", [34, 33, 33], true, "0 to place"],
    ["50, 49, 1", "Ada", "Byrne", [50, 49, 1], true, "0 to place"],
    ["a point short", "Ada", "Byrne", [34, 33, 32], false, "1 to place"],
    ["a point over", "Ada", "Byrne", [34, 33, 34], false, "1 over"],
    ["51 on one rating", "Ada", "Byrne", [51, 48, 1], false, "0 to place"],
    ["0 on one rating", "Ada", "Byrne", [50, 50, 0], false, "0 to place"],
    ["a blank first name", "  ", "Byrne", [34, 33, 33], false, "0 to place"],
    ["a last name of tabs", "Ada", "\t\t", [34, 33, 33], false, "0 to place"],
    ["names with blanks around them", " Ada ", " Byrne\t", [34, 33, 33], true, "0 to place"],
  ])("%s", (_, first, last, points, enabled, counter) => {
    expect(can_take_over(first, last, points)).toBe(enabled);
    expect(points_counter(points)).toBe(counter);
    // A disabled Take Over always says why.
    expect(take_over_wait(first, last, points) === null).toBe(enabled);
  });

  it.each<[string, string, Points, string | null]>([
    ["", "Byrne", [34, 33, 33], "Enter the head coach's first and last name"],
    ["Ada", "Byrne", [34, 33, 32], "Place 1 more point to take over"],
    ["Ada", "Byrne", [30, 30, 30], "Place 10 more points to take over"],
    ["Ada", "Byrne", [40, 33, 33], "Take back 6 points: the skills add up to 100"],
    ["Ada", "Byrne", [51, 48, 1], "Each skill takes 1 to 50 points"],
    ["Ada", "Byrne", [34, 33, 33], null],
  ])("says why %s %s at %j waits", (first, last, points, text) => {
    expect(take_over_wait(first, last, points)).toBe(text);
  });
});
