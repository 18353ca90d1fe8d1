// The select picker's rules: which options a search leaves, where the open
// list goes on the page, what a key does inside the list, and where group
// headings fall. Pure; the picker in select.tsx only draws and listens.

export type SelectOption = { value: string; label: string; sub?: string; group?: string };

// Above this many options a search box shows unless the caller says otherwise.
export const SEARCH_THRESHOLD = 12;
export const PAGE_STEP = 8;
const SEARCH_BOX_HEIGHT = 44;

export type Rect = { left: number; top: number; right: number; bottom: number; width: number };
export type ListPlace = {
  left: number;
  width: number;
  maxHeight: number;
  upward: boolean;
  top?: number;
  bottom?: number;
};

// Where the open list goes, in the page's own (unzoomed) pixels.
export function place_list(
  screen: Rect,
  viewport: { width: number; height: number },
  zoom: number,
  with_search: boolean,
): ListPlace {
  const z = zoom > 0 ? zoom : 1;
  const r = { left: screen.left / z, top: screen.top / z, bottom: screen.bottom / z, width: screen.width / z };
  const vw = viewport.width / z;
  const vh = viewport.height / z;
  const width = Math.min(Math.max(r.width, 200), vw - 24);
  const below = vh - r.bottom - 12;
  const above = r.top - 12;
  const upward = below < 240 && above > below;
  const left = Math.max(12, Math.min(r.left, vw - width - 12));
  const maxHeight = Math.min(360, upward ? above : below) - (with_search ? SEARCH_BOX_HEIGHT : 0);
  return upward
    ? { left, width, maxHeight, upward, bottom: vh - (r.top - 4) }
    : { left, width, maxHeight, upward, top: r.bottom + 4 };
}

export function filter_options(options: readonly SelectOption[], query: string): SelectOption[] {
  const q = query.trim().toLocaleLowerCase();
  if (!q) return [...options];
  return options.filter((o) => `${o.label} ${o.sub ?? ""}`.toLocaleLowerCase().includes(q));
}

// What a key inside the open list does: move the highlight (clamped to the
// list), pick the highlighted option, close with Escape or Tab, or nothing
// (null: the key is left to the browser, as Home and End are to a search box).
export type ListKey = { move: number } | "pick" | "escape" | "tab" | null;

export function list_key(key: string, highlight: number, count: number, with_search: boolean): ListKey {
  const to = (n: number) => ({ move: Math.max(0, Math.min(count - 1, n)) });
  switch (key) {
    case "ArrowDown":
      return to(highlight + 1);
    case "ArrowUp":
      return to(highlight - 1);
    case "PageDown":
      return to(highlight + PAGE_STEP);
    case "PageUp":
      return to(highlight - PAGE_STEP);
    case "Home":
    case "End":
      // With a search box these move the text cursor instead.
      if (with_search) return null;
      return to(key === "Home" ? 0 : count - 1);
    case "Enter":
      return "pick";
    case "Escape":
      return "escape";
    case "Tab":
      return "tab";
    default:
      return null;
  }
}

// The group heading drawn above each option: its group where the group
// changes from the option before, else nothing.
export function group_headings(options: readonly SelectOption[]): (string | undefined)[] {
  let last: string | undefined;
  return options.map((o) => {
    const heading = o.group !== undefined && o.group !== last ? o.group : undefined;
    last = o.group;
    return heading;
  });
}
