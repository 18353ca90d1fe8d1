// One whole year turned over in a real browser against the loopback bridge: a
// save made by commands plays its first season to the end of its postseason,
// then the user walks the Season Review by its header actions (Awards skipped
// to its summary), the Budget, the roster turnover, four recruiting weeks,
// Signing Day left to the staff, Class Rankings and Development, into the
// next preseason. There the header shows the new year, History's Timeline
// tells the closed year with its champion, the Record Book lists its best
// seasons and an honoured player's profile shows his award. Every screen is
// checked for console errors and failed requests and shot at 1400x900 and
// 1024x680.
// Run: node year_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  endWeek,
  headerAction,
  journey,
  nav,
  openPrepared,
} from "./support.mjs";

const timeout = { timeout: bound(20000) };
const heading = (page, name) =>
  page.getByRole("heading", { name, level: 1, exact: true });
const idle = (page) =>
  page.waitForFunction(
    () => !document.querySelector(".page-actions [aria-busy='true']"),
    null,
    timeout,
  );
const eyebrow = (page) =>
  page.locator(".page-header .eyebrow").first().textContent();

// Notices from the last move would lie over the screenshots.
async function dismissNotices(page) {
  const dismiss = page
    .locator(".toasts")
    .getByRole("button", { name: "Dismiss" });
  while ((await dismiss.count()) > 0) await dismiss.first().click();
}

// The header's only action, by its label.
async function soleAction(page) {
  const buttons = page.locator(".page-actions button");
  await buttons.first().waitFor(timeout);
  return (await buttons.first().textContent()).trim();
}

