// The shared kit in a real browser: a page built only for this test (ui's
// vite.browser.config.ts) shows a table of 2,000 players, the three charts
// and faces at 48 and 96 pixels. The test serves the page itself, checks
// sorting, selection, sticky headers, chart labels and face detail, times a
// sort of the big table, and saves screenshots for a person to look at.
// Run: node kit_browser_test.mjs <built page folder> <screenshot folder> [chromium]
import { createServer } from "node:http";
import { mkdirSync, readFileSync, statSync } from "node:fs";
import { extname, join, normalize } from "node:path";
import { chromium } from "playwright-core";
import { bound, settled, until } from "./support.mjs";

const [pageDir, shotDir, browserPath = "/usr/bin/chromium"] =
  process.argv.slice(2);
if (!pageDir || !shotDir) {
  console.error(
    "usage: node kit_browser_test.mjs <built page folder> <screenshot folder> [chromium]",
  );
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".woff2": "font/woff2",
};
const server = createServer((req, res) => {
  const path = normalize(
    decodeURIComponent(new URL(req.url, "http://x").pathname),
  ).replace(/^(\.\.[/\\])+/, "");
  const file = join(pageDir, path === "/" ? "kit.html" : path);
  try {
    if (!statSync(file).isFile()) throw new Error("not a file");
    res.writeHead(200, {
      "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
    });
    res.end(readFileSync(file));
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
let browser;

function check(condition, text) {
  if (!condition) throw new Error(text);
  console.log(`ok - ${text}`);
}

async function open(page, view) {
  await page.goto(`${origin}/kit.html?view=${view}`);
  await page.evaluate(() => document.fonts.ready);
}

async function shoot(page, name) {
  for (const [w, h] of [
    [1400, 900],
    [1024, 680],
  ]) {
    await page.setViewportSize({ width: w, height: h });
    await settled(page);
    await page.screenshot({ path: join(shotDir, `${name}-${w}x${h}.png`) });
  }
  await page.setViewportSize({ width: 1400, height: 900 });
}

try {
  browser = await chromium.launch({
    executablePath: browserPath,
    // Debian's launcher turns on GPU rasterization, which without a GPU
    // runs on a software GL; the interface draws no canvas, so Chromium's
    // own software raster draws the same pictures for less processor time.
    args: ["--no-sandbox", "--disable-gpu"],
  });
  const page = await browser.newPage({
    viewport: { width: 1400, height: 900 },
  });
  page.setDefaultTimeout(bound(30000));
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));

  // Table
  await open(page, "table");
  const players = page.getByRole("table", { name: "Players" });
  await players.waitFor();
  const drawn = players.locator("tbody tr[data-key]");
  const drawnCount = await drawn.count();
  check(
    (await players.getAttribute("aria-rowcount")) === "2001" &&
      drawnCount > 10 &&
      drawnCount < 120,
    `the table holds 2,000 rows and draws only those in view (${drawnCount})`,
  );

  await players.getByRole("button", { name: "OVR" }).click();
  const ovr = await drawn
    .locator("td:nth-child(4)")
    .evaluateAll((cells) => cells.map((c) => Number(c.textContent)));
  check(
    ovr[0] === 84 && ovr.every((v, i) => i === 0 || ovr[i - 1] >= v),
    "the first click on a numeric column sorts it high to low",
  );
  check(
    (await players.locator("th[aria-sort]").getAttribute("aria-sort")) ===
      "descending",
    "the sorted column reports its direction",
  );

  await players.getByRole("button", { name: "Player" }).click();
  const first = await drawn.first().locator("td").first().textContent();
  check(
    first.startsWith("Ábalos"),
    `names sort by the locale's collation, Ábalos first rather than after Zimmer (${first})`,
  );

  const box = page.locator("#players-box");
  await box.evaluate((b) => (b.scrollTop = 3000));
  const [boxTop, headTop] = await Promise.all([
    box.evaluate((b) => b.getBoundingClientRect().top),
    players
      .locator("th")
      .first()
      .evaluate((th) => th.getBoundingClientRect().top),
  ]);
  check(
    Math.abs(boxTop - headTop) < 1,
    "the header row sticks to the top while the rows scroll",
  );
  await box.evaluate((b) => (b.scrollTop = 0));

  const shownHeads = () =>
    players
      .locator("th")
      .evaluateAll((ths) =>
        ths
          .filter((th) => getComputedStyle(th).display !== "none")
          .map((th) => th.textContent),
      );
  // The table takes its steps from its width a frame after it changes.
  const widen = (width) =>
    box.evaluate(
      (b, w) =>
        new Promise((done) => {
          b.style.width = w;
          requestAnimationFrame(() => requestAnimationFrame(done));
        }),
      width,
    );
  const allHeads = (await shownHeads()).length;
  await widen("700px");
  const at700 = await shownHeads();
  await widen("600px");
  const at600 = await shownHeads();
  await widen("");
  check(
    allHeads === 11 &&
      at700.length === 8 &&
      at700.includes("Yr") &&
      at600.length === 7 &&
      !at600.includes("Yr"),
    "columns step aside as the table narrows: the first set at 720px, the second at 620px",
  );

  // Small list: A, B (skipped), C.
  const small = page.getByRole("table", { name: "Small list" });
  await small.focus();
  await page.keyboard.press("ArrowDown");
  check(
    (await page.locator("#small-selected").textContent()) === "c",
    "Arrow Down from A skips B and selects C",
  );
  await page.keyboard.press("ArrowDown");
  check(
    (await page.locator("#small-selected").textContent()) === "c",
    "Arrow Down at the last row does nothing",
  );

  await drawn.nth(2).click();
  await page.keyboard.press("ArrowDown");
  check(
    (await players.locator("tr.is-selected").count()) === 1,
    "a click selects a row and focuses the table for the arrow keys",
  );
  for (let i = 0; i < 40; i++) await page.keyboard.press("ArrowDown");
  const [selectedBox, boxBox] = await Promise.all([
    players.locator("tr.is-selected").boundingBox(),
    box.boundingBox(),
  ]);
  check(
    selectedBox.y >= boxBox.y + 30 &&
      selectedBox.y + selectedBox.height <= boxBox.y + boxBox.height + 1,
    "the arrow keys keep the selected row in view below the header",
  );
  await box.evaluate((b) => (b.scrollTop = b.scrollHeight));
  const lastRow = async () => await drawn.last().getAttribute("aria-rowindex");
  await until(
    "the last row to be drawn",
    async () => (await lastRow()) === "2001",
    2000,
  ).catch(() => undefined);
  check(
    (await lastRow()) === "2001",
    "scrolling to the end draws the last row",
  );
  await box.evaluate((b) => (b.scrollTop = 0));
  await until(
    "the first rows to be drawn again",
    async () => (await drawn.first().getAttribute("aria-rowindex")) === "2",
    2000,
  ).catch(() => undefined);
  await shoot(page, "kit-table");

  // Sorting 2,000 rows: from the click to the re-rendered, laid-out table.
  const times = await page.evaluate(async () => {
    const table = document.querySelector("table[aria-label='Players']");
    const buttons = ["OVR", "AVG", "NIL", "Player", "OVR"].map((n) =>
      [...table.querySelectorAll("th button")].find((b) =>
        b.textContent.startsWith(n),
      ),
    );
    const out = [];
    for (let round = 0; round < 4; round++) {
      for (const button of buttons) {
        const t0 = performance.now();
        button.click();
        await new Promise((r) => setTimeout(r, 0));
        table.getBoundingClientRect();
        void document.body.offsetHeight;
        const t1 = performance.now();
        out.push({ ms: t1 - t0 });
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      }
    }
    return out.map((o) => o.ms);
  });
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  const worst = times[times.length - 1];
  console.log(
    `# sorting 2,000 rows: median ${median.toFixed(1)} ms, worst ${worst.toFixed(1)} ms over ${times.length} sorts (target 50 ms)`,
  );

  // Charts
  await open(page, "charts");
  const trend = page.getByRole("img", { name: /^AVG by season: / });
  await trend.waitFor();
  const trendLabels = await trend.locator("text.chart-label").allTextContents();
  check(
    trendLabels.join(",") === "2002,2007,2012,2017,2022,2027",
    "30 seasons on a 400px trend label every 5th season, ending at the last",
  );
  check(
    (await trend.locator("polyline.chart-line").count()) === 2,
    "a gap in the trend breaks its line in two",
  );
  const plot = await trend.locator("rect.chart-hit").boundingBox();
  await page.mouse.move(plot.x + plot.width - 2, plot.y + plot.height / 2);
  const readout = page.locator(".chart-readout");
  check(
    (await readout.textContent()).includes("Conference champions"),
    "hovering the trend's last season shows its read-out with the note",
  );
  await shoot(page, "kit-trend-hover");
  await page.mouse.move(5, 5);

  const stackChart = page.getByRole("img", {
    name: /^Revenue and Expenses by season: /,
  });
  await stackChart.waitFor();
  const bars = page.getByRole("img", { name: /^OVR by season: / });
  check(
    (await bars.getAttribute("aria-label")) === "OVR by season: 41, 49, 58, 66",
    "the overall bars read their values",
  );
  const stackPlot = await stackChart.locator("rect.chart-hit").boundingBox();
  await page.mouse.move(
    stackPlot.x + stackPlot.width * 0.95,
    stackPlot.y + stackPlot.height * 0.3,
  );
  const stackReadout = page.locator(".stack-readout");
  await stackReadout.waitFor();
  check(
    (await stackReadout.locator(".readout-row.is-selected").count()) === 1,
    "hovering a budget bar highlights one part in the read-out",
  );
  check(
    (await stackReadout.getAttribute("class")).includes("is-left"),
    "the read-out of a bar far to the right stands to its left",
  );
  await shoot(page, "kit-charts");
  await page.mouse.move(
    stackPlot.x + stackPlot.width * 0.05,
    stackPlot.y + stackPlot.height * 0.8,
  );
  check(
    (await stackReadout.getAttribute("class")).includes("is-right"),
    "the read-out of the first bar stands to its right",
  );
  await page.screenshot({ path: join(shotDir, "kit-stack-hover-left.png") });
  await page.mouse.move(5, 5);

  // Faces
  await open(page, "faces");
  const small48 = page.locator("section[data-size='48'] svg.player-face");
  const big96 = page.locator("section[data-size='96'] svg.player-face");
  await big96.first().waitFor();
  const detail48 = await small48.evaluateAll((s) =>
    s.map((f) => f.dataset.detail),
  );
  const detail96 = await big96.evaluateAll((s) =>
    s.map((f) => f.dataset.detail),
  );
  check(
    detail48.every((d) => d === "simple") &&
      detail96.every((d) => d === "full"),
    "faces are simple at 48 pixels and full at 96",
  );
  check(
    (await small48.locator("text").count()) === 0,
    "48-pixel faces carry no cap letters",
  );
  check(
    (await big96.locator("text").count()) >= 10,
    "96-pixel faces carry their cap letters (not on a backward cap)",
  );
  const ids = await page.evaluate(() =>
    [...document.querySelectorAll("svg.player-face [id]")].map((e) => e.id),
  );
  check(
    new Set(ids).size === ids.length,
    "every portrait's clips and gradients have ids of their own",
  );
  await shoot(page, "kit-faces");
  await big96.first().screenshot({ path: join(shotDir, "kit-face-96.png") });
  await small48.first().screenshot({ path: join(shotDir, "kit-face-48.png") });

  check(
    errors.length === 0,
    `the page logs no errors${errors.length ? ": " + errors.join("; ") : ""}`,
  );
  console.log(`# screenshots in ${shotDir}`);
} catch (error) {
  console.error(`not ok - ${error.message}`);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  server.close();
}
