// The Season Review's award ceremony in a real browser against the loopback
// bridge: a save whose first season the command runner played and closed
// into the Season Review (prepared once per build); Awards opens on step 1 of 14, "Announce Winner" reveals,
// Enter goes on, "Skip to Winners" reaches the summary, "Replay" starts
// again, and the screen opened again shows the watched season's summary.
// Screenshots of a step and of the summary at 1400x900 and 1024x680 land in
// the given folder.
// Run: node awards_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { bound, call, check, journey, nav, openPrepared } from "./support.mjs";

const stepCount = (page) => page.locator(".cer-count");
// The finalists rise in one after another; a picture waits for the last.
const settled = (page) =>
  page.waitForFunction(
    () => document.getAnimations().every((a) => a.playState !== "running"),
    null,
    { timeout: bound(15000) },
  );

await journey(
  "awards",
  async ({ page, shootSizes, watcher }) => {
    const { state } = await openPrepared(page);
    check(
      state.phase === "postseason_wrap",
      "the save is closed into the Season Review",
    );
    const ceremony = await call(page, "award_ceremony", { year: state.year });
    check(
      ceremony.awards.length > 0 && ceremony.finalists.length > 0,
      `the season close gave ${ceremony.awards.length} awards and ${ceremony.finalists.length} finalists`,
    );

    await nav(page, "Awards").click();
    await page
      .getByRole("heading", { name: "Awards", level: 1 })
      .waitFor({ timeout: bound(15000) });
    await stepCount(page).waitFor({ timeout: bound(15000) });
    check(
      (await stepCount(page).textContent()) === "1 of 14",
      "the ceremony opens on step 1 of 14",
    );

    // The national player of the year: finalists first, then the winner.
    const national = ceremony.finalists.filter(
      (f) => f.kind === "player_of_year" && f.conference_id === null,
    );
    const winner = ceremony.awards.find(
      (a) => a.kind === "player_of_year" && a.conference_id === null,
    );
    if (national.length > 1) {
      const announce = page.getByRole("button", { name: "Announce Winner" });
      check(
        await announce.isVisible(),
        `${national.length} finalists wait for "Announce Winner"`,
      );
      await settled(page);
      await shootSizes("awards-step");
      await announce.click();
    } else {
      await settled(page);
      await shootSizes("awards-step");
    }
    const card = page.locator(".aw-card.is-winner");
    await card.waitFor({ timeout: bound(15000) });
    check(
      (await card.textContent()).includes(winner.name.split(" ").at(-1)),
      `the winner ${winner.name} is revealed`,
    );
    check(
      await page.getByRole("button", { name: /^Next: / }).isVisible(),
      "the next step is offered",
    );

    await page.keyboard.press("Enter");
    await page.waitForFunction(
      () => document.querySelector(".cer-count")?.textContent === "2 of 14",
      null,
      { timeout: bound(15000) },
    );
    check(true, "Enter goes on to step 2");

    await page.getByRole("button", { name: "Skip to Winners" }).click();
    await page
      .getByRole("heading", { name: "Your program" })
      .waitFor({ timeout: bound(15000) });
    check(
      await page.getByRole("button", { name: "Replay" }).isVisible(),
      "Skip to Winners reaches the summary",
    );
    await shootSizes("awards-summary");

    await page.getByRole("button", { name: "Replay" }).click();
    await page.waitForFunction(
      () => document.querySelector(".cer-count")?.textContent === "1 of 14",
      null,
      { timeout: bound(15000) },
    );
    check(true, "Replay returns to step 1");

    // Away and back: the watched season opens on its summary.
    await nav(page, "Home").click();
    await nav(page, "Awards").click();
    await page
      .getByRole("heading", { name: "Your program" })
      .waitFor({ timeout: bound(15000) });
    check(true, "reopening the screen opens on the summary");
    watcher.clean("awards");
  },
  { saves: ["first-season-closed"] },
);
