// How long History's Rushmore view takes to open, measured in Chromium over
// the loopback bridge on a save whose seasons the command runner played. Not
// a test: it checks nothing and prints its figures. For each run it starts a
// fresh bridge (the back end's caches cold, as on the first open after the
// game starts), continues the save, opens History, then its Rushmore view,
// then the user's school's mountain, and prints for each step the wall time
// from the click until the view shows, every call the page made with its
// time in the back end and its answer's bytes, and the time the browser spent
// beyond the calls. With a CPU slow-down the page runs as on a busy machine.
//
// Make a save: node rushmore_open_timing.mjs make <run-commands> <folder> <seasons>
//   (the built-in league's most prestigious school, <seasons> seasons closed, the
//   last left in its Season Review; prints the save file's path)
// Time it:     node rushmore_open_timing.mjs time <tovrane-bridge> <save.sqlite>
//              [runs=3] [cpu slow-down=1] [chromium=/usr/bin/chromium]
import { copyFileSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { chromium } from "playwright-core";
import {
  closeSeason,
  line,
  newSave,
  nextSeason,
  prepareIn,
} from "./prepared_saves.mjs";
import { nav, openSave, startBridge } from "./support.mjs";

const SAVES = join("com.quennel.tovranepellmaw", "saves");

function make(runner, out, seasons) {
  const scratch = mkdtempSync(join(tmpdir(), "tovrane-rushmore-open-"));
  try {
    const saved = prepareIn(
      "rushmore-open",
      (ctx) => {
        // The strongest school, so that ten seasons pass without a firing.
        const { lines } = newSave(
          ctx,
          `Rushmore Open ${seasons}`,
          (programs) =>
            [...programs].sort((a, b) => b.prestige - a.prestige)[0],
        );
        ctx.run(...lines, line("close_save"));
        for (let season = 1; ; ++season) {
          const state = closeSeason(ctx, season);
          console.error(`season ${season} (${state.year}) closed`);
          if (season === seasons) break;
          nextSeason(ctx);
        }
      },
      runner,
      scratch,
    );
    mkdirSync(out, { recursive: true });
    const kept = join(out, basename(saved));
    copyFileSync(saved, kept);
    console.log(kept);
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// The calls made between `start` and the view showing: name, time from the
// request's start to its answer's end, bytes of the answer.
function recorder(page) {
  const calls = [];
  calls.open = 0;
  page.on("request", (request) => {
    if (request.url().endsWith("/invoke")) ++calls.open;
  });
  page.on("requestfailed", (request) => {
    if (request.url().endsWith("/invoke")) --calls.open;
  });
  page.on("requestfinished", async (request) => {
    if (!request.url().endsWith("/invoke")) return;
    --calls.open;
    const entry = { name: JSON.parse(request.postData()).command };
    calls.push(entry);
    const timing = request.timing();
    entry.ms = timing.responseEnd;
    entry.server = timing.responseStart - timing.requestStart;
    const response = await request.response();
    entry.bytes = response ? (await response.body()).length : 0;
  });
  return calls;
}

// No call in flight for half a second: the page has asked all it will.
async function quiet(calls) {
  let still = 0;
  while (still < 10) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    still = calls.open === 0 ? still + 1 : 0;
  }
}

// Clicks, then stamps in the page when `selector` first matches and when the
// frame that shows it has been drawn. The calls are those the page made
// from the click until it had asked all it will.
async function step(page, calls, click, selector) {
  await page.evaluate((selector) => {
    window.__step = new Promise((resolve) => {
      let clicked = null;
      document.addEventListener(
        "click",
        () => {
          clicked ??= performance.now();
          check();
        },
        { capture: true, once: true },
      );
      const check = () => {
        if (clicked === null || !document.querySelector(selector)) return;
        const shown = performance.now();
        observer.disconnect();
        requestAnimationFrame(() =>
          setTimeout(() =>
            resolve({ clicked, shown, drawn: performance.now() }),
          ),
        );
      };
      const observer = new MutationObserver(check);
      observer.observe(document.body, {
        childList: true,
        subtree: true,
        characterData: true,
        attributes: true,
      });
    });
  }, selector);
  calls.length = 0;
  await click();
  const stamps = await page.evaluate(() => window.__step);
  await quiet(calls);
  // The calls' spans in the page, merged: the time the page waited on them.
  const spans = await page.evaluate(
    ({ from, to }) =>
      performance
        .getEntriesByType("resource")
        .filter(
          (e) =>
            e.name.endsWith("/invoke") &&
            e.startTime >= from &&
            e.startTime <= to,
        )
        .map((e) => [e.startTime, e.responseEnd]),
    { from: stamps.clicked, to: stamps.shown },
  );
  spans.sort((x, y) => x[0] - y[0]);
  let waited = 0;
  let reach = -Infinity;
  for (const [start, end] of spans) {
    waited += Math.max(0, end - Math.max(start, reach));
    reach = Math.max(reach, end);
  }
  const nodes = await page.evaluate(
    () => document.querySelectorAll("*").length,
  );
  const list = calls.map((c) => ({ ...c }));
  return {
    wall: stamps.drawn - stamps.clicked,
    shown: stamps.shown - stamps.clicked,
    waited,
    nodes,
    calls: list,
    bytes: list.reduce((sum, c) => sum + (c.bytes ?? 0), 0),
  };
}

function print(label, s) {
  console.log(
    `${label}: ${s.wall.toFixed(0)} ms to drawn (${s.shown.toFixed(0)} to shown, ${s.waited.toFixed(0)} waiting on calls, ${(s.wall - s.waited).toFixed(0)} in the browser), ${s.calls.length} calls, ${s.bytes} bytes, ${s.nodes} elements`,
  );
  for (const c of s.calls)
    console.log(
      `    ${c.name.padEnd(22)} ${String(Math.round(c.ms)).padStart(6)} ms (answer ${Math.round(c.server)} ms) ${String(c.bytes).padStart(8)} bytes`,
    );
}

async function time(bridgePath, save, runs, slowdown, browserPath) {
  const totals = [];
  for (let run = 1; run <= runs; ++run) {
    const data = mkdtempSync(join(tmpdir(), "tovrane-rushmore-open-"));
    let bridge;
    let browser;
    try {
      mkdirSync(join(data, SAVES), { recursive: true });
      copyFileSync(save, join(data, SAVES, save.split("/").pop()));
      const started = await startBridge(bridgePath, data, "rushmore-open-key");
      bridge = started.bridge;
      browser = await chromium.launch({
        executablePath: browserPath,
        args: ["--no-sandbox"],
      });
      const page = await browser.newPage({
        viewport: { width: 1400, height: 900 },
      });
      if (slowdown > 1) {
        const cdp = await page.context().newCDPSession(page);
        await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
      }
      page.setDefaultTimeout(120000);
      await page.goto(started.url);
      await page.getByRole("button", { name: "New Game" }).waitFor();
      const calls = recorder(page);
      await openSave(page);
      await quiet(calls);

      const history = await step(
        page,
        calls,
        () => nav(page, "History").click(),
        ".ht-page .ht-year",
      );
      const rushmore = await step(
        page,
        calls,
        () =>
          page
            .getByRole("group", { name: "History view" })
            .getByRole("button", { name: "Rushmore" })
            .click(),
        ".rm-tab .rm-mountain",
      );
      const school = await step(
        page,
        calls,
        () =>
          page
            .getByRole("group", { name: "Mountain" })
            .getByRole("button", { name: "Program" })
            .click(),
        ".rm-tab .rm-face-foot button",
      );
      console.log(
        `run ${run}${slowdown > 1 ? ` (CPU ${slowdown}x slower)` : ""}`,
      );
      print("  History", history);
      print("  Rushmore (nation)", rushmore);
      print("  Rushmore (school)", school);
      totals.push({ history, rushmore, school });
    } finally {
      await browser?.close();
      bridge?.kill();
      rmSync(data, { recursive: true, force: true });
    }
  }
  const median = (xs) =>
    [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  for (const key of ["history", "rushmore", "school"]) {
    const of = (f) => median(totals.map((t) => f(t[key]))).toFixed(0);
    console.log(
      `median ${key}: ${of((s) => s.wall)} ms to drawn, ${of((s) => s.waited)} waiting on calls, ${of((s) => s.wall - s.waited)} in the browser; ${totals[0][key].calls.length} calls, ${totals[0][key].bytes} bytes`,
    );
  }
}

const [mode, ...rest] = process.argv.slice(2);
if (mode === "make" && rest.length === 3) {
  make(rest[0], rest[1], Number(rest[2]));
} else if (mode === "time" && rest.length >= 2) {
  await time(
    rest[0],
    rest[1],
    Number(rest[2] ?? 3),
    Number(rest[3] ?? 1),
    rest[4] ?? "/usr/bin/chromium",
  );
} else {
  console.error(
    "usage: node rushmore_open_timing.mjs make <run-commands> <folder> <seasons>\n" +
      "       node rushmore_open_timing.mjs time <tovrane-bridge> <save.sqlite> [runs] [cpu slow-down] [chromium]",
  );
  process.exit(2);
}
