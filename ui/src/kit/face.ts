// A player's face from nothing but a text key: the key (id, name and
// hometown) is hashed into a small generator that draws the features, so
// the same player looks the same on every screen and after every restart,
// and nothing is stored. This file owns the key, the draws and the colour
// and size rules; player_face.tsx draws the portrait from them.
//
//   const face = faceFromKey(faceKey(player));
//   <PlayerFace face={face} colors={school.colors} mark={capLetters(school.school)} year={yearIndex("SO")} />

import { mix, type Rgb, type TeamColors } from "../theme/colour";

export type HairStyle = "short" | "buzz" | "flow" | "curls" | "locs";
export type Beard = "stubble" | "mustache" | "goatee" | "full";
export type Expression = "neutral" | "smirk" | "grin" | "stoic" | "squint";
export type Gear = "none" | "shades" | "chain" | "flat" | "backward";

export type Face = {
  skin: number;
  hair: number;
  iris: number;
  hairStyle: HairStyle;
  head: number;
  jaw: number;
  chin: number;
  chinWidth: number;
  eyeHeight: number;
  eyeGap: number;
  eyeShape: number;
  browThick: number;
  browTilt: number;
  browArch: number;
  noseWidth: number;
  noseLength: number;
  mouthWidth: number;
  lips: number;
  smile: number;
  build: number;
  brim: number;
  sideburns: number;
  beardiness: number;
  beard: Beard;
  eyeBlack: boolean;
  freckles: boolean;
  expression: Expression;
  tilt: number;
  turn: number;
  glint: number;
  gear: Gear;
};

export const SKIN_TONES = [
  "#f3d5c0",
  "#efc6a6",
  "#e3b48f",
  "#d49e76",
  "#c28659",
  "#a56d45",
  "#8a5636",
  "#6e4229",
  "#56331f",
] as const;
export const HAIR_COLOURS = ["#17120f", "#2b1d15", "#46301f", "#6a472b", "#9b7346", "#c59b61", "#8a3a1c"] as const;
export const EYE_COLOURS = ["#2a1a10", "#4a2c17", "#6b5130", "#4d6a3a", "#48708f", "#6f8aa0"] as const;

export type FacePlayer = {
  id: number | string;
  first_name: string;
  last_name: string;
  hometown: string;
  home_state: string;
};

export function faceKey(player: FacePlayer): string {
  return `${player.id}|${player.first_name} ${player.last_name}|${player.hometown}, ${player.home_state}`;
}

// 32-bit FNV-1a over the key's UTF-16 code units.
export function face_seed(key: string): number {
  let h = 2166136261;
  for (let i = 0; i < key.length; i++) {
    h ^= key.charCodeAt(i);
    h = Math.imul(h, 16777619) >>> 0;
  }
  return h >>> 0;
}

// Mulberry32: one 32-bit word of state, a draw in [0, 1) per call.
export function face_random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 1831565813) >>> 0;
    let z = state;
    z = Math.imul(z ^ (z >>> 15), z | 1);
    z ^= z + Math.imul(z ^ (z >>> 7), z | 61);
    return ((z ^ (z >>> 14)) >>> 0) / 4294967296;
  };
}

export function weighted_pick(draw: number, weights: readonly number[]): number {
  let r = draw * weights.reduce((a, b) => a + b, 0);
  for (let i = 0; i < weights.length; i++) {
    r -= weights[i] as number;
    if (r < 0) return i;
  }
  return weights.length - 1;
}

function pick<T>(next: () => number, choices: readonly T[], weights: readonly number[]): T {
  return choices[weighted_pick(next(), weights)] as T;
}

