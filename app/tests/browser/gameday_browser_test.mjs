// Game Day in a real browser against the loopback bridge: a new save starts
// its season, "Play Next Game" opens the pregame page, the lineup editor's
// pick goes out and comes back, "Play Ball" starts the game, a pitching change
// and a pinch hitter go in through the dugout, a reload finds the game where
// it stood, "Sim to End" shows the final with the stored box score's runs and
// decisions, and "Done" returns Home with the new record. Screenshots at 1400x900 and 1024x680.
// Run: node gameday_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  BOXES,
  bound,
  call,
  check,
  headerAction,
  inSight,
  journey,
  layoutCheck,
  newSave,
  openSave,
  sameArrangement,
  setScale,
  settled,
  startSeason,
} from "./support.mjs";

const PICK = { pick: { starter: null, order: null } };
const SIZES = [
  [1400, 900],
  [1024, 680],
];

const dugout = (page) => page.getByRole("complementary", { name: "Dugout" });
const live_view = (page) => call(page, "game_day", PICK);
const user_bats = (v) => v.state.top === (v.user_side === 0);

async function shoot_both(page, shootSizes, name) {
  // The shell's notices and a play still on the field would hide the page.
  const dismiss = page
    .locator(".toasts")
    .getByRole("button", { name: "Dismiss" });
  while ((await dismiss.count()) > 0) await dismiss.first().click();
  await page.waitForFunction(
    () => !document.querySelector(".gd-ball, .gd-banner"),
    null,
    { timeout: bound(20000) },
  );
  await shootSizes(name, { fits: true });
  if (name !== "live") return;
  for (const [width, height] of SIZES) {
    await page.setViewportSize({ width, height });
    await settled(page);
    // A pitching change is reachable without scrolling: the bullpen's first arm shows.
    const first = await dugout(page).locator("tbody tr").first().boundingBox();
    check(
      first !== null && first.y + first.height <= height,
      `at ${width}x${height} the dugout's bullpen shows without scrolling`,
    );
  }
  // At 115 % the board's middle column once shrank under the dugout too.
  await setScale(page, 1.15);
  for (const [width, height] of SIZES) {
    await page.setViewportSize({ width, height });
    await settled(page);
    await layoutCheck(page, `live at ${width}x${height} and 115%`, {
      fits: true,
    });
  }
  await setScale(page, 1);
  // The largest scale lays the game out as a window of its size over the
  // scale would at 100%, on both window sizes.
  await sameArrangement(page, "Game Day", BOXES["gameday-live"]);
  await page.setViewportSize({ width: 1400, height: 900 });
}

// Plays plate appearances with "Next Batter" until `wanted` holds for the view.
async function play_until(page, wanted, what) {
  for (let n = 0; n < 40; n++) {
    const v = await live_view(page);
    if (v.state.over) throw new Error(`the game ended before ${what}`);
    if (wanted(v)) return v;
    const before = v.state.plays.length;
    await page
      .getByRole("button", { name: "Next Batter", exact: true })
      .click({ timeout: bound(20000) });
    await page.waitForFunction(
      (count) =>
        document.querySelectorAll(".gd-pbp li:not(.is-sub)").length > count,
      before,
      { timeout: bound(20000) },
    );
  }
  throw new Error(`no ${what} in 40 plate appearances`);
}

// On the smallest window at the largest scale the dugout stacks under the
// board: a player picked on the field beside the calls brings the dugout's
// tab for him into sight, its button for the move shows once a man is
// picked, and sending it brings the calls back, with no scroll by hand.
async function substituteFromTheCalls(page, chip, tab, choice, move) {
  await page.setViewportSize({ width: 1024, height: 680 });
  await setScale(page, 1.3);
  await page.locator(".gd-call").scrollIntoViewIfNeeded();
  await settled(page);
  check(
    await inSight(chip),
    `at 1024x680 and 130% the ${tab} player's chip shows beside the calls`,
  );
  await chip.click();
  const tabs = dugout(page).getByRole("group", { name: "Dugout" });
  await tabs
    .getByRole("button", { name: new RegExp(`^${tab}`), pressed: true })
    .waitFor({ timeout: bound(15000) });
  await settled(page);
  const pick = dugout(page).locator("tbody .gd-link").first();
  check(
    (await inSight(tabs)) && (await inSight(pick)),
    `a pick on the field brings the dugout's ${tab} into sight`,
  );
  const name = (await pick.textContent()).trim();
  await pick.click();
  const button = dugout(page).getByRole("button", { name: move });
  await button.waitFor({ timeout: bound(15000) });
  await settled(page);
  check(await inSight(button), `"${choice}" shows beside the ${tab}'s list`);
  await button.click();
  await settled(page);
  check(
    await inSight(page.locator(".gd-call")),
    `sending "${choice}" brings the calls back into sight`,
  );
  await setScale(page, 1);
  await page.setViewportSize({ width: 1400, height: 900 });
  return name;
}

