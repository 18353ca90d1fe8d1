// The season screens in a real browser against the loopback bridge: a save
// made by commands is opened from the main menu, the season is started and
// two weeks are simmed through the header's action; Schedule lists the
// played games with scores, the Scoreboard's week 1 every game, a card opens
// a box score whose totals match its line, Standings shows the conferences,
// and once a champion is crowned Postseason shows the brackets and the
// champion. Screenshots at 1400x900 and 1024x680 land in the given folder.
// Run: node season_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  actionReady,
  bound,
  call,
  check,
  closeSave,
  headerAction,
  journey,
  nav,
  newSave,
  openSave,
  pick,
  settled,
  startSeason,
  visit,
} from "./support.mjs";
import { checkCuts } from "./cuts.mjs";

const pane = (page) => page.locator(".detail-pane");

// The name columns (school, team, opponent, player) of every table in view
// narrower than the widest first word of their names, each named with the
// two widths.
const narrowNames = (page) =>
  page.evaluate(() => {
    const found = [];
    for (const table of document.querySelectorAll(".data-table table")) {
      const heads = [...table.querySelectorAll("thead th")];
      heads.forEach((th, at) => {
        if (!/^(school|team|opponent|name|player)/i.test(th.textContent))
          return;
        let widest = 0;
        let word = "";
        let room = Infinity;
        for (const tr of table.querySelectorAll("tbody tr[data-key]")) {
          const cell = tr.children[at];
          if (!cell) continue;
          const style = getComputedStyle(cell);
          room = Math.min(
            room,
            cell.clientWidth -
              parseFloat(style.paddingLeft) -
              parseFloat(style.paddingRight),
          );
          const name = cell.querySelector(".link-button, a, button") ?? cell;
          const first = name.textContent.trim().split(/\s+/)[0] ?? "";
          const probe = document.createElement("span");
          probe.textContent = first;
          probe.style.whiteSpace = "nowrap";
          probe.style.position = "absolute";
          name.append(probe);
          // In the cell's own (zoomed) pixels, as clientWidth is.
          const width = probe.offsetWidth;
          probe.remove();
          if (width > widest) [widest, word] = [width, first];
        }
        if (room + 0.5 < widest)
          found.push(
            `${table.getAttribute("aria-label") ?? "a table"}'s ${th.textContent.trim()} column has ${Math.round(room)} px for "${word}" (${widest} px)`,
          );
      });
    }
    return found;
  });
const num = async (locator) => Number((await locator.textContent()).trim());

