import { describe, expect, it } from "vitest";
import { form_program, program_checks, program_form, type ProgramForm } from "./program_form";
import { program } from "./test_universe";

describe("program dialog checks", () => {
  const start = program_form(program("A", "Alder College", 70));
  const others = ["Birch State", "Cedar University"];

  it.each<[string, Partial<ProgramForm>, string[]]>([
    ["the stored program", {}, []],
    ["missing texts, in order", { state: " ", school: "", city: "\t" }, ["Missing school, city, state"]],
    [
      "a school already in the universe, in another case",
      { school: " birch state " },
      ["birch state is already in the universe"],
    ],
    ["latitude 90.5", { lat: "90.5" }, ["Latitude runs −90 to 90"]],
    ["latitude −90", { lat: "-90" }, []],
    ["a blank latitude", { lat: "" }, ["Latitude runs −90 to 90"]],
    ["longitude written as an exponent", { lon: "1e2" }, ["Longitude runs −180 to 180"]],
    ["longitude −180.0", { lon: "-180.0" }, []],
    ["prestige 100", { prestige: "100" }, ["Prestige runs 0–99"]],
    ["prestige 4.5", { prestige: "4.5" }, ["Prestige runs 0–99"]],
    ["prestige 0", { prestige: "0" }, []],
    ["a colour of three digits", { primary: "#abc" }, ["Colors are #rrggbb"]],
    ["colours in either case", { primary: "#aBcDeF", secondary: "#000000" }, []],
    [
      "every check at once",
      { school: "", lat: "x", lon: "200", prestige: "", secondary: "red" },
      [
        "Missing school",
        "Latitude runs −90 to 90",
        "Longitude runs −180 to 180",
        "Prestige runs 0–99",
        "Colors are #rrggbb",
      ],
    ],
  ])("%s", (_, change, problems) => {
    expect(program_checks({ ...start, ...change }, others)).toEqual(problems);
  });

  it("hands back trimmed texts, numbers and upper-case colours", () => {
    const form = { ...start, school: " Alder U ", lat: " 40.5 ", lon: "-80", prestige: "07", primary: "#abcdef" };
    expect(form_program(form, "A")).toEqual({ ...program("A", "Alder U", 7), lat: 40.5, lon: -80, primary: "#ABCDEF" });
  });
});