function shown_state(page) {
  return page.evaluate(() => ({
    inning: document.querySelector(".gd-inning-number")?.textContent ?? "",
    half: document.querySelector(".gd-half")?.textContent ?? "",
    outs: document.querySelectorAll(".gd-out.is-on").length,
    runs: [...document.querySelectorAll(".gd-linescore .is-total")].map(
      (c) => c.textContent,
    ),
  }));
}

await journey("gameday", async ({ page, shootSizes, shotDir, watcher }) => {
  const program = await newSave(page, "Game Day");
  // Start the season from the header; with training picks left it asks first.
  await startSeason(page, "Play Next Game");
  await headerAction(page, "Play Next Game").click({ timeout: bound(60000) });

  // The pregame page.
  await page
    .getByRole("button", { name: "Play Ball", exact: true })
    .waitFor({ timeout: bound(60000) });
  const first = await live_view(page);
  const title = `${first.teams[0].school} at ${first.teams[1].school}`;
  check(
    (await page.getByRole("heading", { level: 1 }).textContent()) === title,
    `Game Day opens on ${title}`,
  );
  check(!first.started, "the game has not started before Play Ball");
  await page.getByText("Click a hitter to change him").waitFor();
  const names = first.state.teams[first.user_side].lineup.map(
    (s) => first.players[s.id].name,
  );
  await page.locator(".gd-order .gd-arrow").nth(1).click(); // the leadoff man down one
  await page.getByText("Today only").waitFor();
  await page
    .locator(".gd-order tbody tr .gd-link")
    .first()
    .filter({ hasText: names[1] })
    .waitFor({ timeout: bound(15000) });
  const swapped = await page
    .locator(".gd-order tbody tr .gd-link")
    .allTextContents();
  check(
    swapped[0] === names[1] && swapped[1] === names[0],
    "a pick edit comes back as today's order",
  );
  await page.getByRole("button", { name: "Card Lineup", exact: true }).click();
  await page.getByText("Click a hitter to change him").waitFor();
  await page
    .locator(".gd-order tbody tr .gd-link")
    .first()
    .filter({ hasText: names[0] })
    .waitFor({ timeout: bound(15000) });
  check(true, "Card Lineup puts the card's order back");
  await shoot_both(page, shootSizes, "pregame");
  watcher.clean("Game Day pregame");

  // Live: a pitching change while the user fields.
  await page.getByRole("button", { name: "Play Ball", exact: true }).click();
  await page
    .getByRole("button", { name: "Next Batter", exact: true })
    .waitFor({ timeout: bound(60000) });
  await play_until(page, (x) => !user_bats(x), "turn in the field");
  await shoot_both(page, shootSizes, "live");
  const reliever_name = await substituteFromTheCalls(
    page,
    page.locator(".gd-field .gd-chip:has(+ .gd-chip-meter)"),
    "Bullpen",
    "Bring In",
    /^Bring In /,
  );
  await page
    .locator(".gd-pbp li.is-sub", { hasText: "pitching for" })
    .first()
    .waitFor({ timeout: bound(20000) });
  let v = await live_view(page);
  const pitching_change = v.state.subs.find(
    (s) => s.kind === "pitcher" && s.team === v.user_side,
  );
  check(
    pitching_change &&
      v.players[pitching_change.player_in].name === reliever_name,
    `the pitching change brings in ${reliever_name}`,
  );

  // A play staged on the field: its banner names the event. The banner lives
  // half a second to two, and a busy machine can poll past it, so the page
  // notes it the moment it appears.
  await page.evaluate(() => {
    window.__bannerShown = false;
    const watch = new MutationObserver(() => {
      if (!document.querySelector(".gd-banner")) return;
      window.__bannerShown = true;
      watch.disconnect();
    });
    watch.observe(document.body, { childList: true, subtree: true });
  });
  await page.getByRole("button", { name: "Next Batter", exact: true }).click();
  await page.waitForFunction(() => window.__bannerShown, null, {
    timeout: bound(20000),
  });
  await page.screenshot({ path: `${shotDir}/staged-1400x900.png` });

  // A pinch hitter once the user bats.
  await play_until(
    page,
    (x) => user_bats(x) && x.state.teams[x.user_side].bench.length > 0,
    "turn at bat",
  );
  await dugout(page)
    .getByRole("button", { name: /^Bench/ })
    .click();
  const bench = dugout(page).locator("tbody .gd-link").first();
  const bench_name = (await bench.textContent()).trim();
  await bench.click();
  // The bench where a pinch hitter is picked: every name in its column.
  await shoot_both(page, shootSizes, "bench");
  check(
    (await substituteFromTheCalls(
      page,
      page.locator(".gd-field .gd-chip.is-batter"),
      "Bench",
      "Pinch Hit",
      /^Pinch Hit for /,
    )) === bench_name,
    `the batter's chip opens the same bench`,
  );
  await page
    .locator(".gd-pbp li.is-sub", { hasText: "pinch hits for" })
    .first()
    .waitFor({ timeout: bound(20000) });
  v = await live_view(page);
  const pinch = v.state.subs.find(
    (s) => s.kind === "pinch_hitter" && s.team === v.user_side,
  );
  check(
    pinch && v.players[pinch.player_in].name === bench_name,
    `${bench_name} pinch hits`,
  );
  watcher.clean("Game Day live");

  // A reload finds the game where it stood, in the middle of a half.
  await play_until(page, (x) => x.state.outs > 0, "out");
  await page.waitForFunction(
    () => !document.querySelector(".gd-banner"),
    null,
    { timeout: bound(20000) },
  );
  const before = await shown_state(page);
  await openSave(page);
  await page
    .getByRole("button", { name: "Next Batter", exact: true })
    .waitFor({ timeout: bound(30000) });
  const after = await shown_state(page);
  check(
    JSON.stringify(before) === JSON.stringify(after),
    `the reloaded game resumes at ${after.half}${after.inning}, ${after.outs} out, ${after.runs.join("-")}`,
  );

  // Sim to the end: the final shows the stored box score.
  await page.getByRole("button", { name: "Sim to End", exact: true }).click();
  await page
    .getByRole("button", { name: "Staff Finishes It", exact: true })
    .click();
  await page
    .getByRole("heading", { level: 1, name: "Final" })
    .waitFor({ timeout: bound(60000) });
  const box = await call(page, "box_score", { gameId: first.game_id });
  const final_runs = (
    await page.locator(".gd-final-runs").allTextContents()
  ).map(Number);
  check(
    final_runs[0] === box.teams[0].runs && final_runs[1] === box.teams[1].runs,
    `the final reads ${final_runs.join("-")} like the stored box score`,
  );
  const decided = ["W", "L", "S"]
    .map((d) =>
      box.teams.flatMap((t) => t.pitching).find((p) => p.decision === d),
    )
    .filter((p) => p)
    .map((p) => `${p.decision}: ${p.name}`)
    .join(" · ");
  // The box score writes "A. Koch" for the final's "Aiden Koch".
  const decisions = (await page.locator(".gd-decisions").textContent()).trim();
  const initialled = decisions
    .split(" · ")
    .map((part) => {
      const [d, name] = part.split(": ");
      return `${d}: ${name.slice(0, 1)}. ${name.split(" ").slice(1).join(" ")}`;
    })
    .join(" · ");
  check(
    decided.startsWith("W: ") && initialled === decided,
    `the final names the decisions of the stored box score: ${decisions} (stored: ${decided})`,
  );
  await shoot_both(page, shootSizes, "final");
  watcher.clean("Game Day final");

  // Done: Home with the new record.
  await page.getByRole("button", { name: "Done", exact: true }).click();
  const schedule = await call(page, "schedule", { programId: program.id });
  const played = schedule.filter((g) => g.runs_for !== null);
  const wins = played.filter((g) => g.runs_for > g.runs_against).length;
  const record = `${wins}-${played.length - wins}`;
  await page
    .locator(".page-header .eyebrow", { hasText: record })
    .waitFor({ timeout: bound(15000) });
  check(true, `Home's header shows the record ${record}`);
  check(
    !(await page.getByRole("button", { name: "Resume Game" }).isVisible()),
    "the phase button no longer offers the game",
  );
  watcher.clean("Home after the game");
});
