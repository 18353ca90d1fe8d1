// The Program and Conference pages in a real browser against the loopback
// bridge: a save played two weeks into its regular season opens another
// program's page from a Standings link; each Program view shows, an unplayed
// game in "Next up" opens the preview, a played game shows its box score and
// "Back" returns to Standings; a conference link opens the Conference page
// with each of its views, and an unknown abbreviation reads "Conference
// unavailable"; then, on a save of the same program whose first season the
// command runner closed (prepared once per build), the page's rivals and its
// closed season, and the conference's history and awards. Screenshots of each page and view at 1400x900 and 1024x680
// land in the given folder.
// Run: node pages_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  chooseView,
  closeSave,
  journey,
  leavePage,
  nav,
  newSave,
  openPrepared,
  settled,
} from "./support.mjs";

const PROGRAM_VIEWS = [
  "Overview",
  "Roster",
  "Stats",
  "Schedule",
  "Rivalries",
  "Program History",
];
const CONFERENCE_VIEWS = [
  "Overview",
  "Standings",
  "Programs",
  "Scoreboard",
  "Leaders",
  "History",
  "Awards",
];

await journey("pages", async ({ page, shootSizes, watcher, addSave }) => {
  const program = await newSave(page, "Pages Test");
  await call(page, "advance", {});
  await call(page, "sim", { scope: "week" });
  await call(page, "sim", { scope: "week" });
  await leavePage(page, () => page.reload());
  await page
    .getByRole("button", { name: "Continue" })
    .first()
    .click({ timeout: bound(15000) });
  await page
    .getByRole("navigation", { name: "Navigation" })
    .waitFor({ timeout: bound(15000) });

  // From Standings to another program of the user's conference.
  const standings = await call(page, "standings");
  const mine = standings.find((c) =>
    c.rows.some((r) => r.program_id === program.id),
  );
  const other = mine.rows.find((r) => r.program_id !== program.id);
  await nav(page, "Standings").click();
  await page
    .getByRole("heading", { name: "Standings", level: 1 })
    .waitFor({ timeout: bound(15000) });
  await page
    .locator('table[aria-label="Standings"]')
    .getByRole("button", { name: other.school, exact: true })
    .click();
  const roster = await call(page, "roster", { programId: other.program_id });
  const title = `${roster.program.school} ${roster.program.nickname}`;
  await page
    .getByRole("heading", { name: title, level: 1 })
    .waitFor({ timeout: bound(15000) });
  check(true, `a Standings link opens ${title}'s page`);

  const views = page.getByRole("group", { name: "Program view" });
  for (const view of PROGRAM_VIEWS) {
    await chooseView(views, view);
    if (view === "Overview")
      await page.getByText("Recent results").waitFor({ timeout: bound(15000) });
    if (view === "Roster")
      await page
        .locator('table[aria-label="Hitters"] tbody tr[data-key]')
        .first()
        .waitFor({ timeout: bound(15000) });
    if (view === "Stats")
      await page
        .locator('table[aria-label="Batting"]')
        .waitFor({ timeout: bound(15000) });
    if (view === "Schedule")
      await page
        .locator('table[aria-label="Schedule"] tbody tr[data-key]')
        .first()
        .waitFor({ timeout: bound(15000) });
    if (view === "Rivalries")
      await page
        .locator('table[aria-label="Rivals"], .empty')
        .first()
        .waitFor({ timeout: bound(15000) });
    if (view === "Program History")
      await page
        .getByText("Honors")
        .first()
        .waitFor({ timeout: bound(15000) });
    await page
      .locator(".skeleton")
      .first()
      .waitFor({ state: "detached", timeout: bound(15000) })
      .catch(() => {});
    await shootSizes(`program-${view.toLowerCase().replace(/ /g, "-")}`, {
      fits: true,
    });
    watcher.clean(`Program page ${view}`);
  }

  // A played game shows its box score; an unplayed one opens the preview.
  await chooseView(views, "Overview");
  const next = page
    .getByRole("list", { name: "Next up" })
    .locator(".program-game > button")
    .first();
  await next.waitFor({ timeout: bound(15000) });
  const schedule = await call(page, "schedule", {
    programId: other.program_id,
  });
  const played = schedule.filter((g) => g.runs_for !== null);
  check(
    played.length > 0,
    `${roster.program.school} has played (${played.length} games)`,
  );
  await page
    .getByRole("region", { name: "Box score" })
    .or(page.locator('[aria-label="Box score"]'))
    .first()
    .waitFor({ timeout: bound(15000) });
  check(true, "the side panel shows the latest game's box score");
  await next.click();
  const dialog = page.getByRole("dialog", { name: "Game Preview" });
  await dialog.waitFor({ timeout: bound(15000) });
  await dialog
    .locator("table")
    .first()
    .waitFor({ timeout: bound(15000) });
  await shootSizes("program-preview", { fits: true });
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached", timeout: bound(15000) });
  watcher.clean("preview from Next up");

  await chooseView(views, "Schedule");
  const first_played = played[0];
  await page
    .locator(
      `table[aria-label="Schedule"] tbody tr[data-key="${first_played.id}"]`,
    )
    .click();
  const box = await call(page, "box_score", { gameId: first_played.id });
  const head = page.locator('[aria-label="Box score"] .box-teams');
  await head
    .getByText(box.teams[0].school, { exact: true })
    .waitFor({ timeout: bound(15000) });
  check(
    true,
    `a played game's row shows its box score (${box.teams[0].school} at ${box.teams[1].school})`,
  );
  await shootSizes("program-schedule-box", { fits: true });
  watcher.clean("box score from Schedule");

  await page
    .locator(".page-actions")
    .getByRole("button", { name: "Back", exact: true })
    .click();
  await page
    .getByRole("heading", { name: "Standings", level: 1 })
    .waitFor({ timeout: bound(15000) });
  check(true, "Back returns to Standings");

  // The Conference page from the Standings' conference link.
  await page
    .getByRole("button", { name: "Conference page", exact: true })
    .click();
  await page
    .getByRole("heading", { name: mine.name, level: 1 })
    .waitFor({ timeout: bound(15000) });
  check(true, `the conference link opens the ${mine.name} page`);
  const conf_views = page.getByRole("group", { name: "Conference view" });
  for (const view of CONFERENCE_VIEWS) {
    await chooseView(conf_views, view);
    if (view === "Overview")
      await page
        .getByText("Conference race")
        .waitFor({ timeout: bound(15000) });
    if (view === "Standings")
      await page
        .locator('table[aria-label="Standings"]')
        .waitFor({ timeout: bound(15000) });
    if (view === "Programs") {
      const rows = page.locator(
        'table[aria-label="Programs"] tbody tr[data-key]',
      );
      await rows.first().waitFor({ timeout: bound(15000) });
      check(
        (await rows.count()) === mine.rows.length,
        `Programs lists the ${mine.rows.length} members`,
      );
    }
    if (view === "Scoreboard")
      await page
        .locator(".score-card")
        .first()
        .waitFor({ timeout: bound(15000) });
    await settled(page);
    await page
      .locator(".skeleton")
      .first()
      .waitFor({ state: "detached", timeout: bound(15000) })
      .catch(() => {});
    await shootSizes(`conference-${view.toLowerCase()}`, { fits: true });
    watcher.clean(`Conference page ${view}`);
  }
  await page
    .locator(".page-actions")
    .getByRole("button", { name: "Back", exact: true })
    .click();
  await page
    .getByRole("heading", { name: "Standings", level: 1 })
    .waitFor({ timeout: bound(15000) });

  // A conference neither the standings nor the records know: the program
  // page's own conference link leads to "Conference unavailable".
  await page.route("**/invoke", async (route) => {
    const { command } = route.request().postDataJSON();
    if (command !== "standings" && command !== "records_meta")
      return route.continue();
    const response = await route.fetch();
    const answer = await response.json();
    const rename = (c) => ({ ...c, abbrev: `${c.abbrev}-old` });
    const changed =
      command === "standings"
        ? answer.map(rename)
        : { ...answer, conferences: answer.conferences.map(rename) };
    await route.fulfill({ response, body: JSON.stringify(changed) });
  });
  await page
    .locator('table[aria-label="Standings"]')
    .getByRole("button", { name: other.school, exact: true })
    .click();
  await page
    .getByRole("heading", { name: title, level: 1 })
    .waitFor({ timeout: bound(15000) });
  await page
    .locator(".page-header .eyebrow")
    .getByRole("button")
    .first()
    .click();
  await page
    .getByText("Conference unavailable")
    .waitFor({ timeout: bound(15000) });
  check(
    true,
    `an abbreviation no conference has (${roster.program.conference}) reads "Conference unavailable"`,
  );
  await shootSizes("conference-unavailable", { fits: true });
  watcher.clean("Conference unavailable");
  await page.unroute("**/invoke");

  // After the season close: the page's rivals are those the close found
  // (a pair needs more meetings than one season may give), the hottest
  // selected, and the program's closed season in its history. A save of
  // the same program whose first season the runner played and closed.
  await closeSave(page);
  addSave("first-season-closed");
  await openPrepared(page);
  const rivals = await call(page, "rivals", { programId: other.program_id });
  const { year } = (await call(page, "history_timeline"))[0];
  await nav(page, "Standings").click();
  await page
    .getByRole("heading", { name: "Standings", level: 1 })
    .waitFor({ timeout: bound(15000) });
  await page
    .locator('table[aria-label="Standings"]')
    .getByRole("button", { name: other.school, exact: true })
    .click();
  // The views are pressed once the page has its program, as a player would.
  await page
    .getByRole("heading", { name: title, level: 1 })
    .waitFor({ timeout: bound(15000) });
  const views_after = page.getByRole("group", { name: "Program view" });
  await chooseView(views_after, "Rivalries");
  if (rivals.length === 0) {
    await page
      .getByText("No rivals yet")
      .nth(1)
      .waitFor({ timeout: bound(15000) });
    check(
      true,
      `${other.school} has no rivals yet, in the table and the side panel`,
    );
  } else {
    const rival_rows = page.locator(
      'table[aria-label="Rivals"] tbody tr[data-key]',
    );
    await rival_rows.first().waitFor({ timeout: bound(15000) });
    check(
      (await rival_rows.count()) === rivals.length,
      `${other.school}'s page lists its ${rivals.length} rivals`,
    );
    check(
      (await page
        .locator('table[aria-label="Rivals"] tbody tr.is-selected')
        .getAttribute("data-key")) === String(rivals[0].program_id),
      "the hottest rival is selected",
    );
    await page
      .locator(".rival-detail")
      .getByText("By season")
      .waitFor({ timeout: bound(15000) });
    check(
      (await page.locator(".rival-band h2").textContent()) === rivals[0].school,
      `the side panel shows the series with ${rivals[0].school}`,
    );
  }
  await shootSizes("program-rivalries-closed", { fits: true });
  watcher.clean("Rivalries after the close");
  await chooseView(views_after, "Program History");
  await page
    .getByText("Honors")
    .first()
    .waitFor({ timeout: bound(15000) });
  await settled(page);
  await page
    .locator(".skeleton")
    .first()
    .waitFor({ state: "detached", timeout: bound(15000) })
    .catch(() => {});
  await shootSizes("program-history-closed", { fits: true });
  watcher.clean("Program History after the close");

  // The conference's past seasons and awards once a season has closed.
  await page
    .locator(".page-header .eyebrow")
    .getByRole("button")
    .first()
    .click();
  await page
    .getByRole("heading", { name: mine.name, level: 1 })
    .waitFor({ timeout: bound(15000) });
  const conf_views_after = page.getByRole("group", { name: "Conference view" });
  await chooseView(conf_views_after, "History");
  await page
    .getByText(String(year), { exact: true })
    .first()
    .waitFor({ timeout: bound(15000) });
  await shootSizes("conference-history-closed", { fits: true });
  await chooseView(conf_views_after, "Awards");
  await page
    .getByText("No awards yet")
    .waitFor({ state: "detached", timeout: bound(15000) });
  await settled(page);
  await page
    .locator(".skeleton")
    .first()
    .waitFor({ state: "detached", timeout: bound(15000) })
    .catch(() => {});
  await shootSizes("conference-awards-closed", { fits: true });
  watcher.clean("Conference History and Awards after the close");
});
