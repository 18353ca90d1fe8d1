// Run in the window's page by the window tests (TP_PAGE_CHECK names this
// file). Ctrl+Shift+F12 asks for a report, which the program writes to its
// standard output as one line "tp-check <json>" once the page has held
// still: the UI scale, the page's width, the arrangement steps the page
// chose, which screen shows, how its main boxes stand to one another, every
// visible, enabled control that a click at its centre would miss, and the
// centres of the controls the test goes on by, in the window's pixels.
// "tp-ready" comes first, as soon as the page can take the request. The
// arrangement and reach checks are the browser journeys' own, from
// ../browser/in_page.js, which the test has the window run first.
(() => {
  "use strict";
  const screen = () => {
    if (document.querySelector(".gd-live")) return "gameday-live";
    if (document.querySelector(".gd-pregame")) return "gameday-pregame";
    if (document.querySelector(".lineup-order-panel")) return "lineup";
    return "other";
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
    for (const el of tpInPage.controls()) {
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
    relations: tpInPage.arrangement(tpInPage.boxes[screen()] ?? []),
    unreachable: tpInPage.outOfReach(),
  });

  // Still once the same report comes for a whole second, a look every
  // quarter, with no skeleton shimmering and no ball in flight: longer than
  // the page takes to follow a zoom the view gives it unannounced. Up to ten
  // seconds, then the report goes as it stands and says so.
  const still_report = async () => {
    const start = performance.now();
    let last = "";
    let same = 0;
    for (;;) {
      const busy =
        document.querySelector(".skeleton, .gd-ball, .gd-banner") !== null;
      const now = JSON.stringify(report());
      same = !busy && now === last ? same + 1 : 0;
      const still = same >= 4;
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
