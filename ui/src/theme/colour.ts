// Team colours. From a program's primary and secondary colour we derive the
// five properties that tint the dark page, under contrast rules that keep
// text, marks and accents readable whatever the school's pair is.

export type TeamColors = { primary: string; secondary: string };

export type TeamProperty = "--team" | "--team-ink" | "--team-mark" | "--team-accent" | "--team-accent-ink";
export type TeamTheme = Record<TeamProperty, string>;

export const TEAM_PROPERTIES: readonly TeamProperty[] = [
  "--team",
  "--team-ink",
  "--team-mark",
  "--team-accent",
  "--team-accent-ink",
];

export const DEFAULT_TEAM_THEME: Readonly<TeamTheme> = Object.freeze({
  "--team": "#34506b",
  "--team-ink": "#fff",
  "--team-mark": "#e2c285",
  "--team-accent": "#c6a15b",
  "--team-accent-ink": "#17120a",
});

export type Rgb = readonly [number, number, number];

const PAGE: Rgb = [20, 23, 24];
const WHITE: Rgb = [255, 255, 255];
const DARK_INK: Rgb = [20, 18, 14];
const SKIN: Rgb = [240, 165, 110];
const FALLBACK_ACCENT: Rgb = [242, 236, 224];

// "#RRGGBB" or the short "#RGB"; anything else yields what the hex parse does.
export function parse_colour(text: string): Rgb {
  let hex = text.trim().replace(/^#/, "");
  if (hex.length === 3) hex = [...hex].map((d) => d + d).join("");
  const channel = (i: number) => {
    const v = parseInt(hex.slice(i, i + 2), 16);
    return Number.isNaN(v) ? 0 : v;
  };
  return [channel(0), channel(2), channel(4)];
}

export function to_hex(c: Rgb): string {
  return (
    "#" +
    c
      .map((v) =>
        Math.min(255, Math.max(0, Math.floor(v + 0.5)))
          .toString(16)
          .padStart(2, "0"),
      )
      .join("")
  );
}

export function luminance(c: Rgb): number {
  const [r, g, b] = c.map((v) => {
    const s = v / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  }) as [number, number, number];
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export function contrast(a: Rgb, b: Rgb): number {
  const la = luminance(a);
  const lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

export function mix(a: Rgb, b: Rgb, t: number): Rgb {
  return [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t];
}

export function is_grey(c: Rgb): boolean {
  return Math.max(...c) - Math.min(...c) < 40;
}

// Whitens the colour in 5 % steps until it stands out on the page.
export function lighten(c: Rgb, target: number): Rgb {
  let t = 0;
  let current = c;
  while (contrast(current, PAGE) < target && t < 1) {
    t += 0.05;
    current = mix(c, WHITE, t);
  }
  return current;
}

export function hue_saturation(c: Rgb): { hue: number; saturation: number } {
  const [r, g, b] = c;
  const max = Math.max(r, g, b);
  const chroma = max - Math.min(r, g, b);
  if (chroma === 0) return { hue: 0, saturation: 0 };
  let hue: number;
  if (max === r) hue = 60 * (((((g - b) / chroma) % 6) + 6) % 6);
  else if (max === g) hue = 60 * ((b - r) / chroma + 2);
  else hue = 60 * ((r - g) / chroma + 4);
  hue = ((hue % 360) + 360) % 360;
  return { hue, saturation: chroma / 255 };
}

const SKIN_HUE = hue_saturation(SKIN).hue;

// Accents near skin tones read as faces on the player cards, so we avoid them.
export function is_skin_like(c: Rgb): boolean {
  const { hue, saturation } = hue_saturation(c);
  const apart = Math.abs(hue - SKIN_HUE) % 360;
  return saturation > 0.5 && Math.min(apart, 360 - apart) < 12;
}

export function is_blueish(c: Rgb): boolean {
  const { hue, saturation } = hue_saturation(c);
  return saturation > 0.25 && hue >= 185 && hue <= 235;
}

export function ink(c: Rgb): Rgb {
  return contrast(c, WHITE) >= contrast(c, DARK_INK) ? WHITE : DARK_INK;
}

export function teamTheme(colors: TeamColors): TeamTheme {
  const p = parse_colour(colors.primary);
  const s = parse_colour(colors.secondary);
  const team = luminance(p) < 0.012 ? mix(p, WHITE, 0.14) : p;

  let accent: Rgb;
  if (!is_grey(s) && contrast(s, PAGE) >= 3) accent = s;
  else if (is_grey(p)) accent = contrast(s, PAGE) >= 3 ? s : WHITE;
  else accent = lighten(p, 3.2);

  if (is_skin_like(accent)) {
    const candidates = [s, p].filter((c) => !is_grey(c)).map((c) => lighten(c, 3.2));
    accent = candidates.find((c) => !is_skin_like(c) && !is_blueish(c)) ?? FALLBACK_ACCENT;
  }

  const team_ink = ink(team);
  const mark = contrast(s, team) >= 3 ? s : team_ink;
  return {
    "--team": to_hex(team),
    "--team-ink": to_hex(team_ink),
    "--team-mark": to_hex(mark),
    "--team-accent": to_hex(accent),
    "--team-accent-ink": to_hex(ink(accent)),
  };
}

const cache = new Map<string, TeamTheme>();

// Rows and cards of many schools share one computed theme per colour pair.
export function schoolTheme(colors: TeamColors): TeamTheme {
  const key = `${colors.primary}/${colors.secondary}`;
  let theme = cache.get(key);
  if (!theme) {
    theme = teamTheme(colors);
    cache.set(key, theme);
  }
  return theme;
}

export function applyTeamTheme(colors: TeamColors | null, element: HTMLElement = document.documentElement): void {
  if (!colors) {
    for (const property of TEAM_PROPERTIES) element.style.removeProperty(property);
    return;
  }
  const theme = teamTheme(colors);
  for (const property of TEAM_PROPERTIES) element.style.setProperty(property, theme[property]);
}
