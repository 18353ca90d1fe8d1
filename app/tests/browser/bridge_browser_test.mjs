// The interface in a real browser against the loopback bridge: the page
// loads from the packed files with the main menu, a call without the key is
// refused, a save made by the back end shows in the menu under Continue and
// Load and is deleted from its preview, a setting changed in the dialog
// survives a restart of the bridge, the UI scale keeps its step across a
// reload, and Quit ends the bridge.
// Run: node bridge_browser_test.mjs <tovrane-bridge> [chromium]
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const [bridgePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
if (!bridgePath) {
  console.error("usage: node bridge_browser_test.mjs <tovrane-bridge> [chromium]");
  process.exit(2);
}

const data = mkdtempSync(join(tmpdir(), "tovrane-browser-"));
// A fixed key holding a percent escape: it must reach the bridge exactly.
const testKey = "%41%2f+0123456789.-:+=^!/*?&<>()[]{}@%$#abcXYZ";
let bridge;
let browser;

function check(condition, text) {
  if (!condition) throw new Error(text);
  console.log(`ok - ${text}`);
}

// Starts the bridge on the test's data folder and answers its address.
async function start_bridge() {
  bridge = spawn(bridgePath, [`--test-invoke-key=${testKey}`], { env: { ...process.env, XDG_DATA_HOME: data } });
  bridge.exited = new Promise((resolve) => bridge.on("exit", (code) => resolve(code)));
  let out = "";
  for await (const chunk of bridge.stdout) {
    out += chunk;
    const found = /(http:\/\/127\.0\.0\.1:\d+\/#key=\S+)/.exec(out);
    if (found) return found[1];
  }
  throw new Error(`the bridge printed no address: ${out}`);
}

async function within(promise, ms, what) {
  let timer;
  const late = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`${what} took over ${ms} ms`)), ms)));
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

