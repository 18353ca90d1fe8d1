// The layout checks a page runs on itself, one copy for both hosts: the
// browser journeys evaluate this file in the page (support.mjs), the window
// tests have the window run it ahead of page_check.js. A plain script, not a
// module: the window adds it as a user script.
// eslint-disable-next-line no-unused-vars
var tpInPage = (() => {
  "use strict";

  // The boxes whose arrangement is checked on each screen, in order.
  const boxes = {
    "gameday-live": [
      ".gd-linescore-row",
      ".gd-board",
      ".gd-side",
      ".gd-field",
      ".gd-matchup",
      ".gd-pace",
      ".gd-dugout",
    ],
    "gameday-pregame": [
      ".gd-pregame-ours",
      ".gd-pregame-theirs",
      ".page-header",
    ],
    lineup: [
      ".lineup-summary",
      ".lineup-order-panel",
      ".lineup-field-panel",
      ".lineup-next",
      ".lineup-detail",
    ],
  };

  const name = (el) =>
    `${el.tagName.toLowerCase()}${[...el.classList].map((c) => `.${c}`).join("")}`;

  // How the visible ones of `selectors` stand to one another: for each pair,
  // side by side, one above the other, or overlapping. Two layouts with the
  // same answer have the same arrangement, whatever their sizes.
  const arrangement = (selectors) => {
    const found = [];
    const boxes = selectors
      .map((sel) => [sel, document.querySelector(sel)])
      .filter(([, el]) => el && el.checkVisibility())
      .map(([sel, el]) => [sel, el.getBoundingClientRect()]);
    for (let i = 0; i < boxes.length; i++)
      for (let j = i + 1; j < boxes.length; j++) {
        const [a, ra] = boxes[i];
        const [b, rb] = boxes[j];
        const apart_x = ra.right <= rb.left + 1 || rb.right <= ra.left + 1;
        const apart_y = ra.bottom <= rb.top + 1 || rb.bottom <= ra.top + 1;
        const how = apart_x
          ? ra.left < rb.left
            ? "left of"
            : "right of"
          : apart_y
            ? ra.top < rb.top
              ? "above"
              : "below"
            : "over";
        found.push(`${a} ${how} ${b}`);
      }
    return found;
  };

  // The visible, enabled buttons, links and tabs within `root`.
  const controls = (root = document) =>
    [
      ...root.querySelectorAll(
        'button, a[href], [role="button"], [role="link"], [role="tab"]',
      ),
    ].filter((el) => {
      if (el.disabled || el.getAttribute("aria-disabled") === "true")
        return false;
      if (el.closest('[inert], [aria-hidden="true"]')) return false;
      if (
        !el.checkVisibility({ opacityProperty: true, visibilityProperty: true })
      )
        return false;
      const box = el.getBoundingClientRect();
      return box.width >= 1 && box.height >= 1;
    });

  // Buttons, links and tabs the user cannot press: each visible, enabled one
  // must take a click at its centre, so its centre lies in sight (a frame
  // that clips without scrolling, or the window's edge, cuts it off for good)
  // and nothing else lies over it there. One a scrolling frame holds out of
  // view is reached by scrolling; a notice over one is the journeys'
  // noticesOver's to name. Each found names the control and what stands in
  // its way.
  const outOfReach = () => {
    const found = [];
    const label = (el) =>
      (el.getAttribute("aria-label") || el.textContent || el.title || name(el))
        .replace(/\s+/g, " ")
        .trim()
        .slice(0, 40);
    const scrolls = (v) => v === "auto" || v === "scroll";
    // What may lie over a control for a while: a notice, a popover the
    // journey opened for its shot, a play's banner on Game Day's field (it
    // lives two seconds at most), and a table's sticky head over one of its
    // rows scrolled under it (the frame scrolls it back).
    const passed_over = (hit, el) => {
      if (!hit) return false;
      const over = hit.closest(
        '.toasts, [role="dialog"], [role="listbox"], .gd-banner',
      );
      if (over && !over.contains(el)) return true;
      const head = hit.closest("thead");
      if (!head?.parentElement.contains(el)) return false;
      for (let up = hit; up !== head.parentElement; up = up.parentElement)
        if (getComputedStyle(up).position === "sticky") return true;
      return false;
    };
    const root = document.scrollingElement;
    const page_scrolls = {
      x: root.scrollWidth > root.clientWidth + 1,
      y: root.scrollHeight > root.clientHeight + 1,
    };
    // An open modal dialog is all the user can press until it closes.
    const modal = [...document.querySelectorAll('[aria-modal="true"]')].find(
      (d) => d.checkVisibility(),
    );
    for (const el of controls(modal ?? document)) {
      const box = el.getBoundingClientRect();
      const x = (box.left + box.right) / 2;
      const y = (box.top + box.bottom) / 2;
      let cut = null;
      let scrolled = false;
      // A box pinned to the window (a dialog, a notice) stays where it is
      // however far the page scrolls: past the window's edge it is lost.
      let pinned = getComputedStyle(el).position === "fixed";
      for (
        let up = el.parentElement;
        up && !cut && !scrolled;
        up = up.parentElement
      ) {
        const style = getComputedStyle(up);
        if (style.position === "fixed") pinned = true;
        if (style.overflowX === "visible" && style.overflowY === "visible")
          continue;
        const frame = up.getBoundingClientRect();
        // A centre on the frame's very edge shows no pixel to click.
        const out_x = x < frame.left + 1 || x > frame.right - 1;
        const out_y = y < frame.top + 1 || y > frame.bottom - 1;
        if (
          (out_x && !scrolls(style.overflowX)) ||
          (out_y && !scrolls(style.overflowY))
        )
          cut = `cut off by ${name(up)}`;
        else if (out_x || out_y) scrolled = true;
      }
      if (!cut && !scrolled) {
        const out_x = x < 0 || x >= innerWidth;
        const out_y = y < 0 || y >= innerHeight;
        if (
          (out_x && (pinned || !page_scrolls.x)) ||
          (out_y && (pinned || !page_scrolls.y))
        )
          cut = "past the window's edge";
        else if (out_x || out_y) scrolled = true;
      }
      if (!cut && !scrolled) {
        const hit = document.elementFromPoint(x, y);
        if (hit === el || el.contains(hit) || passed_over(hit, el)) continue;
        cut = `under ${hit ? name(hit) : "nothing"}`;
      }
      if (cut) found.push(`"${label(el)}" ${cut}`);
    }
    return found;
  };

  return { boxes, arrangement, controls, outOfReach };
})();
