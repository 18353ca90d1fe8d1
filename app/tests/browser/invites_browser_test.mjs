// Conference invites at the Evaluation in a real browser against the
// loopback bridge: a save made by commands coaches the strongest program of
// the weakest conference, and before the first season closes the fixture
// hands it every one of its conference games and a high prestige, so the
// close keeps its coach and makes it a conference champion with invites.
// The invites section lists them; one is joined through the confirm button
// (toast "Joined the {abbrev}", no "Join" left, the others declined), and
// Team Review shows the mandate and whether it was met. Screenshots at
// 1400x900 and 1024x680 land in the given folder. The sqlite3 shell writes
// the fixture.
// Run: node invites_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium] [sqlite3]
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import {
  bound,
  call,
  check,
  journey,
  nav,
  openPrepared,
  openSave,
  toastShown,
  visit,
} from "./support.mjs";

const timeout = { timeout: bound(15000) };
const FINISHES = [
  "none",
  "conference",
  "regional",
  "super",
  "cws",
  "finals",
  "champion",
];
const GOAL_FINISH = { omaha: "cws", super: "super", tournament: "regional" };

await journey(
  "invites",
  async ({ page, data, shootSizes, watcher, args }) => {
    // The strongest program of the weakest conference, its first season
    // played by the runner to the end of its postseason.
    const { state: start, program: user } = await openPrepared(page);
    check(
      start.phase === "postseason" && start.can_advance,
      `the prepared save coaches ${user.school} and has played its postseason`,
    );
    const save_file = join(
      data,
      "com.quennel.tovranepellmaw",
      "saves",
      `${start.save_id}.sqlite`,
    );
    const sql = (statement) =>
      execFileSync(
        args.sqlite3,
        ["-cmd", ".timeout 5000", save_file, statement],
        { encoding: "utf8" },
      ).trim();
    // Every conference game won, and a name the stronger conferences want.
    const y = start.year;
    sql(
      `UPDATE games SET home_runs = MAX(home_runs, away_runs) + 1 WHERE year = ${y} AND stage = 'regular' AND conference AND home_id = ${user.id}`,
    );
    sql(
      `UPDATE games SET away_runs = MAX(home_runs, away_runs) + 1 WHERE year = ${y} AND stage = 'regular' AND conference AND away_id = ${user.id}`,
    );
    sql(`UPDATE programs SET prestige = 95 WHERE id = ${user.id}`);
    await call(page, "advance");
    check(
      (await call(page, "game_state")).phase === "postseason_wrap",
      "the season closes into the Season Review",
    );
    const view = await call(page, "evaluation");
    const invites = view.invites.invites;
    check(
      !view.fired && view.invites.on && view.invites.champion,
      `${user.school} keeps its coach and won the ${view.invites.from}`,
    );
    check(
      invites.length > 0 && invites.every((i) => i.status === "open"),
      `${invites.length} conferences invite it`,
    );

    await openSave(page);
    await visit(page, "Evaluation");
    const cards = page
      .locator("article.ev-card")
      .filter({ has: page.getByRole("button", { name: "Join", exact: true }) });
    await cards.first().waitFor(timeout);
    check(
      (await cards.count()) === invites.length,
      "a card with Join for every invite",
    );
    await page.getByText("Conference invites").first().scrollIntoViewIfNeeded();
    await shootSizes("invites", { fits: true });
    watcher.clean("invites");

    // Join the first through the confirm button.
    const chosen = invites[0];
    const card = page.getByRole("article", {
      name: chosen.abbrev,
      exact: true,
    });
    await card.getByRole("button", { name: "Join", exact: true }).click();
    await card
      .getByRole("button", {
        name: `Leave the ${view.invites.from} for the ${chosen.abbrev}`,
      })
      .click();
    await toastShown(page, `Joined the ${chosen.abbrev}`);
    check(true, `the toast says "Joined the ${chosen.abbrev}"`);
    await card.getByText("Joined", { exact: true }).waitFor(timeout);
    check(
      (await page
        .getByRole("button", { name: "Join", exact: true })
        .count()) === 0,
      'no "Join" is left',
    );
    const after = await call(page, "evaluation");
    check(
      after.invites.invites.every(
        (i) =>
          i.status ===
          (i.conference_id === chosen.conference_id ? "accepted" : "declined"),
      ),
      "the taken invite is accepted, the others declined",
    );
    check(
      after.invites.from === view.invites.from &&
        after.invites.invites.every(
          (i, n) =>
            i.payout === invites[n].payout &&
            i.travel === invites[n].travel &&
            i.members === invites[n].members,
        ),
      "every price stays as it was offered",
    );
    await shootSizes("invites-joined", { fits: true });
    watcher.clean("invite joined");

    // Team Review: the mandate and whether the season met it.
    await nav(page, "Team Review").click();
    await page
      .getByRole("heading", { name: "Team Review", level: 1 })
      .waitFor(timeout);
    const fact = page.getByRole("group", { name: "Mandate" });
    await fact.waitFor(timeout);
    const goal = view.goal;
    const met =
      goal.kind === "rpi"
        ? view.rpi !== null && view.rpi <= goal.rpi
        : FINISHES.indexOf(view.finish) >=
          FINISHES.indexOf(GOAL_FINISH[goal.kind]);
    check(
      (await fact.locator(".tr-mandate-chip").textContent()) ===
        (met ? "Met" : "Missed"),
      `the mandate fact reads "${met ? "Met" : "Missed"}" (${goal.kind}, finish ${view.finish}, RPI ${view.rpi})`,
    );
    await shootSizes("team-review", { fits: true });
    watcher.clean("team review");
  },
  { args: { sqlite3: "sqlite3" }, saves: ["weakest-conference-played"] },
);
