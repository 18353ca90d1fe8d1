// What every browser journey does the same way: start the loopback bridge on a
// fresh data folder, open Chromium on its page, call commands through the
// page's own key, watch for console errors and failed requests, take
// screenshots, and tear everything down whatever happened. Every bound a
// journey puts on a wait scales by the test script's time factor.
import { spawn } from "node:child_process";
import {
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  utimesSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { runInNewContext } from "node:vm";
import { chromium } from "playwright-core";
import { preparedSave, SAVE_SEED } from "./prepared_saves.mjs";

// The layout checks the page runs on itself (in_page.js, which the window
// tests run in the window too), and the boxes each checked screen arranges.
const IN_PAGE = readFileSync(new URL("./in_page.js", import.meta.url), "utf8");
export const BOXES = (() => {
  const scope = {};
  runInNewContext(IN_PAGE, scope);
  return scope.tpInPage.boxes;
})();

// Runs in_page.js's `fn` on `args` in the page, the file evaluated first: a
// page loaded afresh has not got it.
function inPage(page, fn, ...args) {
  return page.evaluate(
    `${IN_PAGE}\ntpInPage.${fn}(...${JSON.stringify(args)});`,
  );
}

// A journey waits on what it can see, never for a fixed time; where a wait
// needs a bound, the bound is the time an idle machine needs with room to
// spare, times TP_TEST_TIME_FACTOR. scripts/test sets the factor; unset, it
// is 4, enough for a busy two-core machine.
export const TIME_FACTOR = (() => {
  const raw = process.env.TP_TEST_TIME_FACTOR;
  if (raw === undefined || raw === "") return 4;
  const factor = Number(raw);
  if (!(factor > 0))
    throw new Error(`TP_TEST_TIME_FACTOR must be a positive number: ${raw}`);
  return factor;
})();
export const bound = (ms) => Math.round(ms * TIME_FACTOR);

// Polls `test` (sync or async) until it answers true, for up to `ms` times
// the factor; fails naming `what`.
export async function until(what, test, ms = 15000) {
  const deadline = Date.now() + bound(ms);
  for (;;) {
    if (await test()) return;
    if (Date.now() > deadline)
      throw new Error(`timed out after ${bound(ms)} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Opens the select behind `trigger` and picks `option` (a name, or a pattern)
// from its list `list`. The list closes when the page moves under it (a
// notice docking, a screen reloading), so a pick that finds the list gone
// opens it again, until the list has closed on the pick.
export async function pick(page, trigger, list, option) {
  const listbox = page.getByRole("listbox", { name: list });
  const choice = listbox
    .getByRole(
      "option",
      typeof option === "string"
        ? { name: option, exact: true }
        : { name: option },
    )
    .first();
  await until(`${option} picked from the ${list} list`, async () => {
    if ((await listbox.count()) === 0)
      await trigger.click({ timeout: bound(15000) });
    const picked = await choice.click({ timeout: bound(2000) }).then(
      () => true,
      () => false,
    );
    return picked && (await listbox.count()) === 0;
  });
}

// The page holds still: no animation or transition running, and two frames
// drawn since, so a screenshot or a measurement sees the screen as it rests.
export async function settled(page) {
  await page.waitForFunction(
    () =>
      document
        .getAnimations()
        .every(
          (a) =>
            a.playState !== "running" ||
            a.effect?.getTiming().iterations === Infinity,
        ),
    null,
    { timeout: bound(15000) },
  );
  await page.evaluate(
    () =>
      new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(() => resolve())),
      ),
  );
}

// The window's two sizes: the one it opens at and the smallest it allows.
export const SIZES = [
  { width: 1400, height: 900 },
  { width: 1024, height: 680 },
];

export function check(condition, text) {
  if (!condition) throw new Error(text);
  console.log(`ok - ${text}`);
}

// Starts the bridge on `data` and answers it with its page address. Without
// a `key` the bridge draws its own, as the desktop program does. The bridge's
// output keeps being read afterwards: a closed pipe would end it at its next
// line. `bridge.exited` settles with its exit code.
export async function startBridge(bridgePath, data, key = null) {
  const bridge = spawn(
    bridgePath,
    key === null ? [] : [`--test-invoke-key=${key}`],
    {
      env: { ...process.env, XDG_DATA_HOME: data, TP_SAVE_SEED: SAVE_SEED },
      stdio: ["ignore", "pipe", "inherit"],
    },
  );
  bridge.exited = new Promise((resolve) =>
    bridge.on("exit", (code) => resolve(code)),
  );
  // A journey that dies before its clean-up (an uncaught error) must not
  // leave the bridge behind: it holds the test's output open, and ctest
  // would wait for it until the test's time-out.
  const stop = () => bridge.kill();
  process.on("exit", stop);
  bridge.once("exit", () => process.off("exit", stop));
  const url = await new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(
      () =>
        reject(
          new Error(
            `the bridge printed no address within ${bound(30000) / 1000} s: ${out}`,
          ),
        ),
      bound(30000),
    );
    const done = (settle, value) => {
      clearTimeout(timer);
      bridge.stdout.off("data", read);
      bridge.stdout.resume();
      settle(value);
    };
    const read = (chunk) => {
      out += chunk;
      const found = /(http:\/\/127\.0\.0\.1:\d+\/#key=\S+)/.exec(out);
      if (found) done(resolve, found[1]);
    };
    bridge.stdout.setEncoding("utf8");
    bridge.stdout.on("data", read);
    bridge.once("error", (error) =>
      done(reject, new Error(`the bridge did not start: ${error.message}`)),
    );
    bridge.once("exit", (code) =>
      done(
        reject,
        new Error(
          `the bridge ended with ${code} before printing its address: ${out}`,
        ),
      ),
    );
  });
  return { bridge, url };
}

// One command through the page, as the interface sends it: [status, body text].
export async function callRaw(page, command, args = {}) {
  return page.evaluate(
    async ([command, args]) => {
      const hex = (text) =>
        [...new TextEncoder().encode(text)]
          .map((b) => b.toString(16).padStart(2, "0"))
          .join("");
      const res = await fetch("/invoke", {
        method: "POST",
        headers: {
          "Content-Type": "application/json",
          "X-Tovrane-Key": hex(window.__TOVRANE_BRIDGE__.key),
        },
        body: JSON.stringify({ command, args }),
      });
      return [res.status, await res.text()];
    },
    [command, args],
  );
}

// The parsed answer; a refusal throws with the command's name and its text.
export async function call(page, command, args = {}) {
  const [status, body] = await callRaw(page, command, args);
  if (status !== 200) throw new Error(`${command}: ${body}`);
  return JSON.parse(body);
}

// Every toast the page shows is kept with its text: a toast lives a few
// seconds, and on a busy machine a wait begun after the click can start
// after it has gone. Installed before the page loads (see journey).
export function keepToasts(page) {
  return page.addInitScript(() => {
    window.__toastsShown = [];
    const note = (node) => {
      if (!(node instanceof Element)) return;
      const found = node.matches(".toast")
        ? [node]
        : [...node.querySelectorAll(".toast")];
      for (const t of found) window.__toastsShown.push(t.textContent ?? "");
    };
    new MutationObserver((changes) => {
      for (const c of changes) c.addedNodes.forEach(note);
    }).observe(document, { childList: true, subtree: true });
  });
}

// Waits until a toast holding `text` (a string or a RegExp) has been shown,
// even if it has gone since, and answers its whole text. The toasts up to
// the one found are used up, so a later wait cannot take an earlier toast.
export async function toastShown(page, text, ms = 15000) {
  const wanted =
    text instanceof RegExp
      ? { source: text.source, flags: text.flags }
      : { plain: text };
  const handle = await page.waitForFunction(
    (w) => {
      const shown = window.__toastsShown ?? [];
      const at = shown.findIndex((t) =>
        w.plain !== undefined
          ? t.includes(w.plain)
          : new RegExp(w.source, w.flags).test(t),
      );
      return at < 0 ? null : shown.splice(0, at + 1)[at];
    },
    wanted,
    { timeout: bound(ms) },
  );
  return handle.jsonValue();
}

const pending = new WeakMap();
// Per page, how many times the journey has left or reloaded it (see
// leavePage), and how many of those the page in the window has come after.
const departures = new WeakMap();

// Whether a request that failed is the journey's own doing rather than the
// page's fault: `sentBy` is the count of departures the page that sent it
// came after, `left` the count the journey has started. Only an abort
// counts, and only of a request a page the journey then left had sent: the
// browser drops what that page still had on its way. The page itself never
// cancels a call, so any other abort, like every other failure, is a fault.
export function failureExcused({ error, sentBy, left }) {
  return error === "net::ERR_ABORTED" && sentBy < left;
}

// Waits until the page has no call in flight, for long enough to be sure;
// a wait that times out names the calls still unanswered.
export async function callsAnswered(page) {
  const open = pending.get(page);
  const named = () =>
    [...open]
      .map((r) => JSON.parse(r.postData() ?? "{}").command ?? r.url())
      .join(", ");
  await until(
    { toString: () => `the page's calls to be answered (${named()})` },
    async () => {
      if (open.size !== 0) return false;
      await new Promise((resolve) => setTimeout(resolve, 200));
      return open.size === 0;
    },
  );
}

// Leaves or reloads the page by `go` (e.g. () => page.reload()) once its
// calls are answered, as a player's page would be left between screens; a
// call the page sends in the last moment and the browser then drops is no
// fault of the page (see failureExcused).
export async function leavePage(page, go) {
  await callsAnswered(page);
  departures.get(page).left += 1;
  return go();
}

// Closes the open save from the main menu, as a player would: a screen of
// the save left open could still send a read after the close (the answer to
// one read asks for the next, sooner or later on a busy machine), answered
// "no save open" and logged as a failed request, though no player could close
// a save from under his own screen.
export async function closeSave(page) {
  await leavePage(page, () => page.reload());
  await page
    .getByRole("region", { name: "New game", exact: true })
    .waitFor({ timeout: bound(15000) });
  await callsAnswered(page);
  return call(page, "close_save");
}

// Collects what the user would never see but a journey must not produce.
export function watch(page) {
  const problems = [];
  // The page's calls still unanswered, so a journey can close the save
  // between screens without cutting one of them off (see closeSave).
  const open = new Set();
  pending.set(page, open);
  const gone = { left: 0, shown: 0 };
  departures.set(page, gone);
  page.on(
    "framenavigated",
    (f) => f === page.mainFrame() && (gone.shown = gone.left),
  );
  const sent = new WeakMap();
  const counted = (r) => r.url().endsWith("/invoke");
  page.on("request", (r) => {
    sent.set(r, gone.shown);
    if (counted(r)) open.add(r);
  });
  // Answered once its answer arrives: the body of one the page never reads
  // may never count as finished.
  page.on("response", (r) => open.delete(r.request()));
  for (const done of ["requestfinished", "requestfailed"])
    page.on(done, (r) => open.delete(r));
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on(
    "console",
    (m) => m.type() === "error" && problems.push(`console: ${m.text()}`),
  );
  page.on("requestfailed", (r) => {
    const error = r.failure()?.errorText ?? "";
    const excused = failureExcused({
      error,
      sentBy: sent.get(r) ?? gone.left,
      left: gone.left,
    });
    if (!excused) problems.push(`request failed: ${r.url()} ${error}`);
  });
  page.on(
    "response",
    (r) =>
      r.status() >= 400 &&
      !r.url().endsWith("/invoke") &&
      problems.push(`HTTP ${r.status()}: ${r.url()}`),
  );
  return {
    problems,
    // Checks none arrived since the last call, naming the screen.
    clean(screen) {
      const seen = problems.splice(0);
      check(
        seen.length === 0,
        `${screen}: no console error or failed request${seen.length ? ` (${seen.join("; ")})` : ""}`,
      );
    },
  };
}

// What scrolls sideways at the window's current size: the page itself, or
// any box wider than it lets its content be. A screen that fits has none.
export function sidewaysScroll(page) {
  return page.evaluate(() => {
    const found = [];
    const root = document.scrollingElement;
    if (root.scrollWidth > root.clientWidth + 1)
      found.push(`the page (${root.scrollWidth} > ${root.clientWidth})`);
    for (const el of document.querySelectorAll("*")) {
      // A frame made to scroll its own content sideways says so.
      if (el.hasAttribute("data-scrolls-sideways")) continue;
      const x = getComputedStyle(el).overflowX;
      if (
        (x === "auto" || x === "scroll") &&
        el.scrollWidth > el.clientWidth + 1
      )
        found.push(
          `.${[...el.classList].join(".")} (${el.scrollWidth} > ${el.clientWidth})`,
        );
    }
    return found;
  });
}

// Boxes that run past the column they stand in: an element wider than its
// parent (a table past its page column, a row past its card) lies under the
// neighbouring pane or over the next column, and what it hides no scroll
// bar brings back. Each found names the element, its column and by how much.
// The part that runs past must be seen to count: a box cut off by a frame
// that clips or scrolls (a marquee in its window, a track in a hidden box) is
// the frame's own doing, and a frame that scrolls sideways is what
// sidewaysScroll is for. A box placed on its own (absolute or fixed: a pop-
// over, a badge on a corner) has no column to run past; what it holds does.
export function spills(page) {
  return page.evaluate(() => {
    const found = [];
    const name = (el) =>
      `${el.tagName.toLowerCase()}${[...el.classList].map((c) => `.${c}`).join("")}`;
    const placed = (el) => {
      const p = getComputedStyle(el).position;
      return p === "absolute" || p === "fixed";
    };
    // What shows of a box sideways: cut by every frame above it that clips
    // or scrolls, and by the window.
    const seen = (el, left, right) => {
      let l = Math.max(left, 0);
      let r = Math.min(right, innerWidth);
      for (let up = el.parentElement; up; up = up.parentElement) {
        if (getComputedStyle(up).overflowX === "visible") continue;
        const box = up.getBoundingClientRect();
        l = Math.max(l, box.left);
        r = Math.min(r, box.right);
      }
      return r - l;
    };
    // The box an element stands in: a parent drawn as its contents alone
    // has no box of its own.
    const columnOf = (el) => {
      let up = el.parentElement;
      while (up && getComputedStyle(up).display === "contents")
        up = up.parentElement;
      return up;
    };
    const runs = (el) => {
      const parent = columnOf(el);
      if (!parent || placed(el) || el.closest("svg")) return null;
      if (getComputedStyle(parent).overflowX !== "visible") return null;
      const box = el.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return null;
      const column = parent.getBoundingClientRect();
      const right = box.right - column.right;
      const left = column.left - box.left;
      if (right <= 1 && left <= 1) return null;
      // Only the part outside the column counts, and only as far as it shows.
      const out = Math.max(
        right > 1 ? seen(el, column.right, box.right) : 0,
        left > 1 ? seen(el, box.left, column.left) : 0,
      );
      return out > 1
        ? { parent, out: Math.round(Math.max(right, left)) }
        : null;
    };
    for (const el of document.body.querySelectorAll("*")) {
      const spill = runs(el);
      // The outermost box that runs past names the fault; what it holds
      // runs past with it.
      if (!spill || runs(spill.parent)) continue;
      found.push(`${name(el)} runs ${spill.out} px past ${name(spill.parent)}`);
    }
    return found;
  });
}

// Notices lying over something the user must reach (a table, the header's
// actions, the Game Day dugout) or pushing a pane's foot out of view. Each
// found names what is out of reach.
export function noticesOver(page) {
  return page.evaluate(() => {
    const found = [];
    // What shows of a box: a page scrolled under the frame's edge is hidden there.
    const shown = (el) => {
      const r = el.getBoundingClientRect();
      const box = {
        left: Math.max(r.left, 0),
        top: Math.max(r.top, 0),
        right: Math.min(r.right, innerWidth),
        bottom: Math.min(r.bottom, innerHeight),
      };
      // Every box that scrolls or clips its content cuts what shows of it.
      for (let up = el.parentElement; up; up = up.parentElement) {
        const style = getComputedStyle(up);
        if (style.overflowX === "visible" && style.overflowY === "visible")
          continue;
        const clip = up.getBoundingClientRect();
        box.left = Math.max(box.left, clip.left);
        box.top = Math.max(box.top, clip.top);
        box.right = Math.min(box.right, clip.right);
        box.bottom = Math.min(box.bottom, clip.bottom);
      }
      return {
        ...box,
        width: box.right - box.left,
        height: box.bottom - box.top,
      };
    };
    const boxes = (selector) =>
      [...document.querySelectorAll(selector)]
        .map((el) => [el, shown(el)])
        .filter(([, r]) => r.width > 0 && r.height > 0);
    const meets = (a, b) =>
      a.left < b.right &&
      b.left < a.right &&
      a.top < b.bottom &&
      b.top < a.bottom;
    for (const [notice, n] of boxes(".toast")) {
      for (const [thing, t] of boxes(
        'table, .page-actions, .gd-dugout, .stat-tile, [class*="card"]',
      )) {
        if (meets(n, t))
          found.push(
            `"${notice.querySelector("strong")?.textContent ?? "a notice"}" over ${thing.tagName.toLowerCase()}.${[...thing.classList].join(".")}`,
          );
      }
    }
    // Nor over any of the page's controls, its last ones at the foot of the
    // frame too: a held notice (a phase's hint) would cover them for good.
    const notices = boxes(".toast");
    for (const el of document.querySelectorAll(
      '.frame-content :is(button, a[href], [role="button"], [role="tab"])',
    )) {
      const c = shown(el);
      if (c.width <= 0 || c.height <= 0) continue;
      const over = notices.find(([, n]) => meets(n, c));
      if (over)
        found.push(
          `"${over[0].querySelector("strong")?.textContent ?? "a notice"}" over "${(el.getAttribute("aria-label") || el.textContent).trim().slice(0, 40)}"`,
        );
    }
    // A pane's foot pushed under the frame's edge by the notices' dock is
    // as far out of reach as one covered.
    for (const foot of document.querySelectorAll(".detail-foot")) {
      const whole = foot.getBoundingClientRect().height;
      const seen = shown(foot).height;
      if (whole > 0 && seen < whole - 1)
        found.push(
          `a pane's foot cut at the frame's edge (${Math.max(0, Math.round(seen))} of ${Math.round(whole)} px shown)`,
        );
    }
    return found;
  });
}

// Buttons, links and tabs the user cannot press, each named with what
// stands in its way (in_page.js says when one is in reach); a notice over one
// is noticesOver's to name.
export function outOfReach(page) {
  return inPage(page, "outOfReach");
}

// Sliders the user cannot work: a track no wider than its knob can travel,
// or a value pushed onto a line of its own. Each found names the slider.
export function crampedSliders(page) {
  return page.evaluate(() => {
    const found = [];
    for (const input of document.querySelectorAll(
      '.slider input[type="range"]',
    )) {
      const slider = input.closest(".slider");
      const name =
        slider.querySelector(".slider-label")?.textContent ?? "a slider";
      const track = input.getBoundingClientRect();
      if (track.width === 0) continue;
      // The kit's knob; the browser answers no size for the pseudo-element.
      const knob = 16;
      // The knob's centre keeps 10 pixels from either end.
      if (track.width - 20 < knob)
        found.push(`${name}: track narrower than its knob`);
      const value = slider.querySelector(".slider-value");
      if (value) {
        const style = getComputedStyle(value);
        const height = parseFloat(style.lineHeight);
        const line = Number.isFinite(height)
          ? height
          : parseFloat(style.fontSize) * 1.3;
        const lines = value.getBoundingClientRect().height / line;
        if (lines > 1.5) found.push(`${name}: value wraps`);
      }
    }
    return found;
  });
}

// Whether all of `locator`'s box shows in the page's scrolling frame as it
// stands, without a scroll.
export const inSight = (locator) =>
  locator.evaluate((el) => {
    const box = el.getBoundingClientRect();
    const frame = el.closest(".frame-content").getBoundingClientRect();
    return box.top >= frame.top - 1 && box.bottom <= frame.bottom + 1;
  });

export const nav = (page, name) =>
  page
    .getByRole("navigation", { name: "Navigation" })
    .getByRole("button", { name, exact: true });
// Opens `name` from the navigation with one click and waits for its page's
// heading.
export async function visit(page, name) {
  await nav(page, name).click({ timeout: bound(15000) });
  await page
    .getByRole("heading", { name, level: 1 })
    .waitFor({ timeout: bound(15000) });
}
// Presses the view `name` of the tab group `group` and waits until the
// group shows it chosen, so that a press a render swallowed fails here, by
// name, and not later on what the view should have drawn.
export async function chooseView(group, name) {
  const tab = group.getByRole("button", { name, exact: true });
  await tab.click({ timeout: bound(15000) });
  await until(
    `the ${name} view to be chosen`,
    async () => (await tab.getAttribute("aria-pressed")) === "true",
  );
}
export const headerAction = (page, name) =>
  page.locator(".page-actions").getByRole("button", { name, exact: true });

// Waits until the header action `name` stands and can be pressed. A sim's
// next action shows as soon as the days are played, but stays locked while
// the shell reads the schedule again and shows the result's notice: a check
// made while it is locked can run before that notice has come.
export async function actionReady(page, name, ms = 60000) {
  const action = headerAction(page, name);
  await action.waitFor({ timeout: bound(ms) });
  await until(`${name} to be pressable`, () => action.isEnabled(), ms);
}

// Presses Start Season and, where unused training picks ask for a second
// press, its confirmation; done once the season's first action (`next`)
// stands or the confirmation is pressed.
export async function startSeason(page, next = "Sim Week 1") {
  await headerAction(page, "Start Season").click({ timeout: bound(30000) });
  const confirm = page
    .locator(".page-actions")
    .getByRole("button", { name: /^Start With \d+ Picks? Unused$/ });
  await confirm
    .or(headerAction(page, next))
    .first()
    .waitFor({ timeout: bound(60000) });
  if (await confirm.count()) await confirm.click();
}

// Picks the entry that starts with `entry` from the header's "More sims"
// menu. The header's actions are drawn again when the phase's facts come in,
// which closes a menu already open: `pick` opens it again.
export const moreSims = (page, entry) =>
  pick(
    page,
    page.locator(".page-actions").getByRole("button", { name: "More sims" }),
    "More sims",
    new RegExp(`^${entry}`),
  );

// Presses the header's "End Week {n}", then its "End With … Unused" when the
// staff still has pitches or scoutings, so the week ends either way.
export async function endWeek(page, n) {
  // The week either ends at once (the end-week answer comes) or the page
  // asks first (its confirm appears): whichever happens first.
  const ended = page.waitForResponse(
    (r) =>
      r.url().endsWith("/invoke") &&
      JSON.parse(r.request().postData() ?? "{}").command ===
        "end_recruiting_week",
    { timeout: bound(60000) },
  );
  ended.catch(() => undefined);
  await headerAction(page, `End Week ${n}`).click({ timeout: bound(30000) });
  const sure = page
    .locator(".page-actions")
    .getByRole("button", { name: /^End With .* Unused$/ });
  const asked = await Promise.race([
    sure.waitFor({ timeout: bound(60000) }).then(() => true),
    ended.then(() => false),
  ]);
  if (asked) await sure.click({ timeout: bound(30000) });
  await ended;
}

// Back to the main menu and into the most recent save; done once the game
// shell stands, so the save is open for the next command.
export async function openSave(page) {
  await leavePage(page, () => page.reload());
  const continued = page.getByRole("region", { name: "Continue", exact: true });
  await continued
    .getByRole("button", { name: "Continue" })
    .click({ timeout: bound(15000) });
  await page
    .getByRole("navigation", { name: "Navigation" })
    .waitFor({ timeout: bound(15000) });
}

// A new save on the built-in universe coached at `programId` (the first
// program when absent), made by commands and opened in the interface.
export async function newSave(page, name, programId = null) {
  await call(page, "create_save", { name, universe: null, rules: null });
  const programs = await call(page, "list_programs");
  const program =
    programId === null ? programs[0] : programs.find((p) => p.id === programId);
  if (!program)
    throw new Error(`newSave: the universe has no program ${programId}`);
  await call(page, "choose_program", {
    programId: program.id,
    firstName: "Pat",
    lastName: "Quinn",
    recruiting: 34,
    scouting: 33,
    development: 33,
  });
  await call(page, "close_save");
  await openSave(page);
  return program;
}

// Opens the save the journey's `saves` option copied in (the newest, when
// there are several) and answers its game state and the user's program as
// list_programs gives it.
export async function openPrepared(page) {
  await openSave(page);
  const state = await call(page, "game_state");
  const program = (await call(page, "list_programs")).find(
    (p) => p.id === state.user_program_id,
  );
  return { state, program };
}

// The UI scales a screen's layout is checked at: as the game opens, and the
// largest it offers.
export const SCALES = [1, 1.3];

// The UI scale the page stands at.
export async function scaleOf(page) {
  return page.evaluate(() =>
    Number(localStorage.getItem("tovrane.uiScale") ?? 1),
  );
}

// Sets the UI scale as the player does, with the game's Ctrl+0, Ctrl+= and
// Ctrl+- keys (no reload), and waits until it has taken.
export async function setScale(page, scale) {
  const steps = { 0.9: -1, 1: 0, 1.15: 1, 1.3: 2 }[scale];
  if (steps === undefined) throw new Error(`setScale: no step to ${scale}`);
  if ((await scaleOf(page)) === scale) return;
  await page.keyboard.press("Control+0");
  for (let i = 0; i < Math.abs(steps); i++)
    await page.keyboard.press(steps > 0 ? "Control+Equal" : "Control+Minus");
  await page.waitForFunction(
    (s) => Number(localStorage.getItem("tovrane.uiScale") ?? 1) === s,
    scale,
    { timeout: bound(5000) },
  );
  await settled(page);
}

// The layout check of one screen as it stands: no notice over what the user
// must reach, no box past its column, no cramped slider, every control in
// reach, and with `fits` nothing scrolling sideways (the shot at `path`, if
// any, taken again once a late resize has fitted); with `framesScroll` a
// table may scroll sideways in its frame, the page itself not. `at` names the screen, its
// size and scale in each line.
export async function layoutCheck(
  page,
  at,
  { fits = false, path = null, framesScroll = false } = {},
) {
  const covered = await noticesOver(page);
  check(
    covered.length === 0,
    `${at} has no notice over a table, a card, a header action, the dugout or any control of the page, and every pane's foot in view${covered.length ? `: ${covered.join(", ")}` : ""}`,
  );
  const past = await spills(page);
  check(
    past.length === 0,
    `${at} keeps every box within its column${past.length ? `: ${past.join(", ")}` : ""}`,
  );
  const cramped = await crampedSliders(page);
  check(
    cramped.length === 0,
    `${at} has every slider's track wider than its knob${cramped.length ? `: ${cramped.join(", ")}` : ""}`,
  );
  const unreachable = await outOfReach(page);
  check(
    unreachable.length === 0,
    `${at} has every button, link and tab in sight and taking a click at its centre${unreachable.length ? `: ${unreachable.join(", ")}` : ""}`,
  );
  if (fits) {
    const scrolling = async () =>
      (await sidewaysScroll(page)).filter(
        (w) => !framesScroll || w.startsWith("the page"),
      );
    let wide = await scrolling();
    // A chart sized by its resize observer can lag the new size on a busy
    // machine: it gets the time a resize may take before it is called too
    // wide.
    if (wide.length > 0) {
      await until(
        "the page to fit its new size",
        async () => (wide = await scrolling()).length === 0,
        2000,
      ).catch(() => undefined);
      if (path) await page.screenshot({ path });
    }
    check(
      wide.length === 0,
      `${at} fits without scrolling sideways${wide.length ? `: ${wide.join(", ")}` : ""}`,
    );
  }
}

// How a screen's boxes (the visible ones of `selectors`, in that order) stand
// to one another, pair by pair (see in_page.js). Two layouts with the same
// answer have the same arrangement, whatever their sizes.
export function arrangement(page, selectors) {
  return inPage(page, "arrangement", selectors);
}

// Checks that `screen` at the largest scale stands arranged as at 100% on a
// window that size over the scale (1024x680 at 130% is a 788x523 page,
// 1400x900 a 1077x692 one), on both window sizes: the layout follows the
// width the page really has. Left at 100% on the last page size; the journey
// sets its size back.
export async function sameArrangement(page, screen, selectors) {
  const scale = SCALES[SCALES.length - 1];
  for (const size of SIZES) {
    await setScale(page, scale);
    await page.setViewportSize(size);
    await settled(page);
    const zoomed = await arrangement(page, selectors);
    await setScale(page, 1);
    const page_size = {
      width: Math.round(size.width / scale),
      height: Math.round(size.height / scale),
    };
    await page.setViewportSize(page_size);
    await settled(page);
    const plain = await arrangement(page, selectors);
    const differ = [
      ...zoomed.filter((r) => !plain.includes(r)).map((r) => `zoomed: ${r}`),
      ...plain.filter((r) => !zoomed.includes(r)).map((r) => `plain: ${r}`),
    ];
    check(
      differ.length === 0 && zoomed.length > 0,
      `${screen} at ${size.width}x${size.height} at ${Math.round(scale * 100)}% is arranged as at ${page_size.width}x${page_size.height} at 100%${differ.length ? `: ${differ.join(", ")}` : ""}`,
    );
  }
}

// Runs a journey: parses `<tovrane-bridge> <screenshot folder> [chromium]`,
// starts the bridge on a temporary data folder, opens the page at `viewport`
// and hands `body` the page and helpers. Exits non-zero on the first failure,
// with a screenshot of where it stood.
//
// Options: `viewport`; `key` (the bridge's invoke key; null lets it draw its
// own); `args` (names for the command-line words after the bridge and the
// screenshot folder, with their defaults, handed to `body` as `args`; the
// browser's path is always the first of them); `saves` (names of saves the
// runner prepares once per build, see prepared_saves.mjs, copied into the
// data folder before the bridge starts).
//
// `body` receives { page, data, shotDir, shoot, shootSizes, watcher, url,
// browser, bridge, restart, args, addSave }: `addSave(name)` copies the
// prepared save `name` into the data folder as the newest save (with no save
// open, the next openSave opens it); `shoot(name)` saves `name.png` as the page
// stands, `shootSizes(name)` runs layoutCheck at both sizes at the UI scale
// of 100% and again at 130%, saves `name-1400x900.png`, `name-1024x680.png`
// and `name-1024x680-130.png`, and returns to the journey's viewport and the
// scale it found, and `restart()`
// stops the bridge, starts it again on the same data folder and answers the
// new page address (the bridge handed over as `bridge` is the first one;
// read the current one from `restart`'s answer).
export async function journey(
  name,
  body,
  {
    viewport = SIZES[0],
    key = `${name}-browser-test-key`,
    args: more = {},
    saves = [],
  } = {},
) {
  const [bridgePath, shotDir, ...rest] = process.argv.slice(2);
  const names = [
    "browser",
    ...Object.keys(more).filter((k) => k !== "browser"),
  ];
  if (!bridgePath || !shotDir) {
    console.error(
      `usage: node ${name}_browser_test.mjs <tovrane-bridge> <screenshot folder> ${names.map((n) => `[${n}]`).join(" ")}`,
    );
    process.exit(2);
  }
  const args = { browser: "/usr/bin/chromium", ...more };
  names.forEach((n, i) => {
    if (rest[i] !== undefined) args[n] = rest[i];
  });
  mkdirSync(shotDir, { recursive: true });
  const data = mkdtempSync(join(tmpdir(), `tovrane-${name}-`));
  let bridge;
  let browser;
  let page;
  try {
    const folder = join(data, "com.quennel.tovranepellmaw", "saves");
    // A copy of a prepared save, dated a minute ahead so that it is the
    // newest, the one the main menu's Continue opens.
    const addSave = (save) => {
      const file = preparedSave(save, bridgePath);
      const copy = join(folder, file.split("/").pop());
      mkdirSync(folder, { recursive: true });
      copyFileSync(file, copy);
      const ahead = new Date(Date.now() + 60000);
      utimesSync(copy, ahead, ahead);
    };
    for (const save of saves) addSave(save);
    const started = await startBridge(bridgePath, data, key);
    bridge = started.bridge;
    browser = await chromium.launch({
      executablePath: args.browser,
      // Debian's launcher turns on GPU rasterization, which without a GPU
      // runs on a software GL; the interface draws no canvas, so Chromium's
      // own software raster draws the same pictures for less processor time.
      args: ["--no-sandbox", "--disable-gpu"],
    });
    page = await browser.newPage({ viewport });
    page.setDefaultTimeout(bound(30000));
    await keepToasts(page);
    const watcher = watch(page);
    await page.goto(started.url);
    await page
      .getByRole("button", { name: "New Game" })
      .waitFor({ timeout: bound(15000) });
    const shoot = async (shot) => {
      await settled(page);
      await page.screenshot({ path: join(shotDir, `${shot}.png`) });
    };
    const shootSizes = async (shot, { fits = false } = {}) => {
      const found = await scaleOf(page);
      // Each scale walks the sizes from where the last left off, so the
      // window changes size once a step.
      for (const [n, scale] of SCALES.entries()) {
        await setScale(page, scale);
        for (const size of n % 2 ? [...SIZES].reverse() : SIZES) {
          await page.setViewportSize(size);
          await settled(page);
          // One shot at the largest scale, on the smallest window, is
          // enough to look at; the checks run at both sizes.
          const at = `${size.width}x${size.height}${scale === 1 ? "" : ` at ${Math.round(scale * 100)}%`}`;
          const file =
            scale === 1
              ? `${shot}-${size.width}x${size.height}.png`
              : size === SIZES[1]
                ? `${shot}-${size.width}x${size.height}-${Math.round(scale * 100)}.png`
                : null;
          const path = file && join(shotDir, file);
          if (path) await page.screenshot({ path });
          // At the larger scale a table too wide for its column scrolls
          // in its frame, every column readable there.
          await layoutCheck(page, `${shot} at ${at}`, {
            fits,
            path,
            framesScroll: scale !== 1,
          });
        }
      }
      await setScale(page, found);
      await page.setViewportSize(viewport);
    };
    const restart = async () => {
      if (bridge.exitCode === null && bridge.signalCode === null) {
        bridge.kill();
        await bridge.exited;
      }
      const again = await startBridge(bridgePath, data, key);
      bridge = again.bridge;
      return again;
    };
    await body({
      page,
      data,
      shotDir,
      shoot,
      shootSizes,
      watcher,
      url: started.url,
      browser,
      bridge,
      restart,
      args,
      addSave,
    });
    console.log(`# screenshots in ${shotDir}`);
  } catch (error) {
    console.error(`not ok - ${error?.message ?? error}`);
    process.exitCode = 1;
    if (page)
      await page
        .screenshot({ path: join(shotDir, "failure.png") })
        .catch(() => undefined);
  } finally {
    if (browser) await browser.close().catch(() => undefined);
    if (bridge && bridge.exitCode === null && bridge.signalCode === null) {
      bridge.kill();
      await bridge.exited;
    }
    rmSync(data, { recursive: true, force: true });
  }
}
