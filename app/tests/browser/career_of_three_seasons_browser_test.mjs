// Three seasons of a career as a player drives them, in a real browser against
// the loopback bridge on a fresh data folder: New Game and Choose a Program;
// season one by the header's sims with one game managed on Game Day; the
// Season Review with the awards ceremony watched to its summary and the
// Evaluation; the Budget (an allocation changed, a project started); the
// roster turnover (a player cut); Recruiting (a recruit scouted, a pitch
// played card by card, a week ended, Signing Day's waves); Class Rankings and
// Development; season two's preseason (the Season Preview, the preseason
// poll, a game preview, an opponent swapped, coach points placed); seasons
// two and three simmed from the header with the standings odds open; then
// History, the Record Book, Mount Rushmore with a pick, a rivalry, the
// Program page, the hometown map, the Conference page and the Career page.
// On every screen: no console error or failed request, the header's year,
// phase and record as the back end answers them, and screenshots at
// 1400x900 and 1024x680. The wall time is printed at the end.
// Run: node career_of_three_seasons_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  call,
  check,
  chooseView,
  endWeek,
  headerAction,
  journey,
  nav,
  toastShown,
} from "./support.mjs";
import {
  career_steps,
  wait,
  sim_wait,
  heading,
} from "./career_of_three_seasons_steps.mjs";

const started = Date.now();

