// The recruiting offseason in a real browser against the loopback bridge: a
// first season closed by commands and moved on to recruiting week 1, the
// signing primer opening by itself, the board sorting and filtering, a
// recruit scouted with S, a pitch played with the number keys and banked
// with B, Auto-pitch, "CPU Finish Week", four "End Week"s, Signing Day with
// the staff's advice signed and "Auto-Sign Rest", then Class Rankings and
// "Continue to Development".
// Screenshots of the board (before and after a pitch), the pitch dialog, the week's results, Signing
// Day, the signing results and Class Rankings at 1400x900 and 1024x680.
// Run: node recruiting_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  endWeek,
  headerAction,
  journey,
  openPrepared,
  openSave,
  setScale,
  settled,
} from "./support.mjs";
import { checkCuts } from "./cuts.mjs";

const timeout = { timeout: bound(20000) };
const board = (page) =>
  page.locator('table[aria-label="Recruits"] tbody tr[data-key]');
const pane = (page) => page.locator(".detail-pane");
const dialog = (page, name) => page.getByRole("dialog", { name });
const idle = (page) =>
  page.waitForFunction(
    () => !document.querySelector(".page-actions [aria-busy='true']"),
    null,
    timeout,
  );

// On the smallest window at the largest scale a dialog stands whole in the
// window, its × and its closing button each taking a click where they are
// drawn (tried, not pressed); `close` closes it. Then the window goes back
// to its size and scale.
async function closeInSight(page, what, closing, close) {
  await page.setViewportSize({ width: 1024, height: 680 });
  await setScale(page, 1.3);
  const box = await what.boundingBox();
  check(
    box !== null &&
      box.y >= 0 &&
      box.y + box.height <= 680 &&
      box.x >= 0 &&
      box.x + box.width <= 1024,
    `at 1024x680 and 130% "${await what.getAttribute("aria-label")}" stands whole in the window (${box && `${Math.round(box.y)} to ${Math.round(box.y + box.height)}`})`,
  );
  for (const button of [
    what.getByRole("button", { name: "Close", exact: true }),
    closing,
  ])
    await button.click({ trial: true, timeout: bound(5000) });
  check(true, `and its × and "${await closing.textContent()}" take a click`);
  await close();
  await what.waitFor({ state: "detached", ...timeout });
  await setScale(page, 1);
  await page.setViewportSize({ width: 1400, height: 900 });
}

async function select(page, id) {
  await board(page)
    .and(page.locator(`[data-key="${id}"]`))
    .click();
  await pane(page).locator(".recruit-hero h2").waitFor(timeout);
  await page.waitForFunction(
    (want) =>
      document
        .querySelector('table[aria-label="Recruits"] tr.is-selected')
        ?.getAttribute("data-key") === String(want),
    id,
    timeout,
  );
}

// The standing and the ladder of an ended pitch are the back end's places:
// the recruit's own list, read after the pitch's row is written, ranks the
// user where the dialog does, ties and all, with the school just above him
// at the ladder's head.
async function checkLadder(page, pitch, recruitId, me) {
  const after = await call(page, "recruit", { id: recruitId });
  const mine = after.top.find((e) => e.program_id === me) ?? after.mine;
  const ladder = pitch.getByRole("list", { name: "Result ladder" });
  const standing = await pitch.locator(".pitch-standing b").textContent();
  if (mine.rank > 10) {
    check(
      (await ladder.count()) === 0 && standing === "\u2014",
      "outside the top ten the pitch shows no ladder",
    );
    return;
  }
  const rows = await ladder
    .locator("li .pitch-ladder-school")
    .evaluateAll((els) => els.map((el) => el.textContent));
  const you = await ladder
    .locator("li.is-you .pitch-ladder-rank")
    .textContent();
  const above = after.top.find((e) => e.rank === mine.rank - 1);
  check(
    parseInt(standing, 10) === mine.rank &&
      you === standing &&
      rows[0] === (above ? above.school : "You"),
    `the result ladder beside "Standing ${standing}" reads ${rows.join(", ")}, as the recruit's list ranks him`,
  );
}

