// The Roster and Positions screens in a real browser against the loopback
// bridge: a save made by commands is opened from the main menu, the Roster
// screen lists the user's players by group with the chosen player's card,
// and on Positions a catcher moved to first base shows as moved at once,
// in the back end's board and on the Roster screen. Screenshots of both
// screens at 1400x900 and 1024x680 land in the given folder.
// Run: node roster_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const [bridgePath, shotDir, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
if (!bridgePath || !shotDir) {
  console.error("usage: node roster_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]");
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

const data = mkdtempSync(join(tmpdir(), "tovrane-roster-"));
const testKey = "roster-browser-test-key";
let bridge;
let browser;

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

// A command through the bridge, as the page's client sends it; the answer
// parsed, or a thrown failure text.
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

const nav = (page, name) => page.getByRole("navigation", { name: "Navigation" }).getByRole("button", { name, exact: true });
const table_rows = (page, group) => page.locator(`table[aria-label="${group}"] tbody tr[data-key]`);
const pane = (page) => page.locator(".detail-pane");

try {
  const url = await start_bridge();
  browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.goto(url);
  await page.getByRole("button", { name: "New Game" }).waitFor({ timeout: 15000 });

  // The save: made and given a program by commands, then opened from the menu.
  await call(page, "create_save", { name: "Roster Test", universe: null, rules: null });
  const programs = await call(page, "list_programs");
  const program = programs[0];
  await call(page, "choose_program", { programId: program.id, firstName: "Pat", lastName: "Quinn", recruiting: 34, scouting: 33, development: 33 });
  const roster = await call(page, "roster", { programId: program.id });
  await call(page, "close_save");
  await page.reload();
  const continued = page.getByRole("region", { name: "Continue", exact: true });
  await continued.getByRole("button", { name: "Continue" }).click();

  // Roster: the user's hitters, then pitchers, with the card beside them.
  await nav(page, "Roster").click();
  await page.getByRole("heading", { name: "Roster" }).waitFor({ timeout: 15000 });
  const hitters = roster.players.filter((p) => p.position !== "SP" && p.position !== "RP");
  const pitchers = roster.players.filter((p) => p.position === "SP" || p.position === "RP");
  await table_rows(page, "Hitters").first().waitFor({ timeout: 15000 });
  check((await table_rows(page, "Hitters").count()) === hitters.length, `the Roster screen lists the program's ${hitters.length} hitters`);
  const shown_ids = await table_rows(page, "Hitters").evaluateAll((rows) => rows.map((r) => Number(r.dataset.key)));
  check(shown_ids.join() === hitters.map((p) => p.id).join(), "in the roster's order, catchers first");
  const best = hitters.reduce((a, b) => (b.ovr > a.ovr ? b : a));
  check((await pane(page).textContent()).includes(`${best.first_name} ${best.last_name}`), "the pane shows the best hitter until one is chosen");
  await shoot(page, "roster");
  await page.getByRole("group", { name: "Roster group" }).getByRole("button", { name: /Pitchers/ }).click();
  check((await table_rows(page, "Pitchers").count()) === pitchers.length, `and its ${pitchers.length} pitchers`);
  const reliever = pitchers.find((p) => p.position === "RP");
  await table_rows(page, "Pitchers").and(page.locator(`[data-key="${reliever.id}"]`)).click();
  check((await pane(page).textContent()).includes(`${reliever.first_name} ${reliever.last_name}`), "a click shows that player's card");
  await shoot(page, "roster-pitchers");

  // Positions: move a catcher to first base.
  await nav(page, "Positions").click();
  await page.getByRole("heading", { name: "Positions" }).waitFor({ timeout: 15000 });
  await table_rows(page, "Hitters").first().waitFor({ timeout: 15000 });
  check((await page.locator(".depth-moved").textContent()) === "No changes", "a new preseason has no changes");
  const catcher = hitters.find((p) => p.position === "C");
  await table_rows(page, "Hitters").and(page.locator(`[data-key="${catcher.id}"]`)).click();
  await shoot(page, "positions");
  await pane(page).getByRole("button", { name: "Move to 1B" }).click();
  await page.getByText("Moved to 1B").waitFor({ timeout: 15000 });
  check((await page.locator(".depth-moved").textContent()) === "1 moved", "the move shows at once as one change");
  const row = table_rows(page, "Hitters").and(page.locator(`[data-key="${catcher.id}"]`));
  check((await row.textContent()).includes("C →"), "the catcher's row shows where he came from");
  await pane(page).getByRole("button", { name: "Back to C" }).waitFor({ timeout: 15000 });
  check(true, "and his card offers the way back");
  const board = await call(page, "position_board");
  const moved = board.find((r) => r.id === catcher.id);
  check(moved.listed === "1B" && moved.original === "C", "the back end's board has him at 1B, from C");
  await shoot(page, "positions-moved");

  await nav(page, "Roster").click();
  await table_rows(page, "Hitters").first().waitFor({ timeout: 15000 });
  const listed = await table_rows(page, "Hitters").and(page.locator(`[data-key="${catcher.id}"]`)).locator("td").first().textContent();
  check(listed === "1B", "the Roster screen lists him at 1B");
} catch (error) {
  console.error(`not ok - ${error.message}`);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  if (bridge && bridge.exitCode === null) bridge.kill();
  rmSync(data, { recursive: true, force: true });
}
