// The preseason Schedule screen's series view in a real browser against the
// loopback bridge: on a fresh save made by commands the user picks a
// non-conference series, filters its options, trades the opponent and sees
// the row, the summary and the panel change at once; the Games view and back;
// and once the season has started a stale swap is refused. Screenshots at
// 1400x900 and 1024x680 land in the given folder.
// Run: node swap_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  callRaw,
  check,
  journey,
  nav,
  newSave,
} from "./support.mjs";

const series_rows = (page) =>
  page.locator('table[aria-label="Series"] tbody tr[data-key]');
const option_rows = (page) =>
  page.locator('table[aria-label="Swap options"] tbody tr[data-key]');
const summary = (page) =>
  page.getByRole("region", { name: "Non-conference schedule" });
const panel = (page) => page.locator(".detail-pane");

// The summary's figures as the screen words them, from a slate.
function summary_texts(slate) {
  let games = 0;
  let top = 0;
  let home = 0;
  let weighted = 0;
  let weight = 0;
  for (const s of slate) {
    if (s.conference) continue;
    games += s.games;
    if (s.opponent.rank !== null && s.opponent.rank <= 25) top += s.games;
    if (s.home) home += s.games;
    if (s.opponent.power !== null) {
      weighted += s.opponent.power * s.games;
      weight += s.games;
    }
  }
  return [
    `${games} games`,
    weight > 0 ? (weighted / weight).toFixed(1) : "—",
    String(top),
    String(home),
  ];
}

await journey("swap", async ({ page, shootSizes, watcher }) => {
  await newSave(page, "Swap Test");
  const slate = await call(page, "swap_slate");
  check(
    slate.length > 0 && slate.some((s) => !s.conference),
    `the built-in schedule has non-conference series (${slate.length} series)`,
  );

  // A non-conference series other than the first, with options to pick from.
  let chosen = null;
  let options = null;
  for (const s of slate.filter((x) => !x.conference).slice(1)) {
    const o = await call(page, "swap_options", { gameId: s.game_id });
    if (o.options.length > 1) {
      chosen = s;
      options = o;
      break;
    }
  }
  check(
    chosen !== null,
    `series ${chosen?.game_id} in week ${chosen?.week} has ${options?.options.length} options`,
  );

  await nav(page, "Schedule").click();
  await page
    .getByRole("heading", { name: "Schedule" })
    .waitFor({ timeout: bound(15000) });
  await series_rows(page)
    .first()
    .waitFor({ timeout: bound(15000) });
  check(
    (await series_rows(page).count()) === slate.length,
    "the Series view lists every series",
  );
  check(
    JSON.stringify(
      await summary(page).locator(".stat-value").allTextContents(),
    ) === JSON.stringify(summary_texts(slate)),
    "the summary sums the non-conference series",
  );
  await shootSizes("series");

  // Select the series: its panel lists every option.
  await series_rows(page)
    .and(page.locator(`[data-key="${chosen.game_id}"]`))
    .locator("td")
    .first()
    .click();
  const heading = `Week ${chosen.week} · ${chosen.midweek ? "Tuesday" : "Fri–Sun series"}`;
  await panel(page)
    .getByText(heading)
    .waitFor({ timeout: bound(15000) });
  await option_rows(page)
    .first()
    .waitFor({ timeout: bound(15000) });
  const count = await panel(page).locator(".section-count").textContent();
  const listed = await page
    .locator('table[aria-label="Swap options"]')
    .getAttribute("aria-rowcount");
  check(
    count === String(options.options.length) &&
      (listed === null || listed === String(options.options.length + 1)),
    `the panel counts and lists every option (${count})`,
  );

  // Filter to one school, choose it and play it.
  const target = options.options[options.options.length - 1];
  await panel(page)
    .getByRole("searchbox", { name: "Team or conference" })
    .fill(target.school.toUpperCase());
  const matching = options.options.filter(
    (o) =>
      o.school.toLowerCase().includes(target.school.toLowerCase()) ||
      o.conference.toLowerCase().includes(target.school.toLowerCase()),
  );
  check(
    (await option_rows(page).count()) === matching.length,
    `the filter keeps ${matching.length} option(s), ignoring case`,
  );
  await option_rows(page)
    .and(page.locator(`[data-key="${target.program_id}"]`))
    .locator("td")
    .last()
    .click();
  await panel(page)
    .getByText(`${options.current.school} plays ${target.opponent}`)
    .waitFor({ timeout: bound(15000) });
  await shootSizes("series-choice");
  await panel(page)
    .getByRole("button", { name: `Play ${target.school}` })
    .click();
  const title = `Now ${options.home ? "vs" : "at"} ${target.school}`;
  await page.getByText(title).waitFor({ timeout: bound(15000) });
  check(true, `the toast says "${title}"`);
  check(
    await page
      .getByText(`${options.current.school} plays ${target.opponent}`)
      .first()
      .isVisible(),
    "with who the former opponent plays now",
  );

  const after = await call(page, "swap_slate");
  const swapped = after.find((s) => s.game_id === chosen.game_id);
  check(
    swapped.opponent.program_id === target.program_id,
    "the back end's slate has the new opponent under the same game id",
  );
  const row = series_rows(page).and(
    page.locator(`[data-key="${chosen.game_id}"]`),
  );
  check(
    (await row.textContent()).includes(target.school),
    "the row shows the new opponent at once",
  );
  check(
    (await row.getAttribute("aria-selected")) === "true",
    "and stays selected",
  );
  check(
    JSON.stringify(
      await summary(page).locator(".stat-value").allTextContents(),
    ) === JSON.stringify(summary_texts(after)),
    "the summary follows the swap",
  );
  await panel(page)
    .getByText(heading)
    .locator("xpath=ancestor::section[1]")
    .getByText(target.school)
    .waitFor({ timeout: bound(15000) });
  check(true, "the panel's current opponent is the new one");
  await shootSizes("series-swapped");
  watcher.clean("series view");

  // The Games view and back.
  await page
    .getByRole("group", { name: "Schedule view" })
    .getByRole("button", { name: "Games" })
    .click();
  await page
    .locator('table[aria-label="Schedule"]')
    .waitFor({ timeout: bound(15000) });
  check(true, "Games shows the list of games");
  await shootSizes("games");
  await page
    .getByRole("group", { name: "Schedule view" })
    .getByRole("button", { name: "Series" })
    .click();
  await series_rows(page)
    .first()
    .waitFor({ timeout: bound(15000) });
  check(true, "Series comes back");

  // Once the season starts a stale swap is refused.
  await call(page, "advance");
  const [status, body] = await callRaw(page, "swap_opponent", {
    gameId: chosen.game_id,
    programId: options.current.program_id,
  });
  check(
    status !== 200 &&
      body.includes("the schedule is set once the season starts"),
    `a swap after Start Season answers the refusal (${body})`,
  );
});