await journey(
  "recruiting",
  async ({ page, shootSizes, watcher }) => {
    const { program } = await openPrepared(page);
    for (let i = 0; i < 3; i++) await call(page, "advance");
    const start = await call(page, "game_state");
    check(
      start.phase === "recruiting" &&
        start.recruiting_week === 1 &&
        start.recruiting_stage === "pitching",
      `a season closed by commands moves on to recruiting week ${start.recruiting_week}`,
    );
    await openSave(page);

    // The primer opens by itself in week 1, steps with Enter and ends on "Start Recruiting".
    const primer = dialog(page, "How Signing Day works");
    await primer.waitFor(timeout);
    await primer.getByRole("heading", { name: "His List" }).waitFor(timeout);
    for (let i = 0; i < 4; i++) await page.keyboard.press("Enter");
    await primer
      .getByRole("heading", { name: "Save Your Spots" })
      .waitFor(timeout);
    await primer.getByRole("button", { name: "Start Recruiting" }).click();
    await primer.waitFor({ state: "detached", ...timeout });
    check(
      true,
      'the primer opens by itself in week 1 and closes with "Start Recruiting"',
    );

    // 1. The board loads, sorts and filters.
    await page
      .getByRole("heading", { name: "Recruiting", level: 1 })
      .waitFor(timeout);
    await board(page).first().waitFor(timeout);

    // Recruiting's sidebar (an offseason's, with Postseason in it) stands
    // whole above its foot on the smallest window at the largest scale.
    await page.setViewportSize({ width: 1024, height: 680 });
    await setScale(page, 1.3);
    const last = await page.evaluate(() => {
      const list = document.querySelector(".nav-list");
      const entry = [...list.querySelectorAll(".nav-item")].pop();
      const [box, room] = [entry, list].map((el) => el.getBoundingClientRect());
      return {
        name: entry.textContent.trim(),
        whole: box.top >= room.top - 1 && box.bottom <= room.bottom + 1,
      };
    });
    check(
      last.whole,
      `at 1024x680 and 130% the sidebar's last entry, ${last.name}, stands whole above its foot`,
    );
    await setScale(page, 1);
    await page.setViewportSize({ width: 1400, height: 900 });

    const recruits = await call(page, "recruits");
    const unsigned = recruits.filter((r) => r.signed_with === null);
    const count_text =
      unsigned.length > 400
        ? `Top 400 of ${unsigned.length}`
        : `${unsigned.length} recruits`;
    const count = page.locator(".recruit-count");
    check(
      (await count.textContent()) === count_text,
      `the board lists the class's unsigned recruits (${count_text})`,
    );
    await headerAction(page, "End Week 1").waitFor(timeout);
    await page
      .locator('table[aria-label="Recruits"] thead th', { hasText: /^Natl$/ })
      .locator("button")
      .click();
    const best = unsigned.reduce((a, b) =>
      b.national_rank < a.national_rank ? b : a,
    );
    // The back end answers the sorted page.
    await page.waitForFunction(
      (id) =>
        document
          .querySelector('table[aria-label="Recruits"] tbody tr[data-key]')
          ?.getAttribute("data-key") === String(id),
      best.id,
      timeout,
    );
    check(
      Number(await board(page).first().getAttribute("data-key")) === best.id,
      `sorting by Natl puts the nation's best first (${best.first_name} ${best.last_name})`,
    );
    await page
      .getByRole("group", { name: "Position" })
      .getByRole("button", { name: "SP", exact: true })
      .click();
    const pitchers = unsigned.filter((r) => r.position === "SP").length;
    await page.waitForFunction(
      (n) =>
        document.querySelector(".recruit-count")?.textContent ===
        (n > 400 ? `Top 400 of ${n}` : `${n} recruits`),
      pitchers,
      timeout,
    );
    const positions = await board(page).locator(".pos-tag").allTextContents();
    check(
      positions.length > 0 && positions.every((p) => p === "SP"),
      `the SP filter leaves the ${pitchers} starting pitchers`,
    );
    await page.getByRole("button", { name: "Clear" }).click();
    await page.waitForFunction(
      (text) => document.querySelector(".recruit-count")?.textContent === text,
      count_text,
      timeout,
    );
    check(true, '"Clear" brings the whole board back');
    watcher.clean("the board");
    await shootSizes("board", { fits: true });

    // 2. Scouting with S: the receipt and the reveal.
    // One whose list has the program in its top ten, so the pitch shows its
    // standing and ladder.
    const unscouted = unsigned
      .filter((r) => !r.scouted)
      .sort((a, b) => a.national_rank - b.national_rank);
    // Among the first rows of the board, which draws only the rows in view.
    const target =
      unscouted.slice(0, 10).find((r) => r.rank <= 10) ?? unscouted[0];
    check(target !== undefined, "an unscouted recruit is on the board");
    await select(page, target.id);
    await page.keyboard.press("s");
    await pane(page)
      .locator(".recruit-receipt", { hasText: "Scouted" })
      .waitFor(timeout);
    await page
      .locator(
        `table[aria-label="Recruits"] tr[data-key="${target.id}"] .reveal`,
      )
      .waitFor(timeout);
    check(
      (await pane(page).locator(".recruit-receipt").textContent()).includes(
        "scoutings left",
      ),
      `S scouts ${target.first_name} ${target.last_name}: the receipt and the reveal show`,
    );
    check(
      (await call(page, "recruit", { id: target.id })).recruit.scouted,
      "and the back end has him scouted",
    );

    // 3. A pitch played with the number keys, banked with B, closed with Enter.
    const pitch_dialog = dialog(
      page,
      `Pitch to ${target.first_name} ${target.last_name}`,
    );
    await page.keyboard.press("1");
    await pitch_dialog.waitFor(timeout);
    await pitch_dialog.locator(".pitch-card").first().waitFor(timeout);
    watcher.clean("the pitch dialog");
    await shootSizes("pitch-dialog", { fits: true });
    await page.keyboard.press("1");
    await page.waitForFunction(
      () =>
        document.querySelector(".pitch-dialog .pitch-last")?.textContent !==
          "Pick a card" || !document.querySelector(".pitch-dialog .pitch-card"),
      null,
      timeout,
    );
    await shootSizes("pitch-dialog-ladder", { fits: true });
    if (await pitch_dialog.locator(".pitch-card").count())
      await page.keyboard.press("b");
    await pitch_dialog.getByRole("button", { name: /Done/ }).waitFor(timeout);
    await checkLadder(page, pitch_dialog, target.id, program.id);
    await page.keyboard.press("Enter");
    await pitch_dialog.waitFor({ state: "detached", ...timeout });
    await pane(page)
      .locator(".recruit-receipt", { hasText: "Pitch · " })
      .waitFor(timeout);
    await pane(page).getByText("Pitched this week").waitFor(timeout);
    check(
      true,
      "a card played with 1 and the pitch banked with B; Enter closes it on the receipt",
    );
    // The pitched row gains its tag and its bar, and still fits its column.
    await board(page)
      .and(page.locator(`[data-key="${target.id}"]`))
      .locator(".recruit-flag")
      .waitFor(timeout);
    await shootSizes("board-pitched", { fits: true });

    // 4. Auto-pitch plays a whole pitch at once.
    await pane(page).getByRole("switch", { name: "Auto-pitch" }).click();
    const other = unsigned
      .filter((r) => r.id !== target.id)
      .sort((a, b) => a.national_rank - b.national_rank)[0];
    await select(page, other.id);
    await pane(page).locator(".coach-button").first().waitFor(timeout);
    await page.keyboard.press("1");
    const auto_dialog = dialog(
      page,
      `Pitch to ${other.first_name} ${other.last_name}`,
    );
    await auto_dialog.getByRole("button", { name: /Done/ }).waitFor(timeout);
    check(
      (await auto_dialog.locator(".pitch-card").count()) === 0,
      "with Auto-pitch on the dialog opens on a finished pitch",
    );
    await page.keyboard.press("Enter");
    await auto_dialog.waitFor({ state: "detached", ...timeout });
    await pane(page).getByRole("switch", { name: "Auto-pitch" }).click();

    // 5. The staff finishes the week.
    await page.getByRole("button", { name: "CPU Finish Week" }).click();
    const week = dialog(page, "Week results");
    await week.waitFor(timeout);
    await week.locator(".results-tiles").waitFor(timeout);
    watcher.clean("Week results");
    await shootSizes("week-results", { fits: true });
    const done = week.getByRole("button", { name: "Done", exact: true });
    await closeInSight(page, week, done, () => done.click());
    check(true, '"CPU Finish Week" shows "Week results", closed by "Done"');

    // 6. End Week, four times; the week's receipt goes with it.
    await pane(page)
      .locator(".recruit-receipt", { hasText: "Pitch · " })
      .waitFor(timeout);
    for (let n = 1; n <= 4; n++) {
      await endWeek(page, n);
      await idle(page);
      const state = await call(page, "game_state");
      check(
        state.recruiting_week === n + 1,
        `"End Week ${n}" moves on to week ${state.recruiting_week}`,
      );
      if (n === 1) {
        await page.waitForFunction(
          () => !document.querySelector(".detail-pane .recruit-receipt"),
          null,
          timeout,
        );
        check(true, "the last pitch's receipt stays with week 1");
      }
    }

    // 7. Signing Day: the primer, the staff's advice, signing and its results.
    await page
      .getByRole("heading", { name: "Signing Day", level: 1 })
      .waitFor(timeout);
    await page.getByRole("button", { name: "How Signing Day works" }).click();
    await primer.waitFor(timeout);
    for (let i = 0; i < 4; i++)
      await primer.getByRole("button", { name: "Next" }).click();
    await primer.getByRole("button", { name: "Done", exact: true }).click();
    await primer.waitFor({ state: "detached", ...timeout });
    check(true, "Signing Day opens the primer from its ? button");
    const state5 = await call(page, "recruiting_state");
    const panel = page.locator(".signing-panel");
    await panel.waitFor(timeout);
    await page.waitForFunction(
      (n) =>
        document.querySelectorAll(".signing-panel .sign-switch.on").length ===
        n,
      state5.recommended_signings.length,
      timeout,
    );
    check(
      true,
      `the staff's ${state5.recommended_signings.length} recommended signings are picked`,
    );
    // Without advice the journey signs the first lead itself, so a signing shows.
    let picked = state5.recommended_signings;
    if (
      picked.length === 0 &&
      state5.open_slots > 0 &&
      (await panel.locator(".sign-switch").count()) > 0
    ) {
      await panel.locator(".sign-switch").first().click();
      const name = (
        await panel
          .locator(".signing-row")
          .first()
          .locator(".link-button")
          .textContent()
      ).trim();
      const lead = (await call(page, "recruits")).find(
        (r) => `${r.first_name} ${r.last_name}` === name,
      );
      picked = [lead.id];
      check(true, `with no advice the first lead, ${name}, is picked by hand`);
    }
    watcher.clean("Signing Day");
    await shootSizes("signing-day", { fits: true });
    await panel.locator(".signing-confirm button").click();
    const results = dialog(page, "Signing results");
    await results.waitFor(timeout);
    const report_count = await results.locator(".results-count").textContent();
    check(
      picked.length === 0 || report_count === `${picked.length} Signed`,
      `signing shows "Signing results" (${report_count})`,
    );
    watcher.clean("Signing results");
    await shootSizes("signing-results", { fits: true });
    await closeInSight(
      page,
      results,
      results.getByRole("button", { name: /^(Done|Next Wave)$/ }),
      () => page.keyboard.press("Enter"),
    );
    const mine = (await call(page, "recruits"))
      .filter((r) => r.signed_with === program.school)
      .map((r) => r.id);
    check(
      picked.every((id) => mine.includes(id)),
      `and the back end has signed the ${picked.length} picked`,
    );

    // 8. Auto-Sign Rest, confirmed; picks that filled every open spot have
    // finished signing already.
    if ((await call(page, "game_state")).recruiting_stage === "done") {
      check(true, "the picks filled the class and finished signing");
    } else {
      await headerAction(page, "Auto-Sign Rest").click();
      await headerAction(page, "Staff Signs the Rest").click();
    }
    await headerAction(page, "Continue to Class Rankings").waitFor(timeout);
    const signed = await call(page, "game_state");
    check(
      signed.recruiting_week === 6 && signed.recruiting_stage === "done",
      "signing is finished in its last week",
    );
    // The board after signing names the school each signed with.
    await page
      .getByRole("columnheader", { name: /^Interest/ })
      .waitFor(timeout);
    await shootSizes("signing-done", { fits: true });

    // 9. Class Rankings with the user's class highlighted; it asks for the
    // pages of the signees it lists, never the whole board.
    const boards = [];
    const asked = (r) => {
      if (!r.url().endsWith("/invoke")) return;
      const body = JSON.parse(r.postData() ?? "{}");
      if (body.command === "recruits") boards.push(body.args ?? {});
    };
    page.on("request", asked);
    await headerAction(page, "Continue to Class Rankings").click();
    await page
      .getByRole("heading", { name: "Class Rankings", level: 1 })
      .waitFor(timeout);
    const table = page.getByRole("table", { name: "Every class" });
    await table.locator("tbody tr[data-key]").first().waitFor(timeout);
    const programs = await call(page, "list_programs");
    const every = page.locator(".section", {
      has: page.locator(".eyebrow", { hasText: /^Every class$/ }),
    });
    check(
      (await every.locator(".section-count").textContent()) ===
        String(programs.length) &&
        (await call(page, "class_rankings")).length === programs.length,
      `the table holds all ${programs.length} classes`,
    );
    // Long tables draw only the rows in view: scroll down to the user's class.
    for (
      let i = 0;
      i < 60 && (await table.locator("tr.is-selected").count()) === 0;
      i++
    ) {
      await page
        .locator(".class-rankings-page")
        .evaluate((el) => el.scrollBy(0, 500));
      await settled(page);
    }
    check(
      Number(await table.locator("tr.is-selected").getAttribute("data-key")) ===
        program.id,
      `${program.school}'s class is highlighted`,
    );
    await page
      .locator(".class-rankings-page")
      .evaluate((el) => el.scrollTo(0, 0));
    await page.getByLabel("Your class").waitFor(timeout);
    const own = (await call(page, "class_rankings")).find(
      (r) => r.program_id === program.id,
    );
    if (own.signees > 0)
      await page.locator(".class-signee").first().waitFor(timeout);
    check(
      (await page.locator(".class-signee").count()) === own.signees,
      `"Your signees" shows the ${own.signees} of the class table`,
    );
    page.off("request", asked);
    check(
      boards.length > 0 &&
        boards.every(
          (a) => a.view?.tab === "signed" && a.view?.program === program.id,
        ),
      `Class Rankings asks only for ${program.school}'s signees (${JSON.stringify(boards)})`,
    );
    watcher.clean("Class Rankings");
    await shootSizes("class-rankings", { fits: true });
    await checkCuts(page, ".class-table, .team-block", "Every class");

    // 10. Development, which now has its phase.
    await headerAction(page, "Continue to Development").click();
    await page
      .getByRole("heading", { name: "Development", level: 1 })
      .waitFor(timeout);
    check(
      (await call(page, "game_state")).phase === "development",
      '"Continue to Development" reaches the Development screen',
    );
    // The cards exist for each player's OVR change: never cut.
    await page.locator(".development-highlight li").first().waitFor(timeout);
    await checkCuts(page, ".development-highlights", "Development's cards", {
      whole: "→",
    });
    watcher.clean("Development");
  },
  { saves: ["first-season-closed"] },
);
