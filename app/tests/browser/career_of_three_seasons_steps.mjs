// The career journey's moves, each as a player makes it through the
// header and the screens: the header read against the back end, a screen
// finished with its pictures, the sims, the Season Review walked, the
// Evaluation read, the offseason by the header alone. `user.program` is
// the user's program, which a fired coach changes.
import {
  bound,
  call,
  check,
  endWeek,
  headerAction,
  moreSims,
  nav,
  settled,
} from "./support.mjs";

export const PHASE_LABELS = {
  preseason: "Preseason",
  regular_season: "Regular Season",
  postseason: "Postseason",
  postseason_wrap: "Season Review",
  program_investment: "Budget",
  roster_attrition: "Roster Turnover",
  recruiting: "Recruiting",
  class_rankings: "Class Rankings",
  development: "Development",
};
export const wait = { timeout: bound(20000) };
// A whole season or postseason can take a while on a busy machine.
export const sim_wait = { timeout: bound(120000) };

export const heading = (page, name) =>
  page.getByRole("heading", { name, level: 1, exact: true });
export const idle = (page) =>
  page.waitForFunction(
    () => !document.querySelector(".page-actions [aria-busy='true']"),
    null,
    sim_wait,
  );
const command_of = (r) => {
  try {
    return JSON.parse(r.request().postData() ?? "{}").command;
  } catch {
    return undefined;
  }
};

