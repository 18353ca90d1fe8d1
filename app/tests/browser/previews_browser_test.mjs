// The previews in a real browser against the loopback bridge: a fresh save
// opens Rankings on the preseason poll (its top 25 and every program, the
// user's row marked) and Standings with the preseason odds; after a simmed
// week the game preview opens from a Home week card, the Schedule and the
// Scoreboard with both lineups, a game played since the list was drawn says
// "Final", and Standings and Rankings show the odds of the command with the
// Opening Day line. Screenshots at 1400x900 and 1024x680 land in the given
// folder.
// Run: node previews_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  headerAction,
  journey,
  nav,
  pick,
  newSave,
  openSave,
  settled,
  startSeason,
} from "./support.mjs";

const chance = (v) =>
  v <= 0
    ? "—"
    : v >= 1
      ? "100%"
      : v < 0.005
        ? "<1%"
        : v > 0.995
          ? ">99%"
          : `${Math.round(v * 100)}%`;
const no_error_line = async (page, screen) =>
  check(
    (await page.locator(".error-line").count()) === 0,
    `${screen} shows no error line`,
  );
const dialog = (page) => page.getByRole("dialog", { name: "Game Preview" });

// Waits for the preview of a game to stand with both lineups, then closes it.
async function preview_shows_lineups(page, from, close) {
  const d = dialog(page);
  await d.waitFor({ timeout: bound(15000) });
  await d
    .locator("table[aria-label$=' lineup']")
    .nth(1)
    .waitFor({ timeout: bound(15000) });
  const tables = d.locator("table[aria-label$=' lineup']");
  check(
    (await tables.count()) === 2,
    `the preview from ${from} shows both lineups`,
  );
  for (const i of [0, 1])
    check(
      (await tables.nth(i).locator("tbody tr").count()) === 9,
      `with nine hitters each (${from}, side ${i + 1})`,
    );
  check(
    / · Preview$/.test((await d.locator(".gp-top").textContent()).trim()),
    `the eyebrow ends in "Preview" (${from})`,
  );
  await close(d);
  await d.waitFor({ state: "detached", timeout: bound(15000) });
}

async function standings_odds_cells(page, odds, from) {
  const { naming } = await call(page, "game_state");
  const table = page.getByRole("table", { name: "Standings" });
  await table
    .locator("tbody tr")
    .first()
    .waitFor({ timeout: bound(15000) });
  const heads = (await table.locator("thead th").allTextContents()).map((t) =>
    t.replace(/[▴▾]/g, "").trim(),
  );
  check(
    heads.slice(-3).join("|") === `Title|Field|${naming.series_trip}`,
    `Standings shows Title, Field and ${naming.series_trip} (${from})`,
  );
  check(
    (await table.locator("thead th").last().getAttribute("title")) ===
      `Reaches the ${naming.series}`,
    `its last chance's tooltip names the universe's series (${from})`,
  );
  // The cells fill in once the odds have answered.
  await table
    .locator("tbody tr")
    .first()
    .locator("td")
    .last()
    .filter({ hasNotText: "·" })
    .waitFor({ timeout: bound(30000) });
  const rows = await table
    .locator("tbody tr[data-key]")
    .evaluateAll((trs) =>
      trs.map((tr) => [
        Number(tr.dataset.key),
        [...tr.children].slice(-3).map((td) => td.textContent.trim()),
      ]),
    );
  const by_id = new Map(odds.map((o) => [o.program_id, o.now]));
  const wrong = rows.filter(
    ([id, cells]) =>
      cells.join("|") !==
      [by_id.get(id).conf_title, by_id.get(id).field, by_id.get(id).cws]
        .map(chance)
        .join("|"),
  );
  check(
    rows.length > 0 && wrong.length === 0,
    `every Standings row shows the command's chances (${from}${wrong.length ? `; ${JSON.stringify(wrong[0])}` : ""})`,
  );
}

