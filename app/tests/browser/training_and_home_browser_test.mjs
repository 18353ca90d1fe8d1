// Training, the start of the season and the in-season overview screens in a
// real browser against the loopback bridge: a pick made on Training shows a
// toast and takes one off the sidebar's badge, the start-of-season
// confirmation names the picks left, and after two simmed weeks Home, Rankings
// and Stats show, cell by cell, what the commands answer. Screenshots of the
// three at 1400x900 and 1024x680.
// Run: node training_and_home_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  actionReady,
  bound,
  call,
  check,
  headerAction,
  journey,
  nav,
  newSave,
} from "./support.mjs";

const pane = (page) => page.locator(".detail-pane");
const num = async (locator) => Number((await locator.textContent()).trim());
const squash = (text) => text.replace(/\s+/g, " ").trim();
const same = (shown, expected, what) =>
  check(
    JSON.stringify(shown) === JSON.stringify(expected),
    `${what}${JSON.stringify(shown) === JSON.stringify(expected) ? "" : `: shown ${JSON.stringify(shown)}, answered ${JSON.stringify(expected)}`}`,
  );

// Every body row's cell texts, with the row's key first.
const table_cells = (table) =>
  table
    .locator("tbody tr[data-key]")
    .evaluateAll((trs) =>
      trs.map((tr) => [
        tr.dataset.key,
        ...[...tr.children].map((td) =>
          td.textContent.replace(/\s+/g, " ").trim(),
        ),
      ]),
    );

// The sidebar's Training entry and the count on its badge (none once all are used).
const training_nav = (page) =>
  page
    .getByRole("navigation", { name: "Navigation" })
    .getByRole("button")
    .filter({ has: page.locator(".nav-label", { hasText: /^Training$/ }) });
const badge = async (page) => {
  const shown = training_nav(page).locator(".nav-badge");
  return (await shown.count()) === 0 ? 0 : num(shown);
};
const no_error_line = async (page, screen) =>
  check(
    (await page.locator(".error-line").count()) === 0,
    `${screen} shows no error line`,
  );

// The texts the screens write, from the answers.
const record = (w, l) => `${w}-${l}`;
const pair = ([w, l]) => (w + l === 0 ? "—" : `${w}-${l}`);
const rate = (v) => v.toFixed(3).replace(/^0\./, ".");
const tenth = (v) => (Math.abs(v) < 0.05 ? "0.0" : v.toFixed(1));
const innings = (outs) => `${Math.floor(outs / 3)}.${outs % 3}`;
const signed = (n) => (n > 0 ? `+${n}` : String(n));
const label = (g) =>
  g.stage === "regular" ? `Wk ${g.week} · ${g.weekday}` : null;

function batting_cells(b) {
  const obp_d = b.ab + b.bb + b.hbp + b.sf;
  const obp = obp_d === 0 ? 0 : (b.h + b.bb + b.hbp) / obp_d;
  const slg =
    b.ab === 0 ? 0 : (b.h + b.doubles + 2 * b.triples + 3 * b.hr) / b.ab;
  return [
    String(b.player_id),
    b.position,
    b.name,
    ...[
      b.g,
      b.pa,
      b.ab,
      b.r,
      b.h,
      b.doubles,
      b.triples,
      b.hr,
      b.rbi,
      b.bb,
      b.so,
      b.sb,
    ].map(String),
    b.ab === 0 ? "---" : rate(b.h / b.ab),
    rate(obp),
    rate(slg),
    rate(obp + slg),
    tenth(b.war),
  ];
}

function pitching_cells(p) {
  const per = (n, digits) =>
    p.outs === 0 ? "---" : ((n * 27) / p.outs).toFixed(digits);
  return [
    String(p.player_id),
    p.position,
    p.name,
    ...[p.g, p.gs, p.w, p.l, p.sv].map(String),
    innings(p.outs),
    ...[p.h, p.er, p.bb, p.so, p.hr].map(String),
    per(p.er, 2),
    p.outs === 0 ? "---" : ((3 * (p.bb + p.h)) / p.outs).toFixed(2),
    per(p.so, 1),
    tenth(p.war),
  ];
}

