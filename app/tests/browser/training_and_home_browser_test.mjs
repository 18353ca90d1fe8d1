// Training, the start of the season and the in-season overview screens in a
// real browser against the loopback bridge: a pick made on Training shows a
// toast and takes one off the sidebar's badge, the start-of-season
// confirmation names the picks left, and after a simmed week Home, Rankings
// and Stats show what the commands answer. Screenshots at 1400x900.
// Run: node training_and_home_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const [bridgePath, shotDir, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
if (!bridgePath || !shotDir) {
  console.error("usage: node training_and_home_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]");
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

const data = mkdtempSync(join(tmpdir(), "tovrane-training-"));
const testKey = "training-browser-test-key";
let bridge;
let browser;
let page;

function check(condition, text) {
  if (!condition) throw new Error(text);
  console.log(`ok - ${text}`);
}

async function start_bridge() {
  bridge = spawn(bridgePath, [`--test-invoke-key=${testKey}`], { env: { ...process.env, XDG_DATA_HOME: data } });
  let out = "";
  for await (const chunk of bridge.stdout) {
    out += chunk;
    const found = /(http:\/\/127\.0\.0\.1:\d+\/#key=\S+)/.exec(out);
    if (found) return found[1];
  }
  throw new Error(`the bridge printed no address: ${out}`);
}

async function call(page, command, args = {}) {
  const [status, body] = await page.evaluate(
    async ([command, args]) => {
      const hex = (text) => [...new TextEncoder().encode(text)].map((b) => b.toString(16).padStart(2, "0")).join("");
      const res = await fetch("/invoke", {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Tovrane-Key": hex(window.__TOVRANE_BRIDGE__.key) },
        body: JSON.stringify({ command, args }),
      });
      return [res.status, await res.text()];
    },
    [command, args],
  );
  if (status !== 200) throw new Error(`${command}: ${body}`);
  return JSON.parse(body);
}

async function shoot(page, name) {
  await page.waitForTimeout(150);
  await page.screenshot({ path: join(shotDir, `${name}.png`) });
}

const nav = (page, name) => page.getByRole("navigation", { name: "Navigation" }).getByRole("button", { name, exact: true });
const header_action = (page, name) => page.locator(".page-actions").getByRole("button", { name, exact: true });
const pane = (page) => page.locator(".detail-pane");
const num = async (locator) => Number((await locator.textContent()).trim());

async function open_save(page) {
  await page.reload();
  const continued = page.getByRole("region", { name: "Continue", exact: true });
  await continued.getByRole("button", { name: "Continue" }).click();
}


// The sidebar's Training entry and the count on its badge (none once all are used).
const training_nav = (page) =>
  page.getByRole("navigation", { name: "Navigation" }).getByRole("button").filter({ has: page.locator(".nav-label", { hasText: /^Training$/ }) });
const badge = async (page) => {
  const shown = training_nav(page).locator(".nav-badge");
  return (await shown.count()) === 0 ? 0 : num(shown);
};
const no_error_line = async (page, screen) => check((await page.locator(".error-line").count()) === 0, `${screen} shows no error line`);

try {
  const url = await start_bridge();
  browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
  page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.goto(url);
  await page.getByRole("button", { name: "New Game" }).waitFor({ timeout: 15000 });

  await call(page, "create_save", { name: "Training Test", universe: null, rules: null });
  const programs = await call(page, "list_programs");
  const program = programs[0];
  await call(page, "choose_program", { programId: program.id, firstName: "Pat", lastName: "Quinn", recruiting: 34, scouting: 33, development: 33 });
  await call(page, "close_save");
  await open_save(page);

  // Training: one pick through the screen.
  const before = await call(page, "training");
  check(before.used === 0 && before.max > 0, `a new season starts with 0 of ${before.max} picks used`);
  await training_nav(page).click({ timeout: 15000 });
  await page.getByRole("heading", { name: "Training" }).waitFor({ timeout: 15000 });
  await training_nav(page).locator(".nav-badge").waitFor({ timeout: 15000 });
  const badge_before = await badge(page);
  check(badge_before === before.max, `the Training badge shows ${before.max} unused picks`);
  const rating = pane(page).getByRole("group", { name: "Rating to train" }).getByRole("button").first();
  await rating.click({ timeout: 15000 });
  const train = pane(page).getByRole("button", { name: /^Train / });
  await train.click({ timeout: 15000 });
  await page.locator(".toasts .toast-text").first().waitFor({ timeout: 15000 });
  check(true, "training shows a toast");
  await training_nav(page).locator(".nav-badge", { hasText: new RegExp(`^${badge_before - 1}$`) }).waitFor({ timeout: 15000 });
  check((await badge(page)) === badge_before - 1, `the badge counts down to ${badge_before - 1}`);
  const after = await call(page, "training");
  check(after.used === 1, "the training command reports one pick used");
  await no_error_line(page, "Training");
  await shoot(page, "training");

  // Start Season asks to confirm with the unused picks named.
  await header_action(page, "Start Season").click({ timeout: 15000 });
  const confirm = page.locator(".page-actions").getByRole("button", { name: /^Start With \d+ Picks? Unused$/ });
  await confirm.waitFor({ timeout: 15000 });
  const text = await confirm.textContent();
  const left = after.max - after.used;
  check(Number(/(\d+)/.exec(text)[1]) === left, `the confirmation names ${left} unused picks ("${text.trim()}")`);
  await confirm.click();
  await header_action(page, "Sim Week 1").click({ timeout: 20000 });
  await header_action(page, "Sim Week 2").waitFor({ timeout: 60000 });
  check(true, "a week simmed through the header's action");

  // Home.
  await nav(page, "Home").click();
  await page.getByRole("heading", { name: "Home" }).first().waitFor({ timeout: 15000 });
  await page.getByText(program.school, { exact: false }).first().waitFor({ timeout: 15000 });
  await page.waitForTimeout(500);
  await no_error_line(page, "Home");
  check(true, "Home names the user's program");
  await shoot(page, "home");

  // Rankings: the RPI list after a week holds the ranked programs.
  await nav(page, "Rankings").click();
  await page.getByRole("heading", { name: "Rankings" }).waitFor({ timeout: 15000 });
  const standings = await call(page, "standings");
  const all = standings.flatMap((c) => c.rows);
  const top = all.find((r) => r.rpi_rank === 1);
  const mine = all.find((r) => r.program_id === program.id);
  const rpi = page.locator('table[aria-label="RPI rankings"] tbody');
  await rpi.locator("tr").first().waitFor({ timeout: 15000 });
  const shown = await rpi.locator("tr").allTextContents();
  check(shown.some((t) => t.includes(top.school)), `Rankings lists ${top.school}, ranked first by RPI`);
  if (mine.rpi_rank !== null && mine.rpi_rank <= shown.length) check(shown.some((t) => t.includes(mine.school)), `and the user's ${mine.school} at ${mine.rpi_rank}`);
  await no_error_line(page, "Rankings");
  await shoot(page, "rankings");

  // Stats: one batting row per batter the command lists.
  await nav(page, "Stats").click();
  await page.getByRole("heading", { name: "Stats" }).waitFor({ timeout: 15000 });
  const stats = await call(page, "team_stats", { programId: program.id });
  const rows = page.locator('table[aria-label="Batting"] tbody tr[data-key]');
  await rows.first().waitFor({ timeout: 15000 });
  check((await rows.count()) === stats.batting.length, `Stats shows ${stats.batting.length} batting rows`);
  await no_error_line(page, "Stats");
  await shoot(page, "stats");
} catch (error) {
  console.error(`not ok - ${error.message}`);
  process.exitCode = 1;
  if (page) await page.screenshot({ path: join(shotDir, "failure.png") }).catch(() => undefined);
} finally {
  if (browser) await browser.close();
  if (bridge && bridge.exitCode === null) bridge.kill();
  rmSync(data, { recursive: true, force: true });
}
