// The roster turnover in a real browser against the loopback bridge: after a
// simmed first week the save is moved to roster turnover with the sqlite3
// shell (the season close that leads there is not playable yet), the phase
// page lists the seniors with a senior's college career and each one's
// Legacy and all-time place at the school (from a closed season written the
// same way), "Continue to Cut Players" opens the returning players, a cut
// goes through the confirm button with its toast and counts, and "Start
// Recruiting" moves on.
// Screenshots of both views at 1400x900 and 1024x680.
// Run: node turnover_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium] [sqlite3]
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import {
  bound,
  call,
  check,
  headerAction,
  journey,
  nav,
  newSave,
  openSave,
  until,
} from "./support.mjs";

const timeout = { timeout: bound(15000) };
const ROSTER_SIZE = 34;
const rows = (page, name) =>
  page.locator(`table[aria-label="${name}"] tbody tr[data-key]`);
const pane = (page) => page.locator(".detail-pane");
const tile = (page, label) =>
  page
    .locator(".turnover-lead .stat-tile", {
      has: page.locator(".stat-label", { hasText: new RegExp(`^${label}$`) }),
    })
    .locator(".stat-value");
const counts = async (page) =>
  [
    await tile(page, "Departing").textContent(),
    await tile(page, "Returning").textContent(),
    await tile(page, "Open Slots").textContent(),
  ].map(Number);
const full_name = (p) => `${p.first_name} ${p.last_name}`;

