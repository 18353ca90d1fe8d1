// A whole first season as a user plays it, in a real browser against the
// loopback bridge on a fresh data folder: New Game on the built-in universe,
// the lowest-prestige program the chooser shows, a changed batting order and
// every training pick spent, Start Season, Sim Week, the next game managed
// on Game Day to its final, Sim to End of Season, Start Postseason, the
// rounds simmed to a champion and the Season Review. On every screen: no
// console error or failed request, and the header's year, phase and record
// agree with the back end. Screenshots at 1400x900 and 1024x680 land in the
// given folder; the run time is printed at the end.
// Run: node first_season_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  headerAction,
  journey,
  moreSims,
  nav,
  toastShown,
} from "./support.mjs";

const SIZES = [
  [1400, 900],
  [1024, 680],
];
const PHASE_LABELS = {
  preseason: "Preseason",
  regular_season: "Regular Season",
  postseason: "Postseason",
  postseason_wrap: "Season Review",
};
const wait = { timeout: bound(20000) };
// A week or a whole season of games can take a while on a busy machine.
const sim_wait = { timeout: bound(180000) };

const started = Date.now();

await journey("first-season", async ({ page, shoot, watcher }) => {
  const eyebrow = page.locator(".page-header .eyebrow").first();
  // A refused command shows in the console only as a failed load: name it.
  // Rankings asks for the preseason poll and the standings odds, which this
  // back end doesn't answer yet, and draws without them: those two refusals
  // (and the failed loads the browser logs for them) are expected there.
  let absent_allowed = false;
  let absent_seen = 0;
  page.on("response", async (r) => {
    if (!r.url().endsWith("/invoke") || r.status() === 200) return;
    const command = JSON.parse(r.request().postData() ?? "{}").command;
    if (
      absent_allowed &&
      ["preseason_poll", "standings_odds"].includes(command) &&
      r.status() === 404
    ) {
      absent_seen += 1;
      return;
    }
    watcher.problems.push(
      `${command} answered ${r.status()}: ${await r.text().catch(() => "")}`,
    );
  });
  const forgive_absent = () => {
    for (let at; absent_seen > 0; absent_seen--) {
      at = watcher.problems.findIndex(
        (p) =>
          p.startsWith("console: Failed to load resource") && p.includes("404"),
      );
      if (at < 0) break;
      watcher.problems.splice(at, 1);
    }
  };
  let program = null;

  // Both window sizes, back to the large one.
  const shoot_both = async (name) => {
    for (const [width, height] of SIZES) {
      await page.setViewportSize({ width, height });
      await shoot(`${name}-${width}x${height}`);
    }
    await page.setViewportSize({ width: 1400, height: 900 });
  };

  // The user's record as the schedule has it: every game played, the
  // postseason's too, and the conference games among them.
  const schedule_record = async () => {
    const games = (
      await call(page, "schedule", { programId: program.id })
    ).filter((g) => g.runs_for !== null);
    const won = (g) => g.runs_for > g.runs_against;
    const conf = games.filter((g) => g.conference);
    const w = games.filter(won).length;
    const cw = conf.filter(won).length;
    return {
      w,
      l: games.length - w,
      conf_w: cw,
      conf_l: conf.length - cw,
      played: games.length,
    };
  };

  // The header reads "year · phase" and, once the program has played,
  // "· W-L (conference W-L)": all of it as game_state and standings answer,
  // and the record as the schedule's results add up.
  // Game Day adds where the game stands in the season after it; Rankings
  // leaves the record out.
  const header_is_right = async (
    screen,
    { gameday = false, with_record = true } = {},
  ) => {
    const state = await call(page, "game_state");
    const rows = (await call(page, "standings")).flatMap((c) => c.rows);
    const row = rows.find((r) => r.program_id === program.id);
    const record =
      row && row.w + row.l > 0
        ? `${row.w}-${row.l} (${row.conf_w}-${row.conf_l})`
        : null;
    const expected = [
      String(state.year),
      PHASE_LABELS[state.phase],
      ...(record && with_record ? [record] : []),
    ].join(" · ");
    const when = /^ · (Week \d+|[A-Z][\w ]+) · (Mon|Tue|Wed|Thu|Fri|Sat|Sun)$/
      .source;
    try {
      await page.waitForFunction(
        ([text, when]) => {
          const shown =
            document.querySelector(".page-header .eyebrow")?.textContent ?? "";
          return when === null
            ? shown === text
            : shown.startsWith(text) &&
                new RegExp(when).test(shown.slice(text.length));
        },
        [expected, gameday ? when : null],
        wait,
      );
    } catch {
      throw new Error(
        `${screen}: the header reads "${await eyebrow.textContent()}", not "${expected}"`,
      );
    }
    check(true, `${screen}: the header reads "${expected}"`);
    const counted = await schedule_record();
    if (with_record) {
      check(
        (record === null && counted.played === 0) ||
          (row.w === counted.w &&
            row.l === counted.l &&
            row.conf_w === counted.conf_w &&
            row.conf_l === counted.conf_l),
        `${screen}: and the record is the schedule's ${counted.w}-${counted.l} (${counted.conf_w}-${counted.conf_l})`,
      );
    }
    return state;
  };

  // A screen as the user meets it: the header right, nothing wrong under the
  // hood, and a picture at both sizes.
  const screen_done = async (screen, shot, how = {}) => {
    const state = await header_is_right(screen, how);
    forgive_absent();
    watcher.clean(screen);
    await shoot_both(shot);
    return state;
  };

  // Waits for the answer to `command` that `act` sets off, then for the
  // shell to have taken it (no header action busy).
  const answered = async (command, act) => {
    const answer = page.waitForResponse(
      (r) =>
        r.url().endsWith("/invoke") &&
        JSON.parse(r.request().postData() ?? "{}").command === command,
      sim_wait,
    );
    answer.catch(() => undefined);
    await act();
    const response = await answer;
    check(response.status() === 200, `${command} answers`);
    await page.waitForFunction(
      () => !document.querySelector(".page-actions [aria-busy='true']"),
      null,
      sim_wait,
    );
  };

  // One of the header's actions and the command it runs.
  const header_press = (name, command) =>
    answered(command, () => headerAction(page, name).click(wait));

  // An entry of the header's "More sims" menu.
  const more_sims = (entry) => answered("sim", () => moreSims(page, entry));

  // 1. The main menu of a fresh data folder.
  await page.getByRole("region", { name: "New game" }).waitFor(wait);
  watcher.clean("Main menu");
  await shoot_both("01-main-menu");

  // 2. New Game: League Setup on the built-in universe.
  await page.getByRole("button", { name: "New Game" }).click();
  await page.getByRole("heading", { name: "League Setup" }).waitFor(wait);
  const builtin = page
    .getByRole("table", { name: "Universes" })
    .getByRole("row", { name: /Fictional D1/ });
  await builtin.waitFor(wait);
  check(
    (await builtin.getAttribute("aria-selected")) === "true",
    "League Setup opens on the built-in universe",
  );
  await page.getByLabel("Save name").fill("First Season");
  watcher.clean("League Setup");
  await shoot_both("02-league-setup");
  await page.getByRole("button", { name: "Start Game" }).click();

  // 3. Choose a Program: the Build band sorted by prestige, lowest first.
  await page.getByRole("heading", { name: "Choose a Program" }).waitFor(wait);
  await page.getByText("310 programs").waitFor(wait);
  await page
    .getByRole("group", { name: "Prestige" })
    .getByRole("button", { name: "Build", exact: true })
    .click();
  const table = page.getByRole("table", { name: "Programs" });
  const prestige_header = table.locator("th", { hasText: "Prestige" });
  for (
    let n = 0;
    n < 3 && (await prestige_header.getAttribute("aria-sort")) !== "ascending";
    n++
  ) {
    await prestige_header.getByRole("button").click();
  }
  check(
    (await prestige_header.getAttribute("aria-sort")) === "ascending",
    "the chooser sorts the Build band by prestige, lowest first",
  );
  const first_row = table.locator("tbody tr").first();
  const cells = await first_row.locator("td").allTextContents();
  const shown_prestige = Number(cells[2]);
  const programs = await call(page, "list_programs");
  const lowest = Math.min(...programs.map((p) => p.prestige));
  program = programs.find(
    (p) => cells[0].includes(p.school) && p.prestige === shown_prestige,
  );
  check(
    program !== undefined && shown_prestige === lowest,
    `the top row is ${program?.school}, prestige ${shown_prestige}, the league's lowest`,
  );
  await first_row.click();
  const take_over = page.getByRole("button", {
    name: `Take Over ${program.school}`,
  });
  await take_over.waitFor(wait);
  await page
    .getByRole("complementary", { name: "Program preview" })
    .getByText("Facilities")
    .waitFor(wait);
  await page.getByLabel("First name").fill("Casey");
  await page.getByLabel("Last name").fill("Marlow");
  await page.getByText("0 to place").waitFor(wait);
  watcher.clean("Choose a Program");
  await shoot_both("03-choose-program");
  await take_over.click();
  await page
    .locator(".team-block-school", { hasText: program.school })
    .waitFor(wait);
  let state = await call(page, "game_state");
  check(
    state.user_program_id === program.id &&
      state.phase === "preseason" &&
      state.year === 2027,
    `${program.school} is the user's program in the 2027 preseason`,
  );
  await screen_done("Preseason home", "04-preseason");

  // 4. Lineup: the leadoff hitter bats second, saved.
  await nav(page, "Lineup & Staff").click();
  await page.getByRole("group", { name: "Lineup card" }).waitFor(wait);
  const names = page.locator(".lineup-order tbody tr .lineup-name");
  await names.first().waitFor(wait);
  const staff_order = await names.allTextContents();
  const card_before = (await call(page, "lineup")).card.order.map(
    (s) => s.player_id,
  );
  await page
    .getByRole("button", { name: `Move ${staff_order[0]} down` })
    .click();
  await page.getByRole("button", { name: "Save Lineup" }).click();
  await toastShown(page, "Lineup saved", 20000);
  const saved = await call(page, "lineup");
  const card_after = saved.card.order.map((s) => s.player_id);
  check(
    saved.custom &&
      card_after[0] === card_before[1] &&
      card_after[1] === card_before[0],
    `the saved card bats ${staff_order[1]} first and ${staff_order[0]} second`,
  );
  await screen_done("Lineup", "05-lineup");

  // 5. Training: every pick spent, one rating each on the first players listed.
  const training_nav = page
    .getByRole("navigation", { name: "Navigation" })
    .getByRole("button")
    .filter({ has: page.locator(".nav-label", { hasText: /^Training$/ }) });
  await training_nav.click();
  await page.getByRole("heading", { name: "Training" }).waitFor(wait);
  const picks = await call(page, "training");
  check(
    picks.used === 0 && picks.max > 0,
    `the preseason brings ${picks.max} training picks`,
  );
  const hitters = page
    .getByRole("table", { name: "Hitters" })
    .locator("tbody tr");
  await hitters.first().waitFor(wait);
  const pane = page.locator(".detail-pane");
  for (let i = 0; i < picks.max; i++) {
    await hitters.nth(i).click();
    await pane
      .getByRole("group", { name: "Rating to train" })
      .getByRole("button")
      .first()
      .click(wait);
    await pane.getByRole("button", { name: /^Train / }).click(wait);
    const left = picks.max - i - 1;
    await pane
      .locator(".train-foot strong", { hasText: new RegExp(`^${left}$`) })
      .waitFor(wait);
  }
  const spent = await call(page, "training");
  check(spent.used === spent.max, `all ${spent.max} picks are spent`);
  // The badge follows the shell's next read of the picks.
  await training_nav
    .locator(".nav-badge")
    .waitFor({ state: "detached", ...wait });
  check(
    (await training_nav.locator(".nav-badge").count()) === 0,
    "and the Training entry carries no badge",
  );
  await screen_done("Training", "06-training");

  // 6. Start Season: with every pick spent it asks nothing more.
  await header_press("Start Season", "advance");
  await headerAction(page, "Sim Week 1").waitFor(sim_wait);
  state = await screen_done("Start of the season", "07-regular-season");
  check(
    state.phase === "regular_season" && state.week === 1,
    "the regular season stands at week 1",
  );

  // 7. Sim Week.
  await header_press("Sim Week 1", "sim");
  await headerAction(page, "Sim Week 2").waitFor(sim_wait);
  const after_week = await schedule_record();
  check(
    after_week.played > 0,
    `the first week played ${after_week.played} of the program's games`,
  );
  await screen_done("After week 1", "08-after-week-1");
  absent_allowed = true;
  const asked = ["preseason_poll", "standings_odds"].map((command) =>
    page.waitForResponse(
      (r) =>
        r.url().endsWith("/invoke") &&
        JSON.parse(r.request().postData() ?? "{}").command === command,
      wait,
    ),
  );
  // Awaited below; a failed click must not leave them to end the process.
  for (const answer of asked) answer.catch(() => undefined);
  await nav(page, "Rankings").click();
  await page.getByRole("heading", { name: "Rankings" }).waitFor(wait);
  await page
    .locator('table[aria-label="RPI rankings"] tbody tr')
    .first()
    .waitFor(wait);
  await Promise.all((await Promise.all(asked)).map((r) => r.finished()));
  absent_allowed = false;
  await screen_done("Rankings", "08-rankings", { with_record: false });
  await nav(page, "Home").click();
  await page
    .getByRole("heading", { name: "Home", exact: true })
    .first()
    .waitFor(wait);

  // 8. Play Next Game, managed on Game Day to its final.
  await header_press("Play Next Game", "play_next_game");
  await page
    .getByRole("button", { name: "Play Ball", exact: true })
    .waitFor(sim_wait);
  state = await call(page, "game_state");
  check(
    state.game_day !== null && !state.game_day.started,
    "Play Next Game opens Game Day's pregame",
  );
  const game_id = state.game_day.game_id;
  await screen_done("Game Day pregame", "09-gameday-pregame", {
    gameday: true,
  });
  await page.getByRole("button", { name: "Play Ball", exact: true }).click();
  await page
    .getByRole("button", { name: "Next Batter", exact: true })
    .waitFor(sim_wait);
  await page.getByRole("button", { name: "Next Batter", exact: true }).click();
  await page.locator(".gd-pbp li").first().waitFor(wait);
  await screen_done("Game Day live", "10-gameday-live", { gameday: true });
  await page
    .getByRole("button", { name: "Sim to End", exact: true })
    .click(wait);
  await page
    .getByRole("button", { name: "Staff Finishes It", exact: true })
    .click(wait);
  await page
    .getByRole("heading", { level: 1, name: "Final" })
    .waitFor(sim_wait);
  const box = await call(page, "box_score", { gameId: game_id });
  const final_runs = (
    await page.locator(".gd-final-runs").allTextContents()
  ).map(Number);
  check(
    final_runs[0] === box.teams[0].runs && final_runs[1] === box.teams[1].runs,
    `the final reads ${final_runs.join("-")} like its box score`,
  );
  await screen_done("Game Day final", "11-gameday-final", { gameday: true });
  await page.getByRole("button", { name: "Done", exact: true }).click();
  await page
    .getByRole("heading", { name: "Home", exact: true })
    .first()
    .waitFor(wait);
  state = await call(page, "game_state");
  check(state.game_day === null, "Done returns Home with the game off the day");
  const managed = (
    await call(page, "schedule", { programId: program.id })
  ).find((g) => g.id === game_id);
  check(
    managed && managed.runs_for !== null && managed.managed,
    "the managed game stands in the schedule with its score",
  );
  await screen_done("Home after the game", "12-home-after-game");

  // 9. Sim to End of Season.
  await more_sims("Sim to End of Season");
  await headerAction(page, "Start Postseason").waitFor(sim_wait);
  const regular = (
    await call(page, "schedule", { programId: program.id })
  ).filter((g) => g.stage === "regular");
  check(
    regular.every((g) => g.runs_for !== null),
    `every one of the ${regular.length} regular-season games is played`,
  );
  await nav(page, "Standings").click();
  await page.getByRole("heading", { name: "Standings" }).waitFor(wait);
  await page
    .locator('table[aria-label="Standings"] tbody tr[data-key]')
    .first()
    .waitFor(wait);
  await screen_done("Standings at the end of the season", "13-standings-final");

  // 10. Start Postseason: the brackets.
  await header_press("Start Postseason", "advance");
  await page.getByRole("heading", { name: "Postseason" }).waitFor(sim_wait);
  await page.locator(".bracket-card").first().waitFor(wait);
  state = await screen_done("Postseason", "14-postseason");
  check(state.phase === "postseason", "the postseason has begun");

  // 11. Round by round to the champion.
  const review = headerAction(page, "Season Review");
  for (let round = 1; !(await review.isVisible()); round++) {
    if (round > 12) throw new Error("no champion after 12 rounds");
    if (await headerAction(page, "Sim this Round").isVisible())
      await header_press("Sim this Round", "sim");
    else await more_sims("Sim this Round");
    state = await call(page, "game_state");
    check(true, `round ${round} simmed (${state.standing ?? "no standing"})`);
    watcher.clean(`Postseason round ${round}`);
    if (state.can_advance) await review.waitFor(wait);
  }
  const final = (await call(page, "brackets")).find((b) => b.stage === "final");
  const champion = final.teams.find((t) => t.program_id === final.champion_id);
  const banner = page.locator(".champion-banner");
  await banner.waitFor(wait);
  check(
    (await banner.textContent()).includes(champion.school),
    `the Postseason screen names ${champion.school} the champion`,
  );
  await screen_done("Postseason champion", "15-champion");

  // 12. Season Review.
  await header_press("Season Review", "advance");
  await page.waitForFunction(
    () =>
      document
        .querySelector(".page-header .eyebrow")
        ?.textContent?.includes("Season Review"),
    null,
    sim_wait,
  );
  state = await screen_done("Season Review", "16-season-review");
  check(state.phase === "postseason_wrap", "the season is in its review");
  // The review's pages lead on, one header button each, to Continue to Budget.
  const continued = headerAction(page, "Continue to Budget");
  for (let step = 0; step < 8 && !(await continued.isVisible()); step++) {
    const next = page.locator(".page-actions button").first();
    const title = (await next.textContent()).trim();
    await next.click(wait);
    await page.getByRole("heading", { name: title, level: 1 }).waitFor(wait);
    check(true, `the review leads on to ${title}`);
  }
  await continued.waitFor(wait);
  check(true, "and the header offers Continue to Budget");

  console.log(
    `# the first season took ${((Date.now() - started) / 1000).toFixed(1)} s`,
  );
});
