// The Season Review's Conference Summary in a real browser against the
// loopback bridge: a save made by commands plays its first season and closes
// into the Season Review; the page shows the user's conference, the three
// spotlights, every conference of the summary and the revenue rules.
// Screenshots at 1400x900 and 1024x680 land in the given folder.
// Run: node conference_summary_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  headerAction,
  journey,
  openPrepared,
  visit,
} from "./support.mjs";

const ranking_rows = (page) =>
  page.locator('table[aria-label="Conference rankings"] tbody tr[data-key]');

await journey(
  "conference-summary",
  async ({ page, shootSizes, watcher }) => {
    const { state } = await openPrepared(page);
    check(
      state.phase === "postseason_wrap",
      "the save is closed into the Season Review",
    );
    const rows = await call(page, "conference_summary");
    const review = await call(page, "conference_revenue_review", {
      programId: state.user_program_id,
    });
    check(
      rows.length > 1 && review !== null,
      `the summary has ${rows.length} conferences and the user's review`,
    );

    // From National Review's header action.
    await visit(page, "National Review");
    await headerAction(page, "Conference Summary").click();
    await page
      .getByRole("heading", { name: "Conference Summary", level: 1 })
      .waitFor({ timeout: bound(15000) });
    await ranking_rows(page)
      .first()
      .waitFor({ timeout: bound(15000) });

    const band = page.getByRole("region", { name: "Your conference" });
    check(
      (await band.getByRole("heading", { level: 2 }).textContent()) ===
        review.name,
      `the band names the user's conference (${review.name})`,
    );
    const mine = rows.find((r) => r.conference_id === review.conference_id);
    check(
      (await band.textContent()).includes(`Ranked ${mine.rank}`),
      "with its rank",
    );
    for (const label of ["Biggest climb", "Largest raise", "Largest cut"])
      check(
        await page.getByRole("group", { name: label }).isVisible(),
        `the "${label}" spotlight shows`,
      );
    check(
      (await ranking_rows(page).count()) === rows.length,
      "the table lists every conference",
    );
    const keys = await ranking_rows(page).evaluateAll((trs) =>
      trs.map((tr) => Number(tr.dataset.key)),
    );
    check(
      JSON.stringify(keys) === JSON.stringify(rows.map((r) => r.conference_id)),
      "in the summary's order",
    );
    check(
      (await ranking_rows(page)
        .and(page.locator(".is-mine"))
        .getAttribute("data-key")) === String(review.conference_id),
      "the user's row is marked",
    );
    await shootSizes("conference-summary");

    await page
      .getByRole("button", { name: "How conference revenue works" })
      .click();
    const rules = page.getByRole("dialog", {
      name: "How conference revenue works",
    });
    await rules
      .getByText("Conference distribution")
      .waitFor({ timeout: bound(15000) });
    check(
      (await rules.textContent()).includes(
        "$100,000 + $20,000 × average conference prestige",
      ),
      "the rules panel explains the payout",
    );
    await shootSizes("conference-summary-rules");
    await rules.getByRole("button", { name: "Close rules" }).click();
    await rules.waitFor({ state: "hidden", timeout: bound(15000) });
    check(true, "Close rules closes it");
    watcher.clean("conference summary");
  },
  { saves: ["first-season-closed"] },
);
