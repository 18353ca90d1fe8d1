import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import {
  capLetters,
  face_colours,
  face_from_draws,
  face_random,
  face_seed,
  faceFromKey,
  faceKey,
  shows_beard,
  weighted_pick,
  yearIndex,
  type Face,
} from "./face";
import { face_detail, PlayerFace } from "./player_face";

afterEach(cleanup);

const PLAYER = { id: 412, first_name: "Tom", last_name: "Reyes", hometown: "Baton Rouge", home_state: "LA" };

// A generator that answers `first` in turn and then `rest`, counting draws.
function scripted(first: readonly number[], rest = 0.5): { next: () => number; count: () => number } {
  let n = 0;
  return {
    next: () => first[n++] ?? rest,
    count: () => n,
  };
}

describe("the face key and its draws", () => {
  it("builds the key from id, name and hometown", () => {
    expect(faceKey(PLAYER)).toBe("412|Tom Reyes|Baton Rouge, LA");
  });

  it.each([
    ["", 2166136261],
    ["a", 0xe40c292c],
    ["foobar", 0xbf9cf968],
  ])("hashes %j with 32-bit FNV-1a", (key, hash) => {
    expect(face_seed(key)).toBe(hash);
  });

  it("hashes UTF-16 code units, so accents change the seed", () => {
    expect(face_seed("José")).not.toBe(face_seed("Jose"));
  });

  it("draws numbers in [0, 1) that repeat for a seed", () => {
    const a = face_random(7);
    const b = face_random(7);
    const draws = Array.from({ length: 1000 }, () => a());
    expect(draws).toEqual(Array.from({ length: 1000 }, () => b()));
    expect(draws.every((d) => d >= 0 && d < 1)).toBe(true);
    expect(new Set(draws).size).toBe(1000);
  });

  it.each([
    [0, [1, 1, 1], 0],
    [0.34, [1, 1, 1], 1],
    [0.999, [1, 1, 1], 2],
    [0.5, [0, 2, 0], 1],
    [0.62, [8, 13, 15, 14, 12, 11, 11, 9, 7], 5],
    [0.6199, [8, 13, 15, 14, 12, 11, 11, 9, 7], 4],
  ])("a pick with draw %s over %j is %s", (draw, weights, index) => {
    expect(weighted_pick(draw, weights)).toBe(index);
  });

  it("gives the same face for the same key, and another for another hometown", () => {
    const key = faceKey(PLAYER);
    expect(faceFromKey(key)).toEqual(faceFromKey(key));
    expect(faceFromKey(faceKey({ ...PLAYER, hometown: "Shreveport" }))).not.toEqual(faceFromKey(key));
  });

  it("takes 31 draws for light skin and one fewer for darker skin, which has no freckles", () => {
    // The first draw picks the skin: 0.25 falls on tone 2, 0.65 on tone 5.
    const light = scripted([0.25]);
    const dark = scripted([0.65]);
    const light_face = face_from_draws(light.next);
    const dark_face = face_from_draws(dark.next);
    expect([light_face.skin, dark_face.skin]).toEqual([2, 5]);
    expect(light.count()).toBe(31);
    expect(dark.count()).toBe(30);
    expect(dark_face.freckles).toBe(false);
  });

  it("draws the features in their fixed order", () => {
    // Draw n (from 0) is n/100 so each field shows which draw it took.
    let n = 0;
    const face = face_from_draws(() => (n++ % 100) / 100 + 0.001);
    expect(face.skin).toBe(0);
    expect([face.head, face.browArch]).toEqual([0.041, 0.131]);
    expect(face.noseWidth).toBeCloseTo(0.8 * 0.141, 9);
    expect(face.lips).toBeCloseTo(0.7 * 0.171, 9);
    expect([face.beardiness, face.tilt, face.glint]).toEqual([0.221, 0.271, 0.291]);
    // Draw 25 decides freckles (light skin), then expression, tilt, turn, glint and gear.
    expect(face.freckles).toBe(false);
    expect(face.gear).toBe("none");
  });

  it("keeps the scaled features in their ranges and darker skin free of freckles", () => {
    const faces: Face[] = Array.from({ length: 4000 }, (_, i) => faceFromKey(`${i}|Player ${i}|Town, ST`));
    for (const f of faces) {
      const dark = f.skin >= 5;
      expect(f.noseWidth).toBeGreaterThanOrEqual(dark ? 0.35 : 0);
      expect(f.noseWidth).toBeLessThan(dark ? 1 : 0.8);
      expect(f.lips).toBeGreaterThanOrEqual(dark ? 0.4 : 0);
      expect(f.lips).toBeLessThan(dark ? 1 : 0.7);
      if (f.skin > 2) expect(f.freckles).toBe(false);
      if (dark) expect(f.hair).toBeLessThanOrEqual(2);
    }
    // The gear weights show through: about 78 in 100 wear none.
    const plain = faces.filter((f) => f.gear === "none").length / faces.length;
    expect(plain).toBeGreaterThan(0.75);
    expect(plain).toBeLessThan(0.81);
  });
});