// The draws in their fixed order; any change here changes every player's face.
export function face_from_draws(next: () => number): Face {
  const skin = weighted_pick(next(), [8, 13, 15, 14, 12, 11, 11, 9, 7]);
  const dark = skin >= 5;
  const hair = weighted_pick(
    next(),
    dark ? [70, 26, 4, 0, 0, 0, 0] : skin >= 3 ? [30, 38, 20, 8, 3, 0, 1] : [6, 22, 26, 20, 12, 8, 6],
  );
  const iris = weighted_pick(next(), dark || skin >= 3 ? [55, 40, 5, 0, 0, 0] : [10, 28, 16, 14, 20, 12]);
  const hairStyle: HairStyle = dark
    ? pick(next, ["short", "buzz", "curls", "locs", "flow"] as const, [34, 26, 22, 14, 4])
    : pick(next, ["short", "buzz", "flow", "curls"] as const, [40, 22, 30, 8]);
  const head = next();
  const jaw = next();
  const chin = next();
  const chinWidth = next();
  const eyeHeight = next();
  const eyeGap = next();
  const eyeShape = next();
  const browThick = next();
  const browTilt = next();
  const browArch = next();
  const noseWidth = dark ? 0.35 + 0.65 * next() : 0.8 * next();
  const noseLength = next();
  const mouthWidth = next();
  const lips = dark ? 0.4 + 0.6 * next() : 0.7 * next();
  const smile = next();
  const build = next();
  const brim = next();
  const sideburns = next();
  const beardiness = next();
  const beard = pick(next, ["stubble", "mustache", "goatee", "full"] as const, [50, 10, 20, 20]);
  const eyeBlack = next() < 0.12;
  // Freckles only show on light skin, so darker skin takes no draw for them.
  const freckles = skin <= 2 ? next() < 0.14 : false;
  const expression = pick(next, ["neutral", "smirk", "grin", "stoic", "squint"] as const, [34, 20, 18, 16, 12]);
  const tilt = next();
  const turn = next();
  const glint = next();
  const gear = pick(next, ["none", "shades", "chain", "flat", "backward"] as const, [78, 8, 9, 3, 2]);
  return {
    skin,
    hair,
    iris,
    hairStyle,
    head,
    jaw,
    chin,
    chinWidth,
    eyeHeight,
    eyeGap,
    eyeShape,
    browThick,
    browTilt,
    browArch,
    noseWidth,
    noseLength,
    mouthWidth,
    lips,
    smile,
    build,
    brim,
    sideburns,
    beardiness,
    beard,
    eyeBlack,
    freckles,
    expression,
    tilt,
    turn,
    glint,
    gear,
  };
}

export function faceFromKey(key: string): Face {
  return face_from_draws(face_random(face_seed(key)));
}

// Class year as the portrait's age: recruits are youngest, seniors oldest.
export function yearIndex(classYear: string): number {
  switch (classYear) {
    case "IN":
      return 0;
    case "FR":
      return 1;
    case "SO":
      return 2;
    case "JR":
      return 3;
    default:
      return 4;
  }
}

export const BEARD_CHANCE = [0.06, 0.1, 0.18, 0.28, 0.38, 0.45] as const;

export function shows_beard(face: Face, year: number): boolean {
  return face.beardiness < (BEARD_CHANCE[Math.min(BEARD_CHANCE.length - 1, Math.max(0, Math.round(year)))] as number);
}

// What fits on the front of a cap: a short all-capitals name whole (LSU,
// A&M), else its first capital, else its first character.
export function capLetters(school: string): string {
  if (/^[\p{Lu}&]{2,3}$/u.test(school)) return school;
  const capital = /\p{Lu}/u.exec(school);
  if (capital) return capital[0];
  const first = [...school][0];
  return first === undefined ? "" : first.toLocaleUpperCase();
}

// --- Colours ---------------------------------------------------------------