// The header carries the key in hex, as the command client sends it.
function call(page, command, args = {}) {
  return page.evaluate(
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
}

const menu_ready = (page) => page.getByRole("button", { name: "New Game" }).waitFor({ timeout: 15000 });
const region = (page, name) => page.getByRole("region", { name, exact: true });

try {
  let url = await start_bridge();
  browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.goto(url);
  await menu_ready(page);
  check(!page.url().includes("#key="), "the key is gone from the address bar");

  const answer = await call(page, "app_info");
  check(answer[0] === 200 && answer[1] === '{"version":"0.4.1","steam":false}', "app_info answers {\"version\":\"0.4.1\",\"steam\":false} to the exact key");
  const refused = await page.evaluate(async () => {
    const res = await fetch("/invoke", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ command: "app_info", args: {} }),
    });
    return res.status;
  });
  check(refused === 403, "a call without the key is refused");

  // No saves yet.
  check((await region(page, "Continue").count()) === 0, "with no saves the menu offers nothing to continue");
  check((await region(page, "Load").count()) === 0, "with no saves there is no Load section");
  const new_game = page.getByRole("button", { name: "New Game" });
  check((await new_game.getAttribute("class")).includes("btn-primary"), "with no saves New Game is the primary button");

  // A save made by the back end appears once the menu is shown again.
  const created = await call(page, "create_save", { name: "Spring Ball", universe: null, rules: null });
  check(created[0] === 200 && JSON.parse(created[1]).save_id === "spring-ball", "create_save makes a save");
  await call(page, "close_save");
  await page.reload();
  await menu_ready(page);
  const continued = region(page, "Continue");
  await continued.waitFor({ timeout: 15000 });
  check((await continued.textContent()).includes("Spring Ball"), "the new save is offered under Continue");
  check((await region(page, "Load").getByRole("button", { name: /Spring Ball/ }).count()) === 1, "and listed under Load");
  check(!(await new_game.getAttribute("class")).includes("btn-primary"), "with a save to continue New Game steps back");

  // Deleted from its preview, after asking.
  await region(page, "Load").getByRole("button", { name: /Spring Ball/ }).click();
  const preview = region(page, "Save preview");
  check((await preview.textContent()).includes("Not chosen yet"), "the preview shows the save without a program");
  await preview.getByRole("button", { name: "Delete save" }).click();
  const dialog = page.getByRole("dialog", { name: "Delete save" });
  check((await dialog.textContent()).includes("Delete “Spring Ball”?"), "deleting asks first, naming the save");
  await dialog.getByRole("button", { name: "Delete save" }).click();
  await dialog.waitFor({ state: "detached", timeout: 15000 });
  check((await region(page, "Load").count()) === 0 && (await region(page, "Continue").count()) === 0, "the deleted save leaves the menu");
  check(JSON.parse((await call(page, "list_saves"))[1]).length === 0, "and the saves folder");

  // A setting survives a restart of the bridge.
  await page.getByRole("button", { name: "Settings" }).click();
  const settings = page.getByRole("dialog", { name: "Settings" });
  await settings.getByText("Tovrane Pellmaw 0.4.1").waitFor({ timeout: 15000 });
  const motion = settings.getByRole("group", { name: "Reduce motion" }).getByRole("switch");
  check((await motion.getAttribute("aria-checked")) === "false", "the settings dialog shows the version, and reduced motion off");
  await motion.click();
  await page.waitForFunction(() => document.documentElement.getAttribute("data-motion") === "reduce", null, { timeout: 15000 });
  check((await motion.textContent()).includes("On"), "switching reduced motion on applies it at once");
  await page.keyboard.press("Escape");

  bridge.kill();
  await within(bridge.exited, 10000, "stopping the bridge");
  url = await start_bridge();
  await page.goto(url);
  await menu_ready(page);
  await page.waitForFunction(() => document.documentElement.getAttribute("data-motion") === "reduce", null, { timeout: 15000 });
  await page.getByRole("button", { name: "Settings" }).click();
  await page.waitForFunction(
    () => document.querySelector("[role=group][aria-label='Reduce motion'] [role=switch]")?.getAttribute("aria-checked") === "true",
    null,
    { timeout: 15000 },
  );
  check(true, "after a restart of the bridge reduced motion is still on");
  await page.keyboard.press("Escape");

  // The UI scale keeps its step, and the page stays exactly the window's size.
  await page.getByRole("button", { name: "Larger" }).click();
  await page.getByRole("button", { name: "115%" }).waitFor({ timeout: 5000 });
  check((await page.evaluate(() => localStorage.getItem("tovrane.uiScale"))) === "1.15", "the UI scale control steps up and keeps its step");
  const fits = () =>
    page.evaluate(() => [document.documentElement.scrollHeight, document.documentElement.scrollWidth, window.innerHeight, window.innerWidth]);
  for (const [button, label] of [["Larger", "largest"], ["Smaller", "smallest"]]) {
    const control = page.getByRole("button", { name: button });
    while (await control.isEnabled()) {
      await control.click();
      await page.waitForTimeout(50);
    }
    const [height, width, innerHeight, innerWidth] = await fits();
    check(height === innerHeight && width <= innerWidth, `at the ${label} UI scale the document is exactly as tall as the window (${height} of ${innerHeight})`);
  }
  await page.getByRole("button", { name: "Larger" }).click();
  await page.reload();
  await menu_ready(page);
  check((await page.getByRole("button", { name: "100%" }).count()) === 1, "a reload keeps the key, the back end and the scale");

  const other = await browser.newPage();
  const response = await other.goto(`${new URL(url).origin.replace("127.0.0.1", "localhost")}/`);
  check(response.status() === 200, "the page also opens as localhost");

  const bare = await browser.newPage();
  await bare.goto(`${new URL(url).origin}/`);
  await bare.getByRole("heading", { name: "This page can't reach the game" }).waitFor({ timeout: 15000 });
  const explained = await bare.locator(".no-key").textContent();
  check(explained.includes("scripts/run") && !explained.includes("Retry"), "the bare address explains how to reach the game");

  await page.getByRole("button", { name: "Quit" }).click();
  const code = await within(bridge.exited, 10000, "quitting");
  check(code === 0, "Quit ends the bridge with exit code 0");
} catch (error) {
  console.error(`not ok - ${error.message}`);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  if (bridge && bridge.exitCode === null) bridge.kill();
  rmSync(data, { recursive: true, force: true });
}
