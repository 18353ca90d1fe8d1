// The player profile in a real browser against the loopback bridge: after a
// simmed first week, a regular batter's name on the Roster screen previews
// him and opens his profile panel, whose game log lists exactly the games he
// batted in, each line equal to the box score's. Screenshots of the preview
// and the panel at 1400x900 and 1024x680.
// Run: node profile_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  journey,
  nav,
  newSave,
  openSave,
} from "./support.mjs";

const COUNTS = [
  "ab",
  "r",
  "h",
  "doubles",
  "triples",
  "hr",
  "rbi",
  "bb",
  "so",
  "sb",
];

// The user's batters and, for each, his box lines by game.
async function batting_lines(page, programId) {
  const schedule = await call(page, "schedule", { programId });
  const played = schedule.filter((g) => g.runs_for !== null);
  const lines = new Map();
  for (const game of played) {
    const box = await call(page, "box_score", { gameId: game.id });
    const side = box.teams.find((t) => t.program_id === programId);
    for (const row of side.batting) {
      if (!lines.has(row.player_id)) lines.set(row.player_id, new Map());
      lines.get(row.player_id).set(game.id, row);
    }
  }
  return { played, lines };
}

await journey("profile", async ({ page, shoot, watcher }) => {
  const program = await newSave(page, "Profile Journey");
  await call(page, "advance");
  await call(page, "sim", { scope: "week" });
  await openSave(page);
  await nav(page, "Roster").waitFor({ timeout: bound(15000) });
  watcher.clean("opening the save");

  const { played, lines } = await batting_lines(page, program.id);
  check(
    played.length > 0,
    `the first week was played (${played.length} games)`,
  );
  const roster = await call(page, "roster", { programId: program.id });
  // A regular: a hitter who started every game he batted in, most games first.
  const batters = roster.players
    .filter(
      (p) => p.position !== "SP" && p.position !== "RP" && lines.has(p.id),
    )
    .filter((p) =>
      [...lines.get(p.id).values()].every((row) => row.entered === null),
    )
    .sort((a, b) => lines.get(b.id).size - lines.get(a.id).size || a.id - b.id);
  const batter = batters[0];
  check(batter !== undefined, "a regular batter played this week");
  const name = `${batter.first_name} ${batter.last_name}`;
  const his = lines.get(batter.id);

  // The phase's greeting would sit over the panel in the screenshots.
  const hints = page
    .locator(".toasts")
    .getByRole("button", { name: "Dismiss" });
  await hints.first().waitFor({ timeout: bound(15000) });
  while ((await hints.count()) > 0) await hints.first().click();
  await nav(page, "Roster").click();
  const table = page.getByRole("table", { name: "Hitters" });
  await table.waitFor({ timeout: bound(15000) });
  const link = table.getByRole("button", { name, exact: true });

  await link.hover();
  const preview = page.getByRole("tooltip");
  await preview.waitFor({ timeout: bound(5000) });
  await preview
    .getByText("Click name for full profile")
    .waitFor({ timeout: bound(10000) });
  check(
    (await preview.textContent()).includes(name),
    "pointing at the name previews the player",
  );
  await shoot("preview-1400");
  await page.mouse.move(5, 5);
  await preview.waitFor({ state: "detached", timeout: bound(5000) });

  await link.click();
  const dialog = page.getByRole("dialog", { name });
  await dialog.waitFor({ timeout: bound(15000) });
  await dialog
    .getByRole("table", { name: "Game log" })
    .waitFor({ timeout: bound(15000) });
  check(
    (await dialog.locator(".profile-title").textContent()).trim() === name,
    "the panel is titled with his name",
  );

  // Every group of the log, its rows checked against the box scores.
  const groups = dialog
    .getByRole("group", { name: "Game log weeks" })
    .locator(".game-log-group");
  const seen = new Set();
  for (let i = 0; i < (await groups.count()); i += 1) {
    await groups.nth(i).click();
    const rows = dialog
      .getByRole("table", { name: "Game log" })
      .locator("tbody tr");
    for (let r = 0; r < (await rows.count()); r += 1) {
      const row = rows.nth(r);
      const game = Number(await row.getAttribute("data-game"));
      const cells = (await row.locator("td").allTextContents()).map((t) =>
        t.trim(),
      );
      const box = his.get(game);
      check(box !== undefined, `game ${game} of the log is one he batted in`);
      const shown = {
        position: cells[3],
        ...Object.fromEntries(
          COUNTS.map((key, k) => [key, Number(cells[4 + k])]),
        ),
      };
      const expected = {
        position: box.position,
        ...Object.fromEntries(COUNTS.map((key) => [key, box[key]])),
      };
      check(
        JSON.stringify(shown) === JSON.stringify(expected),
        `game ${game}: the log's line ${JSON.stringify(shown)} is the box score's`,
      );
      seen.add(game);
    }
  }
  check(seen.size === his.size, `the log lists all ${his.size} of his games`);
  watcher.clean("profile panel");
  await shoot("panel-1400");

  await page.setViewportSize({ width: 1024, height: 680 });
  await shoot("panel-1024");
  await dialog.getByRole("button", { name: "Close" }).click();
  await dialog.waitFor({ state: "detached", timeout: bound(5000) });
  await link.hover();
  await page
    .getByRole("tooltip")
    .getByText("Click name for full profile")
    .waitFor({ timeout: bound(10000) });
  await shoot("preview-1024");
  watcher.clean("preview card");
});
