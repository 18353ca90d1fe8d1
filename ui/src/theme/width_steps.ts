// The arrangement steps: the widths at which a screen lays itself out
// differently, read from the page's width at its scale. The page measures
// its width itself and marks the root with every step it is at or under
// (`data-narrow="1440 1360 …"`), and likewise for its height; the style
// sheets key off that mark rather than a width query, whose reading under
// zoom differs between the desktop view (its own zoom) and a plain browser
// (the root's CSS zoom), and between releases of either.

import { layout_height, layout_width, UI_SCALE_EVENT } from "./scale";

// Every width, in the page's own pixels, where some arrangement changes:
// the frame's sidebar and pane (1440, 1360, 1180), Game Day's narrower board
// (1240), its header (1140) and its stacked board and dugout (1020), and each
// screen's own.
export const PAGE_STEPS = [1440, 1360, 1240, 1200, 1180, 1140, 1100, 1020, 980, 960, 900] as const;
// The heights where the sidebar packs its entries closer (`data-short`).
export const PAGE_HEIGHT_STEPS = [940, 720] as const;

// The parts that lay out by their own width: a table drops or tightens
// columns, a map moves its list under it, a panel's lines wrap. Each is
// marked with the steps of BOX_STEPS it is at or under (`data-box`), and the
// root too with the page's, for a rule whose part lies in none of them; a
// rule asks for any marked box around it, as a part is never wider than a
// box around it.
export const BOXES = [
  ".data-table",
  ".hm-wrap",
  ".program-page",
  ".signing-panel",
  ".lineup-order-panel",
  ".recruit-section:has(> .interest-table)",
].join(", ");
export const BOX_STEPS = [1060, 1000, 960, 900, 800, 720, 640, 620, 600, 560, 520, 400, 300] as const;

// The steps a box `width` wide is at or under, widest first, as the data
// attribute carries them. A width not yet known (0 or less) is at none.
export function narrow_steps(width: number, steps: readonly number[] = PAGE_STEPS): string {
  if (!(width > 0)) return "";
  return steps.filter((step) => width <= step).join(" ");
}

// The width a box's content lays out in, in the page's pixels, as both
// hosts give it whatever the zoom.
function content_width(element: HTMLElement): number {
  const style = getComputedStyle(element);
  return element.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
}

function mark(element: Element, name: string, steps: string): void {
  if (element.getAttribute(name) !== steps) element.setAttribute(name, steps);
}

// After the scale changes the root is measured again on every frame: the
// desktop view takes its new zoom a moment later, through the window's own
// channel, and tells the page of it by no event of its own. On a busy
// machine that moment can be seconds, so the frames go on until the width
// has moved (or for long at the most), then a little longer for it to settle.
const ZOOM_SETTLE_MS = 2000;
const ZOOM_WAIT_MS = 30000;
// The view may also take a zoom with no scale set in the page at all (the
// window applies the saved scale as it starts) or later than the frames
// wait: the width is looked at four times a second for the page's whole life,
// and a change nobody announced is announced as a resize, so every reader
// of the width takes it.
const LOOK_MS = 250;

// Marks the root now and again whenever the window's size or the scale
// changes. Installed once, before the first render, so no screen draws in
// the wrong arrangement first.
export function watch_page_steps(): () => void {
  const root = document.documentElement;
  const boxes = new Set<HTMLElement>();
  const mark_box = (box: HTMLElement) => mark(box, "data-box", narrow_steps(content_width(box), BOX_STEPS));
  let seen = "";
  const size_now = () => `${layout_width()}x${layout_height()}`;
  const update = () => {
    seen = size_now();
    const width = layout_width();
    mark(root, "data-narrow", narrow_steps(width));
    mark(root, "data-box", narrow_steps(width, BOX_STEPS));
    mark(root, "data-short", narrow_steps(layout_height(), PAGE_HEIGHT_STEPS));
    for (const box of boxes) mark_box(box);
  };
  let from = 0;
  let until = 0;
  let moved = false;
  let frame = 0;
  const follow = () => {
    update();
    const now = performance.now();
    if (!moved && layout_width() !== from) {
      moved = true;
      until = now + ZOOM_SETTLE_MS;
    }
    frame = now < until ? requestAnimationFrame(follow) : 0;
  };
  const on_scale = () => {
    from = layout_width();
    moved = false;
    until = performance.now() + ZOOM_WAIT_MS;
    if (frame === 0) follow();
  };
  const sized = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(update);
  sized?.observe(root);
  // Boxes come and go with the screens: each new one is marked as it comes.
  const find_boxes = () => {
    for (const box of boxes) if (!box.isConnected) boxes.delete(box);
    for (const box of document.querySelectorAll<HTMLElement>(BOXES)) {
      if (boxes.has(box)) continue;
      boxes.add(box);
      mark_box(box);
      sized?.observe(box);
    }
  };
  const added = typeof MutationObserver === "undefined" ? null : new MutationObserver(find_boxes);
  added?.observe(document.body, { childList: true, subtree: true });
  find_boxes();
  update();
  window.addEventListener("resize", update);
  window.addEventListener(UI_SCALE_EVENT, on_scale);
  const look = window.setInterval(() => {
    if (size_now() !== seen) window.dispatchEvent(new Event("resize"));
  }, LOOK_MS);
  return () => {
    window.clearInterval(look);
    window.removeEventListener("resize", update);
    window.removeEventListener(UI_SCALE_EVENT, on_scale);
    sized?.disconnect();
    added?.disconnect();
    if (frame !== 0) cancelAnimationFrame(frame);
  };
}
