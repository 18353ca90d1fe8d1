// The History page in a real browser against the loopback bridge: a save
// made by commands plays its first season and closes it; History opens on
// the Timeline with the closed year, its champion and its stories, and the
// Awards view shows the year's national sections and the conference choice.
// Screenshots of each view at 1400x900 and 1024x680 land in the given folder.
// Run: node history_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { call, check, journey, nav, newSave, openSave } from "./support.mjs";

await journey("history", async ({ page, shootSizes, watcher }) => {
  await newSave(page, "History Test");
  for (const [command, args] of [
    ["advance", {}],
    ["sim", { scope: "phase" }],
    ["advance", {}],
    ["sim", { scope: "phase" }],
    ["advance", {}],
  ])
    await call(page, command, args);
  const timeline = await call(page, "history_timeline");
  check(timeline.length === 1, `one closed season is told (${timeline.length})`);
  const year = timeline[0];
  check(year.champion !== null && year.omaha.length === 8, `${year.year} has a champion and eight teams at the series`);
  await openSave(page);

  await nav(page, "History").click();
  await page.getByRole("heading", { name: "History", level: 1 }).waitFor({ timeout: 15000 });
  const views = page.getByRole("group", { name: "History view" });
  check((await views.getByRole("button", { name: "Timeline" }).getAttribute("aria-pressed")) === "true", "History opens on the Timeline");
  const block = page.getByRole("region", { name: `Season ${year.year}` });
  await block.waitFor({ timeout: 15000 });
  check((await block.locator(".ht-champion-name").textContent()) === year.champion.school, `the year's block names the champion ${year.champion.school}`);
  const stories = block.getByRole("list", { name: `Stories of ${year.year}` }).getByRole("listitem");
  check((await stories.count()) === year.stories.length, `the block lists the year's ${year.stories.length} stories`);
  check((await block.getByRole("article").count()) === 3, "the three national award cards are shown");
  await shootSizes("history-timeline", { fits: true });
  watcher.clean("history timeline");

  await views.getByRole("button", { name: "Awards" }).click();
  await page.getByRole("heading", { name: "National", exact: true }).waitFor({ timeout: 15000 });
  check(await page.getByRole("combobox", { name: "Conference" }).or(page.getByLabel("Conference")).first().isVisible(), "the conference choice is offered");
  await shootSizes("history-awards", { fits: true });
  watcher.clean("history awards");

  // The league's programs, the user's own history and the record book.
  const ledger = await call(page, "program_ledger");
  await views.getByRole("button", { name: "League" }).click();
  await page.getByRole("searchbox", { name: "School" }).waitFor({ timeout: 15000 });
  await page.locator(".ht-page table tbody tr[data-key]").first().waitFor({ timeout: 15000 });
  check((await page.locator(".ht-page table tbody tr[data-key]").first().textContent()).includes(ledger[0].school), `the League view leads with the ledger's first program, ${ledger[0].school}`);
  await shootSizes("history-league", { fits: true });
  watcher.clean("history league");

  await views.getByRole("button", { name: "Program History" }).click();
  await page.getByText("Record", { exact: true }).first().waitFor({ timeout: 15000 });
  await shootSizes("history-program", { fits: true });
  watcher.clean("history program");

  await views.getByRole("button", { name: "Record Book" }).click();
  await page.getByText("Full list").first().waitFor({ timeout: 15000 });
  await shootSizes("history-records", { fits: true });
  watcher.clean("history record book");
});