describe("class years and beards", () => {
  it.each([
    ["IN", 0],
    ["FR", 1],
    ["SO", 2],
    ["JR", 3],
    ["SR", 4],
    ["GR", 4],
    ["", 4],
  ])("class %j draws as year %s", (text, year) => {
    expect(yearIndex(text)).toBe(year);
  });

  it.each([
    [0, 0.059, true],
    [0, 0.06, false],
    [4, 0.379, true],
    [4, 0.38, false],
    [5, 0.449, true],
  ])("in year %s a beardiness of %s shows a beard: %s", (year, beardiness, shown) => {
    expect(shows_beard({ ...faceFromKey("x"), beardiness }, year)).toBe(shown);
  });
});

describe("cap letters", () => {
  it.each([
    ["LSU", "LSU"],
    ["TCU", "TCU"],
    ["A&M", "A&M"],
    ["UC", "UC"],
    ["UCLA", "U"],
    ["Texas A&M", "T"],
    ["ole miss", "O"],
    ["état", "É"],
    ["", ""],
  ])("%j wears %j", (school, letters) => {
    expect(capLetters(school)).toBe(letters);
  });

  it.each([
    ["the second colour when it stands apart from the cap", { primary: "#461D7C", secondary: "#FDD023" }, "#fdd023"],
    ["dark letters on a light cap of a like colour", { primary: "#FFFFFF", secondary: "#EEEEEE" }, "#15181b"],
    ["white letters on a dark cap of a like colour", { primary: "#000000", secondary: "#222222" }, "#ffffff"],
    ["light grey on the plain cap of a player without a school", null, "#c9ced3"],
  ])("uses %s", (_, colors, letter) => {
    expect(face_colours(faceFromKey("x"), colors).letter).toBe(letter);
  });
});

function face_with(change: Partial<Face>): Face {
  return { ...faceFromKey("1|Tom Reyes|Baton Rouge, LA"), gear: "none", ...change };
}

describe("PlayerFace", () => {
  it.each([
    [48, "simple", 0],
    [49, "full", 1],
    [120, "full", 1],
  ])("at %s pixels is %s with %s cap letters", (size, detail, letters) => {
    expect(face_detail(size)).toBe(detail);
    const { container } = render(
      <PlayerFace face={face_with({})} colors={{ primary: "#461D7C", secondary: "#FDD023" }} mark="LSU" size={size} />,
    );
    const svg = container.querySelector("svg") as SVGSVGElement;
    expect(svg.dataset.detail).toBe(detail);
    expect(svg.getAttribute("width")).toBe(String(size));
    expect(container.querySelectorAll(".face-letters")).toHaveLength(letters);
  });

  it("a backward cap shows no letters and no brim, but its band", () => {
    const { container } = render(<PlayerFace face={face_with({ gear: "backward" })} mark="LSU" size={120} />);
    expect(container.querySelector(".face-letters")).toBeNull();
    expect(container.querySelector(".face-brim")).toBeNull();
    expect(container.querySelector(".face-band")).not.toBeNull();
  });

  it.each([
    ["bust", "24 38 152 152"],
    ["head", "40 36 120 120"],
  ] as const)("the %s crop shows its part of the drawing", (crop, box) => {
    const { container } = render(<PlayerFace face={face_with({})} crop={crop} />);
    expect(container.querySelector("svg")?.getAttribute("viewBox")).toBe(box);
  });

  it("gives each portrait ids of its own and hides untitled ones from assistive technology", () => {
    const { container, getByRole } = render(
      <>
        <PlayerFace face={face_with({})} size={96} backdrop />
        <PlayerFace face={face_with({})} size={96} backdrop title="Tom Reyes" />
      </>,
    );
    const ids = [...container.querySelectorAll("[id]")].map((e) => e.id);
    expect(new Set(ids).size).toBe(ids.length);
    for (const use of container.querySelectorAll("[fill^='url(#'], [clip-path^='url(#']")) {
      const ref = /url\(#([^)]+)\)/.exec(use.getAttribute("fill") ?? use.getAttribute("clip-path") ?? "")?.[1] ?? "";
      expect(ids).toContain(ref);
    }
    expect(container.querySelectorAll("svg")[0]?.getAttribute("aria-hidden")).toBe("true");
    expect(getByRole("img", { name: "Tom Reyes" })).toBeTruthy();
  });

  it("draws a beard only below the year's beard chance", () => {
    const bearded = face_with({ beard: "mustache", beardiness: 0.2 });
    const count = (year: number) => {
      const { container, unmount } = render(<PlayerFace face={bearded} year={year} size={96} />);
      const paths = container.querySelectorAll("path").length;
      unmount();
      return paths;
    };
    // 0.2 is above a recruit's chance (0.06) and below a senior's (0.38).
    expect(count(4)).toBeGreaterThan(count(0));
  });
});
