// The History page in a real browser against the loopback bridge: on a
// fresh save every view says "No completed seasons"; then a save of the same
// program whose first season the command runner played and closed (prepared
// once per build) opens, and History opens on the
// Timeline with the closed year, its champion and its stories, and its
// conference scope shows the user's conference's year; the Awards view shows
// the year's national sections and the conference choice; the League view's
// ledger drops its optional columns at 720 and 620 pixels; Program History
// shows another program chosen from its select.
// Screenshots of each view at 1400x900 and 1024x680 land in the given folder.
// Run: node history_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  closeSave,
  journey,
  nav,
  newSave,
  openPrepared,
  pick,
  settled,
} from "./support.mjs";
import { checkCuts } from "./cuts.mjs";

const timeout = { timeout: bound(15000) };
const viewGroup = (page) => page.getByRole("group", { name: "History view" });

// The ledger's header labels that show with its box at `width` pixels (none: as laid out).
async function ledgerHeaders(page, width) {
  await page
    .locator(".ht-page .table-scroll")
    .first()
    .evaluate((box, w) => {
      box.style.width = w === null ? "" : `${w}px`;
    }, width);
  // The columns follow the box's width once the resize has been seen: the
  // same labels after two drawn frames in a row.
  const shown = () =>
    page
      .locator("table[aria-label='Program ledger'] thead th")
      .evaluateAll((ths) =>
        ths
          .filter((th) => getComputedStyle(th).display !== "none")
          .map((th) => th.textContent.trim()),
      );
  let last = null;
  for (;;) {
    await settled(page);
    const now = await shown();
    if (last !== null && now.join("|") === last.join("|")) return now;
    last = now;
  }
}