await journey(
  "turnover",
  async ({ page, data, shootSizes, watcher, args }) => {
    const program = await newSave(page, "Turnover Journey");
    await call(page, "advance");
    await call(page, "sim", { scope: "week" });
    const state = await call(page, "game_state");
    const save_file = join(
      data,
      "com.quennel.tovranepellmaw",
      "saves",
      `${state.save_id}.sqlite`,
    );
    // The closed season the seniors' legacies are counted from: the school's
    // season row and a frozen line for each player, the more at bats the
    // higher on the roster list.
    const sql = [
      "UPDATE game SET phase = 'roster_attrition' WHERE id = 1",
      `INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, prestige_before, prestige_after, conference_id) SELECT id, ${state.year}, 40, 18, 20, 10, 1, 'regional', 50, 50, conference_id FROM programs WHERE id = ${program.id}`,
      `INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, h, doubles, hr, bb) SELECT id, ${state.year}, ${program.id}, 55, 120 + id % 150, 100 + id % 150, 35 + id % 60, 8, 4 + id % 12, 15 FROM players WHERE program_id = ${program.id} AND status = 'rostered'`,
    ];
    execFileSync(args.sqlite3, [
      "-cmd",
      ".timeout 5000",
      save_file,
      sql.join("; "),
    ]);
    await openSave(page);
    check(
      (await call(page, "game_state")).phase === "roster_attrition",
      "the save stands at roster turnover",
    );

    const roster = (await call(page, "roster", { programId: program.id }))
      .players;
    const seniors = roster.filter((p) => p.class === "SR");
    const returning = roster.filter((p) => p.class !== "SR");
    check(
      seniors.length > 0 && returning.length > 0,
      `the roster has ${seniors.length} seniors and ${returning.length} returning players`,
    );

    // Departing Players: the phase page.
    await nav(page, "Departing Players").click();
    await page
      .getByRole("heading", { name: "Departing Players" })
      .waitFor(timeout);
    await rows(page, "Departing players").first().waitFor(timeout);
    const listed = await rows(page, "Departing players").evaluateAll((trs) =>
      trs.map((r) => Number(r.dataset.key)).sort((a, b) => a - b),
    );
    check(
      listed.join() ===
        seniors
          .map((p) => p.id)
          .sort((a, b) => a - b)
          .join(),
      `the phase page lists the ${seniors.length} seniors`,
    );
    const open_slots = (n) => Math.max(0, ROSTER_SIZE - n);
    let shown = await counts(page);
    check(
      shown.join() ===
        [seniors.length, returning.length, open_slots(returning.length)].join(),
      `with Departing ${shown[0]}, Returning ${shown[1]}, Open Slots ${shown[2]}`,
    );

    // The senior who played most this week shows his season in the career block.
    let played = null;
    const work = (s) => s.batting.pa + s.pitching.outs;
    for (const senior of seniors) {
      const profile = await call(page, "player_profile", {
        playerId: senior.id,
      });
      if (
        profile.seasons.length > 0 &&
        (played === null ||
          work(profile.seasons[0]) > work(played.profile.seasons[0]))
      )
        played = { senior, profile };
    }
    check(played !== null, "a senior played in the first week");
    const { senior, profile } = played;
    await rows(page, "Departing players")
      .and(page.locator(`[data-key="${senior.id}"]`))
      .click();
    await pane(page).getByText("Career · 1 season").waitFor(timeout);
    check(
      (await pane(page).locator(".status-chip").textContent()) === "Graduating",
      `${full_name(senior)}'s card says he is graduating`,
    );
    const pitcher = senior.position === "SP" || senior.position === "RP";
    const season = profile.seasons[0];
    const [label, value] = pitcher
      ? [
          "IP",
          `${Math.floor(season.pitching.outs / 3)}.${season.pitching.outs % 3}`,
        ]
      : ["RBI", String(season.batting.rbi)];
    const block_value = await pane(page)
      .locator(".stat-tile", {
        has: page.locator(".stat-label", { hasText: new RegExp(`^${label}$`) }),
      })
      .locator(".stat-value")
      .textContent();
    check(
      block_value === value,
      `and his career block shows his season's ${label} (${value})`,
    );

    // The Legacy column: each senior's Mount Rushmore score and all-time place.
    const candidates = await call(page, "rushmore_candidates");
    check(
      candidates.length > 0 &&
        candidates.every((c) => seniors.some((p) => p.id === c.player_id)),
      `the school's ${candidates.length} candidates are its finished careers`,
    );
    const legacy_head = page.locator(
      'table[aria-label="Departing players"] thead th',
      { hasText: "Legacy" },
    );
    await legacy_head.waitFor(timeout);
    const best = candidates[0];
    const best_cell = page.locator(
      `table[aria-label="Departing players"] tr[data-key="${best.player_id}"] .legacy-cell`,
    );
    const best_text = await best_cell.textContent();
    check(
      best_text === `${Math.round(best.score * 100)}#1`,
      `the best of them shows his Legacy and #1 (${best_text})`,
    );
    await legacy_head.locator("button").click();
    // The table sorts again after the click; wait for it before reading.
    const first_of = () =>
      rows(page, "Departing players").first().getAttribute("data-key");
    await until(
      "the table sorted by Legacy",
      async () => Number(await first_of()) === best.player_id,
    ).catch(() => {});
    const first_row = await first_of();
    check(
      Number(first_row) === best.player_id,
      "sorting by Legacy puts him first",
    );
    watcher.clean("Departing Players");
    await shootSizes("departing", { fits: true });

    // Cut Players.
    await headerAction(page, "Continue to Cut Players").click();
    await page.getByRole("heading", { name: "Cut Players" }).waitFor(timeout);
    await rows(page, "Returning players").first().waitFor(timeout);
    check(
      (await rows(page, "Returning players").count()) === returning.length,
      `"Continue to Cut Players" lists the ${returning.length} returning players`,
    );
    const cut = returning.reduce((a, b) => (b.ovr < a.ovr ? b : a));
    await rows(page, "Returning players")
      .and(page.locator(`[data-key="${cut.id}"]`))
      .click();
    await pane(page).getByRole("button", { name: "Cut Player" }).click();
    await pane(page)
      .getByRole("button", { name: `Cut ${full_name(cut)}` })
      .click();
    await page
      .locator(".toasts .toast", { hasText: `Released ${full_name(cut)}` })
      .waitFor(timeout);
    check(
      true,
      `cutting ${full_name(cut)} through the confirm button shows the toast`,
    );
    await page.waitForFunction(
      (n) =>
        document.querySelectorAll(
          'table[aria-label="Returning players"] tbody tr[data-key]',
        ).length === n,
      returning.length - 1,
      timeout,
    );
    shown = await counts(page);
    check(
      shown.join() ===
        [
          seniors.length,
          returning.length - 1,
          open_slots(returning.length - 1),
        ].join(),
      `the counts follow: Returning ${shown[1]}, Open Slots ${shown[2]}`,
    );
    const after = (await call(page, "roster", { programId: program.id }))
      .players;
    check(
      !after.some((p) => p.id === cut.id),
      "and the back end's roster no longer has him",
    );
    watcher.clean("Cut Players");
    await shootSizes("cuts", { fits: true });

    await headerAction(page, "Start Recruiting").click();
    await page.waitForFunction(
      () => !document.querySelector(".page-actions [aria-busy='true']"),
      null,
      timeout,
    );
    await page
      .getByRole("heading", { name: "Cut Players" })
      .waitFor({ state: "detached", ...timeout });
    check(
      (await call(page, "game_state")).phase === "recruiting",
      '"Start Recruiting" moves the season on to recruiting',
    );
    watcher.clean("Start Recruiting");
  },
  { args: { sqlite3: "sqlite3" } },
);
