// How the Home page opens two weeks into the first season: the calls it
// makes to the bridge and the time from the click on Home until every call
// has answered and the last game's linescore shows, over several opens.
// Prints figures only; no timing is checked.
// Run: node home_open_bench.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { bound, call, journey, nav, newSave, openSave } from "./support.mjs";

const OPENS = 7;

await journey("home_open", async ({ page }) => {
  await newSave(page, "Home Bench");
  while ((await call(page, "game_state")).phase !== "regular_season")
    await call(page, "advance");
  await call(page, "sim", { scope: "week" });
  await call(page, "sim", { scope: "week" });
  await openSave(page);

  let pending = 0;
  let calls = [];
  page.on("request", (r) => {
    if (!r.url().endsWith("/invoke")) return;
    pending++;
    calls.push(JSON.parse(r.postData() ?? "{}").command);
  });
  const done = () => pending--;
  page.on("requestfinished", (r) => r.url().endsWith("/invoke") && done());
  page.on("requestfailed", (r) => r.url().endsWith("/invoke") && done());

  const times = [];
  for (let i = 0; i < OPENS; i++) {
    await nav(page, "Standings").click();
    await page.getByRole("heading", { name: "Standings" }).first().waitFor();
    await page.waitForFunction(() => true);
    while (pending > 0) await page.waitForTimeout(5);
    calls = [];
    const start = performance.now();
    await nav(page, "Home").click();
    await page
      .locator(".home-last-tiles .stat-tile")
      .first()
      .waitFor({ timeout: bound(15000) });
    while (pending > 0) await page.waitForTimeout(1);
    times.push(performance.now() - start);
    if (i === 0)
      console.log(`# calls on open (${calls.length}): ${calls.join(", ")}`);
  }
  const sorted = [...times].sort((a, b) => a - b);
  console.log(
    `# Home open, ms over ${OPENS}: median ${sorted[OPENS >> 1].toFixed(0)}, min ${sorted[0].toFixed(0)}, max ${sorted.at(-1).toFixed(0)}`,
  );
});