await journey(
  "career-of-three-seasons",
  async ({ page, shootSizes, watcher }) => {
    const {
      user,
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
    } = career_steps({ page, shootSizes, watcher });

    // 1. New Game: League Setup and Choose a Program.
    await page.getByRole("region", { name: "New game" }).waitFor(wait);
    await screen_done("main menu", { header: false });
    await page.getByRole("button", { name: "New Game" }).click();
    await page.getByRole("heading", { name: "League Setup" }).waitFor(wait);
    await page.getByLabel("Save name").fill("Three Seasons");
    await screen_done("league setup", { header: false });
    await page.getByRole("button", { name: "Start Game" }).click();
    await page.getByRole("heading", { name: "Choose a Program" }).waitFor(wait);
    // A program with a field to build on and the most in reserves, so the
    // Budget can start a project.
    let best = null;
    for (const p of await call(page, "list_programs")) {
      const preview = await call(page, "program_preview", { programId: p.id });
      const field = preview.facilities.find(
        (f) => f.label === "Field and Lighting",
      );
      if (
        field &&
        field.level <= 1 &&
        (best === null || preview.reserves > best.reserves)
      )
        best = { program: p, reserves: preview.reserves };
    }
    check(
      best !== null,
      `${best?.program.school} has a field to build on and ${best?.reserves} in reserves`,
    );
    user.program = best.program;
    await page.getByPlaceholder("Search schools").fill(user.program.school);
    const row = page
      .getByRole("table", { name: "Programs" })
      .locator("tbody tr", { hasText: user.program.school })
      .first();
    await row.click(wait);
    const take_over = page.getByRole("button", {
      name: `Take Over ${user.program.school}`,
    });
    await take_over.waitFor(wait);
    await page.getByLabel("First name").fill("Casey");
    await page.getByLabel("Last name").fill("Marlow");
    await screen_done("choose a program", { header: false });
    await take_over.click();
    await page
      .locator(".team-block-school", { hasText: user.program.school })
      .waitFor(wait);
    let state = await call(page, "game_state");
    check(
      state.user_program_id === user.program.id && state.phase === "preseason",
      `${user.program.school} is the player's program in the ${state.year} preseason`,
    );
    const first_year = state.year;
    await screen_done("season 1 preseason home");

    // 2. Season one: Start Season, one game managed on Game Day, the rest simmed.
    await start_season();
    await screen_done("season 1 regular season");
    await header_press("Play Next Game", "play_next_game");
    await page
      .getByRole("button", { name: "Play Ball", exact: true })
      .waitFor(sim_wait);
    state = await call(page, "game_state");
    const game_id = state.game_day.game_id;
    await screen_done("season 1 game day pregame", { gameday: true });
    await page.getByRole("button", { name: "Play Ball", exact: true }).click();
    await page
      .getByRole("button", { name: "Next Batter", exact: true })
      .click(sim_wait);
    await page.locator(".gd-pbp li").first().waitFor(wait);
    await screen_done("season 1 game day live", { gameday: true });
    await page
      .getByRole("button", { name: "Sim to End", exact: true })
      .click(wait);
    await page
      .getByRole("button", { name: "Staff Finishes It", exact: true })
      .click(wait);
    await page
      .getByRole("heading", { level: 1, name: "Final" })
      .waitFor(sim_wait);
    await screen_done("season 1 game day final", { gameday: true });
    await page.getByRole("button", { name: "Done", exact: true }).click();
    await page
      .getByRole("heading", { name: "Home", exact: true })
      .first()
      .waitFor(wait);
    const managed = (
      await call(page, "schedule", { programId: user.program.id })
    ).find((g) => g.id === game_id);
    check(
      managed?.managed && managed.runs_for !== null,
      "the managed game stands in the schedule with its score",
    );
    await more_sims("Sim to End of Season");
    await headerAction(page, "Start Postseason").waitFor(sim_wait);
    await screen_done("season 1 end of regular season");
    await header_press("Start Postseason", "advance");
    await page.locator(".bracket-card").first().waitFor(wait);
    await screen_done("season 1 postseason");
    await sim_postseason(1);
    await screen_done("season 1 champion");
    await header_press("Season Review", "advance");

    // 3. The Season Review: the ceremony watched, the Evaluation read.
    await walk_review(1, { watch_awards: true });

    // 4. The Budget: an allocation changed and set, a project started.
    await to_budget();
    const books = await call(page, "budget");
    const up = books.reserves >= 25000;
    const slider = page.getByRole("slider", { name: "Player development" });
    await slider.focus();
    await page.keyboard.press(up ? "ArrowRight" : "ArrowLeft");
    await page.getByRole("button", { name: "Set Budget" }).click();
    await toastShown(page, "Budget set");
    const set = await call(page, "budget");
    check(
      set.current.development ===
        books.current.development + (up ? 25000 : -25000),
      "the development allocation moves and is set",
    );
    const affordable = set.facilities
      .filter((f) => f.next && !f.building && f.next.cost <= set.reserves)
      .sort((a, b) => a.next.cost - b.next.cost);
    check(
      affordable.length > 0,
      `the reserves pay for a level (${affordable.map((f) => f.label).join(", ")})`,
    );
    const built = affordable[0];
    const card = page.getByRole("article", { name: built.label, exact: true });
    await card.getByRole("button", { name: "Build", exact: true }).click();
    await card.getByRole("button", { name: /^Build for / }).click();
    await card
      .getByText(`Level ${built.next.level} opens ${built.next.ready_year}`)
      .waitFor(wait);
    check(
      (await call(page, "budget")).facilities.find(
        (f) => f.label === built.label,
      ).building,
      `the ${built.label}'s level ${built.next.level} is under way`,
    );
    await page.evaluate(() =>
      document.querySelector(".budget-page")?.scrollTo(0, 0),
    );
    await screen_done("season 1 budget", { fits: true });
    await card.scrollIntoViewIfNeeded();
    await screen_done("season 1 budget project", { fits: true });

    // 5. The roster turnover: a player cut.
    await header_press("Continue to Roster Turnover", "advance");
    await heading(page, "Departing Players").waitFor(wait);
    await page
      .locator('table[aria-label="Departing players"] tbody tr[data-key]')
      .first()
      .waitFor(wait);
    await screen_done("season 1 departing players", { fits: true });
    await headerAction(page, "Continue to Cut Players").click(wait);
    await heading(page, "Cut Players").waitFor(wait);
    const returning = page.locator(
      'table[aria-label="Returning players"] tbody tr[data-key]',
    );
    await returning.first().waitFor(wait);
    const roster = (await call(page, "roster", { programId: user.program.id }))
      .players;
    const before_cut = await returning.count();
    const cut = roster
      .filter((p) => p.class !== "SR")
      .reduce((a, b) => (b.ovr < a.ovr ? b : a));
    const name = `${cut.first_name} ${cut.last_name}`;
    await returning.and(page.locator(`[data-key="${cut.id}"]`)).click();
    await page
      .locator(".detail-pane")
      .getByRole("button", { name: "Cut Player" })
      .click();
    await page
      .locator(".detail-pane")
      .getByRole("button", { name: `Cut ${name}` })
      .click();
    await page.waitForFunction(
      (n) =>
        document.querySelectorAll(
          'table[aria-label="Returning players"] tbody tr[data-key]',
        ).length === n,
      before_cut - 1,
      wait,
    );
    check(
      !(
        await call(page, "roster", { programId: user.program.id })
      ).players.some((p) => p.id === cut.id),
      `${name} is cut`,
    );
    await screen_done("season 1 cut players", { fits: true });

    // 6. Recruiting: a recruit scouted, a pitch card by card, a week ended.
    await header_press("Start Recruiting", "advance");
    await close_primer();
    const board = page.locator(
      'table[aria-label="Recruits"] tbody tr[data-key]',
    );
    await board.first().waitFor(wait);
    await screen_done("season 1 recruiting board", { fits: true });
    const recruits = await call(page, "recruits");
    const listed = await board.evaluateAll((trs) =>
      trs.map((tr) => Number(tr.dataset.key)),
    );
    const target = listed
      .map((id) => recruits.find((r) => r.id === id))
      .find((r) => r && r.signed_with === null && !r.scouted);
    check(
      target !== undefined,
      `an unscouted recruit is on the board (${target?.first_name} ${target?.last_name})`,
    );
    const pane = page.locator(".detail-pane");
    await page
      .locator(`table[aria-label="Recruits"] tbody tr[data-key="${target.id}"]`)
      .click();
    await pane.locator(".recruit-hero h2").waitFor(wait);
    await page.keyboard.press("s");
    await pane
      .locator(".recruit-receipt", { hasText: "Scouted" })
      .waitFor(wait);
    check(
      (await call(page, "recruit", { id: target.id })).recruit.scouted,
      `${target.first_name} ${target.last_name} is scouted`,
    );
    await page.keyboard.press("1");
    const pitch = page.getByRole("dialog", {
      name: `Pitch to ${target.first_name} ${target.last_name}`,
    });
    await pitch.locator(".pitch-card").first().waitFor(wait);
    await screen_done("season 1 pitch", { fits: true });
    let cards = 0;
    while ((await pitch.locator(".pitch-card").count()) > 0 && cards < 8) {
      const before = await pitch
        .locator(".pitch-last")
        .textContent()
        .catch(() => null);
      await page.keyboard.press("1");
      cards += 1;
      await page.waitForFunction(
        (was) =>
          document.querySelector(".pitch-dialog .pitch-last")?.textContent !==
            was || !document.querySelector(".pitch-dialog .pitch-card"),
        before,
        wait,
      );
    }
    await pitch.getByRole("button", { name: /^Done( |$)/ }).waitFor(wait);
    check(cards > 0, `the pitch is played card by card (${cards} cards)`);
    await screen_done("season 1 pitch played", { fits: true });
    await page.keyboard.press("Enter");
    await pitch.waitFor({ state: "detached", ...wait });
    await pane.getByText("Pitched this week").waitFor(wait);
    await answered("end_recruiting_week", () => endWeek(page, 1));
    check(
      (await call(page, "game_state")).recruiting_week === 2,
      '"End Week 1" moves on to week 2',
    );
    await screen_done("season 1 recruiting week 2", { fits: true });
    for (let n = 2; n <= 4; n++)
      await answered("end_recruiting_week", () => endWeek(page, n));

    // 7. Signing Day: the player's picks signed in a wave, the staff the rest.
    await heading(page, "Signing Day").waitFor(wait);
    const signing = await call(page, "recruiting_state");
    const panel = page.locator(".signing-panel");
    await panel.waitFor(wait);
    await page.waitForFunction(
      (n) =>
        document.querySelectorAll(".signing-panel .sign-switch.on").length ===
        n,
      signing.recommended_signings.length,
      wait,
    );
    await screen_done("season 1 signing day", { fits: true });
    if (signing.recommended_signings.length > 0) {
      await panel.locator(".signing-confirm button").click();
      const results = page.getByRole("dialog", { name: "Signing results" });
      await results.waitFor(wait);
      await screen_done("season 1 signing results", { fits: true });
      await page.keyboard.press("Enter");
      await results.waitFor({ state: "detached", ...wait });
    } else {
      check(true, "the staff recommends no signing this wave");
    }
    const wave = (await call(page, "game_state")).signing_wave;
    check(wave >= 0, `Signing Day stands at wave ${wave + 1}`);
    await sign_the_rest("season 1");
    const signed = (await call(page, "recruits")).filter(
      (r) => r.signed_with === user.program.school,
    );
    check(
      signed.length > 0,
      `${user.program.school} signs a class of ${signed.length}`,
    );

    // 8. Class Rankings and Development.
    await header_press("Continue to Class Rankings", "advance");
    await heading(page, "Class Rankings").waitFor(wait);
    await page
      .getByRole("table", { name: "Every class" })
      .locator("tbody tr[data-key]")
      .first()
      .waitFor(wait);
    await screen_done("season 1 class rankings", { fits: true });
    await header_press("Continue to Development", "advance");
    await heading(page, "Development").waitFor(wait);
    await page
      .getByRole("table", { name: "All players" })
      .locator("tbody tr[data-key]")
      .first()
      .waitFor(wait);
    check(
      (await call(page, "development_report", { programId: user.program.id }))
        .length > 0,
      "Development shows the year's growth",
    );
    await screen_done("season 1 development");
    await header_press(`Start ${first_year + 1} Preseason`, "advance");
    state = await call(page, "game_state");
    check(
      state.phase === "preseason" && state.year === first_year + 1,
      `the ${first_year + 1} preseason opens`,
    );
    await screen_done("season 2 preseason home");

    // 9. Season two's preseason.
    await nav(page, "Preview").click();
    await heading(page, "Season Preview").waitFor(wait);
    await page.locator(".sp-hero").waitFor(wait);
    const preview = await call(page, "season_preview");
    check(
      preview.last !== null,
      `the Season Preview of ${preview.school} has last season (${preview.last?.w}-${preview.last?.l})`,
    );
    await screen_done("season 2 season preview", { fits: true });

    await nav(page, "Rankings").click();
    await heading(page, "Rankings").waitFor(wait);
    const poll_table = page.getByRole("table", { name: "Preseason poll" });
    await poll_table.locator("tbody tr[data-key]").first().waitFor(wait);
    const poll = await call(page, "preseason_poll", { year: null });
    const first = await poll_table
      .locator("tbody tr[data-key]")
      .first()
      .evaluate((tr) => [...tr.children].map((td) => td.textContent.trim()));
    check(
      first[1] === poll[0].school,
      `the preseason poll leads with ${poll[0].school}`,
    );
    await screen_done("season 2 preseason poll", { record: false, fits: true });

    await nav(page, "Schedule").click();
    await heading(page, "Schedule").waitFor(wait);
    const slate = await call(page, "swap_slate");
    let chosen = null;
    let options = null;
    for (const s of slate.filter((x) => !x.conference)) {
      const o = await call(page, "swap_options", { gameId: s.game_id });
      if (o.options.length > 0) {
        chosen = s;
        options = o;
        break;
      }
    }
    check(
      chosen !== null,
      `a non-conference series can be swapped (week ${chosen?.week})`,
    );
    const series = page.locator(
      'table[aria-label="Series"] tbody tr[data-key]',
    );
    await series.first().waitFor(wait);
    await series
      .and(page.locator(`[data-key="${chosen.game_id}"]`))
      .locator("td")
      .first()
      .click();
    const swap_to = options.options[0];
    const option = page.locator(
      `table[aria-label="Swap options"] tbody tr[data-key="${swap_to.program_id}"]`,
    );
    await option.locator("td").last().click(wait);
    await pane
      .getByRole("button", { name: `Play ${swap_to.school}` })
      .click(wait);
    await page
      .getByText(`Now ${options.home ? "vs" : "at"} ${swap_to.school}`)
      .first()
      .waitFor(wait);
    check(
      (await call(page, "swap_slate")).find((s) => s.game_id === chosen.game_id)
        .opponent.program_id === swap_to.program_id,
      `${options.current.school} is swapped for ${swap_to.school}`,
    );
    await screen_done("season 2 opponent swapped");

    await page
      .getByRole("group", { name: "Schedule view" })
      .getByRole("button", { name: "Games" })
      .click();
    const games = await call(page, "schedule", { programId: user.program.id });
    await page
      .locator(
        `table[aria-label="Schedule"] tbody tr[data-key="${games[0].id}"] td`,
      )
      .first()
      .click(wait);
    const game_preview = page.getByRole("dialog", { name: "Game Preview" });
    await game_preview
      .locator("table[aria-label$=' lineup']")
      .nth(1)
      .waitFor(wait);
    check(
      (await game_preview.locator("table[aria-label$=' lineup']").count()) ===
        2,
      `the game preview against ${games[0].opponent} shows both lineups`,
    );
    await screen_done("season 2 game preview", { fits: true });
    await page.keyboard.press("Escape");
    await game_preview.waitFor({ state: "detached", ...wait });

    await nav(page, "Career").click();
    await page.locator(".career-page").waitFor(wait);
    const career = await call(page, "coaching_career");
    if (career.coach.points > 0) {
      await page.getByRole("button", { name: "More Recruiting" }).click();
      await page.getByRole("button", { name: /^Place \d+ Points?$/ }).click();
      await page.waitForFunction(
        (before) =>
          Number(
            document
              .querySelector(
                '.points-panel [role="meter"][aria-label="Recruiting"]',
              )
              ?.getAttribute("aria-valuenow"),
          ) ===
          before + 1,
        career.coach.recruiting,
        wait,
      );
      // The meter moves as the point is chosen; the placing is done once
      // its button has gone (the choice cleared on the answer).
      await page
        .getByRole("button", { name: /^Place \d+ Points?$/ })
        .waitFor({ state: "detached", ...wait });
      const after = await call(page, "coaching_career");
      check(
        after.coach.recruiting === career.coach.recruiting + 1 &&
          after.coach.points === career.coach.points - 1,
        "a coach point is placed in recruiting",
      );
    } else {
      check(true, "the first evaluation paid no coach points to place");
    }
    await screen_done("season 2 career points", { fits: true });

    // 10. Seasons two and three by the header's sims, the odds open.
    state = await sim_season(2);
    await walk_review(2, { watch_awards: false });
    await quick_offseason(2, state.year);
    state = await sim_season(3);
    const last_year = state.year;
    check(
      last_year === first_year + 2,
      `three seasons are played (${first_year}–${last_year})`,
    );

    // 11. History: the Timeline, the Record Book, Mount Rushmore with a pick.
    await nav(page, "History").click();
    await heading(page, "History").waitFor(wait);
    const timeline = await call(page, "history_timeline");
    check(
      [first_year, first_year + 1, last_year].every(
        (y) => timeline.filter((t) => t.year === y).length === 1,
      ),
      "the timeline tells each of the three seasons once",
    );
    const block = page.getByRole("region", { name: `Season ${last_year}` });
    await block.waitFor(wait);
    await screen_done("history timeline", { record: false, fits: true });
    const views = page.getByRole("group", { name: "History view" });
    await views.getByRole("button", { name: "Record Book" }).click();
    await page.getByText("Full list").first().waitFor(wait);
    const lines = await page.locator(".lb-board li").allTextContents();
    check(
      lines.length > 0 &&
        lines.every((l) =>
          [first_year, first_year + 1, last_year].some((y) =>
            l.includes(String(y)),
          ),
        ),
      `the Record Book lists the seasons played (${lines.length} lines)`,
    );
    await screen_done("history record book", { record: false, fits: true });

    await views.getByRole("button", { name: "Rushmore" }).click();
    await page
      .getByRole("group", { name: "Mountain" })
      .getByRole("button", { name: "Program" })
      .click();
    await page
      .getByText(`${user.program.school} · Mount Rushmore`)
      .waitFor(wait);
    const mountain = await call(page, "rushmore", {
      scope: { kind: "program", id: user.program.id },
    });
    const candidates = (await call(page, "rushmore_candidates")).filter(
      (c) => !mountain.faces.some((f) => f.player_id === c.player_id),
    );
    check(
      mountain.editable && candidates.length > 0,
      `the school's mountain is the coach's to edit, with ${candidates.length} finished careers off it`,
    );
    await page
      .locator(".rm-mountain")
      .getByRole("button", {
        name: mountain.faces.length < 4 ? "Pick" : "Replace",
      })
      .first()
      .click();
    const pick = page.getByRole("dialog", { name: "Pick a face" });
    await pick.waitFor(wait);
    await screen_done("rushmore pick", { record: false, fits: true });
    await pick
      .getByRole("button", { name: "Carve", exact: true })
      .first()
      .click();
    await pick.waitFor({ state: "detached", ...wait });
    await page
      .getByText(/^Coach's pick · /)
      .first()
      .waitFor(wait);
    const carved = (
      await call(page, "rushmore", {
        scope: { kind: "program", id: user.program.id },
      })
    ).faces.find((f) => f.picked_by !== null);
    check(
      carved !== undefined,
      `${carved?.name} is carved as the coach's pick`,
    );
    await screen_done("rushmore picked", { record: false, fits: true });

    await views.getByRole("button", { name: "Hometowns" }).click();
    const map = await call(page, "hometown_map", {
      programId: user.program.id,
    });
    await page
      .getByRole("img", {
        name: `Hometowns of ${map.players.length} ${user.program.school} players`,
      })
      .waitFor(wait);
    check(
      map.players.some((p) => !p.current),
      `the hometown map keeps players gone from ${user.program.school}`,
    );
    await screen_done("history hometowns", { record: false, fits: true });

    // 12. The Program page with a rivalry, the Conference page, the Career page.
    await nav(page, "Standings").click();
    await heading(page, "Standings").waitFor(wait);
    const conference = (await call(page, "standings")).find((c) =>
      c.rows.some((r) => r.program_id === user.program.id),
    );
    await page
      .locator('table[aria-label="Standings"]')
      .getByRole("button", { name: user.program.school, exact: true })
      .click();
    // The views are pressed once the page has its program, as a player would.
    const { program: shown } = await call(page, "roster", {
      programId: user.program.id,
    });
    await heading(page, `${shown.school} ${shown.nickname}`).waitFor(wait);
    const program_views = page.getByRole("group", { name: "Program view" });
    await chooseView(program_views, "Rivalries");
    const rivals = await call(page, "rivals", { programId: user.program.id });
    if (rivals.length > 0) {
      await page.locator(".rival-detail").getByText("By season").waitFor(wait);
      check(
        (await page.locator(".rival-band h2").textContent()) ===
          rivals[0].school,
        `${user.program.school}'s hottest rivalry is with ${rivals[0].school}`,
      );
    } else {
      await page.getByText("No rivals yet").first().waitFor(wait);
      check(
        true,
        `${user.program.school} has no rival yet and the page says so`,
      );
    }
    await screen_done("program rivalries", { header: false, fits: true });
    await chooseView(program_views, "Program History");
    await page.getByText("Honors").first().waitFor(wait);
    await page
      .locator(".skeleton")
      .first()
      .waitFor({ state: "detached", ...wait })
      .catch(() => undefined);
    await screen_done("program history", { header: false, fits: true });

    await page
      .locator(".page-header .eyebrow")
      .getByRole("button")
      .first()
      .click();
    await heading(page, conference.name).waitFor(wait);
    await page.getByText("Conference race").waitFor(wait);
    await screen_done("conference page", { header: false, fits: true });

    await nav(page, "Career").click();
    const chart = page.getByRole("img", { name: /^Grade by season: / });
    await chart.waitFor(wait);
    const graded = await call(page, "coaching_career");
    check(
      graded.seasons.length === 3,
      `the Career page grades all three seasons (${graded.seasons.length})`,
    );
    await screen_done("career page", { fits: true });

    console.log(
      `# three seasons took ${((Date.now() - started) / 1000).toFixed(1)} s`,
    );
  },
);