await journey("season", async ({ page, shootSizes: shoot }) => {
  const program = await newSave(page, "Season Test");

  // The season through the header: start it, then sim two weeks.
  await startSeason(page);
  for (const week of [1, 2]) {
    await headerAction(page, `Sim Week ${week}`).click({
      timeout: bound(20000),
    });
  }
  await actionReady(page, "Sim Week 3");
  check(true, "two weeks simmed through the header's action");

  // Schedule: every played game with its score and the running record.
  await nav(page, "Schedule").click();
  await page
    .getByRole("heading", { name: "Schedule" })
    .waitFor({ timeout: bound(15000) });
  const schedule = await call(page, "schedule", { programId: program.id });
  const played = schedule.filter((g) => g.runs_for !== null);
  check(played.length > 0, `the program has played ${played.length} games`);
  const rows = page.locator('table[aria-label="Schedule"] tbody tr[data-key]');
  await rows.first().waitFor({ timeout: bound(15000) });
  const results = await rows.evaluateAll((trs) =>
    trs.map((tr) => tr.children[3]?.textContent ?? ""),
  );
  const expected = schedule.map((g) =>
    g.runs_for === null
      ? ""
      : `${g.runs_for > g.runs_against ? "W" : "L"} ${g.runs_for}-${g.runs_against}`,
  );
  check(
    results.join("|") === expected.join("|"),
    "Schedule shows each played game's result and nothing for the rest",
  );
  await pane(page)
    .locator('table[aria-label="Line score"]')
    .waitFor({ timeout: bound(15000) });
  check(true, "the pane shows the last played game's box score");
  await shoot("schedule", { fits: true });

  // Scoreboard week 1: every game, and a card's box score.
  await nav(page, "Scoreboard").click();
  await page
    .getByRole("heading", { name: "Scoreboard" })
    .waitFor({ timeout: bound(15000) });
  await pick(
    page,
    page.getByRole("button", { name: /^Week \d+$/ }),
    "Week",
    "Week 1",
  );
  await page
    .getByRole("button", { name: /^All conferences$|Conference/ })
    .first()
    .waitFor({ timeout: bound(15000) });
  const week1 = await call(page, "national_games", { week: 1 });
  // Every conference, not only the user's.
  const conf_trigger = page.locator(".screen-toolbar .select-trigger").nth(1);
  await pick(page, conf_trigger, "Conference", "All conferences");
  const cards = page.locator(".score-card");
  await page
    .getByText(`${week1.length} games`)
    .waitFor({ timeout: bound(15000) });
  check(
    (await cards.count()) === week1.length,
    `Scoreboard week 1 shows all ${week1.length} games`,
  );
  const game =
    week1.find(
      (g) =>
        g.home_runs !== null &&
        g.home_id !== program.id &&
        g.away_id !== program.id,
    ) ?? week1[0];
  await page
    .getByRole("button", { name: `${game.away} at ${game.home}`, exact: true })
    .first()
    .click();
  const line = pane(page).locator('table[aria-label="Line score"]');
  await line.waitFor({ timeout: bound(15000) });
  await pane(page)
    .getByText(game.home, { exact: true })
    .first()
    .waitFor({ timeout: bound(15000) });
  const line_rows = line.locator("tbody tr");
  const away_r = await num(line_rows.nth(0).locator("td.line-total"));
  const home_r = await num(line_rows.nth(1).locator("td.line-total"));
  check(
    away_r === game.away_runs && home_r === game.home_runs,
    "the box score's line has the card's runs",
  );
  const box = await call(page, "box_score", { gameId: game.id });
  for (const [i, team] of box.teams.entries()) {
    const runs = team.innings.reduce((a, b) => a + b, 0);
    const r = team.batting.reduce((a, b) => a + b.r, 0);
    const h = team.batting.reduce((a, b) => a + b.h, 0);
    check(
      runs === team.runs && r === team.runs && h === team.hits,
      `${team.school}'s innings and batting totals equal the line (${team.runs} R, ${team.hits} H)`,
    );
    await pane(page)
      .getByRole("group", { name: "Side" })
      .getByRole("button", { name: team.school })
      .click();
    const foot = pane(page).locator('table[aria-label="Batting"] tfoot td');
    check(
      (await num(foot.nth(2))) === team.runs &&
        (await num(foot.nth(3))) === team.hits,
      `and so does the panel's batting total for side ${i + 1}`,
    );
  }
  await shoot("scoreboard", { fits: true });

  // Standings: the user's conference first, every conference to choose from.
  await nav(page, "Standings").click();
  await page
    .getByRole("heading", { name: "Standings" })
    .waitFor({ timeout: bound(15000) });
  const standings = await call(page, "standings");
  const mine = standings.find((c) =>
    c.rows.some((r) => r.program_id === program.id),
  );
  const standing_rows = page.locator(
    'table[aria-label="Standings"] tbody tr[data-key]',
  );
  await standing_rows.first().waitFor({ timeout: bound(15000) });
  check(
    (await standing_rows.count()) === mine.rows.length,
    `Standings shows the ${mine.abbrev}'s ${mine.rows.length} programs`,
  );
  await page.locator(".screen-toolbar .select-trigger").first().click();
  const options = page
    .getByRole("listbox", { name: "Conference" })
    .getByRole("option");
  check(
    (await options.count()) === standings.length,
    `and offers all ${standings.length} conferences`,
  );
  await page.keyboard.press("Escape");
  await shoot("standings", { fits: true });

  // The Rankings' long schools are cut with an ellipsis, the conference
  // after them whole.
  await visit(page, "Rankings");
  await page
    .locator(".data-table tbody tr[data-key]")
    .first()
    .waitFor({ timeout: bound(15000) });
  await checkCuts(page, ".data-table", "Rankings");

  // The largest UI scale on the smallest window: every school and player
  // name column keeps room for the longest first word of its names, the
  // table scrolling in its frame before a name column would give way.
  const scale = page.getByRole("group", { name: "UI scale" });
  for (let i = 0; i < 2; i++)
    await scale.getByRole("button", { name: "Larger" }).click();
  for (const [screen, shot] of [
    ["Standings", "standings-130"],
    ["Schedule", "schedule-130"],
    ["Roster", "roster-130"],
    ["Rankings", "rankings-130"],
  ]) {
    await page.setViewportSize({ width: 1024, height: 680 });
    await visit(page, screen);
    await page
      .locator(".data-table tbody tr[data-key]")
      .first()
      .waitFor({ timeout: bound(15000) });
    await settled(page);
    const narrow = await narrowNames(page);
    check(
      narrow.length === 0,
      `${screen} at UI scale 130% on 1024x680 keeps every name column as wide as its longest first word${narrow.length ? `: ${narrow.join(", ")}` : ""}`,
    );
    await shoot(shot);
  }
  for (let i = 0; i < 2; i++)
    await scale.getByRole("button", { name: "Smaller" }).click();

  // The navigation on top: on the smallest window every entry stands in
  // sight, none past the bar's edge.
  const position = async (where) => {
    await page
      .getByRole("button", { name: "Settings", exact: true })
      .first()
      .click();
    const settings = page.getByRole("dialog", { name: "Settings" });
    await settings
      .getByRole("group", { name: "Navigation position" })
      .getByRole("button", { name: where, exact: true })
      .click();
    await settings.getByRole("button", { name: "Close" }).click();
    await settings.waitFor({ state: "detached", timeout: bound(15000) });
  };
  await position("Top");
  await page.locator(".nav-top").waitFor({ timeout: bound(15000) });
  for (const size of [
    { width: 1024, height: 680 },
    { width: 1400, height: 900 },
  ]) {
    await page.setViewportSize(size);
    await settled(page);
    const hidden = await page.evaluate(() => {
      const bar = document
        .querySelector('nav[aria-label="Navigation"]')
        .getBoundingClientRect();
      return [
        ...document.querySelectorAll('nav[aria-label="Navigation"] button'),
      ]
        .filter((b) => {
          const r = b.getBoundingClientRect();
          return (
            r.left < Math.max(bar.left, 0) - 1 ||
            r.right > Math.min(bar.right, innerWidth) + 1 ||
            r.top < bar.top - 1 ||
            r.bottom > bar.bottom + 1
          );
        })
        .map((b) => b.getAttribute("aria-label"));
    });
    check(
      hidden.length === 0,
      `the top navigation at ${size.width}x${size.height} shows every entry${hidden.length ? ` (out of sight: ${hidden.join(", ")})` : ""}`,
    );
  }
  await shoot("nav-top", { fits: true });
  await position("Left");

  // To a champion, then the Postseason screen.
  await call(page, "sim", { scope: "phase" });
  await call(page, "advance");
  await call(page, "sim", { scope: "phase" });
  const brackets = await call(page, "brackets");
  const final = brackets.find((b) => b.stage === "final");
  check(final && final.champion_id !== null, "the postseason has a champion");
  const champ = final.teams.find((t) => t.program_id === final.champion_id);
  await closeSave(page);
  await openSave(page);
  await nav(page, "Postseason").click();
  await page
    .getByRole("heading", { name: "Postseason" })
    .waitFor({ timeout: bound(15000) });
  const banner = page.getByRole("status").filter({ hasText: "champion" });
  await banner.waitFor({ timeout: bound(15000) });
  check(
    (await banner.textContent()).includes(champ.school),
    `the banner names ${champ.school} the champion`,
  );
  check(
    (await page.locator(".bracket-card").count()) > 0,
    "the brackets are shown",
  );
  await shoot("postseason");
  // The run's line names the user's last bracket, when he played in one, as
  // a way to it.
  const yours = page
    .getByRole("region", { name: "Your program" })
    .getByRole("button");
  if ((await yours.count()) > 0) {
    const name = await yours.textContent();
    await yours.click();
    await page.waitForFunction(
      (n) => document.activeElement?.getAttribute("aria-label") === n,
      name,
      { timeout: bound(15000) },
    );
    check(true, `the run's line brings ${name} into view`);
    await shoot("postseason-yours");
  }
  await page
    .getByRole("group", { name: "Stage" })
    .getByRole("button", { name: "Field", exact: true })
    .click();
  await shoot("postseason-field");
});
