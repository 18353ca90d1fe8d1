// Leaderboards, Home's team leaders and the season review in a real browser
// against the loopback bridge: a save made by commands shows "No games
// played" before its first game; after a week the boards show the season's
// leaders as `leaders` answers them, a board opens its full ranking whose
// pages move and whose "Your program" keeps only the user's rows, and Home
// shows its "Team leaders"; then, on a save of the same program whose first
// season the command runner closed (prepared once per build), Team Review and
// National Review show the year as `season_review` answers it. Screenshots at
// 1400x900 and 1024x680.
// Run: node records_review_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  closeSave,
  journey,
  nav,
  newSave,
  openPrepared,
  openSave,
} from "./support.mjs";
import { checkCuts } from "./cuts.mjs";

const squash = (text) => text.replace(/\s+/g, " ").trim();
const avg = (v) => v.toFixed(3).replace(/^(-?)0\./, "$1.");
const FINISH_TITLE = {
  champion: "National Champions",
  finals: "National Finals",
  cws: "Championship Series",
  super: "Super Regional",
  regional: "Regional",
  conference: "Conf Tournament",
  none: "No Postseason",
};
const FINISH_RANK = {
  champion: 0,
  finals: 1,
  cws: 2,
  super: 3,
  regional: 4,
  conference: 5,
  none: 6,
};

async function openLeaderboards(page) {
  await nav(page, "Leaderboards").click({ timeout: bound(15000) });
  await page
    .getByRole("heading", { name: "Leaderboards", level: 1 })
    .waitFor({ timeout: bound(15000) });
}