await journey("training", async ({ page, shoot, shootSizes, watcher }) => {
  const program = await newSave(page, "Training Test");

  // Training: one pick through the screen.
  const before = await call(page, "training");
  check(
    before.used === 0 && before.max > 0,
    `a new season starts with 0 of ${before.max} picks used`,
  );
  await training_nav(page).click({ timeout: bound(15000) });
  await page
    .getByRole("heading", { name: "Training" })
    .waitFor({ timeout: bound(15000) });
  await training_nav(page)
    .locator(".nav-badge")
    .waitFor({ timeout: bound(15000) });
  const badge_before = await badge(page);
  check(
    badge_before === before.max,
    `the Training badge shows ${before.max} unused picks`,
  );
  const rating = pane(page)
    .getByRole("group", { name: "Rating to train" })
    .getByRole("button")
    .first();
  await rating.click({ timeout: bound(15000) });
  const train = pane(page).getByRole("button", { name: /^Train / });
  await train.click({ timeout: bound(15000) });
  await page
    .locator(".toasts .toast-text")
    .first()
    .waitFor({ timeout: bound(15000) });
  check(true, "training shows a toast");
  await training_nav(page)
    .locator(".nav-badge", { hasText: new RegExp(`^${badge_before - 1}$`) })
    .waitFor({ timeout: bound(15000) });
  check(
    (await badge(page)) === badge_before - 1,
    `the badge counts down to ${badge_before - 1}`,
  );
  const after = await call(page, "training");
  check(after.used === 1, "the training command reports one pick used");
  await no_error_line(page, "Training");
  watcher.clean("Training");
  await shoot("training");

  // Start Season asks to confirm with the unused picks named.
  await headerAction(page, "Start Season").click({ timeout: bound(15000) });
  const confirm = page
    .locator(".page-actions")
    .getByRole("button", { name: /^Start With \d+ Picks? Unused$/ });
  await confirm.waitFor({ timeout: bound(15000) });
  const text = await confirm.textContent();
  const left = after.max - after.used;
  check(
    Number(/(\d+)/.exec(text)[1]) === left,
    `the confirmation names ${left} unused picks ("${text.trim()}")`,
  );
  await confirm.click();
  // Two weeks: by then some programs have won seven straight and the
  // league has notes.
  await headerAction(page, "Sim Week 1").click({ timeout: bound(20000) });
  await headerAction(page, "Sim Week 2").click({ timeout: bound(60000) });
  await actionReady(page, "Sim Week 3");
  check(true, "two weeks simmed through the header's action");
  // The sim's result leaves by itself; only the phases' hints stay, until
  // the user closes them.
  const hints = ["Preseason", "Regular season"];
  await page
    .waitForFunction(
      (hints) =>
        [...document.querySelectorAll(".toasts .toast strong")].every((t) =>
          hints.includes(t.textContent),
        ),
      hints,
      { timeout: bound(9000) },
    )
    .catch(() => undefined);
  const left_over = await page
    .locator(".toasts .toast strong")
    .allTextContents();
  check(
    left_over.length <= 3 && left_over.every((t) => hints.includes(t)),
    `within 9 seconds only held hints are left (${left_over.join(", ") || "none"})`,
  );
  while ((await page.locator(".toasts .toast").count()) > 0)
    await page
      .locator(".toasts .toast")
      .first()
      .getByRole("button", { name: "Dismiss" })
      .click();

  const state = await call(page, "game_state");
  const week = Math.min(14, Math.max(1, state.week - 1));
  const standings = await call(page, "standings");
  const all = standings.flatMap((c) =>
    c.rows.map((r, i) => ({ ...r, place: i + 1, abbrev: c.abbrev })),
  );
  const mine = all.find((r) => r.program_id === program.id);
  const school_of = (id) => all.find((r) => r.program_id === id)?.school;

  // Home: the week ahead, the tiles, the last games, the conference, the
  // national list and the notes, each as the commands answer them.
  await nav(page, "Home").click();
  await page
    .getByRole("heading", { name: "Home", exact: true })
    .first()
    .waitFor({ timeout: bound(15000) });
  const schedule = await call(page, "schedule", { programId: program.id });
  const home_week = await call(page, "home_week", { programId: program.id });
  const notes = await call(page, "week_notes", { week });
  const played = schedule.filter(
    (g) => g.runs_for !== null && g.runs_against !== null,
  );
  check(
    played.length > 0 && home_week.games.length > 0,
    `the user has played ${played.length} games and has ${home_week.games.length} ahead`,
  );
  const tiles = page.locator(".home-tiles .stat-tile");
  await tiles.first().waitFor({ timeout: bound(15000) });
  same(
    await tiles.nth(0).locator(".stat-value").textContent(),
    record(mine.w, mine.l),
    "Home's Record tile is the standings' record",
  );
  same(
    await tiles.nth(1).locator(".stat-value").textContent(),
    String(mine.rpi_rank ?? "—"),
    "Home's RPI tile is the standings' RPI rank",
  );
  same(
    await tiles.nth(0).locator(".home-bars span").count(),
    played.length,
    "one bar per played game",
  );
  const won = (g) => g.runs_for > g.runs_against;
  const ten = played.slice(-10);
  let streak = 0;
  while (
    streak < played.length &&
    won(played[played.length - 1 - streak]) === won(played.at(-1))
  )
    streak++;
  const diff = played.reduce((sum, g) => sum + g.runs_for - g.runs_against, 0);
  same(
    (await tiles.nth(0).locator(".stat-sub").allTextContents()).map(squash),
    [
      `${record(ten.filter(won).length, ten.length - ten.filter(won).length)} in last ${ten.length} · ${won(played.at(-1)) ? "W" : "L"}${streak}`,
      `Run differential ${signed(diff)}`,
    ],
    "the Record tile's last ten, streak and run differential follow the schedule",
  );

  // The mandate tile: the pace, the rank against the goal and job security, as answered.
  const mandate = await call(page, "mandate");
  check(
    mandate !== null && mandate.rpi !== null && mandate.pace !== null,
    "after two weeks the mandate has a rank and a pace",
  );
  const ordinal = (n) =>
    `${n}${n % 100 >= 11 && n % 100 <= 13 ? "th" : (["th", "st", "nd", "rd"][n % 10] ?? "th")}`;
  const pace_word = { ahead: "Ahead", on_track: "On Track", behind: "Behind" }[
    mandate.pace
  ];
  const band_word = {
    secure: "Secure",
    stable: "Stable",
    hot_seat: "Hot Seat",
    danger: "On the Brink",
  }[mandate.status];
  const footnote = !mandate.firing
    ? "Firing off"
    : mandate.grace > 0
      ? "Protected this season"
      : `Season ${mandate.seasons}`;
  const mandate_tile = page.locator(".home-tiles .home-mandate");
  await mandate_tile.waitFor({ timeout: bound(15000) });
  same(
    squash(await mandate_tile.locator(".stat-value").textContent()),
    pace_word,
    "the mandate tile shows the pace",
  );
  same(
    (await mandate_tile.locator(".stat-sub").allTextContents()).map(squash),
    [
      `RPI ${ordinal(mandate.rpi)} · needs top ${mandate.goal.rpi}`,
      `Job security ${band_word} ${mandate.security} · ${footnote}`,
    ],
    "the mandate tile's rank, target and job security are the mandate's",
  );

  // The series is the opponent met most often that week, the last met on equal counts.
  const counts = new Map();
  for (const g of home_week.games)
    counts.set(g.opponent_id, (counts.get(g.opponent_id) ?? 0) + 1);
  let rival = null;
  for (const g of home_week.games)
    if (rival === null || counts.get(g.opponent_id) >= counts.get(rival))
      rival = g.opponent_id;
  const series = home_week.games.filter((g) => g.opponent_id === rival);
  const week_panel = page.locator(".home-week");
  await week_panel.waitFor({ timeout: bound(15000) });
  const first = series[0];
  const head = `Week ${first.week} · ${home_week.games.length} ${home_week.games.length === 1 ? "game" : "games"}${first.conference ? " · Conference" : ""}`;
  same(
    await week_panel.locator(".home-week-head").textContent(),
    head,
    "the week ahead is headed by its number and games",
  );
  same(
    (await week_panel.locator(".home-matchup strong").allTextContents()).map(
      squash,
    ),
    [mine.school, school_of(rival)],
    "the week's matchup is the user against the series opponent",
  );
  same(
    await week_panel.locator(".home-vs").textContent(),
    first.home ? "vs" : "at",
    "at home or away as home_week answers",
  );
  const side = (r) =>
    [
      record(r.w, r.l),
      ...(r.conf_w + r.conf_l > 0
        ? [`${record(r.conf_w, r.conf_l)} conf`]
        : []),
      ...(r.rpi_rank !== null ? [`RPI ${r.rpi_rank}`] : []),
    ].join(" · ");
  same(
    (await week_panel.locator(".home-matchup .muted").allTextContents()).map(
      squash,
    ),
    [side(mine), side(all.find((r) => r.program_id === rival))],
    "each side carries its standings record and RPI rank",
  );
  const their_schedule = await call(page, "schedule", { programId: rival });
  // Each side's record where it plays this week, once it has played there.
  const venue = (games, home) => {
    const at = games.filter(
      (g) =>
        g.runs_for !== null &&
        g.runs_against !== null &&
        g.stage === "regular" &&
        g.home === home,
    );
    return at.length === 0
      ? []
      : [
          `${home ? "at home" : "on the road"} ${record(at.filter(won).length, at.length - at.filter(won).length)}`,
        ];
  };
  same(
    (
      await week_panel.locator(".home-matchup .home-venue").allTextContents()
    ).map(squash),
    [...venue(schedule, first.home), ...venue(their_schedule, !first.home)],
    "under each side, its venue record from its schedule",
  );
  same(
    (await week_panel.locator(".home-others li").allTextContents()).map(squash),
    home_week.games
      .filter((g) => g.opponent_id !== rival)
      .map(
        (g) =>
          `${g.weekday} ${g.home ? "vs" : "at"} ${school_of(g.opponent_id)}Preview`,
      ),
    "the week's other games are listed by day and opponent, each with its preview",
  );
  const starters = series.flatMap((g) => [
    `${g.ours.first_name} ${g.ours.last_name}`,
    `${g.theirs.first_name} ${g.theirs.last_name}`,
  ]);
  same(
    (await week_panel.locator(".home-starter-name").allTextContents()).map(
      squash,
    ),
    starters,
    "the probable starters are home_week's, game by game",
  );

  const last = played.at(-1);
  await page
    .getByText(`Last game · ${label(last)} · Final`)
    .waitFor({ timeout: bound(15000) });
  check(true, `the last game is ${label(last)}`);
  // The last game's star and pitcher come from its box score.
  const box = await call(page, "box_score", { gameId: last.id });
  const ours = box.teams.find((t) => t.program_id === program.id);
  const score = (b) =>
    b.h +
    b.doubles +
    2 * b.triples +
    3 * b.hr +
    b.rbi +
    0.5 * (b.r + b.bb + b.sb);
  const star = ours.batting.find((b) => b.player_id === ours.star);
  check(
    star ===
      ours.batting.reduce((best, b) => (score(b) > score(best) ? b : best)),
    `the box score names ${star?.name} its star, the best line of the side`,
  );
  const count = (n, what) => (n > 1 ? `${n} ${what}` : what);
  const star_line = [
    `${star.h}-${star.ab}`,
    ...(star.hr ? [count(star.hr, "HR")] : []),
    ...(star.triples ? [count(star.triples, "3B")] : []),
    ...(star.doubles ? [count(star.doubles, "2B")] : []),
    ...(star.rbi ? [`${star.rbi} RBI`] : []),
    ...(star.sb ? [count(star.sb, "SB")] : []),
  ].join(", ");
  const arm =
    ours.pitching.find((p) => p.decision === "W" || p.decision === "L") ??
    ours.pitching[0];
  const role = { W: "Win", L: "Loss", S: "Save" }[arm.decision] ?? "Start";
  const last_tiles = page.locator(".home-last-tiles .stat-tile");
  await last_tiles.nth(1).waitFor({ timeout: bound(15000) });
  same(
    await last_tiles.evaluateAll((ts) =>
      ts.map((t) => [...t.children].map((c) => c.textContent.trim())),
    ),
    [
      ["Star", star.name, star_line],
      [
        role,
        arm.name,
        `${innings(arm.outs)} IP, ${arm.h} H, ${arm.er} ER, ${arm.so} K`,
      ],
    ],
    `the last game's star and ${role.toLowerCase()} are the box score's`,
  );
  const [away, home] = box.teams;
  const line = (t, other) =>
    Array.from(
      { length: Math.max(9, away.innings.length, home.innings.length) },
      (_, i) =>
        i < t.innings.length
          ? String(t.innings[i])
          : i < other.innings.length
            ? "x"
            : "",
    );
  same(
    await page
      .locator('.home-columns table[aria-label="Line score"] tbody tr')
      .evaluateAll((trs) =>
        trs.map((tr) => [...tr.children].map((c) => c.textContent.trim())),
      ),
    [
      [
        away.school,
        ...line(away, home),
        String(away.runs),
        String(away.hits),
        String(away.errors),
      ],
      [
        home.school,
        ...line(home, away),
        String(home.runs),
        String(home.hits),
        String(home.errors),
      ],
    ],
    "the last game's line score is the box score's",
  );
  const recent = played
    .slice(-5)
    .reverse()
    .map(
      (g) =>
        `${label(g)} ${g.home ? "vs" : "at"} ${g.opponent} ${g.runs_for > g.runs_against ? "W" : "L"} ${g.runs_for}-${g.runs_against}`,
    );
  same(
    await page
      .locator(".home-recent-game")
      .evaluateAll((bs) =>
        bs.map((b) =>
          [...b.children].map((s) => s.textContent.trim()).join(" "),
        ),
      ),
    recent,
    "Recent lists the last five results, newest first",
  );

  const conference = standings.find((c) =>
    c.rows.some((r) => r.program_id === program.id),
  );
  const lead = conference.rows[0];
  const gb = (r) => {
    const behind = (lead.conf_w - r.conf_w + (r.conf_l - lead.conf_l)) / 2;
    return behind <= 0 ? "—" : String(behind);
  };
  const conf_rows = await page
    .getByRole("table", { name: `${conference.name} standings` })
    .locator("tbody tr:not(.is-gap)")
    .evaluateAll((trs) =>
      trs.map((tr) => [...tr.children].map((td) => td.textContent.trim())),
    );
  same(
    conf_rows,
    conf_rows.map((row) => {
      const r = conference.rows[Number(row[0]) - 1];
      return [
        row[0],
        r.school,
        record(r.conf_w, r.conf_l),
        gb(r),
        record(r.w, r.l),
      ];
    }),
    `the ${conference.abbrev} list holds the standings' rows`,
  );
  check(
    conf_rows.some((row) => row[1] === mine.school),
    "with the user's row among them",
  );

  const top = all
    .filter((r) => r.rpi_rank !== null)
    .sort((a, b) => a.rpi_rank - b.rpi_rank)
    .slice(0, 10);
  same(
    await page
      .getByRole("table", { name: "RPI list" })
      .locator("tbody tr")
      .evaluateAll((trs) =>
        trs.map((tr) => [...tr.children].map((td) => td.textContent.trim())),
      ),
    top.map((r) => [String(r.rpi_rank), r.school, "", record(r.w, r.l)]),
    "the RPI list is the standings' top 10",
  );
  const shown_notes = await page
    .locator(".home-notes li")
    .evaluateAll((lis) =>
      lis.map((li) => li.textContent.replace(/\s+/g, " ").trim()),
    );
  same(
    shown_notes,
    notes.map((n) => `${n.label} ${n.title}`),
    `Around the league lists week ${week}'s ${notes.length} notes`,
  );
  await no_error_line(page, "Home");
  watcher.clean("Home");
  await shootSizes("home", { fits: true });
  // The page's lower half: the last game, Recent, the conference and the RPI list.
  await page.locator(".home-columns").scrollIntoViewIfNeeded();
  await shootSizes("home-lower");

  // Rankings: the RPI Top 25, cell by cell, with the standings odds' two
  // chances. (A build without the previews answers 404 for the poll and the
  // odds, and the screen does without them.)
  const absent = [];
  const on_absent = (r) =>
    r.url().endsWith("/invoke") &&
    r.status() === 404 &&
    absent.push(JSON.parse(r.request().postData()).command);
  page.on("response", on_absent);
  await nav(page, "Rankings").click();
  await page
    .getByRole("heading", { name: "Rankings" })
    .waitFor({ timeout: bound(15000) });
  check(
    (
      await page
        .locator('[aria-haspopup="listbox"][aria-label="Rankings"]')
        .textContent()
    ).trim() === "RPI Top 25",
    "Rankings opens on the RPI Top 25 once games are played",
  );
  const rpi = page.getByRole("table", { name: "RPI rankings" });
  await rpi
    .locator("tbody tr")
    .first()
    .waitFor({ timeout: bound(15000) });
  await rpi
    .locator("thead th")
    .nth(9)
    .waitFor({ timeout: bound(15000) });
  same(
    (await rpi.locator("thead th").allTextContents()).map((t) =>
      t.replace(/[▴▾]/g, "").trim(),
    ),
    [
      "RPI",
      "Team",
      "Overall",
      "Rating",
      "SoS",
      "vs 50",
      "L10",
      "Strk",
      "Diff",
      "Field",
      state.naming.series_trip,
    ],
    "the RPI table has its nine columns and the two chances",
  );
  const odds = new Map(
    (await call(page, "standings_odds")).map((o) => [o.program_id, o.now]),
  );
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
  const ranked = all
    .filter((r) => r.rpi_rank !== null && r.rpi_rank <= 25)
    .sort(
      (a, b) => a.rpi_rank - b.rpi_rank || a.school.localeCompare(b.school),
    );
  const move = (r) =>
    r.rpi_prior === null || r.rpi_prior === r.rpi_rank
      ? ""
      : r.rpi_prior > r.rpi_rank
        ? ` ↑${r.rpi_prior - r.rpi_rank}`
        : ` ↓${r.rpi_rank - r.rpi_prior}`;
  same(
    await table_cells(rpi),
    ranked.map((r) => [
      String(r.program_id),
      `${r.rpi_rank}${move(r)}`,
      `${r.school} ${r.abbrev}`,
      record(r.w, r.l),
      r.rpi === null ? "—" : r.rpi.toFixed(4).replace(/^0\./, "."),
      String(r.sos_rank ?? "—"),
      pair(r.vs_top50),
      pair(r.last10),
      r.streak === 0 ? "—" : r.streak > 0 ? `W${r.streak}` : `L${-r.streak}`,
      signed(r.runs_for - r.runs_against),
      chance(odds.get(r.program_id).field),
      chance(odds.get(r.program_id).cws),
    ]),
    `Rankings shows the standings' ${ranked.length} best RPI ranks and their chances, every cell`,
  );
  const detail =
    mine.rpi_rank !== null && mine.rpi_rank <= 25 ? mine : ranked[0];
  await pane(page)
    .getByRole("heading", { name: detail.school })
    .waitFor({ timeout: bound(15000) });
  check(true, `the detail shows ${detail.school}`);
  await no_error_line(page, "Rankings");
  page.off("response", on_absent);
  check(
    absent.every((c) => c === "preseason_poll" || c === "standings_odds"),
    `only the previews' commands are missing (${absent.join(", ") || "none"})`,
  );
  for (const _ of absent) {
    const at = watcher.problems.findIndex((p) => p.includes("status of 404"));
    if (at >= 0) watcher.problems.splice(at, 1);
  }
  watcher.clean("Rankings");
  await shootSizes("rankings", { fits: true });

  // Stats: every batting and pitching row of team_stats, as the screen writes it.
  await nav(page, "Stats").click();
  await page
    .getByRole("heading", { name: "Stats" })
    .waitFor({ timeout: bound(15000) });
  const stats = await call(page, "team_stats", { programId: program.id });
  const batting = page.getByRole("table", { name: "Batting" });
  await batting
    .locator("tbody tr[data-key]")
    .first()
    .waitFor({ timeout: bound(15000) });
  const bat_shown = await table_cells(batting);
  same(
    [...bat_shown].sort((a, b) => Number(a[0]) - Number(b[0])),
    stats.batting
      .map(batting_cells)
      .sort((a, b) => Number(a[0]) - Number(b[0])),
    `Stats shows team_stats' ${stats.batting.length} batting lines, every cell`,
  );
  const pa = bat_shown.map((r) => Number(r[4]));
  check(
    pa.every((v, i) => i === 0 || pa[i - 1] >= v),
    "most plate appearances first",
  );
  await shootSizes("stats", { fits: true });
  await page
    .getByRole("group", { name: "Stat group" })
    .getByRole("button", { name: "Pitching" })
    .click();
  const pitching = page.getByRole("table", { name: "Pitching" });
  await pitching
    .locator("tbody tr[data-key]")
    .first()
    .waitFor({ timeout: bound(15000) });
  const pitch_shown = await table_cells(pitching);
  same(
    [...pitch_shown].sort((a, b) => Number(a[0]) - Number(b[0])),
    stats.pitching
      .map(pitching_cells)
      .sort((a, b) => Number(a[0]) - Number(b[0])),
    `and its ${stats.pitching.length} pitching lines`,
  );
  const outs = pitch_shown.map((r) => {
    const [whole, part] = r[8].split(".");
    return Number(whole) * 3 + Number(part);
  });
  check(
    outs.every((v, i) => i === 0 || outs[i - 1] >= v),
    "most innings first",
  );
  await no_error_line(page, "Stats");
  watcher.clean("Stats");
  await shootSizes("stats-pitching", { fits: true });
});
