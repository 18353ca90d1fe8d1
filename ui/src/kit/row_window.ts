// Long tables draw only the rows in view. Laying out a table costs the same
// for every row it holds, so a list of the nation's two thousand players
// would take a second to re-sort; drawing the few dozen rows that can be
// seen, with empty space standing in for the rest, keeps it instant. Rows
// are assumed to share one height, measured from a drawn row.

import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";

// Lists shorter than this are drawn whole.
export const WINDOW_FROM = 200;
// Rows drawn beyond each edge of the view, so a fast scroll shows no gap.
const OVERSCAN = 12;
// Drawn before the first measurement (a tall window's worth).
const FIRST_WINDOW = 60;
const DEFAULT_ROW_HEIGHT = 37;

export type RowRange = { start: number; end: number };

// The rows that meet [view_top, view_bottom], with `body_top` where row 0
// starts; all in the same (viewport) pixels.
export function visible_range(
  count: number,
  row_height: number,
  body_top: number,
  view_top: number,
  view_bottom: number,
  overscan = OVERSCAN,
): RowRange {
  if (count <= 0 || !(row_height > 0)) return { start: 0, end: Math.min(count, FIRST_WINDOW) };
  const first = Math.floor((view_top - body_top) / row_height) - overscan;
  const last = Math.ceil((view_bottom - body_top) / row_height) + overscan;
  const start = Math.min(Math.max(0, first), count);
  const end = Math.min(Math.max(start, last), count);
  return { start, end };
}

// How far to scroll so that the span [top, bottom] is inside [view_top,
// view_bottom]; 0 when it already is.
export function reveal_offset(top: number, bottom: number, view_top: number, view_bottom: number): number {
  if (top < view_top) return top - view_top;
  if (bottom > view_bottom) return Math.min(bottom - view_bottom, top - view_top);
  return 0;
}

function scroll_parent(element: Element): HTMLElement | null {
  for (let e = element.parentElement; e; e = e.parentElement) {
    const overflow = getComputedStyle(e).overflowY;
    if (overflow === "auto" || overflow === "scroll" || overflow === "overlay") return e;
  }
  return null;
}

function view_of(container: HTMLElement | null): [number, number] {
  if (!container) return [0, window.innerHeight];
  const r = container.getBoundingClientRect();
  return [
    Math.max(0, r.top + container.clientTop),
    Math.min(window.innerHeight, r.top + container.clientTop + container.clientHeight),
  ];
}

export function useRowWindow(
  table: RefObject<HTMLTableElement | null>,
  count: number,
): {
  range: RowRange;
  windowed: boolean;
  row_height: number;
  reveal: (index: number) => void;
} {
  const windowed = count >= WINDOW_FROM;
  const [range, setRange] = useState<RowRange>({ start: 0, end: Math.min(count, FIRST_WINDOW) });
  const row_height = useRef(0);

  const measure = useCallback((): { body: DOMRect; container: HTMLElement | null; height: number } | null => {
    const element = table.current;
    const body = element?.tBodies[0];
    if (!element || !body) return null;
    const row = body.querySelector<HTMLTableRowElement>("tr[data-key]");
    if (row && row.offsetHeight > 0) row_height.current = row.offsetHeight;
    return { body: body.getBoundingClientRect(), container: scroll_parent(element), height: row_height.current };
  }, [table]);

  const update = useCallback(() => {
    const m = measure();
    if (!m) return;
    const [top, bottom] = view_of(m.container);
    const next = visible_range(count, m.height, m.body.top, top, bottom);
    setRange((r) => (r.start === next.start && r.end === next.end ? r : next));
  }, [measure, count]);

  useLayoutEffect(() => {
    if (!windowed) return;
    update();
    let frame = 0;
    const schedule = () => {
      if (!frame)
        frame = requestAnimationFrame(() => {
          frame = 0;
          update();
        });
    };
    // Scrolls of any ancestor reach the window in the capture phase.
    window.addEventListener("scroll", schedule, { capture: true, passive: true });
    window.addEventListener("resize", schedule);
    return () => {
      window.removeEventListener("scroll", schedule, { capture: true });
      window.removeEventListener("resize", schedule);
      cancelAnimationFrame(frame);
    };
  }, [windowed, update]);

  const reveal = useCallback(
    (index: number) => {
      const m = measure();
      const element = table.current;
      if (!m || !element || !(m.height > 0)) return;
      const [view_top, view_bottom] = view_of(m.container);
      // The sticky header covers the top of the view.
      const head = element.tHead?.getBoundingClientRect().height ?? 0;
      const top = m.body.top + index * m.height;
      const delta = reveal_offset(top, top + m.height, view_top + head, view_bottom);
      if (delta === 0) return;
      if (m.container) m.container.scrollTop += delta;
      else window.scrollBy(0, delta);
      if (windowed) update();
    },
    [measure, table, windowed, update],
  );

  return {
    range: windowed
      ? { start: Math.min(range.start, count), end: Math.min(range.end, count) }
      : { start: 0, end: count },
    windowed,
    row_height: row_height.current || DEFAULT_ROW_HEIGHT,
    reveal,
  };
}
