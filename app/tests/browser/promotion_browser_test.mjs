// Promotion and relegation in a real browser against the loopback bridge: a
// save made by commands with two moving each way plays its first season and
// closes into the Season Review; Conference Summary leads to Promotion &
// Relegation, whose band and board show what the commands answer; Continue
// to Budget moves the programs into their new tiers, and the next year's
// schedule is made with them. Screenshots at 1400x900 and 1024x680 land in
// the given folder. The sqlite3 shell moves recruiting on to its signing.
// Run: node promotion_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium] [sqlite3]
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import {
  bound,
  call,
  check,
  headerAction,
  journey,
  nav,
  openPrepared,
  openSave,
  until,
  visit,
} from "./support.mjs";

const board_rows = (page) =>
  page.locator(
    'table[aria-label="Promotion and relegation"] tbody tr[data-key]',
  );

await journey(
  "promotion",
  async ({ page, data, shootSizes, watcher, args }) => {
    // A second-tier program, which plays for promotion, its first season
    // played and closed by the runner; the programs keep their tiers until
    // the budget.
    const { state, program: user } = await openPrepared(page);
    const programs = await call(page, "list_programs");
    check(
      state.phase === "postseason_wrap" && state.promotion === 2,
      "the tiered save is closed into the Season Review",
    );
    const view = await call(page, "promotions", { programId: user.id });
    const movers = view.tiers.flatMap((t) => [...t.promoted, ...t.relegated]);
    check(
      view.moving === 2 && view.tiers.length > 1 && movers.length > 0,
      `the close decided ${movers.length} moves over ${view.tiers.length} tiers`,
    );
    const home = view.tiers.find((t) => t.conference_id === view.home) ?? null;

    await openSave(page);
    await visit(page, "Conference Summary");
    await headerAction(page, "Promotion & Relegation").click();
    await page
      .getByRole("heading", { name: "Promotion & Relegation", level: 1 })
      .waitFor({ timeout: bound(15000) });
    await board_rows(page)
      .first()
      .waitFor({ timeout: bound(15000) });

    check(
      (await board_rows(page).count()) === view.tiers.length,
      "the board has a row per tier with moves",
    );
    const keys = await board_rows(page).evaluateAll((trs) =>
      trs.map((tr) => Number(tr.dataset.key)),
    );
    check(
      JSON.stringify(keys) ===
        JSON.stringify(view.tiers.map((t) => t.conference_id)),
      "top tier first",
    );
    check(
      (await page.locator(".section-count").first().textContent()) ===
        String(movers.length),
      "Moves counts every mover",
    );
    const first = movers[0];
    const listed = page.locator(
      'table[aria-label="Promotion and relegation"] li',
      { hasText: first.school },
    );
    check(
      (await listed.first().textContent()).includes(
        `${first.conf_w}-${first.conf_l}`,
      ),
      `${first.school} is on the board with its record`,
    );
    const band = page.getByRole("region", { name: "Your program" });
    if (home === null) {
      check(
        (await band.count()) === 0,
        "no band: the user's tier exchanges nobody",
      );
    } else {
      const up = home.promoted.find((m) => m.program_id === user.id);
      const down = home.relegated.find((m) => m.program_id === user.id);
      const heading = up
        ? `Promoted to ${up.to}`
        : down
          ? `Relegated to ${down.to}`
          : `Staying in ${home.abbrev}`;
      check(
        (await band.getByRole("heading", { level: 2 }).textContent()).endsWith(
          heading,
        ),
        `the band reads "${heading}"`,
      );
    }
    await shootSizes("promotion", { fits: true });

    // The next page of the review, then on to the budget.
    const next = (await nav(page, "Awards").isVisible()) ? "Awards" : null;
    if (next !== null)
      check(
        await headerAction(page, next).isVisible(),
        "the phase action leads on to Awards",
      );
    let continued = false;
    for (let step = 0; step < 4 && !continued; ++step) {
      const go = headerAction(page, "Continue to Budget");
      if (await go.isVisible()) {
        await go.click();
        // With coach points unplaced the button asks once more.
        const sure = page
          .locator(".page-actions")
          .getByRole("button", { name: /^Continue With/ });
        const budget_open = async () =>
          (await call(page, "game_state")).phase === "program_investment";
        await until(
          "the budget or the confirmation",
          async () => (await sure.isVisible()) || (await budget_open()),
        ).catch(() => undefined);
        if (await sure.isVisible().catch(() => false)) await sure.click();
        await until("the budget phase", budget_open).catch(() => undefined);
        continued = true;
      } else {
        // The next review page's actions replace this one's.
        const first = page.locator(".page-actions button").first();
        const label = await first.textContent();
        await first.click();
        await until(
          "the next page's actions",
          async () =>
            (await go.isVisible()) ||
            (await first.textContent().catch(() => label)) !== label,
        ).catch(() => undefined);
      }
    }
    check(continued, "Continue to Budget is reached");
    check(
      (await call(page, "game_state")).phase === "program_investment",
      "the budget opens",
    );

    const after = await call(page, "list_programs");
    const conference_of = new Map(after.map((p) => [p.id, p.conference]));
    check(
      movers.every((m) => conference_of.get(m.program_id) === m.to),
      "every mover sits in its new tier",
    );
    const sizes = (list) =>
      JSON.stringify(
        Object.entries(
          list.reduce(
            (n, p) => ({ ...n, [p.conference]: (n[p.conference] ?? 0) + 1 }),
            {},
          ),
        ).sort(),
      );
    check(sizes(after) === sizes(programs), "every tier keeps its size");

    // On to the next preseason; recruiting's signing is reached by hand.
    const save_file = join(
      data,
      "com.quennel.tovranepellmaw",
      "saves",
      `${state.save_id}.sqlite`,
    );
    const sql = (statement) =>
      execFileSync(
        args.sqlite3,
        ["-cmd", ".timeout 5000", save_file, statement],
        { encoding: "utf8" },
      ).trim();
    await call(page, "advance");
    await call(page, "advance");
    sql("UPDATE game SET recruiting_week = 5 WHERE id = 1");
    await call(page, "finish_signing");
    for (let i = 0; i < 3; ++i) await call(page, "advance");
    const next_year = await call(page, "game_state");
    check(
      next_year.phase === "preseason" && next_year.year === state.year + 1,
      "the save reaches the next preseason",
    );
    const mover_id = first.program_id;
    const mixed = sql(
      `SELECT COUNT(*) FROM games g JOIN programs h ON h.id = g.home_id JOIN programs a ON a.id = g.away_id ` +
        `WHERE g.year = ${next_year.year} AND g.conference = 1 AND h.conference_id != a.conference_id`,
    );
    check(
      mixed === "0",
      "next year's conference games stay inside the new tiers",
    );
    const with_new_mates = sql(
      `SELECT COUNT(*) FROM games g JOIN programs h ON h.id = g.home_id JOIN programs a ON a.id = g.away_id ` +
        `WHERE g.year = ${next_year.year} AND g.conference = 1 AND ${mover_id} IN (g.home_id, g.away_id)`,
    );
    check(
      Number(with_new_mates) > 0,
      `${first.school} plays its new tier next year`,
    );
    watcher.clean("promotion and relegation");
  },
  { args: { sqlite3: "sqlite3" }, saves: ["tiered-season-closed"] },
);
