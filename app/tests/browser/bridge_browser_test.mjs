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
let bridge;
let browser;

function check(condition, text) {
  if (!condition) throw new Error(text);
  console.log(`ok - ${text}`);
}

// Starts the bridge on the test's data folder and answers its address.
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

async function within(promise, ms, what) {
  let timer;
  const late = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`${what} took over ${ms} ms`)), ms)));
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

// A command sent from the page with its key, as the command client sends it.
function call(page, command, args = {}) {
  return page.evaluate(
    async ([command, args]) => {
      const res = await fetch("/invoke", {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Tovrane-Key": window.__TOVRANE_BRIDGE__.key },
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

  // No saves yet.
  check((await region(page, "Continue").count()) === 0, "with no saves the menu offers nothing to continue");
  check((await region(page, "Load").count()) === 0, "with no saves there is no Load section");
  const new_game = page.getByRole("button", { name: "New Game" });
  check((await new_game.getAttribute("class")).includes("btn-primary"), "with no saves New Game is the primary button");

  const refused = await page.evaluate(async () => {
    const res = await fetch("/invoke", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ command: "app_info", args: {} }),
    });
    return res.status;
  });
  check(refused === 403, "a call without the key is refused");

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
  const listed = JSON.parse((await call(page, "list_saves"))[1]);
  check(listed.length === 0, "and the saves folder");

  // A setting survives a restart of the bridge.
  await page.getByRole("button", { name: "Settings" }).click();
  const settings = page.getByRole("dialog", { name: "Settings" });
  await settings.getByText("Tovrane Pellmaw 0.4.1").waitFor({ timeout: 15000 });
  check(true, "the settings dialog shows the version from app_info");
  const motion = settings.getByRole("group", { name: "Reduce motion" }).getByRole("switch");
  check((await motion.getAttribute("aria-checked")) === "false", "reduced motion starts off");
  await motion.click();
  await page.waitForFunction(() => document.documentElement.getAttribute("data-motion") === "reduce", null, { timeout: 15000 });
  check(true, "switching reduced motion on applies it at once");
  await page.keyboard.press("Escape");

  bridge.kill();
  await within(bridge.exited, 10000, "stopping the bridge");
  url = await start_bridge();
  await page.goto(url);
  await menu_ready(page);
  await page.waitForFunction(() => document.documentElement.getAttribute("data-motion") === "reduce", null, { timeout: 15000 });
  await page.getByRole("button", { name: "Settings" }).click();
  const again = page.getByRole("dialog", { name: "Settings" }).getByRole("group", { name: "Reduce motion" }).getByRole("switch");
  await page.waitForFunction(
    () => document.querySelector("[role=group][aria-label='Reduce motion'] [role=switch]")?.getAttribute("aria-checked") === "true",
    null,
    { timeout: 15000 },
  );
  check((await again.textContent()).includes("On"), "after a restart the setting is still on");
  await page.keyboard.press("Escape");

  // The UI scale keeps its step across a reload.
  await page.getByRole("button", { name: "Larger" }).click();
  await page.getByRole("button", { name: "115%" }).waitFor({ timeout: 5000 });
  check((await page.evaluate(() => localStorage.getItem("tovrane.uiScale"))) === "1.15", "the UI scale control steps up and keeps its step");
  await page.reload();
  await menu_ready(page);
  check((await page.getByRole("button", { name: "115%" }).count()) === 1, "a reload keeps the key, the back end and the scale");

  const other = await browser.newPage();
  const response = await other.goto(`${new URL(url).origin.replace("127.0.0.1", "localhost")}/`);
  check(response.status() === 200, "the page also opens as localhost");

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
