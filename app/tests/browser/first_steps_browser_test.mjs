// What a new player meets on his way through a season, in a real browser
// against the loopback bridge: the program chooser's sliders, the phase
// hints leaving with their phase, the schedule swap, Home in the season, the
// Postseason for a program still playing and for one out of the field (the
// header offers Play Next Game only with a game of its own), the History tab
// kept by the pages' Back and the browser's, the Evaluation, and the warning
// of a recruiting week ended with pitches unused. Screenshots of each at both
// window sizes; shootSizes also fails on a notice over a table, a card or a
// header action, and on a slider too narrow for its knob.
//
// Run: node first_steps_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  actionReady,
  bound,
  call,
  check,
  closeSave,
  headerAction,
  journey,
  leavePage,
  nav,
  newSave,
  openSave,
} from "./support.mjs";

const timeout = { timeout: bound(30000) };

const toastTitles = (page) => page.locator(".toast strong").allTextContents();

const statusLine = (page) =>
  page
    .getByRole("region", { name: "Your program" })
    .locator("span")
    .last()
    .textContent(timeout);

await journey(
  "first_steps",
  async ({ page, shootSizes, watcher }) => {
    // The chooser, as the second screen a new player sees.
    await call(page, "create_save", {
      name: "Chooser",
      universe: null,
      rules: null,
    });
    await closeSave(page);
    await leavePage(page, () => page.reload());
    await page
      .getByRole("region", { name: "Continue", exact: true })
      .getByRole("button", { name: "Continue" })
      .click(timeout);
    await page
      .getByRole("heading", { name: "Choose a Program" })
      .waitFor(timeout);
    await page
      .getByRole("complementary", { name: "Program preview" })
      .getByText("Facilities")
      .waitFor(timeout);
    await shootSizes("choose-program", { fits: true });
    const programs = await call(page, "list_programs");
    const byPrestige = [...programs].sort((a, b) => b.prestige - a.prestige);
    const strong = [...programs].sort((a, b) => b.team_ovr - a.team_ovr)[0];
    const weak = byPrestige.at(-1);
    await page.getByRole("button", { name: "Main Menu" }).click();
    await page.getByRole("button", { name: "New Game" }).waitFor(timeout);

    // A strong program: hints, the swap, Home, the Postseason alive.
    await newSave(page, "Strong", strong.id);
    check(
      JSON.stringify(await toastTitles(page)) === '["Preseason"]',
      "a new save greets the preseason with its hint",
    );
    await nav(page, "Schedule").click();
    await page
      .locator('table[aria-label="Series"] tbody tr[data-key]')
      .first()
      .click(timeout);
    await page
      .locator('table[aria-label="Swap options"] tbody tr[data-key]')
      .first()
      .waitFor(timeout);
    await shootSizes("schedule-swap", { fits: true });
    const start = headerAction(page, "Start Season");
    await start.click();
    // Unused training picks ask first.
    const confirm = page
      .locator(".page-actions")
      .getByRole("button", { name: /^Start With/ });
    if (await confirm.isVisible().catch(() => false)) await confirm.click();
    await page
      .locator(".toast strong", { hasText: "Regular season" })
      .waitFor(timeout);
    check(
      !(await toastTitles(page)).includes("Preseason"),
      "the preseason's hint leaves when the season starts",
    );
    await headerAction(page, "Sim Week 1").click();
    await actionReady(page, "Sim Week 2");
    await nav(page, "Home").click();
    await page.locator(".home-tiles").waitFor(timeout);
    await shootSizes("home-season", { fits: true });
    watcher.clean("the season's first week");

    await call(page, "sim", { scope: "phase" });
    await call(page, "advance");
    // A program still playing: the first of the strongest teams that made
    // its conference tournament.
    const byTeam = [...programs].sort((a, b) => b.team_ovr - a.team_ovr);
    let alive = false;
    for (let i = 0; i < 3 && !alive; i += 1) {
      if (i > 0) {
        await closeSave(page);
        await newSave(page, `Strong ${i}`, byTeam[i].id);
        await call(page, "advance");
        await call(page, "sim", { scope: "phase" });
        await call(page, "advance");
      }
      const me = (await call(page, "game_state")).user_program_id;
      const brackets = await call(page, "brackets");
      alive = brackets.some((b) => b.teams.some((t) => t.program_id === me));
    }
    await openSave(page);
    await page.getByRole("heading", { name: "Postseason" }).waitFor(timeout);
    const strongRun = await statusLine(page);
    const hasGame = /Next game|Alive in/.test(strongRun);
    check(
      (await headerAction(page, "Play Next Game").count()) ===
        (hasGame ? 1 : 0),
      `the header offers Play Next Game only with a game to play ("${strongRun}")`,
    );
    await shootSizes(alive ? "postseason-alive" : "postseason-left-out", {
      fits: true,
    });
    await closeSave(page);

    // A weak program: out of the field, then the season review.
    await newSave(page, "Weak", weak.id);
    await call(page, "advance");
    await call(page, "sim", { scope: "phase" });
    await call(page, "advance");
    let state = await call(page, "game_state");
    let brackets = await call(page, "brackets");
    const inField = () =>
      brackets.some((b) => b.teams.some((t) => t.program_id === weak.id));
    // Through the conference tournaments until the field is picked.
    for (
      let i = 0;
      i < 20 && !brackets.some((b) => b.stage !== "conference");
      i += 1
    ) {
      state = await call(page, "sim", { scope: "round" });
      brackets = await call(page, "brackets");
    }
    await openSave(page);
    await page.getByRole("heading", { name: "Postseason" }).waitFor(timeout);
    const weakRun = await statusLine(page);
    check(
      inField() || /Missed the/.test(weakRun),
      `a program left out of the field is told so ("${weakRun}")`,
    );
    if (!inField())
      check(
        (await headerAction(page, "Play Next Game").count()) === 0,
        "and the header offers no Play Next Game",
      );
    await shootSizes("postseason-out", { fits: true });

    await call(page, "sim", { scope: "phase" });
    state = await call(page, "advance");
    check(state.phase === "postseason_wrap", "the season review opens");
    await openSave(page);

    // History › Awards: a school opens its page, and both Backs return to
    // the tab the user left.
    await nav(page, "History").click();
    const views = page.getByRole("group", { name: "History view" });
    // History shows with Awards as its one pressed tab.
    const on_awards = async () => {
      await views
        .locator('button[aria-pressed="true"]', { hasText: "Awards" })
        .waitFor(timeout)
        .catch(() => undefined);
      const pressed = await views
        .locator('button[aria-pressed="true"]')
        .allTextContents();
      return (
        pressed.length === 1 &&
        pressed[0].trim() === "Awards" &&
        (await page.getByRole("heading", { name: "History" }).isVisible())
      );
    };
    await views.getByRole("button", { name: "Awards" }).click();
    const school = page.locator(".aw-winner-facts .link-button").first();
    await school.waitFor(timeout);
    await shootSizes("history-awards", { fits: true });
    await school.click();
    await page.getByRole("button", { name: "Back" }).first().waitFor(timeout);
    await page.getByRole("button", { name: "Back" }).first().click();
    check(
      await on_awards(),
      "Back from a school's page returns to History › Awards",
    );
    await page.locator(".aw-winner-facts .link-button").first().click();
    await page.getByRole("button", { name: "Back" }).first().waitFor(timeout);
    await page.goBack();
    await views
      .locator('button[aria-pressed="true"]', { hasText: "Awards" })
      .waitFor(timeout);
    check(
      await page.getByRole("heading", { name: "History" }).isVisible(),
      "the browser's Back stays in the game and returns to History › Awards",
    );
    await nav(page, "Home").click();
    await nav(page, "History").click();
    check(await on_awards(), "History through the sidebar keeps its tab");

    await page
      .getByRole("navigation", { name: "Navigation" })
      .getByRole("button", { name: /^Evaluation/ })
      .click();
    await page
      .getByRole("heading", { name: "Evaluation", level: 1 })
      .waitFor(timeout);
    // The verdict stands once the evaluation has answered.
    await page
      .getByRole("region", { name: "Verdict" })
      .getByRole("heading", { level: 2 })
      .waitFor(timeout);
    await shootSizes("evaluation", { fits: true });
    watcher.clean("the season review");

    // On to recruiting, if the coach kept his job.
    state = await call(page, "game_state");
    if (!state.can_advance) {
      console.log("# the coach was let go: recruiting is left out");
      return;
    }
    while (state.phase !== "recruiting") state = await call(page, "advance");
    await openSave(page);
    // The signing primer opens by itself in week 1; "×" closes it.
    const primer = page.getByRole("dialog", { name: "How Signing Day works" });
    await primer.waitFor(timeout);
    await primer.getByRole("button", { name: "Close" }).click();
    await primer.waitFor({ state: "detached", ...timeout });
    await page.getByRole("heading", { name: "Recruiting" }).waitFor(timeout);
    await page.locator(".budget-figure").first().waitFor(timeout);
    await shootSizes("recruiting", { fits: true });
    const week = (await call(page, "game_state")).recruiting_week;
    await headerAction(page, "End Week 1").click();
    const warning = page
      .locator(".page-actions")
      .getByRole("button", { name: /^End With .* Unused$/ });
    await warning.waitFor(timeout).catch(() => undefined);
    check(
      (await warning.isVisible()) &&
        (await call(page, "game_state")).recruiting_week === week,
      `End Week with the staff's pitches unused asks first ("${await warning.textContent()}")`,
    );
    await page.keyboard.press("Escape");
    watcher.clean("recruiting");
  },
  {},
);
