import { describe, expect, it } from "vitest";
import {
  applyTeamTheme,
  contrast,
  hue_saturation,
  is_skin_like,
  lighten,
  parse_colour,
  schoolTheme,
  teamTheme,
  to_hex,
  type TeamTheme,
} from "./colour";

function theme(team: string, ink: string, mark: string, accent: string, accent_ink: string): TeamTheme {
  return {
    "--team": team,
    "--team-ink": ink,
    "--team-mark": mark,
    "--team-accent": accent,
    "--team-accent-ink": accent_ink,
  };
}

describe("teamTheme", () => {
  it.each([
    ["navy with gold", "#13294B", "#FFC72C", theme("#13294b", "#ffffff", "#ffc72c", "#ffc72c", "#14120e")],
    ["grey with black", "#7C878E", "#000000", theme("#7c878e", "#14120e", "#000000", "#ffffff", "#14120e")],
    ["black with white", "#000000", "#FFFFFF", theme("#242424", "#ffffff", "#ffffff", "#ffffff", "#14120e")],
    ["blue with silver", "#0F4D92", "#C4CED4", theme("#0f4d92", "#ffffff", "#c4ced4", "#3f71a8", "#ffffff")],
  ])("%s", (_, primary, secondary, expected) => {
    expect(teamTheme({ primary, secondary })).toEqual(expected);
  });

  it("falls back to the light accent when orange lightens into a skin tone", () => {
    const t = teamTheme({ primary: "#F47321", secondary: "#000000" });
    expect(t["--team-accent"]).toBe("#f2ece0");
    expect(t["--team"]).toBe("#f47321");
  });

  it("reads the short form", () => {
    expect(teamTheme({ primary: "#000", secondary: "#fff" })).toEqual(
      teamTheme({ primary: "#000000", secondary: "#ffffff" }),
    );
  });

  it("gives every pair readable ink and an accent that stands out on the page", () => {
    const samples = [
      "#000000",
      "#ffffff",
      "#13294b",
      "#ffc72c",
      "#7c878e",
      "#f47321",
      "#0f4d92",
      "#8a0000",
      "#00563f",
      "#500000",
    ];
    for (const primary of samples)
      for (const secondary of samples) {
        const t = teamTheme({ primary, secondary });
        const page = parse_colour("#141718");
        const accent = parse_colour(t["--team-accent"]);
        expect(contrast(parse_colour(t["--team"]), parse_colour(t["--team-ink"]))).toBeGreaterThanOrEqual(3);
        expect(contrast(accent, parse_colour(t["--team-accent-ink"]))).toBeGreaterThanOrEqual(3);
        expect(contrast(accent, page), `${primary}/${secondary}`).toBeGreaterThanOrEqual(2.9);
      }
  });
});

describe("colour arithmetic", () => {
  it("rounds halves up when writing hex", () => {
    expect(to_hex([0.5, 254.5, 16])).toBe("#01ff10");
  });

  it("measures hue the usual way, ties going to red then green", () => {
    expect(hue_saturation([255, 0, 255]).hue).toBe(300);
    expect(hue_saturation([255, 255, 0]).hue).toBe(60);
    expect(hue_saturation([0, 255, 255]).hue).toBe(180);
    expect(hue_saturation([128, 128, 128])).toEqual({ hue: 0, saturation: 0 });
  });

  it("stops lightening at white", () => {
    expect(to_hex(lighten([0, 0, 0], 100))).toBe("#ffffff");
  });

  it("treats skin-like hues on both sides of the reference, and only saturated ones", () => {
    expect(is_skin_like([240, 165, 110])).toBe(true);
    expect(is_skin_like([244, 115, 33])).toBe(true);
    expect(is_skin_like([200, 180, 160])).toBe(false);
    expect(is_skin_like([0, 0, 255])).toBe(false);
  });
});

describe("applying themes", () => {
  it("sets the five properties and removes them all for null", () => {
    const el = document.createElement("div");
    applyTeamTheme({ primary: "#13294B", secondary: "#FFC72C" }, el);
    expect(el.style.getPropertyValue("--team-accent")).toBe("#ffc72c");
    applyTeamTheme(null, el);
    expect(el.getAttribute("style") ?? "").toBe("");
  });

  it("caches a school's theme by its pair", () => {
    const a = schoolTheme({ primary: "#13294B", secondary: "#FFC72C" });
    expect(schoolTheme({ primary: "#13294B", secondary: "#FFC72C" })).toBe(a);
  });
});
