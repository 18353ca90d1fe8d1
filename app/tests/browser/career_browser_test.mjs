// The Career page and the coach profile in a real browser against the
// loopback bridge, on a save made by commands: a first-season coach's page,
// his profile opened from his name (closed by Escape and by navigation),
// then the page on a save of the same program whose first season the command
// runner closed into the Season Review (prepared once per build), with one
// graded season, the grade chart and coach points placed through
// the panel. Screenshots at 1400x900 and 1024x680 land in the given folder.
// Run: node career_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  closeSave,
  journey,
  nav,
  newSave,
  openPrepared,
} from "./support.mjs";

const section = (page, label) =>
  page
    .locator("section.section")
    .filter({ has: page.locator(".section-head", { hasText: label }) });

await journey("career", async ({ page, shootSizes, watcher, addSave }) => {
  await newSave(page, "Career Test");
  const first = await call(page, "coaching_career");
  check(
    first.seasons.length === 0 && first.stops.length === 1,
    "a new coach has no graded season and one stop",
  );

  // 1. The first season's page.
  await nav(page, "Career").click();
  await page
    .getByRole("heading", { name: "Coach Pat Quinn", level: 1 })
    .waitFor({ timeout: bound(15000) });
  await page
    .getByText("Your first grade comes at Season Review.")
    .waitFor({ timeout: bound(15000) });
  const record = await page
    .locator(".career-page > .tiles .stat-tile")
    .first()
    .textContent();
  check(
    record === "Record0-0— · 0 seasons",
    `the record tile is empty (${record})`,
  );
  check(
    (await page.getByRole("img", { name: /^Grade by season/ }).count()) === 0,
    "no grade chart before a grade",
  );
  const stops = section(page, "Stops").locator("tbody tr");
  check(
    (await stops.count()) === 1 &&
      (await stops.first().textContent()).includes("Current"),
    "one current stop",
  );
  check(
    !(await section(page, "Current job").textContent()).includes(
      "Between jobs.",
    ),
    "the current job shows his program",
  );
  await shootSizes("career-first-season", { fits: true });

  // 2. His profile from his name: Escape closes it, and so does navigating.
  await page
    .getByRole("heading", { level: 1 })
    .getByRole("button", { name: "Pat Quinn" })
    .click();
  const dialog = page.getByRole("dialog", { name: "Pat Quinn" });
  await dialog
    .getByRole("heading", { name: "Coach Pat Quinn" })
    .waitFor({ timeout: bound(15000) });
  check(
    (await dialog.locator(".coach-profile-line").textContent()).endsWith(
      " · You",
    ),
    "the profile marks the user's own coach",
  );
  check(
    await dialog.getByText("No completed seasons").isVisible(),
    "with no completed seasons yet",
  );
  await shootSizes("coach-profile");
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "hidden", timeout: bound(15000) });
  check(true, "Escape closes the profile");
  await page
    .getByRole("heading", { level: 1 })
    .getByRole("button", { name: "Pat Quinn" })
    .click();
  await dialog.waitFor({ timeout: bound(15000) });
  // The dialog holds the pointer; a move elsewhere (a program link inside it
  // where program pages exist) reaches the shell like this.
  await nav(page, "Roster").dispatchEvent("click");
  await dialog.waitFor({ state: "hidden", timeout: bound(15000) });
  await page
    .getByRole("heading", { name: "Roster", level: 1 })
    .waitFor({ timeout: bound(15000) });
  check(true, "navigating to another section closes the profile");
  watcher.clean("career, first season");

  // 3. A save of the same program whose first season the runner played and
  // closed into the Season Review.
  await closeSave(page);
  addSave("first-season-closed");
  const { state } = await openPrepared(page);
  check(
    state.phase === "postseason_wrap",
    "the save is closed into the Season Review",
  );
  const graded = await call(page, "coaching_career");
  check(
    graded.seasons.length === 1,
    `one graded season (${graded.seasons.length})`,
  );
  await nav(page, "Career").click();
  const chart = page.getByRole("img", { name: /^Grade by season: / });
  await chart.waitFor({ timeout: bound(15000) });
  check(
    (await chart.getAttribute("aria-label")).startsWith(
      `Grade by season: ${state.year} `,
    ),
    "the chart reads out the graded season",
  );
  check(
    (await section(page, "Seasons").locator("tbody tr").count()) === 1,
    "the seasons table has the season",
  );
  const stop_rows = section(page, "Stops").locator("tbody tr");
  check(
    (await stop_rows.count()) === 1 &&
      (await stop_rows.first().textContent()).includes("Current"),
    "still one current stop",
  );
  await shootSizes("career-graded", { fits: true });

  // 4. Points placed through the panel reload the page with the new ratings.
  if (graded.coach.points > 0) {
    await page.getByRole("button", { name: "More Recruiting" }).click();
    await page.getByRole("button", { name: "Place 1 Point" }).click();
    await page.waitForFunction(
      (before) => {
        const meter = document.querySelector(
          '.points-panel [role="meter"][aria-label="Recruiting"]',
        );
        return (
          meter && Number(meter.getAttribute("aria-valuenow")) === before + 1
        );
      },
      graded.coach.recruiting,
      { timeout: bound(15000) },
    );
    // The meter and the count move as the point is chosen; the placing is
    // done once its button has gone (the choice cleared on the answer), so
    // the save is read after it and no read races the placing.
    await page
      .getByRole("button", { name: "Place 1 Point" })
      .waitFor({ state: "detached", timeout: bound(15000) });
    const left = graded.coach.points - 1;
    const after = await call(page, "coaching_career");
    check(
      after.coach.recruiting === graded.coach.recruiting + 1 &&
        after.coach.points === left,
      "one point placed in recruiting",
    );
    // The last point placed, the panel's foot with the count goes.
    if (left > 0)
      await page
        .getByText(`${left} ${left === 1 ? "point" : "points"} to place`)
        .waitFor({ timeout: bound(15000) });
    else
      await page
        .locator(".points-foot")
        .waitFor({ state: "detached", timeout: bound(15000) });
    check(true, "the page shows the points left after it reloaded");
  } else {
    check(true, "the grade paid no points to place");
  }
  watcher.clean("career, graded");
});