function parse(hex: string): Rgb {
  const h = hex.replace(/^#/, "");
  const full = h.length === 3 ? [...h].map((d) => d + d).join("") : h;
  const v = (i: number) => {
    const n = parseInt(full.slice(i, i + 2), 16);
    return Number.isNaN(n) ? 0 : n;
  };
  return [v(0), v(2), v(4)];
}

function hex(c: Rgb): string {
  return (
    "#" +
    c
      .map((v) =>
        Math.min(255, Math.max(0, Math.round(v)))
          .toString(16)
          .padStart(2, "0"),
      )
      .join("")
  );
}

export function mix_hex(a: string, b: string, t: number): string {
  return hex(mix(parse(a), parse(b), t));
}

export function luma(c: Rgb): number {
  return (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 255;
}

const BLACK: Rgb = [0, 0, 0];
const WHITE: Rgb = [255, 255, 255];

export type FaceColours = {
  skin: string;
  shade: string;
  deep: string;
  lip: string;
  hair: string;
  hairDark: string;
  hairLight: string;
  brows: string;
  lashes: string;
  iris: string;
  cap: string;
  capDark: string;
  under: string;
  second: string;
  letter: string;
  letterOutline: string;
  trim: string;
  plate: string;
  capLuma: number;
};

export function face_colours(face: Face, colors: TeamColors | null | undefined): FaceColours {
  const skin = parse(SKIN_TONES[face.skin] ?? SKIN_TONES[0]);
  const shade_t = face.skin >= 6 ? 0.2 : 0.3;
  const hair = parse(HAIR_COLOURS[face.hair] ?? HAIR_COLOURS[0]);
  const cap = parse(colors?.primary ?? "#3a4046");
  const second = parse(colors?.secondary ?? "#c9ced3");
  const cap_luma = luma(cap);
  let letter: Rgb;
  if (Math.abs(luma(second) - cap_luma) > 0.28) letter = second;
  else letter = cap_luma > 0.5 ? parse("#15181b") : WHITE;
  const outline = cap_luma > 0.6 ? mix(letter, BLACK, 0.35) : mix(cap, BLACK, 0.5);
  return {
    skin: hex(skin),
    shade: hex(mix(skin, parse("#3a1a0e"), shade_t)),
    deep: hex(mix(skin, parse("#2a120a"), shade_t + 0.2)),
    lip: hex(mix(skin, parse("#7a2f2a"), face.skin >= 5 ? 0.22 : 0.3)),
    hair: hex(hair),
    hairDark: hex(mix(hair, BLACK, 0.4)),
    hairLight: hex(mix(hair, WHITE, face.hair <= 1 ? 0.16 : 0.12)),
    brows: hex(face.hair >= 4 ? mix(hair, parse("#2b1d15"), 0.45) : hair),
    lashes: hex(mix(hair, parse("#120c0a"), 0.6)),
    iris: EYE_COLOURS[face.iris] ?? EYE_COLOURS[0],
    cap: hex(cap),
    capDark: hex(mix(cap, BLACK, 0.35)),
    under: hex(mix(cap, parse("#0d0f10"), 0.6)),
    second: hex(second),
    letter: hex(letter),
    letterOutline: hex(outline),
    trim: hex(cap_luma > 0.8 ? second : cap),
    plate: hex(cap_luma > 0.7 ? second : cap),
    capLuma: cap_luma,
  };
}

// --- Measures (design space 200 wide, the face's axis at x = 100) ---------

export type FaceMeasures = {
  youth: number;
  headHalf: number;
  jawHalf: number;
  chinHalf: number;
  chinY: number;
  neckHalf: number;
  shoulderHalf: number;
  crownHalf: number;
  brimDepth: number;
  brimLine: number;
  tilt: number;
  turn: number;
  eyeY: number;
  eyeGap: number;
  eyeHalf: number;
  eyeHeight: number;
  hooded: boolean;
  irisRadius: number;
  browY: number;
  browThick: number;
  browTilt: number;
  noseY: number;
  noseHalf: number;
  mouthY: number;
  mouthHalf: number;
  liftLeft: number;
  liftRight: number;
};

export function face_measures(face: Face, year: number): FaceMeasures {
  const youth = (5 - year) / 5;
  const headHalf = 31 + 9 * face.head;
  const jawHalf = 19 + 12 * face.jaw + 4 * (face.build - 0.5);
  const chinY = 145 + 11 * face.chin + 0.8 * (year - 2.5);
  const brimDepth = face.gear === "flat" ? 1.2 : 4 + 3.5 * face.brim;
  const e = face.expression;
  const squeeze = e === "squint" ? 0.32 : e === "grin" ? 0.25 : 0;
  const brow_drop = e === "stoic" || e === "squint" ? 1 : e === "grin" ? -0.6 : 0;
  const brow_tilt = e === "squint" ? 0.9 : e === "stoic" ? 0.5 : 0;
  let liftLeft: number;
  let liftRight: number;
  if (e === "grin") {
    liftLeft = liftRight = 2.4;
  } else if (e === "smirk") {
    [liftLeft, liftRight] = face.smile > 0.5 ? [1.9, 0.1] : [0.1, 1.9];
  } else if (e === "stoic") {
    liftLeft = liftRight = -0.2;
  } else {
    liftLeft = liftRight = Math.min(1.1, Math.max(-0.25, (face.smile - 0.35) * 1.6));
  }
  const eyeY = 105 + 3.5 * face.eyeHeight;
  const eyeHeight = (2.4 + 1.6 * (1 - face.eyeShape)) * (1 - squeeze);
  const noseY = 121 + 5 * face.noseLength;
  return {
    youth,
    headHalf,
    jawHalf,
    chinHalf: 5 + 8 * face.chinWidth,
    chinY,
    neckHalf: 0.6 * jawHalf + 4 + 5 * face.build + 0.4 * year,
    shoulderHalf: 84 + 12 * face.build,
    crownHalf: headHalf + 6,
    brimDepth,
    brimLine: face.gear === "backward" ? 88 : 82 + 1.2 * brimDepth,
    tilt: (face.tilt - 0.5) * 9,
    turn: (face.turn - 0.5) * 6,
    eyeY,
    eyeGap: 12.5 + 4 * face.eyeGap,
    eyeHalf: 5.6 + 1.3 * face.eyeShape,
    eyeHeight,
    hooded: face.eyeShape > 0.75,
    // Sized from the open eye before any squeeze, so a squint narrows the
    // opening rather than shrinking the eye.
    irisRadius: Math.min(3.3, 0.8 * (2.4 + 1.6 * (1 - face.eyeShape)) + 1.2),
    browY: eyeY - 8.5 - 1.2 * face.browArch + brow_drop,
    browThick: 1.8 + 2 * face.browThick,
    browTilt: (face.browTilt - 0.35) * 2.4 + brow_tilt,
    noseY,
    noseHalf: 4.5 + 4.5 * face.noseWidth,
    mouthY: Math.min(noseY + 11.5, chinY - 12),
    mouthHalf: 7.5 + 5 * face.mouthWidth,
    liftLeft,
    liftRight,
  };
}