await journey(
  "records-review",
  async ({ page, shootSizes, watcher, addSave }) => {
    const program = await newSave(page, "Records Review Test");

    // Before the first game.
    await openLeaderboards(page);
    await page.getByText("No games played").waitFor({ timeout: bound(15000) });
    check(true, 'before the first game Leaderboards shows "No games played"');
    await nav(page, "Home").click();
    await page
      .getByRole("heading", { name: "Home", level: 1, exact: true })
      .waitFor({ timeout: bound(15000) });
    await page.locator(".home-tiles").waitFor({ timeout: bound(15000) });
    check(
      (await page.getByText("Team leaders", { exact: true }).count()) === 0,
      'and Home has no "Team leaders" box',
    );
    watcher.clean("before the first game");

    // A week of the season.
    await call(page, "advance");
    await call(page, "sim", { scope: "week" });
    const state = await call(page, "game_state");
    const book = await call(page, "leaders", {
      span: { kind: "season", year: state.year },
      scope: { kind: "national" },
    });
    await openSave(page);

    await openLeaderboards(page);
    const boards = page.locator(".lb-board");
    await boards.first().waitFor({ timeout: bound(15000) });
    check(
      (await boards.count()) === book.batting.length,
      `the batting boards are the ${book.batting.length} tables of the answer`,
    );
    const avg_table = book.batting.find((t) => t.stat === "AVG");
    const avg_board = page.getByRole("region", {
      name: avg_table.title,
      exact: true,
    });
    const lines = await avg_board
      .locator("li")
      .evaluateAll((lis) =>
        lis.map((li) => li.textContent.replace(/\s+/g, " ").trim()),
      );
    const expected = avg_table.rows
      .slice(0, 5)
      .map((r) => `${r.rank}${r.name}${r.school}${avg(r.value)}`);
    check(
      JSON.stringify(lines.map((l) => l.replace(/ /g, ""))) ===
        JSON.stringify(expected.map((l) => l.replace(/ /g, ""))),
      `the AVG board shows the answer's first five: ${lines.join(" | ")}`,
    );
    await shootSizes("leaderboards", { fits: true });

    // The full ranking behind the WAR board.
    const war = book.batting[0];
    const ranking = await call(page, "leaderboard", {
      span: { kind: "season", year: state.year },
      scope: { kind: "national" },
      stat: war.stat,
      pitching: false,
    });
    const all = ranking.batting.find((t) => t.stat === war.stat).rows;
    await page
      .getByRole("button", { name: `${war.title}: full ranking` })
      .click();
    const table = page.locator(".lb-table tbody tr[data-key]");
    await table.first().waitFor({ timeout: bound(15000) });
    check(
      (await table.count()) === Math.min(25, all.length),
      `the ranking's first page holds ${Math.min(25, all.length)} of ${all.length} rows`,
    );
    const pages = Math.max(1, Math.ceil(all.length / 25));
    check(
      squash(await page.locator(".lb-page").textContent()) ===
        `Page 1 of ${pages}`,
      `it reads Page 1 of ${pages}`,
    );
    if (pages > 1) {
      await page.getByRole("button", { name: "Next page" }).click();
      await page
        .locator(".lb-page", { hasText: `Page 2 of ${pages}` })
        .waitFor({ timeout: bound(15000) });
      const first = squash(
        await table.first().locator("td").first().textContent(),
      );
      check(
        first === String(all[25].rank),
        `the next page starts at rank ${all[25].rank}`,
      );
      await page.getByRole("button", { name: "Last page" }).click();
      await page
        .locator(".lb-page", { hasText: `Page ${pages} of ${pages}` })
        .waitFor({ timeout: bound(15000) });
      const last = squash(
        await table.last().locator("td").first().textContent(),
      );
      check(
        (await table.count()) === all.length - (pages - 1) * 25 &&
          last === String(all.at(-1).rank),
        `the last page ends at rank ${all.at(-1).rank}`,
      );
      await page.getByRole("button", { name: "First page" }).click();
      await page
        .locator(".lb-page", { hasText: `Page 1 of ${pages}` })
        .waitFor({ timeout: bound(15000) });
      check(true, "First page returns");
      // A search reaches past the page shown.
      const sought = all[all.length - 1];
      await page.getByPlaceholder("Player, school, or year").fill(sought.name);
      await page
        .locator(".lb-table tbody tr[data-key]", { hasText: sought.name })
        .first()
        .waitFor({ timeout: bound(15000) });
      check(true, `a search finds ${sought.name} from the last page`);
      await page.getByRole("button", { name: "Reset" }).click();
      await page
        .locator(".lb-page", { hasText: `Page 1 of ${pages}` })
        .waitFor({ timeout: bound(15000) });
    }
    await page.locator(".frame-content").evaluate((el) => el.scrollTo(0, 0));
    await shootSizes("leaderboards-full-ranking", { fits: true });
    const mine = all.filter((r) => r.program_id === program.id).length;
    await page.getByRole("checkbox", { name: "Your program" }).check();
    if (mine === 0) {
      await page
        .getByText("No matching entries")
        .waitFor({ timeout: bound(15000) });
      check(
        true,
        '"Your program" with none of his players shows "No matching entries"',
      );
    } else {
      await page
        .locator(".lb-count", {
          hasText: `${mine.toLocaleString("en-US")} of ${all.length.toLocaleString("en-US")}`,
        })
        .waitFor({ timeout: bound(15000) });
      check(
        (await table.count()) === Math.min(25, mine) &&
          (await page.locator(".lb-table .lb-yours").count()) ===
            Math.min(25, mine),
        `"Your program" keeps the user's ${mine} rows`,
      );
    }
    await page.getByRole("button", { name: "Reset" }).click();
    await page.getByRole("button", { name: "All categories" }).click();
    await boards.first().waitFor({ timeout: bound(15000) });
    check(true, '"All categories" returns to the boards');
    // The ratings group shows the league's ratings list instead of boards.
    await page.getByRole("button", { name: "Ratings", exact: true }).click();
    await page
      .getByRole("table", { name: "Player ratings" })
      .waitFor({ timeout: bound(15000) });
    check(
      (await page.locator(".lb-note").textContent()) ===
        "Current roster ratings",
      'the "Ratings" group shows the ratings list',
    );
    await page.getByRole("button", { name: "Batting", exact: true }).click();
    await boards.first().waitFor({ timeout: bound(15000) });
    watcher.clean("leaderboards");

    // Home's team leaders.
    await nav(page, "Home").click();
    const box = page.locator(".home-leaders");
    await box.waitFor({ timeout: bound(15000) });
    const ours = await call(page, "leaders", {
      span: { kind: "season", year: state.year },
      scope: { kind: "program", id: program.id },
    });
    const avg_ours = ours.batting.find((t) => t.stat === "AVG")?.rows[0];
    if (avg_ours) {
      const tile = page.getByRole("group", { name: "AVG leader" });
      const text = squash(await tile.textContent());
      check(
        text.includes(avg(avg_ours.value)) && text.includes(avg_ours.name),
        `Home's AVG tile shows ${avg_ours.name} at ${avg(avg_ours.value)}`,
      );
    }
    check(true, 'after a week Home shows "Team leaders"');
    await box.scrollIntoViewIfNeeded();
    await shootSizes("home-team-leaders");
    watcher.clean("home");

    // A save of the same program whose first season the runner played and
    // closed into the review.
    await closeSave(page);
    addSave("first-season-closed");
    await openPrepared(page);
    const review = await call(page, "season_review");
    const closed = await call(page, "game_state");
    check(
      closed.phase === "postseason_wrap" && review.length > 0,
      `the season closes with ${review.length} program seasons`,
    );

    await page
      .getByRole("heading", { name: "Team Review", level: 1 })
      .waitFor({ timeout: bound(15000) });
    const row = review.find((r) => r.program_id === program.id);
    const head = page.getByRole("region", { name: "Season" });
    await head.waitFor({ timeout: bound(15000) });
    const head_text = squash(await head.textContent());
    check(
      head_text.includes(`${row.year} season`) &&
        head_text.includes(FINISH_TITLE[row.finish]),
      `Team Review heads ${row.year} with "${FINISH_TITLE[row.finish]}"`,
    );
    check(
      squash(
        await head.getByRole("group", { name: "Record" }).textContent(),
      ).endsWith(`${row.w}-${row.l}`),
      `with the record ${row.w}-${row.l}`,
    );
    check(
      squash(
        await head.getByRole("group", { name: "Prestige" }).textContent(),
      ).includes(`${row.prestige_before} → ${row.prestige_after}`),
      "and the prestige before and after",
    );
    await shootSizes("team-review", { fits: true });
    watcher.clean("team review");

    await nav(page, "National Review").click();
    await page
      .getByRole("heading", { name: "National Review", level: 1 })
      .waitFor({ timeout: bound(15000) });
    const rows = page.locator(".nr-table tbody tr[data-key]");
    await rows.first().waitFor({ timeout: bound(15000) });
    // The answer comes in the page's order: finish, RPI rank, school.
    check(
      review.every(
        (r, i) =>
          i === 0 || FINISH_RANK[review[i - 1].finish] <= FINISH_RANK[r.finish],
      ),
      "season_review answers the best finish first",
    );
    const order = review;
    const keys = await rows.evaluateAll((trs) =>
      trs.map((tr) => Number(tr.dataset.key)),
    );
    // The table draws only the rows in view; those come first in the display order.
    check(
      keys.length > 0 &&
        JSON.stringify(keys) ===
          JSON.stringify(order.slice(0, keys.length).map((r) => r.program_id)),
      `the table's first ${keys.length} rows are in the display order, finish best first`,
    );
    check(
      squash(await page.locator(".nr-count").textContent()) ===
        `${review.length} of ${review.length} schools`,
      `it counts all ${review.length} programs`,
    );
    const champion = review.find((r) => r.finish === "champion");
    if (champion) {
      const banner = squash(
        await page
          .getByRole("region", { name: "National Champion" })
          .textContent(),
      );
      check(
        banner.includes(`${champion.year} National Champion`) &&
          banner.includes(champion.school) &&
          banner.includes(`${champion.w}-${champion.l}`),
        `the banner crowns ${champion.school}`,
      );
    }
    const omaha = review.filter((r) => FINISH_RANK[r.finish] <= 2).length;
    check(
      (await page
        .getByRole("group", { name: "Championship Series field" })
        .locator("li")
        .count()) === omaha,
      `the field lists ${omaha} programs`,
    );
    await shootSizes("national-review", { fits: true });
    await checkCuts(page, ".frame-body", "National Review");
    await page
      .getByRole("searchbox", { name: "Find a school" })
      .fill("no such school");
    await page.getByText("No schools match").waitFor({ timeout: bound(15000) });
    check(true, '"No schools match" when the search finds none');
    watcher.clean("national review");
  },
);
