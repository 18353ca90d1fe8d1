// The Season Preview in a real browser against the loopback bridge: a fresh
// save's preseason opens on "Preview" with every panel, each showing what
// `season_preview` answers; hovering the win-total chart shows the chance of
// n or more wins, and "Edit" opens Lineup & Staff.
// Screenshots of the page's top, middle and foot at 1400x900 and 1024x680.
// Run: node season_preview_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { bound, call, check, journey, nav, newSave } from "./support.mjs";

const timeout = { timeout: bound(30000) };
const ordinal = (n) => {
  const tens = n % 100;
  if (tens >= 11 && tens <= 13) return `${n}th`;
  return `${n}${["th", "st", "nd", "rd"][n % 10] ?? "th"}`;
};
const record = (w, l) => `${Math.round(w)}-${Math.round(l)}`;
const section = (page, label) =>
  page.locator(".sp-page section.section", {
    has: page.locator(".section-head .eyebrow", {
      hasText: new RegExp(`^${label}$`),
    }),
  });
const to_top = (locator) =>
  locator.evaluate((el) => el.scrollIntoView({ block: "start" }));
const tile = (page, label) =>
  page.locator(".sp-page .stat-tile", {
    has: page.locator(".stat-label", { hasText: new RegExp(`^${label}$`) }),
  });

await journey("season-preview", async ({ page, shootSizes, watcher }) => {
  const program = await newSave(page, "Season Preview Journey");
  const p = await call(page, "season_preview");
  check(p.school === program.school, `the command sizes up ${p.school}`);

  // The preseason's phase page is the preview.
  await nav(page, "Preview").click();
  await page.getByRole("heading", { name: "Season Preview" }).waitFor(timeout);
  await page.locator(".sp-hero").waitFor(timeout);

  const hero = page.getByRole("region", { name: "Preseason poll" });
  const poll = (await hero.locator(".sp-poll").textContent()).trim();
  check(
    poll ===
      (p.poll_rank !== null && p.poll_rank <= 25 ? `No. ${p.poll_rank}` : "NR"),
    `the hero shows the poll rank (${poll})`,
  );
  const picked = (await hero.locator(".sp-picked").textContent()).trim();
  check(
    picked ===
      `Picked ${ordinal(p.conf_poll_rank)} of ${p.conf_size} in the ${p.conference}`,
    `and where the conference poll picks him (${picked})`,
  );
  const sentences = await hero.locator(".sp-outlook p").allTextContents();
  check(
    sentences.join("|") === p.outlook.join("|"),
    `with the ${p.outlook.length} outlook sentences`,
  );

  const projected = (
    await tile(page, "Projected").locator(".stat-value").textContent()
  ).trim();
  check(
    projected === record(p.projection.wins, p.projection.losses),
    `the Projected tile is the projection (${projected})`,
  );
  const power = (
    await tile(page, "Power").locator(".stat-value").textContent()
  ).trim();
  check(power === p.power.toFixed(1), `the Power tile is the power (${power})`);
  check(
    (await tile(page, "Power").locator(".stat-sub").textContent()) ===
      `${ordinal(p.power_rank)} nationally`,
    "with its national rank",
  );
  check(
    p.last === null &&
      (await tile(page, "Last regular season")
        .locator(".stat-sub")
        .textContent()) === "First season",
    "a first season says so",
  );
  check(
    (await tile(page, "Schedule").locator(".stat-value").textContent()) ===
      ordinal(p.sos_rank),
    "the Schedule tile is the strength of schedule rank",
  );

  const odds = section(page, "Odds").locator(".sp-odds-row");
  check(
    (await odds.count()) === 7,
    "the Odds panel has a row for each outcome of a 64-team field",
  );
  for (const label of [
    "Units",
    "Win total",
    "Opening Day lineup",
    "Pitching staff",
    "Departures",
    "Newcomers",
    "Offseason risers",
    `${p.conference} outlook`,
    "Schedule",
  ])
    check(
      (await section(page, label).count()) === 1,
      `the page has its ${label} panel`,
    );
  check(
    (await page.locator(".sp-unit").count()) === p.units.length,
    `the Units panel shows ${p.units.length} units`,
  );
  check(
    (await section(page, "Opening Day lineup").locator("tbody tr").count()) ===
      p.lineup.length,
    `the lineup shows ${p.lineup.length} slots`,
  );
  check(
    (await section(page, "Pitching staff").locator("tbody tr").count()) ===
      p.staff.length,
    `the staff shows ${p.staff.length} slots`,
  );
  check(
    (await section(page, "Departures").textContent()).includes(
      "No one from last season's roster left.",
    ),
    "a first season has no departures",
  );
  check(
    (await section(page, "Offseason risers").textContent()).includes(
      "No gains recorded",
    ),
    "nor risers",
  );
  const newcomers = Math.min(6, p.newcomers.length);
  check(
    (await section(page, "Newcomers").locator(".sp-player").count()) ===
      newcomers,
    `the Newcomers panel lists ${newcomers} freshmen`,
  );
  const table = section(page, `${p.conference} outlook`).locator("tbody tr");
  check(
    (await table.count()) === p.conference_table.length,
    `the conference table has its ${p.conference_table.length} programs`,
  );
  const mine = await section(page, `${p.conference} outlook`)
    .locator("tbody tr.sp-is-user")
    .textContent();
  check(mine.includes(p.school), "the user's row is marked");
  check(
    (await section(page, "Schedule").locator("tbody tr").count()) ===
      p.schedule.length,
    `the schedule shows its ${p.schedule.length} series`,
  );
  const first = p.schedule[0];
  const first_row = await section(page, "Schedule")
    .locator("tbody tr")
    .first()
    .textContent();
  check(
    first_row.includes(first.opponent) &&
      first_row.includes(`${Math.round(first.win_prob * 100)}%`),
    `the first series is against ${first.opponent} with its win chance`,
  );

  watcher.clean("Season Preview");
  await shootSizes("preview-top", { fits: true });

  // Hovering the curve names the chance of n or more wins.
  const chart = page.locator(".sp-curve-chart");
  await chart.scrollIntoViewIfNeeded();
  const box = await chart.boundingBox();
  await page.mouse.move(box.x + box.width * 0.7, box.y + box.height / 2);
  const head = (
    await page.locator(".sp-curve-head .sp-curve-big").textContent()
  ).trim();
  check(/^\d+\+ wins$/.test(head), `hovering the chart shows "${head}"`);
  await page.mouse.move(box.x + box.width * 0.7, box.y - 200);

  await to_top(section(page, "Units"));
  await shootSizes("preview-units", { fits: true });
  await to_top(page.locator(".sp-three"));
  await shootSizes("preview-roster", { fits: true });
  await to_top(section(page, `${p.conference} outlook`));
  await shootSizes("preview-conference", { fits: true });
  await to_top(section(page, "Schedule"));
  await shootSizes("preview-schedule", { fits: true });

  // "Edit" opens Lineup & Staff.
  await section(page, "Opening Day lineup")
    .getByRole("button", { name: "Edit" })
    .click();
  await page.getByRole("heading", { name: "Lineup" }).waitFor(timeout);
  check(true, '"Edit" opens Lineup & Staff');
  watcher.clean("Lineup & Staff from the preview");
});
