// Run in the window's page by the window tests (TP_PAGE_CHECK names this
// file). Ctrl+Shift+F12 asks for a report, which the program writes to its
// standard output as one line "tp-check <json>" once the page has held
// still: the UI scale, the page's width, the arrangement steps the page
// chose, which screen shows, how its main boxes stand to one another, every
// visible, enabled control that a click at its centre would miss, and the
// centres of the controls the test goes on by, in the window's pixels.
// "tp-ready" comes first, as soon as the page can take the request.
(() => {
  "use strict";
  const BOXES = {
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

  const screen = () => {
    if (document.querySelector(".gd-live")) return "gameday-live";
    if (document.querySelector(".gd-pregame")) return "gameday-pregame";
    if (document.querySelector(".lineup-order-panel")) return "lineup";
    return "other";
  };

  const name = (el) =>
    `${el.tagName.toLowerCase()}${[...el.classList].map((c) => `.${c}`).join("")}`;

  // For each pair of the screen's boxes: side by side, one above the other,
  // or overlapping.
  const relations = (selectors) => {
    const boxes = selectors
      .map((sel) => [sel, document.querySelector(sel)])
      .filter(([, el]) => el && el.checkVisibility())
      .map(([sel, el]) => [sel, el.getBoundingClientRect()]);
    const found = [];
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

  const controls = () =>
    [
      ...document.querySelectorAll(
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

  // The browser journeys' reach check: a control's centre lies in sight
  // (one a scrolling frame holds out of view is reached by scrolling) and a
  // click there lands on it or inside it. A notice, an open popover, a play's
  // banner or a table's sticky head may lie over one for a while.
  const out_of_reach = () => {
    const found = [];
    const scrolls = (v) => v === "auto" || v === "scroll";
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
    for (const el of controls()) {
      const box = el.getBoundingClientRect();
      const x = (box.left + box.right) / 2;
      const y = (box.top + box.bottom) / 2;
      let cut = null;
      let scrolled = false;
      for (
        let up = el.parentElement;
        up && !cut && !scrolled;
        up = up.parentElement
      ) {
        const style = getComputedStyle(up);
        if (style.overflowX === "visible" && style.overflowY === "visible")
          continue;
        const frame = up.getBoundingClientRect();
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
        if ((out_x && !page_scrolls.x) || (out_y && !page_scrolls.y))
          cut = "past the window's edge";
        else if (out_x || out_y) scrolled = true;
      }
      if (!cut && !scrolled) {
        const hit = document.elementFromPoint(x, y);
        if (hit === el || el.contains(hit) || passed_over(hit, el)) continue;
        cut = `under ${hit ? name(hit) : "nothing"}`;
      }
      if (!cut) continue;
      const label = (
        el.getAttribute("aria-label") ||
        el.textContent ||
        el.title ||
        name(el)
      )
        .replace(/\s+/g, " ")
        .trim();
      found.push(`"${label.slice(0, 40)}" ${cut}`);
    }
    return found;
  };

  const scale = () => Number(localStorage.getItem("tovrane.uiScale") ?? 1);

  // The centres the test clicks, in the window's pixels: the view's zoom
  // lays each CSS pixel on `scale` of them.
  const targets = () => {
    const at = {};
    const put = (key, el) => {
      if (!el || at[key]) return;
      const box = el.getBoundingClientRect();
      if (box.width < 1) return;
      at[key] = [
        Math.round(((box.left + box.right) / 2) * scale()),
        Math.round(((box.top + box.bottom) / 2) * scale()),
      ];
    };
    for (const el of document.querySelectorAll(
      'nav[aria-label="Navigation"] button',
    ))
      put(`nav ${el.textContent.replace(/\s+/g, " ").trim()}`, el);
    for (const el of controls()) {
      const text = el.textContent.replace(/\s+/g, " ").trim();
      if (text === "Play Ball" || text === "Continue") put(text, el);
    }
    return at;
  };

  const report = () => ({
    scale: scale(),
    width: innerWidth,
    step: document.documentElement.dataset.narrow ?? null,
    screen: screen(),
    relations: relations(BOXES[screen()] ?? []),
    unreachable: out_of_reach(),
  });

  // Still once the same report comes twice a quarter second apart, with no
  // skeleton shimmering and no ball in flight; up to ten seconds, then the
  // report goes as it stands and says so.
  const still_report = async () => {
    const start = performance.now();
    let last = "";
    for (;;) {
      const busy =
        document.querySelector(".skeleton, .gd-ball, .gd-banner") !== null;
      const now = JSON.stringify(report());
      const still = !busy && now === last;
      if (still || performance.now() - start > 10000) {
        window.webkit.messageHandlers.check.postMessage(
          `tp-check ${JSON.stringify({ still, ...JSON.parse(now), targets: targets() })}`,
        );
        return;
      }
      last = now;
      await new Promise((done) => setTimeout(done, 250));
    }
  };

  window.webkit.messageHandlers.check.postMessage("tp-ready");
  window.addEventListener(
    "keydown",
    (event) => {
      if (event.key !== "F12" || !event.ctrlKey || !event.shiftKey) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      still_report();
    },
    true,
  );
})();
