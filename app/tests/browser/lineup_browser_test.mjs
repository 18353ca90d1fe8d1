// The Lineup screen in a real browser against the loopback bridge: a new
// save opens on the staff's lineup with nothing to save; moving the leadoff
// hitter down marks the card unsaved, Undo puts it back, and a saved order
// is still there after the page reloads. Screenshots of the three tabs at
// the window's two sizes land in the screenshot folder for a person to look at.
// Run: node lineup_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const [bridgePath, shotDir, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
if (!bridgePath || !shotDir) {
  console.error("usage: node lineup_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]");
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

const data = mkdtempSync(join(tmpdir(), "tovrane-lineup-"));
let bridge;
let browser;

function check(condition, text) {
  if (!condition) throw new Error(text);
  console.log(`ok - ${text}`);
}

async function start_bridge() {
  bridge = spawn(bridgePath, [], { env: { ...process.env, XDG_DATA_HOME: data } });
  bridge.exited = new Promise((resolve) => bridge.on("exit", (code) => resolve(code)));
  let out = "";
  for await (const chunk of bridge.stdout) {
    out += chunk;
    const found = /(http:\/\/127\.0\.0\.1:\d+\/#key=\S+)/.exec(out);
    if (found) return found[1];
  }
  throw new Error(`the bridge printed no address: ${out}`);
}

function call(page, command, args = {}) {
  return page.evaluate(
    async ([command, args]) => {
      const hex = (text) => [...new TextEncoder().encode(text)].map((b) => b.toString(16).padStart(2, "0")).join("");
      const res = await fetch("/invoke", {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Tovrane-Key": hex(window.__TOVRANE_BRIDGE__.key) },
        body: JSON.stringify({ command, args }),
      });
      const text = await res.text();
      if (res.status !== 200) throw new Error(`${command}: ${text}`);
      return JSON.parse(text);
    },
    [command, args],
  );
}

// From the main menu into the save, then to the Lineup screen.
async function open_lineup(page) {
  await page.getByRole("region", { name: "Continue", exact: true }).getByRole("button", { name: "Continue" }).click();
  await page.getByRole("button", { name: /Lineup/ }).first().click();
  await page.getByRole("group", { name: "Lineup card" }).waitFor({ timeout: 15000 });
  await page.locator(".lineup-order tbody tr").first().waitFor({ timeout: 15000 });
}

const order_names = (page) => page.locator(".lineup-order tbody tr .lineup-name").allTextContents();
const state = (page) => page.locator(".lineup-state").textContent();

async function shots(page, name) {
  for (const [w, h] of [
    [1400, 900],
    [1024, 680],
  ]) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForTimeout(150);
    await page.screenshot({ path: join(shotDir, `${name}-${w}x${h}.png`) });
  }
  await page.setViewportSize({ width: 1400, height: 900 });
}

try {
  const url = await start_bridge();
  browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.goto(url);
  await page.getByRole("button", { name: "New Game" }).waitFor({ timeout: 15000 });

  // A save with a program, made by commands.
  await call(page, "create_save", { name: "Lineup Walk", universe: null, rules: null });
  await call(page, "choose_program", { programId: 7, firstName: "Ann", lastName: "Lee", recruiting: 34, scouting: 33, development: 33 });
  await call(page, "close_save");
  await page.reload();
  await open_lineup(page);

  const save = page.getByRole("button", { name: "Save Lineup" });
  check((await state(page)) === "Staff lineup", "a new save shows the staff's lineup");
  check(await save.isDisabled(), "with nothing changed there is nothing to save");
  const staff_order = await order_names(page);
  check(staff_order.length === 9, "nine hitters bat");
  await shots(page, "lineup-batting");

  // Moved and put back.
  await page.getByRole("button", { name: `Move ${staff_order[0]} down` }).click();
  check((await state(page)) === "Unsaved changes", "moving a hitter marks the card unsaved");
  await page.getByRole("button", { name: "Undo" }).click();
  check(JSON.stringify(await order_names(page)) === JSON.stringify(staff_order), "Undo puts the order back");

  // Moved, saved, reloaded.
  await page.getByRole("button", { name: `Move ${staff_order[0]} down` }).click();
  const moved = await order_names(page);
  check(moved[0] === staff_order[1] && moved[1] === staff_order[0], "the leadoff hitter now bats second");
  check(await save.isEnabled(), "a changed card can be saved");
  await save.click();
  await page.locator(".toast", { hasText: "Lineup saved" }).waitFor({ timeout: 15000 });
  check((await state(page)) === "Your lineup", "the saved card is the user's own");

  await page.reload();
  await open_lineup(page);
  check(JSON.stringify(await order_names(page)) === JSON.stringify(moved), "the saved order is still there after a reload");
  check((await state(page)) === "Your lineup", "and it is still the user's lineup");
  const stored = await call(page, "lineup");
  check(stored.custom === true, "the back end holds the card as the user's");

  await page.getByRole("button", { name: "Depth Chart" }).click();
  await page.locator(".lineup-depth-card").first().waitFor({ timeout: 15000 });
  await shots(page, "lineup-depth");
  await page.getByRole("button", { name: "Pitching Staff" }).click();
  await page.locator(".lineup-role").first().waitFor({ timeout: 15000 });
  await shots(page, "lineup-pitching");
  console.log(`# screenshots in ${shotDir}`);
} finally {
  await browser?.close();
  bridge?.kill();
  rmSync(data, { recursive: true, force: true });
}
