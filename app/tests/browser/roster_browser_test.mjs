// The Roster and Positions screens in a real browser against the loopback
// bridge: a save made by commands is opened from the main menu, the Roster
// screen lists the user's players by group with the chosen player's card,
// and on Positions a catcher moved to first base shows as moved at once,
// in the back end's board and on the Roster screen. Screenshots of both
// screens at 1400x900 and 1024x680 land in the given folder.
// Run: node roster_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { bound, call, check, journey, nav, newSave } from "./support.mjs";

const table_rows = (page, group) =>
  page.locator(`table[aria-label="${group}"] tbody tr[data-key]`);
const pane = (page) => page.locator(".detail-pane");

await journey("roster", async ({ page, shootSizes: shoot }) => {
  // The save: made and given a program by commands, then opened from the menu.
  const program = await newSave(page, "Roster Test");
  const roster = await call(page, "roster", { programId: program.id });

  // Roster: the user's hitters, then pitchers, with the card beside them.
  await nav(page, "Roster").click();
  await page
    .getByRole("heading", { name: "Roster" })
    .waitFor({ timeout: bound(15000) });
  const hitters = roster.players.filter(
    (p) => p.position !== "SP" && p.position !== "RP",
  );
  const pitchers = roster.players.filter(
    (p) => p.position === "SP" || p.position === "RP",
  );
  await table_rows(page, "Hitters")
    .first()
    .waitFor({ timeout: bound(15000) });
  check(
    (await table_rows(page, "Hitters").count()) === hitters.length,
    `the Roster screen lists the program's ${hitters.length} hitters`,
  );
  const shown_ids = await table_rows(page, "Hitters").evaluateAll((rows) =>
    rows.map((r) => Number(r.dataset.key)),
  );
  check(
    shown_ids.join() === hitters.map((p) => p.id).join(),
    "in the roster's order, catchers first",
  );
  const best = hitters.reduce((a, b) => (b.ovr > a.ovr ? b : a));
  check(
    (await pane(page).textContent()).includes(
      `${best.first_name} ${best.last_name}`,
    ),
    "the pane shows the best hitter until one is chosen",
  );
  await shoot("roster", { fits: true });
  await page
    .getByRole("group", { name: "Roster group" })
    .getByRole("button", { name: /Pitchers/ })
    .click();
  check(
    (await table_rows(page, "Pitchers").count()) === pitchers.length,
    `and its ${pitchers.length} pitchers`,
  );
  const reliever = pitchers.find((p) => p.position === "RP");
  await table_rows(page, "Pitchers")
    .and(page.locator(`[data-key="${reliever.id}"]`))
    .click();
  check(
    (await pane(page).textContent()).includes(
      `${reliever.first_name} ${reliever.last_name}`,
    ),
    "a click shows that player's card",
  );
  await shoot("roster-pitchers", { fits: true });

  // Positions: move a catcher to first base.
  await nav(page, "Positions").click();
  await page
    .getByRole("heading", { name: "Positions" })
    .waitFor({ timeout: bound(15000) });
  await table_rows(page, "Hitters")
    .first()
    .waitFor({ timeout: bound(15000) });
  check(
    (await page.locator(".depth-moved").textContent()) === "No changes",
    "a new preseason has no changes",
  );
  const catcher = hitters.find((p) => p.position === "C");
  await table_rows(page, "Hitters")
    .and(page.locator(`[data-key="${catcher.id}"]`))
    .click();
  await shoot("positions", { fits: true });
  await pane(page).getByRole("button", { name: "Move to 1B" }).click();
  await page.getByText("Moved to 1B").waitFor({ timeout: bound(15000) });
  check(
    (await page.locator(".depth-moved").textContent()) === "1 moved",
    "the move shows at once as one change",
  );
  const row = table_rows(page, "Hitters").and(
    page.locator(`[data-key="${catcher.id}"]`),
  );
  check(
    (await row.textContent()).includes("C →"),
    "the catcher's row shows where he came from",
  );
  await pane(page)
    .getByRole("button", { name: "Back to C" })
    .waitFor({ timeout: bound(15000) });
  check(true, "and his card offers the way back");
  const board = await call(page, "position_board");
  const moved = board.find((r) => r.id === catcher.id);
  check(
    moved.listed === "1B" && moved.original === "C",
    "the back end's board has him at 1B, from C",
  );
  await shoot("positions-moved", { fits: true });

  // The Roster keeps the group it was left on while the save is open.
  await nav(page, "Roster").click();
  await table_rows(page, "Pitchers")
    .first()
    .waitFor({ timeout: bound(15000) });
  const group = page.getByRole("group", { name: "Roster group" });
  check(
    (await group
      .getByRole("button", { name: /Pitchers/ })
      .getAttribute("aria-pressed")) === "true",
    "the Roster comes back on the Pitchers it was left on",
  );
  await group.getByRole("button", { name: /Hitters/ }).click();
  await table_rows(page, "Hitters")
    .first()
    .waitFor({ timeout: bound(15000) });
  const listed = await table_rows(page, "Hitters")
    .and(page.locator(`[data-key="${catcher.id}"]`))
    .locator("td")
    .first()
    .textContent();
  check(listed === "1B", "the Roster screen lists him at 1B");
});
