// What every browser journey does the same way: start the loopback bridge on a
// fresh data folder, open Chromium on its page, call commands through the
// page's own key, watch for console errors and failed requests, take
// screenshots, and tear everything down whatever happened.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

export function check(condition, text) {
  if (!condition) throw new Error(text);
  console.log(`ok - ${text}`);
}

// Starts the bridge with a known key on `data` and answers its page address.
export async function startBridge(bridgePath, data, key) {
  const bridge = spawn(bridgePath, [`--test-invoke-key=${key}`], {
    env: { ...process.env, XDG_DATA_HOME: data },
    stdio: ["ignore", "pipe", "inherit"],
  });
  let out = "";
  for await (const chunk of bridge.stdout) {
    out += chunk;
    const found = /(http:\/\/127\.0\.0\.1:\d+\/#key=\S+)/.exec(out);
    if (found) {
      bridge.stdout.resume();
      return { bridge, url: found[1] };
    }
  }
  throw new Error(`the bridge printed no address: ${out}`);
}

// One command through the page, as the interface sends it; throws on a refusal.
export async function callRaw(page, command, args = {}) {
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

export async function call(page, command, args = {}) {
  const [status, body] = await callRaw(page, command, args);
  if (status !== 200) throw new Error(`${command}: ${body}`);
  return JSON.parse(body);
}

// Collects what the user would never see but a journey must not produce.
export function watch(page) {
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => m.type() === "error" && problems.push(`console: ${m.text()}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText ?? ""}`));
  page.on("response", (r) => r.status() >= 400 && !r.url().endsWith("/invoke") && problems.push(`HTTP ${r.status()}: ${r.url()}`));
  return {
    problems,
    // Checks none arrived since the last call, naming the screen.
    clean(screen) {
      const seen = problems.splice(0);
      check(seen.length === 0, `${screen}: no console error or failed request${seen.length ? ` (${seen.join("; ")})` : ""}`);
    },
  };
}

export const nav = (page, name) =>
  page.getByRole("navigation", { name: "Navigation" }).getByRole("button", { name, exact: true });
export const headerAction = (page, name) => page.locator(".page-actions").getByRole("button", { name, exact: true });

// Back to the main menu and into the most recent save.
export async function openSave(page) {
  await page.reload();
  const continued = page.getByRole("region", { name: "Continue", exact: true });
  await continued.getByRole("button", { name: "Continue" }).click({ timeout: 15000 });
}

// A new save on the built-in universe coached at `programId` (the first
// program when absent), made by commands and opened in the interface.
export async function newSave(page, name, programId = null) {
  await call(page, "create_save", { name, universe: null, rules: null });
  const programs = await call(page, "list_programs");
  const program = programId === null ? programs[0] : programs.find((p) => p.id === programId);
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

// Runs a journey: parses `<tovrane-bridge> <screenshot folder> [chromium]`,
// starts the bridge on a temporary data folder, opens the page at `viewport`
// and hands `body` the page and helpers. Exits non-zero on the first failure,
// with a screenshot of where it stood.
export async function journey(name, body, { viewport = { width: 1400, height: 900 } } = {}) {
  const [bridgePath, shotDir, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
  if (!bridgePath || !shotDir) {
    console.error(`usage: node ${name}.mjs <tovrane-bridge> <screenshot folder> [chromium]`);
    process.exit(2);
  }
  mkdirSync(shotDir, { recursive: true });
  const data = mkdtempSync(join(tmpdir(), `tovrane-${name}-`));
  let bridge;
  let browser;
  let page;
  try {
    const started = await startBridge(bridgePath, data, `${name}-browser-test-key`);
    bridge = started.bridge;
    browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
    page = await browser.newPage({ viewport });
    const watcher = watch(page);
    await page.goto(started.url);
    await page.getByRole("button", { name: "New Game" }).waitFor({ timeout: 15000 });
    const shoot = async (shot) => {
      await page.waitForTimeout(150);
      await page.screenshot({ path: join(shotDir, `${shot}.png`) });
    };
    await body({ page, data, shotDir, shoot, watcher, url: started.url, browser });
    console.log(`# screenshots in ${shotDir}`);
  } catch (error) {
    console.error(`not ok - ${error.message}`);
    process.exitCode = 1;
    if (page) await page.screenshot({ path: join(shotDir, "failure.png") }).catch(() => undefined);
  } finally {
    if (browser) await browser.close();
    if (bridge && bridge.exitCode === null) bridge.kill();
    rmSync(data, { recursive: true, force: true });
  }
}
