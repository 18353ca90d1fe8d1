import { check, SCALES, setScale, settled, SIZES } from "./support.mjs";

// Text cut short without saying so. A box that clips its text must show an
// ellipsis (or a clamp's) where it cuts, and carry the whole text in a
// title on itself or a box around it (a player's link previews him), so a
// hover reads what the cut hides; where the cut falls inside a link or a
// button, the ellipsis is the link's.
// A box that scrolls its content cuts nothing.
// Each found names the box and the text it hides. `scope` is a selector
// of the boxes to look in.
export function bareCuts(page, scope) {
  return page.evaluate((scope) => {
    const found = [];
    for (const root of document.querySelectorAll(scope))
      for (const el of [root, ...root.querySelectorAll("*")]) {
        const style = getComputedStyle(el);
        const text = el.textContent.trim();
        if (!text || el.closest("[aria-hidden='true']")) continue;
        if (el.offsetWidth === 0 || el.offsetHeight === 0) continue;
        const clamped = style.webkitLineClamp !== "none";
        const cut = clamped
          ? el.scrollHeight > el.clientHeight + 1
          : (style.overflowX === "hidden" || style.overflowX === "clip") &&
            el.scrollWidth > el.clientWidth + 1;
        if (!cut) continue;
        // An ellipsis cuts a box's own text only: text inside a button, a
        // link or another box of its own is clipped whole. So the cut must
        // not fall inside such a box: one that runs past the edge needs the
        // ellipsis itself.
        const own = [...el.childNodes].some(
          (n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim(),
        );
        const edge = el.getBoundingClientRect().right;
        const inside = [...el.querySelectorAll("*")].find(
          (d) =>
            (getComputedStyle(d).display !== "inline" ||
              d.matches("button, input, select")) &&
            d.textContent.trim() &&
            d.getBoundingClientRect().right > edge + 1,
        );
        const marked =
          clamped || (style.textOverflow === "ellipsis" && own && !inside);
        // A player's link previews him on hover, his whole name with him.
        const hovered =
          el.closest(".player-link") !== null ||
          (el.closest("[title]")?.getAttribute("title") ?? "").includes(text);
        if (!marked || !hovered)
          found.push(
            `${el.tagName.toLowerCase()}.${[...el.classList].join(".")} "${text}"${marked ? "" : inside ? ` without an ellipsis (cut inside ${inside.tagName.toLowerCase()}.${[...inside.classList].join(".")})` : " without an ellipsis"}${hovered ? "" : " without its text on hover"}`,
          );
      }
    return found;
  }, scope);
}

// Text from `mark` to the end of its line that a clipping box around it
// hides, even in part: the figure a card exists to show. Each found names
// the text.
export function hiddenFigures(page, scope, mark) {
  return page.evaluate(
    ([scope, mark]) => {
      const found = [];
      for (const root of document.querySelectorAll(scope)) {
        const texts = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        for (let node; (node = texts.nextNode());) {
          const at = node.textContent.indexOf(mark);
          if (at < 0) continue;
          const range = document.createRange();
          range.setStart(node, at);
          range.setEnd(node, node.textContent.length);
          const box = range.getBoundingClientRect();
          for (let up = node.parentElement; up; up = up.parentElement) {
            if (getComputedStyle(up).overflowX === "visible") continue;
            const frame = up.getBoundingClientRect();
            if (box.right > frame.right + 1 || box.left < frame.left - 1) {
              found.push(`"${node.parentElement.textContent.trim()}"`);
              break;
            }
          }
        }
      }
      return found;
    },
    [scope, mark],
  );
}

// Checks `scope` for bare cuts at both window sizes and both scales the
// layout check uses, and with `whole` for text from that mark on hidden in
// part, then puts the page back as it stood, at its scale.
export async function checkCuts(page, scope, what, { whole = null } = {}) {
  const was = page.viewportSize();
  const scaled = await page.evaluate(() =>
    Number(localStorage.getItem("tovrane.uiScale") ?? 1),
  );
  for (const size of SIZES)
    for (const scale of SCALES) {
      await page.setViewportSize(size);
      await setScale(page, scale);
      await settled(page);
      const bare = await bareCuts(page, scope);
      check(
        bare.length === 0,
        `${what} at ${size.width}x${size.height} and ${scale * 100} % cuts text only with an ellipsis and its whole text on hover${bare.length ? `: ${bare.join(", ")}` : ""}`,
      );
      if (whole === null) continue;
      const hidden = await hiddenFigures(page, scope, whole);
      check(
        hidden.length === 0,
        `${what} at ${size.width}x${size.height} and ${scale * 100} % show every figure from "${whole}" on whole${hidden.length ? `: ${hidden.join(", ")}` : ""}`,
      );
    }
  await setScale(page, scaled);
  await page.setViewportSize(was);
}
