// The Budget and Finances pages in a real browser against the loopback
// bridge: a save made by commands plays its first season and closes it into
// the budget phase. The Budget page shows the books, the chart, the
// facilities, the boosters and the staff; a moved slider makes the page
// unsaved and the header's action a confirm; "Set Budget" moves the
// reserves; a facility is built, and a dated one renovated where the
// reserves allow (else its button is disabled); the Staff section's market
// hires a coach and a release goes through its confirm button; after
// "Continue to Roster Turnover" the Finances page is read-only, its market
// still browsable.
// Screenshots of both pages at 1400x900 and 1024x680.
// Run: node budget_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  headerAction,
  journey,
  nav,
  openPrepared,
  toastShown,
} from "./support.mjs";

const timeout = { timeout: bound(15000) };
const tileValue = (page, label) =>
  page
    .locator(".budget-page > .tiles .stat-tile", {
      has: page.locator(".stat-label", { hasText: new RegExp(`^${label}$`) }),
    })
    .locator(".stat-value");
const card = (page, label) =>
  page.getByRole("article", { name: label, exact: true });

await journey(
  "budget",
  async ({ page, shootSizes, watcher }) => {
    // The prepared save coaches the richest program whose field is at level 1
    // or less: its reserves pay for the field's next level whatever its first
    // season brought.
    const { state, program } = await openPrepared(page);
    check(
      state.phase === "program_investment",
      "a season played by commands closes into the budget phase",
    );
    const field = (
      await call(page, "program_preview", { programId: program.id })
    ).facilities.find((f) => f.label === "Field and Lighting");
    check(
      field !== undefined && field.level <= 1,
      `${program.school} has a field to build on (level ${field?.level})`,
    );
    const view = await call(page, "budget");
    check(
      view.current !== null && view.history.length === 1,
      `the user's first books are open (${view.current?.year})`,
    );

    // 1. The page and its sections.
    await page
      .getByRole("heading", { name: "Budget", level: 1 })
      .waitFor(timeout);
    await tileValue(page, "Net profit").waitFor(timeout);
    for (const label of ["Net profit", "Revenue", "Fixed costs", "Reserves"])
      check(
        (await tileValue(page, label).count()) === 1,
        `the "${label}" tile shows`,
      );
    await page.locator(".budget-chart svg[role=img]").waitFor(timeout);
    check(true, "the seasons' chart is drawn");
    check(
      (await page.getByRole("table", { name: "Revenue" }).count()) === 1 &&
        (await page.getByRole("table", { name: "Fixed costs" }).count()) === 1,
      "the two books tables show",
    );
    check(
      (await page.locator(".facility-card").count()) === 5,
      "five facility cards",
    );
    const boosters = page
      .getByRole("table", { name: "Boosters" })
      .locator("tbody tr[data-key]");
    check(
      (await boosters.count()) === view.boosters.length &&
        view.boosters.length > 0,
      `the ${view.boosters.length} boosters are listed`,
    );
    const staff = page
      .getByRole("table", { name: "Your staff" })
      .locator("tbody tr[data-key]");
    check(
      (await staff.count()) === view.staff.length,
      `the staff of ${view.staff.length} is listed`,
    );
    watcher.clean("Budget page");
    await shootSizes("budget", { fits: true });
    const chart = page.getByRole("group", { name: "Chart" });
    await chart.getByRole("button", { name: "Reserves" }).click();
    await page.locator(".budget-chart svg.chart-trend").waitFor(timeout);
    check(true, 'the chart switches to "Reserves"');
    await chart.getByRole("button", { name: "Revenue and costs" }).click();

    // 2. A slider moves: unsaved, and the phase action asks first.
    const reserves_before = await tileValue(page, "Reserves").textContent();
    const up = view.reserves >= 25000;
    check(
      up || view.current.development > 0,
      "the development slider has room to move",
    );
    const development = page.getByRole("slider", {
      name: "Player development",
    });
    await development.focus();
    await page.keyboard.press(up ? "ArrowRight" : "ArrowLeft");
    await page.getByText("Unsaved", { exact: true }).waitFor(timeout);
    check(true, "a moved slider shows Unsaved");
    await headerAction(page, "Continue to Roster Turnover").click();
    await headerAction(page, "Drop Unset Budget and Continue").waitFor(timeout);
    check(
      true,
      'the header\'s button turns into "Drop Unset Budget and Continue"',
    );
    await page.keyboard.press("Escape");
    await headerAction(page, "Continue to Roster Turnover").waitFor(timeout);
    await shootSizes("budget-unsaved");

    // 3. Set Budget.
    await page.getByRole("button", { name: "Set Budget" }).click();
    await toastShown(page, "Budget set");
    await page
      .getByText("Unsaved", { exact: true })
      .waitFor({ state: "detached", ...timeout });
    const stored = await call(page, "budget");
    check(
      stored.current.development ===
        view.current.development + (up ? 25000 : -25000),
      "the back end holds the new development amount",
    );
    check(
      stored.reserves !== view.reserves &&
        (await tileValue(page, "Reserves").textContent()) !== reserves_before,
      `the reserves move (${reserves_before} → ${await tileValue(page, "Reserves").textContent()})`,
    );
    watcher.clean("Set Budget");

    // 4. Build the cheapest facility the reserves pay for.
    const affordable = stored.facilities
      .filter((f) => f.next && !f.building && f.next.cost <= stored.reserves)
      .sort((a, b) => a.next.cost - b.next.cost);
    check(
      affordable.length > 0,
      `the reserves pay for a level (${affordable.map((f) => f.label).join(", ")})`,
    );
    const built = affordable[0];
    await card(page, built.label)
      .getByRole("button", { name: "Build", exact: true })
      .click();
    await card(page, built.label)
      .getByRole("button", { name: /^Build for / })
      .click();
    await toastShown(page, new RegExp(`level ${built.next.level} under way`));
    await card(page, built.label)
      .getByText(`Level ${built.next.level} opens ${built.next.ready_year}`)
      .waitFor(timeout);
    check(
      true,
      `"Build" on the ${built.label} is confirmed and shows level ${built.next.level} under way`,
    );
    watcher.clean("Build");

    // 5. Renovate a dated facility, where one exists and the reserves pay.
    const after_build = await call(page, "budget");
    const dated = after_build.facilities.find(
      (f) =>
        f.renovation &&
        !f.building &&
        f.renovation.cost <= after_build.reserves,
    );
    if (dated) {
      await card(page, dated.label)
        .getByRole("button", { name: /^Renovate · / })
        .click();
      await card(page, dated.label)
        .getByRole("button", { name: /^Renovate for / })
        .click();
      await toastShown(page, `${dated.label}: renovation under way`);
      await card(page, dated.label)
        .getByText(/^Renovating · reopens /)
        .waitFor(timeout);
      check(true, `"Renovate" on the ${dated.label} is confirmed`);
    } else {
      // A dated facility the reserves can't renovate offers the button disabled.
      const short = after_build.facilities.find(
        (f) => f.renovation && !f.building,
      );
      if (short) {
        const button = card(page, short.label).getByRole("button", {
          name: /^Renovate · /,
        });
        check(
          (await button.isDisabled()) &&
            (await button.getAttribute("title"))?.startsWith("Short "),
          `the ${short.label}'s renovation is out of reach: "Renovate" is disabled with "Short …"`,
        );
      } else {
        check(true, "no facility is dated: nothing to renovate");
      }
    }
    watcher.clean("Renovate");
    await shootSizes("budget-after");
    await page.locator(".facility-grid").scrollIntoViewIfNeeded();
    await shootSizes("budget-facilities");
    await page
      .getByRole("table", { name: "Boosters" })
      .scrollIntoViewIfNeeded();
    await shootSizes("budget-boosters");
    await page
      .getByRole("table", { name: "Your staff" })
      .scrollIntoViewIfNeeded();
    await shootSizes("budget-staff");

    // 5b. The assistant market: a spot is made if the staff is full, the
    // market's best coach hired, another assistant released.
    const staffView = page.getByRole("group", { name: "Staff view" });
    const assistants = (v) => v.staff.filter((r) => r.role === "assistant");
    const release = async (row) => {
      const line = page
        .getByRole("table", { name: "Your staff" })
        .locator("tbody tr", { hasText: row.name });
      const confirm = line.getByRole("button", {
        name: `Release ${row.name}`,
        exact: true,
      });
      // The confirmation disarms itself after a few seconds: on a busy
      // machine it may be gone before it is pressed, and is armed again.
      for (let tries = 1; ; ++tries) {
        await line
          .getByRole("button", { name: "Release", exact: true })
          .click();
        try {
          await confirm.click({ timeout: bound(1500) });
          break;
        } catch (error) {
          if (tries === 3 || (await confirm.isVisible())) throw error;
        }
      }
      await toastShown(page, `Released ${row.name}`);
      await line.waitFor({ state: "detached", ...timeout });
    };
    let books = await call(page, "budget");
    if (assistants(books).length === 5) {
      await release(assistants(books)[0]);
      check(
        true,
        `the full staff makes room: ${assistants(books)[0].name} is released through the confirm button`,
      );
      books = await call(page, "budget");
    }
    const market = await call(page, "coach_market");
    check(
      market.length > 0 && market.every((r) => r.salary > 0),
      `the market lists ${market.length} free coaches with their asking salaries`,
    );
    await staffView.getByRole("button", { name: "Market" }).click();
    const marketTable = page.getByRole("table", { name: "Coach market" });
    await marketTable.locator("tbody tr[data-key]").first().waitFor(timeout);
    const firstKey = Number(
      await marketTable
        .locator("tbody tr[data-key]")
        .first()
        .getAttribute("data-key"),
    );
    const chosen = market.find((r) => r.id === firstKey);
    check(
      chosen !== undefined,
      `the market leads with ${chosen?.name}, its best recruiter among the strongest`,
    );
    await page
      .getByRole("table", { name: "Coach market" })
      .scrollIntoViewIfNeeded();
    await shootSizes("budget-market", { fits: true });
    await marketTable
      .locator(`tbody tr[data-key="${chosen.id}"]`)
      .getByRole("button", { name: "Hire", exact: true })
      .click();
    const hiredToast = await toastShown(page, `Hired ${chosen.name}`);
    check(
      hiredToast.includes(" a year"),
      `the toast says "Hired ${chosen.name}" with his salary a year`,
    );
    await staffView.getByRole("button", { name: /^Your staff/ }).click();
    await page
      .getByRole("table", { name: "Your staff" })
      .locator(`tbody tr[data-key="${chosen.id}"]`)
      .waitFor(timeout);
    const hired = await call(page, "budget");
    check(
      hired.staff.some((r) => r.id === chosen.id && r.salary === chosen.salary),
      `${chosen.name} is on the staff at his asking ${chosen.salary}`,
    );
    watcher.clean("hire");
    const gone = assistants(hired).find((r) => r.id !== chosen.id);
    await release(gone);
    const released = await call(page, "budget");
    check(
      !released.staff.some((r) => r.id === gone.id) &&
        (await call(page, "coach_market")).some((r) => r.id === gone.id),
      `${gone.name} is released and back on the market`,
    );
    watcher.clean("release");
    await page
      .getByRole("table", { name: "Your staff" })
      .scrollIntoViewIfNeeded();
    await shootSizes("budget-staff-after", { fits: true });

    // 6. On to roster turnover: the Finances page is read-only.
    await headerAction(page, "Continue to Roster Turnover").click();
    await page
      .getByRole("heading", { name: "Budget", level: 1 })
      .waitFor({ state: "detached", ...timeout });
    check(
      (await call(page, "game_state")).phase === "roster_attrition",
      "the season moves on to roster turnover",
    );
    await nav(page, "Finances").click();
    await page
      .getByRole("heading", { name: "Finances", level: 1 })
      .waitFor(timeout);
    await tileValue(page, "Reserves").waitFor(timeout);
    check(
      await page
        .getByRole("slider", { name: "Player development" })
        .isDisabled(),
      "the sliders are disabled",
    );
    const actions = page
      .locator(".budget-page")
      .getByRole("button", { name: /^(Set Budget|Reset|Build|Renovate)/ });
    check(
      (await actions.count()) === 0,
      "no Set Budget, Build or Renovate on the Finances page",
    );
    check(
      (await page.getByText("Unsaved", { exact: true }).count()) === 0,
      "and no footer",
    );
    const staffRead = page.getByRole("table", { name: "Your staff" });
    await staffRead.scrollIntoViewIfNeeded();
    check(
      (await page
        .locator(".budget-page")
        .getByRole("button", { name: /^(Release|Hire)$/ })
        .count()) === 0 &&
        (await page.locator(".budget-page .staff-spots button").count()) === 0,
      "the Staff section offers no Release, Hire or Market button",
    );
    watcher.clean("Finances page");
    await shootSizes("finances", { fits: true });
    await shootSizes("finances-staff", { fits: true });
    // The computer programs have had their turn at the market since.
    const later = await call(page, "coach_market");
    await page
      .getByRole("group", { name: "Staff view" })
      .getByRole("button", { name: "Market" })
      .click();
    if (later.length === 0) {
      await page
        .locator(".budget-page")
        .getByText("No free coaches", { exact: true })
        .waitFor(timeout);
      check(
        true,
        'the computer programs hired every free coach: the market says "No free coaches"',
      );
    } else {
      // The table draws the rows in view: bring it up first.
      await page
        .getByRole("table", { name: "Coach market" })
        .scrollIntoViewIfNeeded();
      await page.mouse.wheel(0, 400);
      await page
        .getByRole("table", { name: "Coach market" })
        .locator("tbody tr[data-key]")
        .first()
        .waitFor(timeout);
      check(
        (await page
          .getByRole("table", { name: "Coach market" })
          .getByRole("button", { name: "Hire" })
          .count()) === 0,
        `the market of ${later.length} is still browsable, without Hire`,
      );
    }
    await page.mouse.wheel(0, 400);
    watcher.clean("Finances market");
    await shootSizes("finances-market", { fits: true });
  },
  { saves: ["budget-phase"] },
);