// The moves, bound to the journey's page, pictures and watcher.
export function career_steps({ page, shootSizes, watcher }) {
  const user = { program: null };

  // The header as the back end has it: "year · phase", the recruiting week
  // or signing wave, and the record once the program has played (History
  // and Rankings leave the record out).
  const header_is_right = async (
    screen,
    { record = true, gameday = false } = {},
  ) => {
    const state = await call(page, "game_state");
    const rows = (await call(page, "standings")).flatMap((c) => c.rows);
    const row = rows.find((r) => r.program_id === state.user_program_id);
    const parts = [String(state.year), PHASE_LABELS[state.phase]];
    if (state.phase === "recruiting" && state.recruiting_stage === "pitching")
      parts.push(`Week ${state.recruiting_week}`);
    if (state.phase === "recruiting" && state.recruiting_stage === "signing")
      parts.push(`Wave ${state.signing_wave + 1}`);
    if (record && row && row.w + row.l > 0)
      parts.push(`${row.w}-${row.l} (${row.conf_w}-${row.conf_l})`);
    const expected = parts.join(" · ");
    try {
      await page.waitForFunction(
        ([text, prefix]) => {
          const shown =
            document.querySelector(".page-header .eyebrow")?.textContent ?? "";
          return prefix ? shown.startsWith(`${text} · `) : shown === text;
        },
        [expected, gameday],
        wait,
      );
    } catch {
      const shown = await page
        .locator(".page-header .eyebrow")
        .first()
        .textContent()
        .catch(() => "(none)");
      throw new Error(
        `${screen}: the header reads "${shown}", not "${expected}"`,
      );
    }
    check(true, `${screen}: the header reads "${expected}"`);
    return state;
  };

  // Notices from the last move would lie over the screenshots.
  const dismiss_notices = async () => {
    const dismiss = page
      .locator(".toasts")
      .getByRole("button", { name: "Dismiss" });
    while ((await dismiss.count()) > 0)
      await dismiss
        .first()
        .click()
        .catch(() => undefined);
  };

  // A screen as the player meets it: the header right, nothing wrong under
  // the hood, a picture at both sizes.
  const screen_done = async (
    screen,
    { header = true, fits = false, ...how } = {},
  ) => {
    const state = header ? await header_is_right(screen, how) : null;
    await dismiss_notices();
    await shootSizes(
      screen
        .toLowerCase()
        .replace(/[^a-z0-9]+/g, "-")
        .replace(/-$/, ""),
      { fits },
    );
    watcher.clean(screen);
    return state;
  };

  // Waits for the answer to `command` that `act` sets off, then for the
  // header to be done with it.
  const answered = async (command, act) => {
    const answer = page.waitForResponse(
      (r) => r.url().endsWith("/invoke") && command_of(r) === command,
      sim_wait,
    );
    answer.catch(() => undefined);
    await act();
    const response = await answer;
    check(response.status() === 200, `${command} answers`);
    await idle(page);
  };
  const header_press = (label, command) =>
    answered(command, () => headerAction(page, label).click(wait));
  // An entry of the header's "More sims" menu.
  const more_sims = (entry) => answered("sim", () => moreSims(page, entry));
  // Start Season asks once more while training picks are unused.
  const start_season = async () => {
    const state = await call(page, "training");
    if (state.used < state.max) {
      await headerAction(page, "Start Season").click(wait);
      await header_press(
        `Start With ${state.max - state.used} ${state.max - state.used === 1 ? "Pick" : "Picks"} Unused`,
        "advance",
      );
    } else {
      await header_press("Start Season", "advance");
    }
    check(
      (await call(page, "game_state")).phase === "regular_season",
      "Start Season opens the regular season",
    );
  };
  // The postseason by the header: the user's games and every round to the
  // champion, then the Season Review.
  const sim_postseason = async (season) => {
    await more_sims("Sim to End of Postseason");
    await headerAction(page, "Season Review").waitFor(sim_wait);
    const final = (await call(page, "brackets")).find(
      (b) => b.stage === "final",
    );
    check(
      final?.champion_id != null,
      `season ${season}'s postseason is simmed to a champion`,
    );
  };

  // The Season Review's pages by the header's action, up to the Budget; the
  // Evaluation is checked on the way, and a fired coach takes a job.
  const walk_review = async (season, { watch_awards }) => {
    const seen = [];
    for (let step = 0; step < 10; step++) {
      const title = (
        await page.locator(".page-header h1").first().textContent()
      ).trim();
      seen.push(title);
      if (title === "Awards" && watch_awards) {
        // The ceremony watched step by step with its primary button.
        const controls = page.getByRole("toolbar", { name: "Ceremony" });
        await page.locator(".cer-count").waitFor(wait);
        const total = Number(
          /of (\d+)$/.exec(await page.locator(".cer-count").textContent())[1],
        );
        let pressed = 0;
        while (
          (await page.locator(".cer-count").textContent()) !== "Summary" &&
          pressed < total * 3
        ) {
          await controls.getByRole("button").last().click();
          pressed += 1;
        }
        await page.getByRole("heading", { name: "Your program" }).waitFor(wait);
        check(
          true,
          `the awards ceremony is watched through its ${total} steps to its summary (${pressed} presses)`,
        );
      }
      if (title === "Evaluation") await evaluation(season);
      await screen_done(`season ${season} review ${title}`);
      const label = (
        await page.locator(".page-actions button").first().textContent()
      ).trim();
      if (label === "Continue to Budget") break;
      await headerAction(page, label).click(wait);
      await heading(page, label).waitFor(wait);
    }
    check(
      seen.includes("Evaluation") && seen.includes("Awards"),
      `season ${season}'s review walks ${seen.join(" → ")}`,
    );
  };

  const evaluation = async (season) => {
    const view = await call(page, "evaluation");
    const band = page.getByRole("region", { name: "Verdict" });
    await band.waitFor(wait);
    const verdict = (
      await band.getByRole("heading", { level: 2 }).textContent()
    ).trim();
    const sentence = (await band.textContent()) ?? "";
    if (view.fired) {
      check(
        verdict === "Fired",
        `season ${season}: the Evaluation says the coach is fired`,
      );
    } else {
      const missed = view.verdict === "fell_short" || view.verdict === "failed";
      check(
        sentence.includes(missed ? "of the mandate" : "the mandate"),
        `season ${season}: the Evaluation reads ${verdict}: the mandate ${missed ? "missed" : "met"}`,
      );
    }
    const cards = page.locator(".ev-card");
    const invites =
      view.invites.on && !view.fired ? view.invites.invites.length : 0;
    check(
      (await cards.count()) === view.offers.length + invites,
      `a card for each of the ${view.offers.length} offers and ${invites} invites`,
    );
    if (view.offers.length === 0)
      check(
        await page.getByText("No offers.", { exact: true }).isVisible(),
        "no offer is made and the screen says so",
      );
    if (view.invites.on && !view.fired && invites === 0)
      check(
        await page.locator(".ev-main p.tone-faint").first().isVisible(),
        "no invite is made and the screen says so",
      );
    if (view.fired) {
      const offer = view.offers[0];
      const card = page.getByRole("article", { name: offer.school });
      await card.getByRole("button", { name: "Take Job" }).click();
      await card
        .getByRole("button", {
          name: `Leave ${view.school} for ${offer.school}`,
        })
        .click();
      await page.waitForFunction(
        () =>
          document.querySelector('section[aria-label="Verdict"] h2')
            ?.textContent === "New Job",
        null,
        wait,
      );
      user.program = (await call(page, "list_programs")).find(
        (p) => p.id === offer.program_id,
      );
      check(true, `the fired coach takes the job at ${offer.school}`);
    }
  };

  // Leaves the review for the Budget, leaving unplaced points for later.
  const to_budget = async () => {
    await headerAction(page, "Continue to Budget").click(wait);
    const placing = page
      .locator(".page-actions")
      .getByRole("button", { name: /^Continue With \d+ Points? Unplaced$/ });
    await heading(page, "Budget").or(placing).first().waitFor(wait);
    if (await placing.isVisible()) await placing.click();
    await heading(page, "Budget").waitFor(sim_wait);
    await page.locator(".budget-chart svg[role=img]").waitFor(wait);
  };

  // The staff signs the rest, unless the class already filled and closed
  // signing day: the league is new every run, so a wave can fill it.
  const sign_the_rest = async (when) => {
    if ((await call(page, "game_state")).can_advance) {
      check(true, `${when}: the class is full and signing day is over`);
      return;
    }
    await headerAction(page, "Auto-Sign Rest").click(wait);
    await header_press("Staff Signs the Rest", "finish_signing");
  };

  // The offseason by the header alone, the staff's choices kept.
  const quick_offseason = async (season, year) => {
    await to_budget();
    await screen_done(`season ${season} budget`);
    await header_press("Continue to Roster Turnover", "advance");
    await heading(page, "Departing Players").waitFor(wait);
    await screen_done(`season ${season} departing players`);
    await headerAction(page, "Continue to Cut Players").click(wait);
    await heading(page, "Cut Players").waitFor(wait);
    await header_press("Start Recruiting", "advance");
    await close_primer();
    await page
      .locator('table[aria-label="Recruits"] tbody tr[data-key]')
      .first()
      .waitFor(wait);
    await screen_done(`season ${season} recruiting`);
    for (let n = 1; n <= 4; n++)
      await answered("end_recruiting_week", () => endWeek(page, n));
    await heading(page, "Signing Day").waitFor(wait);
    await sign_the_rest(`season ${season}`);
    await header_press("Continue to Class Rankings", "advance");
    await heading(page, "Class Rankings").waitFor(wait);
    await header_press("Continue to Development", "advance");
    await heading(page, "Development").waitFor(wait);
    await screen_done(`season ${season} development`);
    await header_press(`Start ${year + 1} Preseason`, "advance");
    const next = await call(page, "game_state");
    check(
      next.phase === "preseason" && next.year === year + 1,
      `season ${season}'s offseason leads into the ${year + 1} preseason`,
    );
  };

  // The primer opens by itself only the first time recruiting starts.
  const close_primer = async () => {
    const primer = page.getByRole("dialog", {
      name: "How Signing Day works",
    });
    await primer.or(heading(page, "Recruiting")).first().waitFor(wait);
    // The primer mounts with the screen: once it has drawn, it is there or not.
    await settled(page);
    if (await primer.isVisible()) {
      await page.keyboard.press("Escape");
      await primer.waitFor({ state: "detached", ...wait });
    }
    await heading(page, "Recruiting").waitFor(wait);
  };

  // A season from Start Season to its review by the header's sims, on the
  // Standings with their odds open.
  const sim_season = async (season) => {
    // Start Season leads Home: the Standings are opened after it.
    await start_season();
    await nav(page, "Standings").click();
    await heading(page, "Standings").waitFor(wait);
    const table = page.getByRole("table", { name: "Standings" });
    await table.locator("tbody tr[data-key]").first().waitFor(wait);
    // The last chance is headed by the universe's name for the series trip.
    const trip = (await call(page, "game_state")).naming.series_trip;
    await page
      .waitForFunction(
        (last) =>
          [
            ...document.querySelectorAll(
              'table[aria-label="Standings"] thead th',
            ),
          ]
            .at(-1)
            ?.textContent.includes(last),
        trip,
        wait,
      )
      .catch(() => undefined);
    const heads = (await table.locator("thead th").allTextContents()).map((t) =>
      t.replace(/[▴▾]/g, "").trim(),
    );
    check(
      heads.slice(-3).join("|") === `Title|Field|${trip}`,
      `season ${season}: the Standings show the odds (${heads.slice(-3).join(", ")})`,
    );
    await screen_done(`season ${season} standings odds`, { fits: true });
    await more_sims("Sim to End of Season");
    await headerAction(page, "Start Postseason").waitFor(sim_wait);
    const regular = (
      await call(page, "schedule", { programId: user.program.id })
    ).filter((g) => g.stage === "regular");
    check(
      regular.length > 0 && regular.every((g) => g.runs_for !== null),
      `season ${season}: every one of the ${regular.length} regular-season games is played`,
    );
    await table
      .locator("tbody tr[data-key]")
      .first()
      .locator("td")
      .last()
      .waitFor(wait);
    await screen_done(`season ${season} standings final`, { fits: true });
    await header_press("Start Postseason", "advance");
    await sim_postseason(season);
    await header_press("Season Review", "advance");
    const state = await call(page, "game_state");
    check(
      state.phase === "postseason_wrap",
      `season ${season} closes into its review`,
    );
    return state;
  };

  return {
    user,
    header_is_right,
    dismiss_notices,
    screen_done,
    answered,
    header_press,
    more_sims,
    start_season,
    sim_postseason,
    walk_review,
    evaluation,
    to_budget,
    sign_the_rest,
    quick_offseason,
    close_primer,
    sim_season,
  };
}