await journey(
  "history",
  async ({ page, shoot, shootSizes, watcher, addSave }) => {
    let program = await newSave(page, "History Test");

    // A fresh save: nothing closed yet, in every view that lists seasons.
    await nav(page, "History").click();
    await page
      .getByRole("heading", { name: "History", level: 1 })
      .waitFor(timeout);
    for (const view of ["Timeline", "League", "Program History"]) {
      await viewGroup(page).getByRole("button", { name: view }).click();
      await page.getByText("No completed seasons").first().waitFor(timeout);
      check(true, `${view} says "No completed seasons" on a fresh save`);
      if (view === "Timeline")
        await shootSizes("history-empty", { fits: true });
    }
    watcher.clean("fresh history");
    // A save of the same program whose first season the runner played and
    // closed.
    await closeSave(page);
    addSave("first-season-closed");
    ({ program } = await openPrepared(page));
    const timeline = await call(page, "history_timeline");
    check(
      timeline.length === 1,
      `one closed season is told (${timeline.length})`,
    );
    const year = timeline[0];
    check(
      year.champion !== null && year.omaha.length === 8,
      `${year.year} has a champion and eight teams at the series`,
    );

    await nav(page, "History").click();
    await page
      .getByRole("heading", { name: "History", level: 1 })
      .waitFor({ timeout: bound(15000) });
    const views = page.getByRole("group", { name: "History view" });
    check(
      (await views
        .getByRole("button", { name: "Timeline" })
        .getAttribute("aria-pressed")) === "true",
      "History opens on the Timeline",
    );
    const block = page.getByRole("region", { name: `Season ${year.year}` });
    await block.waitFor({ timeout: bound(15000) });
    check(
      (await block.locator(".ht-champion-name").textContent()) ===
        year.champion.school,
      `the year's block names the champion ${year.champion.school}`,
    );
    const stories = block
      .getByRole("list", { name: `Stories of ${year.year}` })
      .getByRole("listitem");
    check(
      (await stories.count()) === year.stories.length,
      `the block lists the year's ${year.stories.length} stories`,
    );
    check(
      (await block.getByRole("article").count()) === 3,
      "the three national award cards are shown",
    );
    await shootSizes("history-timeline", { fits: true });
    watcher.clean("history timeline");

    // The Timeline's conference scope: the user's conference's year.
    const meta = await call(page, "records_meta");
    const mine = meta.conferences.find((c) => c.abbrev === program.conference);
    const conferenceYears = await call(page, "conference_history", {
      conferenceId: mine.id,
    });
    check(conferenceYears.length === 1, `${mine.name} has one closed year`);
    await page
      .getByRole("group", { name: "Champions scope" })
      .getByRole("button", { name: "Conference" })
      .click();
    const confTable = page.getByRole("table", { name: "Conference history" });
    await confTable.locator("tbody tr[data-key]").first().waitFor(timeout);
    check(
      (
        await page
          .locator(".ht-page .screen-toolbar .select-trigger")
          .first()
          .textContent()
      ).includes(mine.name),
      `the scope opens on the user's conference, ${mine.name}`,
    );
    check(
      (await block.count()) === 0,
      "the national blocks give way to the conference's table",
    );
    const confRow = await confTable
      .locator("tbody tr[data-key]")
      .first()
      .textContent();
    const regular = conferenceYears[0].regular;
    check(
      regular === null || confRow.includes(regular.school),
      `its year names the regular-season champion ${regular?.school}`,
    );
    await shootSizes("history-timeline-conference", { fits: true });
    // Another conference, chosen from the select.
    const other = meta.conferences.find((c) => c.id !== mine.id);
    const otherYears = await call(page, "conference_history", {
      conferenceId: other.id,
    });
    await pick(
      page,
      page.locator(".ht-page .screen-toolbar .select-trigger").first(),
      "Conference",
      new RegExp(`^${other.name}`),
    );
    await page.waitForFunction(
      (school) =>
        document
          .querySelector(
            "table[aria-label='Conference history'] tbody tr[data-key]",
          )
          ?.textContent.includes(school),
      otherYears[0].regular?.school ?? "",
      timeout,
    );
    check(true, `${other.name} is chosen and its year shows`);
    await page
      .getByRole("group", { name: "Champions scope" })
      .getByRole("button", { name: "National" })
      .click();
    await block.waitFor(timeout);
    watcher.clean("timeline conference scope");

    await views.getByRole("button", { name: "Awards" }).click();
    await page
      .getByRole("heading", { name: "National", exact: true })
      .waitFor({ timeout: bound(15000) });
    check(
      await page
        .getByRole("combobox", { name: "Conference" })
        .or(page.getByLabel("Conference"))
        .first()
        .isVisible(),
      "the conference choice is offered",
    );
    await shootSizes("history-awards", { fits: true });
    await checkCuts(page, ".frame-body", "History's Awards");
    watcher.clean("history awards");

    // The league's programs, the user's own history and the record book.
    const ledger = await call(page, "program_ledger");
    await views.getByRole("button", { name: "League" }).click();
    await page
      .getByRole("searchbox", { name: "School" })
      .waitFor({ timeout: bound(15000) });
    await page
      .locator(".ht-page table tbody tr[data-key]")
      .first()
      .waitFor({ timeout: bound(15000) });
    check(
      (
        await page
          .locator(".ht-page table tbody tr[data-key]")
          .first()
          .textContent()
      ).includes(ledger[0].school),
      `the League view leads with the ledger's first program, ${ledger[0].school}`,
    );
    await shootSizes("history-league", { fits: true });
    // The optional columns give way as the table narrows.
    const wide = await ledgerHeaders(page, 1100);
    check(
      ["Finals", "Tourn", "Best finish"].every((h) => wide.includes(h)) &&
        wide.filter((h) => h === "Conf").length === 2,
      `a wide ledger shows every column (${wide.join(", ")})`,
    );
    const at720 = await ledgerHeaders(page, 720);
    check(
      !at720.includes("Tourn") &&
        at720.filter((h) => h === "Conf").length === 1,
      `at 720 pixels the two conference-title columns are gone (${at720.join(", ")})`,
    );
    const at620 = await ledgerHeaders(page, 620);
    check(
      !at620.includes("Finals") &&
        !at620.includes("Best finish") &&
        at620.includes("Prestige"),
      `at 620 pixels Finals and Best finish are gone too (${at620.join(", ")})`,
    );
    await shoot("history-league-620");
    await ledgerHeaders(page, null);
    watcher.clean("history league");

    await views.getByRole("button", { name: "Program History" }).click();
    await page
      .getByText("Record", { exact: true })
      .first()
      .waitFor({ timeout: bound(15000) });
    await shootSizes("history-program", { fits: true });
    // Another program, chosen from the select by its name.
    const another =
      ledger.find((r) => r.program_id !== program.id && r.titles > 0) ??
      ledger.find((r) => r.program_id !== program.id);
    const seasons = await call(page, "program_history", {
      programId: another.program_id,
    });
    await page
      .locator(".ht-page .screen-toolbar .select-trigger")
      .first()
      .click();
    await page.locator(".select-search").fill(another.school);
    await page
      .getByRole("listbox", { name: "Program" })
      .getByRole("option", { name: new RegExp(`^${another.school}`) })
      .first()
      .click();
    await page.waitForFunction(
      (school) =>
        document
          .querySelector(".ht-page .screen-toolbar .select-trigger")
          ?.textContent.includes(school),
      another.school,
      timeout,
    );
    const seasonRows = page
      .getByRole("table", { name: "Seasons" })
      .locator("tbody tr[data-key]");
    await seasonRows.first().waitFor(timeout);
    check(
      (await seasonRows.count()) === seasons.length &&
        (await seasonRows.first().getAttribute("data-key")) ===
          String(seasons[0].year),
      `${another.school}'s ${seasons.length} season shows`,
    );
    await shootSizes("history-program-other", { fits: true });
    watcher.clean("history program");

    await views.getByRole("button", { name: "Record Book" }).click();
    await page
      .getByText("Full list")
      .first()
      .waitFor({ timeout: bound(15000) });
    await shootSizes("history-records", { fits: true });
    watcher.clean("history record book");
  },
);
