// The Lineup screen in a real browser against the loopback bridge: a new
// save opens on the staff's lineup with nothing to save; moving the leadoff
// hitter down marks the card unsaved, Undo puts it back, and a saved order
// is still there after the page reloads; the Lineup entry pressed at once
// after Start Season opens the Lineup, which stays when the new season's
// state arrives; a week later the spot's fielding lines fit its pane on the
// smallest window. Screenshots of the three tabs at
// the window's two sizes land in the screenshot folder for a person to look at.
// Run: node lineup_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  BOXES,
  bound,
  call,
  callsAnswered,
  check,
  closeSave,
  headerAction,
  journey,
  leavePage,
  inSight,
  sameArrangement,
  setScale,
  settled,
  SIZES,
  startSeason,
  nav,
} from "./support.mjs";

// From the main menu into the save, then to the Lineup screen.
async function open_lineup(page) {
  await page
    .getByRole("region", { name: "Continue", exact: true })
    .getByRole("button", { name: "Continue" })
    .click();
  // At once, as a player would: the entry stands where it is drawn.
  await nav(page, "Lineup & Staff").click();
  await page
    .getByRole("group", { name: "Lineup card" })
    .waitFor({ timeout: bound(15000) });
  await page
    .locator(".lineup-order tbody tr")
    .first()
    .waitFor({ timeout: bound(15000) });
}

const order_names = (page) =>
  page.locator(".lineup-order tbody tr .lineup-name").allTextContents();
const state = (page) => page.locator(".lineup-state").textContent();

await journey(
  "lineup",
  async ({ page, shootSizes: shots }) => {
    // A save with a program, made by commands.
    await call(page, "create_save", {
      name: "Lineup Walk",
      universe: null,
      rules: null,
    });
    await call(page, "choose_program", {
      programId: 7,
      firstName: "Ann",
      lastName: "Lee",
      recruiting: 34,
      scouting: 33,
      development: 33,
    });
    await closeSave(page);
    await leavePage(page, () => page.reload());
    await open_lineup(page);

    const save = page.getByRole("button", { name: "Save Lineup" });
    check(
      (await state(page)) === "Staff lineup",
      "a new save shows the staff's lineup",
    );
    check(
      await save.isDisabled(),
      "with nothing changed there is nothing to save",
    );
    const staff_order = await order_names(page);
    check(staff_order.length === 9, "nine hitters bat");
    await shots("lineup-batting");
    // The largest scale lays the card out as a window of its size over the
    // scale would at 100%, on both window sizes.
    await sameArrangement(page, "The Lineup", BOXES.lineup);
    // On the smallest window at the largest scale the spot's pane stacks
    // under the order: a hitter picked there brings his pane into sight.
    await page.setViewportSize(SIZES[1]);
    await setScale(page, 1.3);
    const fifth = page.locator(".lineup-order tbody tr").nth(4);
    await fifth.locator(".lineup-slot-no").click();
    const picked = page.locator(".lineup-detail .lineup-detail-name", {
      hasText: staff_order[4],
    });
    await picked.waitFor({ timeout: bound(15000) });
    await settled(page);
    check(
      await inSight(picked),
      `at ${SIZES[1].width}x${SIZES[1].height} and 130% picking ${staff_order[4]} brings his pane into sight`,
    );
    await setScale(page, 1);
    await page.setViewportSize(SIZES[0]);

    // Moved and put back.
    await page
      .getByRole("button", { name: `Move ${staff_order[0]} down` })
      .click();
    check(
      (await state(page)) === "Unsaved changes",
      "moving a hitter marks the card unsaved",
    );
    await page.getByRole("button", { name: "Undo", exact: true }).click();
    check(
      JSON.stringify(await order_names(page)) === JSON.stringify(staff_order),
      "Undo puts the order back",
    );

    // Moved, saved, reloaded.
    await page
      .getByRole("button", { name: `Move ${staff_order[0]} down` })
      .click();
    const moved = await order_names(page);
    check(
      moved[0] === staff_order[1] && moved[1] === staff_order[0],
      "the leadoff hitter now bats second",
    );
    check(await save.isEnabled(), "a changed card can be saved");
    await save.click();
    await page
      .locator(".toast", { hasText: "Lineup saved" })
      .waitFor({ timeout: bound(15000) });
    check(
      (await state(page)) === "Your lineup",
      "the saved card is the user's own",
    );

    await leavePage(page, () => page.reload());
    await open_lineup(page);
    check(
      JSON.stringify(await order_names(page)) === JSON.stringify(moved),
      "the saved order is still there after a reload",
    );
    check(
      (await state(page)) === "Your lineup",
      "and it is still the user's lineup",
    );
    const stored = await call(page, "lineup");
    check(stored.custom === true, "the back end holds the card as the user's");

    await page.getByRole("button", { name: "Depth Chart" }).click();
    await page
      .locator(".lineup-depth-card")
      .first()
      .waitFor({ timeout: bound(15000) });
    await shots("lineup-depth");
    await page.getByRole("button", { name: "Pitching Staff" }).click();
    await page
      .locator(".lineup-role")
      .first()
      .waitFor({ timeout: bound(15000) });
    await shots("lineup-pitching");

    // Start Season (a second press with training picks left), and the
    // Lineup entry at once, before the season's state is back: the Lineup
    // stays once it is.
    await startSeason(page);
    const sim1 = headerAction(page, "Sim Week 1");
    // Its entry is named anew in the season; whichever stands is pressed.
    await nav(page, "Lineup & Staff").or(nav(page, "Lineup")).click();
    await sim1.waitFor({ timeout: bound(60000) });
    await callsAnswered(page);
    check(
      (await page.getByRole("group", { name: "Lineup card" }).isVisible()) &&
        (await nav(page, "Lineup").getAttribute("aria-current")) === "page",
      "the Lineup picked while the season started stays open",
    );

    // A week played: the spot's pane lists its fielding lines, whose nine
    // figures fit the pane on the smallest window.
    await sim1.click();
    await headerAction(page, "Sim Week 2").waitFor({ timeout: bound(120000) });
    await callsAnswered(page);
    await page
      .getByRole("button", { name: "Batting Order", exact: true })
      .click();
    await page.setViewportSize(SIZES[1]);
    const lines = page.locator(".lineup-mini-frame");
    await lines.waitFor({ timeout: bound(15000) });
    const fit = await lines.evaluate((el) => [el.scrollWidth, el.clientWidth]);
    check(
      fit[0] <= fit[1] + 1,
      `the fielding lines show every column in the pane at ${SIZES[1].width}x${SIZES[1].height} (${fit[0]} in ${fit[1]})`,
    );
    await shots("lineup-played");
  },
  // The bridge draws its own key, as the desktop program does.
  { key: null },
);