await journey("previews", async ({ page, shootSizes, watcher }) => {
  const program = await newSave(page, "Previews Test");
  // The save's universe names the series trip, the last chance's header.
  const trip = (await call(page, "game_state")).naming.series_trip;

  // 1. The preseason poll on Rankings.
  const poll = await call(page, "preseason_poll", { year: null });
  check(poll.length > 300, `the poll ranks ${poll.length} programs`);
  await nav(page, "Rankings").click();
  await page
    .getByRole("heading", { name: "Rankings" })
    .waitFor({ timeout: bound(15000) });
  const mode = page.locator('[aria-haspopup="listbox"][aria-label="Rankings"]');
  const table = page.getByRole("table", { name: "Preseason poll" });
  await table
    .locator("tbody tr")
    .first()
    .waitFor({ timeout: bound(15000) });
  check(
    (await mode.textContent()).trim() === "Preseason Top 25",
    "Rankings opens on the Preseason Top 25 before any game",
  );
  check(
    (await table.locator("tbody tr[data-key]").count()) === 25,
    "with 25 rows",
  );
  const first = await table
    .locator("tbody tr[data-key]")
    .first()
    .evaluate((tr) => [...tr.children].map((td) => td.textContent.trim()));
  check(
    first[0] === "1" &&
      first[1] === poll[0].school &&
      first[3] === String(Math.round(poll[0].power)),
    `the first row is the poll's first (${poll[0].school})`,
  );
  const mine = poll.find((r) => r.program_id === program.id);
  if (mine.rank <= 25) {
    const row = table.locator(`tbody tr[data-key="${program.id}"]`);
    check(
      (await row.getAttribute("class")).includes("is-me"),
      "the user's row is highlighted",
    );
  }
  await no_error_line(page, "Rankings");
  watcher.clean("Rankings, preseason");
  await shootSizes("rankings-preseason", { fits: true });

  await pick(page, mode, "Rankings", /^Preseason, all programs/);
  const all = page.getByRole("table", { name: "Preseason poll" });
  await page.waitForFunction(
    () =>
      document
        .querySelector('table[aria-label="Preseason poll"]')
        ?.getAttribute("aria-rowcount") !== null ||
      document.querySelectorAll(
        'table[aria-label="Preseason poll"] tbody tr[data-key]',
      ).length > 25,
    null,
    { timeout: bound(15000) },
  );
  const rowcount = await all.getAttribute("aria-rowcount");
  const listed =
    rowcount !== null
      ? Number(rowcount) - 1
      : await all.locator("tbody tr[data-key]").count();
  check(
    listed === poll.length,
    `"Preseason, all programs" lists all ${poll.length} programs`,
  );
  const user_row = all.locator(`tbody tr[data-key="${program.id}"]`);
  if ((await user_row.count()) > 0)
    check(
      (await user_row.getAttribute("class")).includes("is-me"),
      "the user's row is highlighted there too",
    );
  await shootSizes("rankings-preseason-all", { fits: true });

  // 2. Preseason odds on Standings: no Opening Day yet.
  await nav(page, "Standings").click();
  await page
    .getByRole("heading", { name: "Standings" })
    .waitFor({ timeout: bound(15000) });
  const preseason_odds = await call(page, "standings_odds");
  check(
    preseason_odds.every((o) => o.opening === null),
    "the preseason odds have no opening line",
  );
  await standings_odds_cells(page, preseason_odds, "preseason");
  const panel = page.locator(".detail-pane");
  await panel
    .getByText("Odds", { exact: true })
    .waitFor({ timeout: bound(15000) });
  check(
    (await panel.getByText("Opening Day").count()) === 0,
    "the Odds section has no Opening Day in the preseason",
  );
  watcher.clean("Standings, preseason");
  await shootSizes("standings-preseason", { fits: true });

  // 3. Start the season and sim a week.
  await startSeason(page);
  await headerAction(page, "Sim Week 1").click({ timeout: bound(20000) });
  await headerAction(page, "Sim Week 2").waitFor({ timeout: bound(60000) });
  check(true, "a week simmed");

  // 4. The preview from a Home week card.
  await nav(page, "Home").click();
  const week = await call(page, "home_week", { programId: program.id });
  const home_game = week.games[0];
  const card_button = page
    .getByRole("button", { name: `${home_game.weekday} game preview` })
    .first();
  await card_button.waitFor({ timeout: bound(15000) });
  await card_button.click();
  await dialog(page)
    .locator("table[aria-label$=' lineup']")
    .nth(1)
    .waitFor({ timeout: bound(15000) });
  watcher.clean("Game preview from Home");
  await shootSizes("game-preview", { fits: true });
  await preview_shows_lineups(page, "a Home week card", (d) =>
    d.getByRole("button", { name: "Close" }).click(),
  );

  // 5. From the Schedule list, closed with Escape.
  await nav(page, "Schedule").click();
  await page
    .getByRole("heading", { name: "Schedule" })
    .waitFor({ timeout: bound(15000) });
  const schedule = await call(page, "schedule", { programId: program.id });
  const unplayed = schedule.filter((g) => g.runs_for === null);
  const rows = page.locator('table[aria-label="Schedule"] tbody tr[data-key]');
  await rows.first().waitFor({ timeout: bound(15000) });
  await page
    .locator(
      `table[aria-label="Schedule"] tbody tr[data-key="${unplayed[0].id}"] td`,
    )
    .first()
    .click();
  await preview_shows_lineups(page, "the Schedule", () =>
    page.keyboard.press("Escape"),
  );

  // 6. From a Scoreboard card of the coming week, closed on the backdrop.
  await nav(page, "Scoreboard").click();
  await page
    .getByRole("heading", { name: "Scoreboard" })
    .waitFor({ timeout: bound(15000) });
  await pick(
    page,
    page.getByRole("button", { name: /^Week \d+$/ }),
    "Week",
    "Week 2",
  );
  const games = await call(page, "national_games", { week: 2 });
  const open_game =
    games.find(
      (g) =>
        g.home_runs === null &&
        (g.home_id === program.id || g.away_id === program.id),
    ) ?? games.find((g) => g.home_runs === null);
  await page
    .getByRole("button", {
      name: `${open_game.away} at ${open_game.home}`,
      exact: true,
    })
    .first()
    .click();
  await preview_shows_lineups(page, "the Scoreboard", () =>
    page.locator(".modal-backdrop").click({ position: { x: 5, y: 5 } }),
  );
  watcher.clean("Schedule and Scoreboard previews");

  // 7. A game played since the Schedule was drawn says Final.
  await nav(page, "Schedule").click();
  await rows.first().waitFor({ timeout: bound(15000) });
  const next_game = unplayed[0];
  await call(page, "sim", { scope: "day" });
  const replayed = (
    await call(page, "schedule", { programId: program.id })
  ).find((g) => g.id === next_game.id);
  if (replayed.runs_for !== null) {
    await page
      .locator(
        `table[aria-label="Schedule"] tbody tr[data-key="${next_game.id}"] td`,
      )
      .first()
      .click();
    await dialog(page)
      .getByText("Final", { exact: true })
      .waitFor({ timeout: bound(15000) });
    check(true, "a game played since the list was drawn shows Final");
    await page.keyboard.press("Escape");
  } else {
    check(false, "a simmed day played the program's next game");
  }
  // Back into the save, so the shell knows the simmed day.
  await openSave(page);

  // 8. Regular-season odds with the opening line.
  await nav(page, "Standings").click();
  await page
    .getByRole("heading", { name: "Standings" })
    .waitFor({ timeout: bound(15000) });
  const odds = await call(page, "standings_odds");
  check(
    odds.every((o) => o.opening !== null),
    "the regular-season odds carry the opening line",
  );
  await standings_odds_cells(page, odds, "regular season");
  await panel.getByText("Opening Day").waitFor({ timeout: bound(15000) });
  check(
    (await panel.getByText("Now", { exact: true }).count()) === 1,
    "the Odds section heads Now and Opening Day",
  );
  await no_error_line(page, "Standings");
  watcher.clean("Standings, regular season");
  await shootSizes("standings-odds", { fits: true });

  // 9. Rankings sorts by Field and by the series trip.
  await nav(page, "Rankings").click();
  const rpi = page.getByRole("table", { name: "RPI rankings" });
  await rpi
    .locator("thead th")
    .nth(10)
    .waitFor({ timeout: bound(15000) });
  for (const [label, key] of [
    ["Field", "field"],
    [trip, "cws"],
  ]) {
    await rpi
      .getByRole("columnheader", { name: label })
      .getByRole("button")
      .click();
    const shown = await rpi
      .locator("tbody tr[data-key]")
      .evaluateAll((trs) => trs.map((tr) => Number(tr.dataset.key)));
    const by_id = new Map(odds.map((o) => [o.program_id, o.now[key]]));
    const values = shown.map((id) => by_id.get(id) ?? -1);
    check(
      values.every((v, i) => i === 0 || values[i - 1] >= v),
      `Rankings sorts by ${label}, highest first`,
    );
  }
  watcher.clean("Rankings, regular season");
  await shootSizes("rankings-odds", { fits: true });

  // 10. Into the postseason: neither page shows odds any more.
  await call(page, "sim", { scope: "phase" });
  await call(page, "advance");
  check(
    (await call(page, "game_state")).phase === "postseason",
    "the season moved into the postseason",
  );
  check(
    (await call(page, "standings_odds")) === null,
    "the odds answer null in the postseason",
  );
  await openSave(page);
  // The odds' answer is awaited from before the click that asks for it.
  const odds_answered = page
    .waitForResponse(
      (r) =>
        r.url().endsWith("/invoke") &&
        JSON.parse(r.request().postData() ?? "{}").command === "standings_odds",
      { timeout: bound(15000) },
    )
    .catch(() => undefined);
  await nav(page, "Standings").click();
  const standings = page.getByRole("table", { name: "Standings" });
  await standings
    .locator("tbody tr")
    .first()
    .waitFor({ timeout: bound(15000) });
  await odds_answered;
  await settled(page);
  const heads = (await standings.locator("thead th").allTextContents()).map(
    (t) => t.replace(/[▴▾]/g, "").trim(),
  );
  check(
    !heads.includes("Title") && !heads.includes(trip),
    "Standings has no odds columns in the postseason",
  );
  check(
    (await panel.getByText("Odds", { exact: true }).count()) === 0,
    "and its panel no Odds section",
  );
  await nav(page, "Rankings").click();
  const ranked = page.getByRole("table", { name: "RPI rankings" });
  await ranked
    .locator("tbody tr")
    .first()
    .waitFor({ timeout: bound(15000) });
  await settled(page);
  const rank_heads = (await ranked.locator("thead th").allTextContents()).map(
    (t) => t.replace(/[▴▾]/g, "").trim(),
  );
  check(
    !rank_heads.includes("Field") && !rank_heads.includes(trip),
    "Rankings has no odds columns in the postseason",
  );
  watcher.clean("Standings and Rankings, postseason");
});
