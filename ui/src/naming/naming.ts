// The naming layer. Interface texts are written with real-world event and
// award names ("College World Series", "Omaha", "Gold Glove"); `rename`
// rewrites them into the names the open save's universe uses. The naming in
// effect is one page-wide value, changed only by `setNaming`.

export type Naming = {
  playoff: string;
  series: string;
  series_short: string;
  series_trip: string;
  finals: string;
  player_of_year: string;
  pitcher_of_year: string;
  freshman_of_year: string;
  coach_of_year: string;
  all_american: string;
  all_conference: string;
  gold_glove: string;
  silver_slugger: string;
};

export const DEFAULT_NAMING: Readonly<Naming> = Object.freeze({
  playoff: "National Tournament",
  series: "Championship Series",
  series_short: "Championship Series",
  series_trip: "Championship Series",
  finals: "National Finals",
  player_of_year: "Player of the Year",
  pitcher_of_year: "Pitcher of the Year",
  freshman_of_year: "Freshman of the Year",
  coach_of_year: "Coach of the Year",
  all_american: "All-National",
  all_conference: "All-Conference",
  gold_glove: "Fielding Award",
  silver_slugger: "Hitting Award",
});

// Order matters: at any position the first term that matches wins, so the
// longer forms come before the shorter ones they start with.
const TERMS: ReadonlyArray<readonly [term: string, key: keyof Naming, suffix: string]> = [
  ["College World Series (CWS)", "series", ""],
  ["College World Series", "series", ""],
  ["CWS Finals", "finals", ""],
  ["CWS finals", "finals", ""],
  ["National Finals", "finals", ""],
  ["NCAA Tournament", "playoff", ""],
  ["National tournament", "playoff", ""],
  ["National championship", "playoff", ""],
  ["Player of the Year", "player_of_year", ""],
  ["Pitcher of the Year", "pitcher_of_year", ""],
  ["Freshman of the Year", "freshman_of_year", ""],
  ["Coach of the Year", "coach_of_year", ""],
  ["All-Americans", "all_american", "s"],
  ["All-American", "all_american", ""],
  ["All-America", "all_american", ""],
  ["All-Conference", "all_conference", ""],
  ["Gold Gloves", "gold_glove", "s"],
  ["Gold Glove", "gold_glove", ""],
  ["Silver Sluggers", "silver_slugger", "s"],
  ["Silver Slugger", "silver_slugger", ""],
  ["Omaha", "series_trip", ""],
  ["CWS", "series_short", ""],
  ["NCAA field", "playoff", ""],
  ["NCAA", "playoff", ""],
];

// The real-world terms that interface texts may hold, in table order.
export const RENAMED_TERMS: readonly string[] = TERMS.map(([term]) => term);

// Only terms starting with one of these letters can match at a position.
const FIRST_LETTERS = new Set(TERMS.map(([term]) => term[0]));

type NamingInput = Partial<Naming> & Record<string, unknown>;

let naming: Record<string, unknown> = { ...DEFAULT_NAMING };

// The defaults overlaid with the given members; nothing restores the defaults.
export function setNaming(next?: NamingInput | null): void {
  naming = { ...DEFAULT_NAMING, ...(next ?? {}) };
}

export function currentNaming(): Naming {
  const out = { ...DEFAULT_NAMING };
  for (const key of Object.keys(DEFAULT_NAMING) as (keyof Naming)[]) out[key] = text_for(key);
  return out;
}

function text_for(key: keyof Naming): string {
  const value = naming[key];
  // A save's naming arrives as JSON; a member that isn't text can't be shown.
  return typeof value === "string" ? value : DEFAULT_NAMING[key];
}

// One left-to-right scan; a replacement is never scanned again.
export function rename(text: string): string {
  let out = "";
  let i = 0;
  let kept = 0;
  while (i < text.length) {
    const hit = FIRST_LETTERS.has(text[i]) ? TERMS.find(([term]) => text.startsWith(term, i)) : undefined;
    if (!hit) {
      i += 1;
      continue;
    }
    const [term, key, suffix] = hit;
    out += text.slice(kept, i) + text_for(key) + suffix;
    i += term.length;
    kept = i;
  }
  return kept === 0 ? text : out + text.slice(kept);
}

type Renamed<T> = T extends string ? string : T extends object ? { readonly [K in keyof T]: Renamed<T[K]> } : T;

const views = new WeakMap<object, object>();

function renamed(value: unknown): unknown {
  if (typeof value === "string") return rename(value);
  if (typeof value === "object" && value !== null) return renaming(value);
  return value;
}

// A read-only view of a label table whose texts are renamed as they are read,
// so labels follow the naming in effect without being rebuilt. The proxy
// stands on an empty stand-in so that frozen tables work too.
export function renaming<T extends object>(table: T): Renamed<T> {
  const known = views.get(table);
  if (known) return known as Renamed<T>;
  const stand_in: object = Array.isArray(table) ? [] : Object.create(Object.getPrototypeOf(table) as object | null);
  const view = new Proxy(stand_in, {
    get: (_, property) => renamed(Reflect.get(table, property)),
    has: (_, property) => Reflect.has(table, property),
    ownKeys: () => Reflect.ownKeys(table),
    getOwnPropertyDescriptor(_, property) {
      const own = Reflect.getOwnPropertyDescriptor(table, property);
      if (!own) return undefined;
      if (property === "length" && Array.isArray(table)) return own;
      const out: PropertyDescriptor = { ...own, configurable: true };
      if ("value" in own) out.value = renamed(own.value);
      return out;
    },
    set: () => false,
    defineProperty: () => false,
    deleteProperty: () => false,
  });
  views.set(table, view);
  return view as Renamed<T>;
}
