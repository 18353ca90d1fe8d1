// The interface in a real browser against the loopback bridge: the page
// loads from the packed files, asks the back end for its version through the
// command client, a control of the frame works, a reload keeps the key, a
// call without the key is refused, and quitting from the page ends the
// bridge. Run: node bridge_browser_test.mjs <tovrane-bridge> [chromium]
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
const bridge = spawn(bridgePath, [`--test-invoke-key=${testKey}`], { env: { ...process.env, XDG_DATA_HOME: data } });
const exited = new Promise((resolve) => bridge.on("exit", (code) => resolve(code)));
let browser;

function check(condition, text) {
  if (!condition) throw new Error(text);
  console.log(`ok - ${text}`);
}

async function address() {
  let out = "";
  for await (const chunk of bridge.stdout) {
    out += chunk;
    const found = /(http:\/\/127\.0\.0\.1:\d+\/#key=\S+)/.exec(out);
    if (found) return found[1];
  }
  throw new Error(`the bridge printed no address: ${out}`);
}

try {
  const url = await address();
  const origin = new URL(url).origin;
  browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
  const page = await browser.newPage();
  await page.goto(url);

  const version = page.locator(".app-version");
  await version.waitFor({ timeout: 15000 });
  check((await version.textContent()) === "0.4.1", "app_info answers the version through the command client");
  check(!page.url().includes("#key="), "the key is gone from the address bar");

  await page.addInitScript(() => {
    window.hex = (text) => [...new TextEncoder().encode(text)].map((b) => b.toString(16).padStart(2, "0")).join("");
  });
  await page.reload();
  await version.waitFor({ timeout: 15000 });
  const answer = await page.evaluate(async () => {
    const res = await fetch("/invoke", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Tovrane-Key": hex(window.__TOVRANE_BRIDGE__.key) },
      body: JSON.stringify({ command: "app_info", args: {} }),
    });
    return [res.status, await res.text()];
  });
  check(answer[0] === 200 && answer[1] === '{"version":"0.4.1","steam":false}', "app_info answers {\"version\":\"0.4.1\",\"steam\":false}");

  const refused = await page.evaluate(async () => {
    const res = await fetch("/invoke", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ command: "app_info", args: {} }),
    });
    return res.status;
  });
  check(refused === 403, "a call without the key is refused");

  const larger = page.getByRole("button", { name: "Larger" });
  await larger.click();
  await page.getByRole("button", { name: "115%" }).waitFor({ timeout: 5000 });
  const stored = await page.evaluate(() => localStorage.getItem("tovrane.uiScale"));
  check(stored === "1.15", "the UI scale control steps up and keeps its step");

  // At every step the page stays exactly the window's size.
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

  await page.reload();
  await version.waitFor({ timeout: 15000 });
  check((await version.textContent()) === "0.4.1", "a reload keeps the key and still reaches the back end");

  const other = await browser.newPage();
  const response = await other.goto(`${origin.replace("127.0.0.1", "localhost")}/`);
  check(response.status() === 200, "the page also opens as localhost");

  const bare = await browser.newPage();
  await bare.goto(`${origin}/`);
  await bare.getByRole("heading", { name: "This page can't reach the game" }).waitFor({ timeout: 15000 });
  const explained = await bare.locator(".no-key").textContent();
  check(explained.includes("scripts/run") && !explained.includes("Retry"), "the bare address explains how to reach the game");

  const quit = await page.evaluate(async () => {
    const res = await fetch("/invoke", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Tovrane-Key": hex(window.__TOVRANE_BRIDGE__.key) },
      body: JSON.stringify({ command: "quit_app", args: {} }),
    });
    return [res.status, await res.text()];
  });
  check(quit[0] === 200 && quit[1] === "null", "quit_app still answers null");
  let timer;
  const late = new Promise((r) => (timer = setTimeout(() => r("timeout"), 10000)));
  const code = await Promise.race([exited, late]);
  clearTimeout(timer);
  check(code === 0, "quit_app ends the bridge with exit code 0");
} catch (error) {
  console.error(`not ok - ${error.message}`);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  if (bridge.exitCode === null) bridge.kill();
  rmSync(data, { recursive: true, force: true });
}
