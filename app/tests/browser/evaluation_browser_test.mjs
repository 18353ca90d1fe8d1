// The Evaluation in a real browser against the loopback bridge, on a save
// made by commands whose coach has three poor seasons behind him before the
// first season closes: the close fires him, the page reads "Fired" with the
// offers to take, "Take a Job to Continue" holds the phase, a job taken
// through the confirm button turns the band to "New Job" and highlights his
// row of the carousel, points placed from the panel move the navigation
// badge, and Continue to Budget leads on. Screenshots at 1400x900 and
// 1024x680 land in the given folder. The sqlite3 shell writes the poor past.
// Run: node evaluation_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium] [sqlite3]
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import {
  bound,
  call,
  check,
  headerAction,
  journey,
  openPrepared,
  openSave,
  toastShown,
  until,
} from "./support.mjs";

const band = (page) => page.getByRole("region", { name: "Verdict" });
// The entry's name carries its badge.
const entry = (page) =>
  page
    .getByRole("navigation", { name: "Navigation" })
    .getByRole("button", { name: /^Evaluation/ });
const badge = (page) => entry(page).locator(".nav-badge");

await journey(
  "evaluation",
  async ({ page, data, shootSizes, watcher, args }) => {
    // The first season played by the runner to the end of its postseason.
    const { state: start } = await openPrepared(page);
    check(
      start.phase === "postseason" && start.can_advance,
      "the prepared save has played its postseason",
    );
    const save_file = join(
      data,
      "com.quennel.tovranepellmaw",
      "saves",
      `${start.save_id}.sqlite`,
    );
    const sql = (statement) =>
      execFileSync(
        args.sqlite3,
        ["-cmd", ".timeout 5000", save_file, statement],
        { encoding: "utf8" },
      ).trim();
    // Three failed seasons at this program before this one: past his grace
    // and far below the firing line.
    const program = start.user_program_id;
    const coach = sql(
      `SELECT id FROM coaches WHERE program_id = ${program} AND role = 'head'`,
    );
    const y = start.year;
    sql(`UPDATE coaches SET hired_year = ${y - 3} WHERE id = ${coach}`);
    for (const year of [y - 3, y - 2, y - 1])
      sql(
        `INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, security, seasons, outcome) ` +
          `VALUES (${coach}, ${year}, ${program}, 80, 20, -60, 5, ${year - y + 4}, 'kept')`,
      );
    await call(page, "advance");
    const state = await call(page, "game_state");
    check(
      state.phase === "postseason_wrap" && !state.can_advance,
      "the close fires the coach and holds the Season Review",
    );
    const view = await call(page, "evaluation");
    check(
      view.fired && view.offers.length > 0,
      `fired with ${view.offers.length} offers`,
    );
    check(
      view.grades.length === 4 && view.security_before === 5,
      "four grades, the last security before this one",
    );

    await openSave(page);
    await entry(page).click();
    await page
      .getByRole("heading", { name: "Evaluation", level: 1 })
      .waitFor({ timeout: bound(15000) });
    await band(page).waitFor({ timeout: bound(15000) });
    check(
      (await band(page).getByRole("heading", { level: 2 }).textContent()) ===
        "Fired",
      "the band reads Fired",
    );
    check(
      await page.getByText("Offers · Take one to continue").isVisible(),
      "the offers ask to be taken",
    );
    check(
      (await page.getByText("Conference invites").count()) === 0,
      "no invites for a fired coach",
    );
    const hold = headerAction(page, "Take a Job to Continue");
    check(
      (await hold.isVisible()) && (await hold.isDisabled()),
      "Take a Job to Continue holds the phase",
    );
    check(
      (await page.locator(".ev-card").count()) === view.offers.length,
      "a card per offer",
    );
    await shootSizes("evaluation-fired", { fits: true });

    // Take the first job through the confirm button.
    const offer = view.offers[0];
    const card = page.getByRole("article", { name: offer.school });
    await card.getByRole("button", { name: "Take Job" }).click();
    await card
      .getByRole("button", { name: `Leave ${view.school} for ${offer.school}` })
      .click();
    await toastShown(page, `Hired by ${offer.school}`);
    await page.waitForFunction(
      () =>
        document.querySelector('section[aria-label="Verdict"] h2')
          ?.textContent === "New Job",
      null,
      { timeout: bound(15000) },
    );
    check(true, `hired by ${offer.school}: the band reads New Job`);
    check(
      (await card.getByText("Accepted").count()) === 1,
      "the taken offer reads Accepted",
    );
    await page
      .locator(".ev-carousel-row.is-mine")
      .waitFor({ timeout: bound(15000) });
    check(
      (await page.locator(".ev-carousel-row.is-mine").textContent()).includes(
        view.school,
      ),
      "the carousel highlights his own row",
    );
    await shootSizes("evaluation-hired", { fits: true });

    // Points placed from the panel move the badge.
    const moved = await call(page, "evaluation");
    if (moved.coach.points > 0) {
      check(
        (await badge(page).textContent()) === String(moved.coach.points),
        "the badge counts the unplaced points",
      );
      await page.getByRole("button", { name: "More Recruiting" }).click();
      await page.getByRole("button", { name: "Place 1 Point" }).click();
      const left = moved.coach.points - 1;
      if (left > 0)
        await entry(page)
          .locator(".nav-badge", { hasText: new RegExp(`^${left}$`) })
          .waitFor({ timeout: bound(15000) });
      else
        await badge(page).waitFor({ state: "detached", timeout: bound(15000) });
      check(true, `the badge moves to ${left}`);
    } else {
      check(true, "the evaluation paid no points");
    }

    const go = headerAction(page, "Continue to Budget");
    await go.waitFor({ timeout: bound(15000) });
    await go.click();
    const sure = page
      .locator(".page-actions")
      .getByRole("button", { name: /^Continue With/ });
    // The press may ask once more; the phase moves on either way.
    const budget_open = async () =>
      (await call(page, "game_state")).phase === "program_investment";
    await until(
      "the budget or the confirmation",
      async () => (await sure.isVisible()) || (await budget_open()),
    ).catch(() => undefined);
    if (await sure.isVisible().catch(() => false)) await sure.click();
    await until("the budget phase", budget_open).catch(() => undefined);
    const after = await call(page, "game_state");
    check(
      after.phase === "program_investment" &&
        after.user_program_id === offer.program_id,
      "the budget opens at the new program",
    );
    watcher.clean("evaluation");
  },
  { args: { sqlite3: "sqlite3" }, saves: ["first-season-played"] },
);
