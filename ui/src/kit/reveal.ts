// Brings a box into sight when less of it shows than could: where a narrow
// page stacks a pane far under what opened it, a pick must not leave the
// user to scroll for it. Where the box already shows, nothing moves.

// How much of `box` lies within `frame`, along the page's height.
function shown_height(box: { top: number; bottom: number }, frame: { top: number; bottom: number }): number {
  return Math.max(0, Math.min(box.bottom, frame.bottom) - Math.max(box.top, frame.top));
}

// Whether a box needs bringing into its frame: it shows clearly less of
// itself than the frame has room for (a box taller than its frame fills
// it). A sliver cut at the edge is left be, so a pane held in view beside
// the page never jumps.
export function needs_reveal(box: { top: number; bottom: number }, frame: { top: number; bottom: number }): boolean {
  const room = Math.min(box.bottom - box.top, frame.bottom - frame.top);
  return shown_height(box, frame) < room * 0.9;
}

function scroller_of(el: HTMLElement): HTMLElement | null {
  for (let up = el.parentElement; up; up = up.parentElement) {
    const y = getComputedStyle(up).overflowY;
    if ((y === "auto" || y === "scroll") && up.scrollHeight > up.clientHeight) return up;
  }
  return null;
}

export function reveal(el: Element | null | undefined): void {
  if (!(el instanceof HTMLElement)) return;
  const scroller = scroller_of(el);
  // Both boxes in the same (zoomed) pixels, whatever the root's zoom.
  const frame = scroller ? scroller.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
  if (!needs_reveal(el.getBoundingClientRect(), frame)) return;
  // A box taller than the frame shows from its top.
  el.scrollIntoView?.({ block: "nearest" });
}