await journey(
  "year",
  async ({ page, shootSizes, watcher }) => {
    const shot = async (name) => {
      await dismissNotices(page);
      await shootSizes(name);
      watcher.clean(name);
    };
    const { state: closed, program } = await openPrepared(page);
    check(
      closed.phase === "postseason_wrap",
      `the ${closed.year} season is played by commands into the Season Review`,
    );
    const year = closed.year;

    // 1. The Season Review, page after page by its header action.
    const reviewed = [];
    for (let step = 0; step < 10; step++) {
      const title = (
        await page.locator(".page-header h1").first().textContent()
      ).trim();
      if (title === "Awards") {
        await page.getByRole("button", { name: "Skip to Winners" }).click();
        await page
          .getByRole("heading", { name: "Your program" })
          .waitFor(timeout);
      }
      reviewed.push(title);
      await shot(
        `review-${reviewed.length}-${title.toLowerCase().replace(/[^a-z]+/g, "-")}`,
      );
      const label = await soleAction(page);
      if (label === "Continue to Budget") break;
      check(
        !label.startsWith("Take a Job"),
        `the review goes on from ${title} (${label})`,
      );
      await headerAction(page, label).click();
      await heading(page, label).waitFor(timeout);
    }
    check(
      reviewed.includes("Awards") && reviewed.length >= 3,
      `the Season Review walks ${reviewed.join(" → ")}`,
    );

    // 2. The Budget, left as the staff set it.
    await headerAction(page, "Continue to Budget").click();
    const placing = page
      .locator(".page-actions")
      .getByRole("button", { name: /^Continue With \d+ Points? Unplaced$/ });
    await heading(page, "Budget").or(placing).first().waitFor(timeout);
    if (await placing.isVisible()) await placing.click();
    await heading(page, "Budget").waitFor(timeout);
    await page.locator(".budget-chart svg[role=img]").waitFor(timeout);
    check(
      (await call(page, "game_state")).phase === "program_investment",
      '"Continue to Budget" opens the Budget',
    );
    await shot("budget");

    // 3. The roster turnover: Departing Players, then Cut Players.
    await headerAction(page, "Continue to Roster Turnover").click();
    await heading(page, "Departing Players").waitFor(timeout);
    await page
      .locator('table[aria-label="Departing players"] tbody tr[data-key]')
      .first()
      .waitFor(timeout);
    check(
      (await call(page, "game_state")).phase === "roster_attrition",
      '"Continue to Roster Turnover" lists the departing players',
    );
    await shot("departing");
    await headerAction(page, "Continue to Cut Players").click();
    await heading(page, "Cut Players").waitFor(timeout);
    await page
      .locator('table[aria-label="Returning players"] tbody tr[data-key]')
      .first()
      .waitFor(timeout);
    await shot("cuts");

    // 4. Recruiting: the primer, four weeks, then the staff signs.
    await headerAction(page, "Start Recruiting").click();
    const primer = page.getByRole("dialog", { name: "How Signing Day works" });
    await primer.waitFor(timeout);
    await page.keyboard.press("Escape");
    await primer.waitFor({ state: "detached", ...timeout });
    await heading(page, "Recruiting").waitFor(timeout);
    await page
      .locator('table[aria-label="Recruits"] tbody tr[data-key]')
      .first()
      .waitFor(timeout);
    await shot("recruiting");
    for (let n = 1; n <= 4; n++) {
      await endWeek(page, n);
      await idle(page);
    }
    await heading(page, "Signing Day").waitFor(timeout);
    check(
      (await call(page, "game_state")).recruiting_week === 5,
      '"End Week" four times reaches Signing Day',
    );
    await shot("signing-day");
    await headerAction(page, "Auto-Sign Rest").click();
    await headerAction(page, "Staff Signs the Rest").click();
    await headerAction(page, "Continue to Class Rankings").click();
    await heading(page, "Class Rankings").waitFor(timeout);
    await page
      .getByRole("table", { name: "Every class" })
      .locator("tbody tr[data-key]")
      .first()
      .waitFor(timeout);
    const ranked = await call(page, "class_rankings");
    check(
      ranked.length > 0 &&
        (await call(page, "game_state")).phase === "class_rankings",
      `the staff signs the rest and Class Rankings ranks ${ranked.length} classes`,
    );
    await shot("class-rankings");

    // 5. Development shows the year's growth.
    await headerAction(page, "Continue to Development").click();
    await heading(page, "Development").waitFor(timeout);
    const grown = await call(page, "development_report", {
      programId: program.id,
    });
    const growthRows = page
      .getByRole("table", { name: "All players" })
      .locator("tbody tr[data-key]");
    await growthRows.first().waitFor(timeout);
    check(
      grown.length > 0,
      `the Development screen shows the growth of ${grown.length} players`,
    );
    await shot("development");

    // 6. The next preseason.
    await headerAction(page, `Start ${year + 1} Preseason`).click();
    await page.waitForFunction(
      (want) =>
        document
          .querySelector(".page-header .eyebrow")
          ?.textContent?.startsWith(want),
      `${year + 1} · `,
      timeout,
    );
    const next = await call(page, "game_state");
    check(
      next.phase === "preseason" && next.year === year + 1,
      `the header shows the new year (${await eyebrow(page)})`,
    );
    await shot("preseason");

    // History's Timeline tells the closed year and its champion.
    const timeline = await call(page, "history_timeline");
    const told = timeline.find((t) => t.year === year);
    check(
      told !== undefined && told.champion !== null,
      `the timeline keeps ${year} with its champion`,
    );
    await nav(page, "History").click();
    await heading(page, "History").waitFor(timeout);
    const block = page.getByRole("region", { name: `Season ${year}` });
    await block.waitFor(timeout);
    check(
      (await block.locator(".ht-champion-name").textContent()) ===
        told.champion.school,
      `the Timeline lists ${year} with its champion ${told.champion.school}`,
    );
    await shot("history-timeline");

    // An honoured player's profile shows his award.
    const card = block
      .getByRole("article")
      .filter({ has: page.locator(".ht-award-name") })
      .first();
    const kind = (await card.locator(".ht-award-kind").textContent()).trim();
    const name = (await card.locator(".ht-award-name").textContent()).trim();
    await card.locator(".ht-award-name").click();
    const profile = page.getByRole("dialog", { name });
    await profile.waitFor(timeout);
    const honors = profile.getByRole("table", { name: "Honors" });
    await honors.waitFor(timeout);
    check(
      (await honors.locator("tbody th").allTextContents()).some(
        (t) => t.trim() === kind,
      ),
      `${name}'s profile lists his ${kind}`,
    );
    await shot("profile");
    await profile.getByRole("button", { name: "Close" }).click();
    await profile.waitFor({ state: "detached", ...timeout });

    // The Record Book's single seasons hold the closed year.
    await page
      .getByRole("group", { name: "History view" })
      .getByRole("button", { name: "Record Book" })
      .click();
    await page.getByText("Full list").first().waitFor(timeout);
    const lines = await page.locator(".lb-board li").allTextContents();
    check(
      lines.length > 0 && lines.every((l) => l.includes(String(year))),
      `the Record Book lists ${year}'s best seasons (${lines.length} lines)`,
    );
    await shot("record-book");
  },
  { saves: ["first-season-closed"] },
);
