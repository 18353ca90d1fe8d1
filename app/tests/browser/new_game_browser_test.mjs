// The way into a new game in a real browser against the loopback bridge:
// a universe imported from files joins the library and a broken file shows
// the back end's first problem, leaving the program chooser by the main menu
// leaves the save closed, the built-in universe starts a save whose chooser
// lists its 310 programs, taking one over opens the game shell on the
// preseason with that school, and the league rules refuse bad values and
// keep the old ones. Screenshots of both screens at the two window sizes go
// to the given folder.
// Run: node new_game_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium] [sqlite3]
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { checkCuts } from "./cuts.mjs";
import { bound, callRaw, check, journey, until } from "./support.mjs";

const fixtures = fileURLToPath(new URL("./fixtures/", import.meta.url));
const timeout = { timeout: bound(20000) };

await journey(
  "new_game",
  async ({ page, data, shootSizes: screenshots, args }) => {
    const sqlitePath = args.sqlite3;
    const new_game = page.getByRole("button", { name: "New Game" });
    await new_game.waitFor(timeout);

    const summary = page.getByRole("region", { name: "League" });
    const summary_value = (label) =>
      summary
        .locator("dt", { hasText: new RegExp(`^${label}$`) })
        .locator("xpath=following-sibling::dd")
        .textContent();
    const tab = (name) =>
      page
        .getByRole("group", { name: "Setup" })
        .getByRole("button", { name, exact: true })
        .click();
    const universe_row = (name) =>
      page
        .getByRole("table", { name: "Universes" })
        .getByRole("row", { name: new RegExp(name) });

    await new_game.click();
    await page.getByRole("heading", { name: "League Setup" }).waitFor(timeout);
    await universe_row("Fictional D1").waitFor(timeout);
    check(
      (await summary_value("Schools")) === "310",
      "League Setup opens on the built-in universe of 310 schools",
    );
    check(
      await page
        .getByLabel("Save name")
        .evaluate((el) => el === document.activeElement),
      "with the save name focused",
    );

    // Importing from files.
    const import_files = async (name, files) => {
      await page.getByRole("button", { name: "Import", exact: true }).click();
      const dialog = page.getByRole("dialog", { name: "Import universe" });
      await dialog.getByLabel("Name").fill(name);
      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        dialog.getByRole("button", { name: "Choose Universe Files" }).click(),
      ]);
      await chooser.setFiles(
        files.map((f) => (f.startsWith("/") ? f : join(fixtures, f))),
      );
      await dialog.getByRole("button", { name: "Import", exact: true }).click();
      return dialog;
    };

    const broken = await import_files("Broken", ["broken/programs.csv"]);
    await broken
      .getByText("programs.csv, line 2: a program: missing school")
      .waitFor(timeout);
    check(
      true,
      "a broken programs file shows the back end's first problem in the dialog, which stays open",
    );
    await broken.getByRole("button", { name: "Cancel" }).click();
    await broken.waitFor({ state: "detached", ...timeout });
    check(
      (await universe_row("Broken").count()) === 0,
      "and adds nothing to the library",
    );

    // One byte over the back end's 4 MiB limit.
    const big = join(data, "big.csv");
    writeFileSync(big, "x".repeat(4 * 1024 * 1024 + 1));
    const too_large = await import_files("Too Large", [big]);
    await too_large.getByText("big.csv is too large").waitFor(timeout);
    check(
      true,
      "a file over 4 MiB is refused with the back end's message, naming it",
    );
    await too_large.getByRole("button", { name: "Cancel" }).click();

    const harbor = await import_files("  Harbor Leagues ", [
      "harbor/programs.csv",
      "harbor/conferences.csv",
      "harbor/universe.json",
    ]);
    await harbor.waitFor({ state: "detached", ...timeout });
    await page.getByText("Harbor Leagues · 8 schools").waitFor(timeout);
    check(
      (await universe_row("Harbor Leagues").getAttribute("aria-selected")) ===
        "true",
      "an imported universe joins the library, selected, with a notice",
    );
    // Read, the notice is put away: it would lie over the shots to come.
    const dismiss = page
      .locator(".toasts")
      .getByRole("button", { name: "Dismiss" });
    while ((await dismiss.count()) > 0) await dismiss.first().click();
    await page.waitForFunction(
      () =>
        document
          .querySelector("[aria-label='League']")
          ?.textContent?.includes("Harbor Leagues"),
      null,
      timeout,
    );
    check(
      (await summary_value("Schools")) === "8" &&
        (await summary_value("Field")) === "8",
      "its 8 schools bring the field down to 8",
    );
    await tab("Rules");
    const sizes = await page
      .getByRole("group", { name: "Field", exact: true })
      .getByRole("button")
      .allTextContents();
    check(
      sizes.join(",") === "8",
      "the rules offer only the field sizes it can fill",
    );
    check(
      (await page.getByText("HS", { exact: true }).count()) === 1,
      "and name its rounds with the universe's own names",
    );
    await tab("Conferences");
    await screenshots("setup-conferences");
    await checkCuts(page, ".board-list", "League Setup's conference list");

    // Out through the chooser's Main Menu: the save is left closed.
    await tab("Universe");
    await universe_row("Fictional D1").click();
    await page.waitForFunction(
      () =>
        document
          .querySelector("[aria-label='League']")
          ?.textContent?.includes("310"),
      null,
      timeout,
    );
    await screenshots("setup-universe");
    await tab("Rules");
    await page
      .getByRole("group", { name: "Field", exact: true })
      .getByRole("button", { name: "64" })
      .click();
    check(
      (await summary_value("Field")) === "64",
      "the built-in universe can play a field of 64 again",
    );
    await screenshots("setup-rules");
    await page.getByLabel("Save name").fill("Walk Away");
    await page.getByRole("button", { name: "Start Game" }).click();
    await page
      .getByRole("heading", { name: "Choose a Program" })
      .waitFor(timeout);
    await page.getByRole("button", { name: "Main Menu" }).click();
    await new_game.waitFor(timeout);
    const closed = await callRaw(page, "league_rules");
    check(
      closed[0] !== 200 && JSON.parse(closed[1]) === "no save is open",
      "leaving the program chooser for the main menu closes the save",
    );

    // The built-in universe, start to the game shell.
    await new_game.click();
    await universe_row("Fictional D1").waitFor(timeout);
    await page.getByLabel("Save name").fill("Browser Ball");
    // Enter starts the game only once the chosen universe has loaded (Start
    // Game is disabled until then); on a busy machine that comes later.
    const start_game = page.getByRole("button", { name: "Start Game" });
    await until("Start Game to be ready", () => start_game.isEnabled());
    await page.getByLabel("Save name").press("Enter");
    await page
      .getByRole("heading", { name: "Choose a Program" })
      .waitFor(timeout);
    await page.getByText("310 programs").waitFor(timeout);
    check(
      true,
      "Start Game makes the save and Choose a Program lists its 310 programs",
    );
    await page
      .getByRole("complementary", { name: "Program preview" })
      .getByText("Facilities")
      .waitFor(timeout);
    await screenshots("choose-program");

    await page
      .getByRole("searchbox", { name: "Search schools" })
      .fill("eno river");
    await page.getByText("1 program", { exact: true }).waitFor(timeout);
    await page.getByRole("row", { name: /Eno River University/ }).click();
    const take_over = page.getByRole("button", {
      name: "Take Over Eno River University",
    });
    await take_over.waitFor(timeout);
    const preview = page.getByRole("complementary", {
      name: "Program preview",
    });
    await preview.getByText("Player Development Center").waitFor(timeout);
    check(
      (await preview.locator(".chooser-mini").first().locator("tr").count()) ===
        5,
      "the preview shows the program's facilities and five best players",
    );
    check(await take_over.isDisabled(), "Take Over waits for the coach's name");
    await page.getByLabel("First name").fill("Casey");
    await page.getByLabel("Last name").fill("Marlow");
    const nudge = async (name, key, times) => {
      const slider = page.getByRole("slider", { name });
      await slider.focus();
      for (let i = 0; i < times; i += 1) await slider.press(key);
    };
    await nudge("Recruiting", "ArrowRight", 6);
    check(await take_over.isDisabled(), "and for exactly 100 points");
    await nudge("Scouting", "ArrowLeft", 3);
    await nudge("Development", "ArrowLeft", 3);
    await page.getByText("0 to place").waitFor(timeout);
    await take_over.click();
    await page
      .locator(".team-block-school", { hasText: "Eno River University" })
      .waitFor(timeout);
    const state = JSON.parse((await callRaw(page, "game_state"))[1]);
    check(
      state.phase === "preseason" && state.user_program_id !== null,
      "taking over at 40/30/30 opens the game shell on the preseason with Eno River University in the sidebar",
    );
    check(
      (await page
        .locator(".cycle-list [aria-current='step']")
        .textContent()) === "Preseason",
      "the season cycle stands on the preseason",
    );
    const save_file = join(
      data,
      "com.quennel.tovranepellmaw",
      "saves",
      `${state.save_id}.sqlite`,
    );
    const sql = (statement) =>
      execFileSync(
        sqlitePath,
        ["-cmd", ".timeout 5000", save_file, statement],
        { encoding: "utf8" },
      ).trim();
    const coach = sql(
      `SELECT first_name, last_name, recruiting, scouting, development FROM coaches WHERE program_id = ${state.user_program_id} AND role = 'head'`,
    );
    check(
      coach === "Casey|Marlow|40|30|30",
      `the head coach is Casey Marlow at 40/30/30 (${coach})`,
    );

    // League rules: refused outside the offseason, and a bad value in the
    // offseason changes nothing.
    const rules = async () =>
      JSON.parse((await callRaw(page, "league_rules"))[1]);
    const set_rules = (value) =>
      callRaw(page, "set_league_rules", { rules: value });
    let answer = await set_rules({ field: 48 });
    check(
      answer[0] !== 200 &&
        JSON.parse(answer[1]) === "the league can change in the offseason",
      "set_league_rules in the preseason answers that the league changes in the offseason",
    );
    sql("UPDATE game SET phase = 'postseason_wrap' WHERE id = 1");
    answer = await set_rules({ field: 32, conference_weekends: 12 });
    check(answer[0] === 200, "in the season review the rules change");
    const before = await rules();
    check(
      before.field === 32 && before.conference_weekends === 12,
      "league_rules shows the change",
    );
    for (const [bad, message] of [
      [{ field: 48 }, "a field of 48 isn't supported"],
      [{ conference_weekends: 5 }, "conference weekends run 6–14"],
      [{ promotion: 4 }, "promotion moves at most 3 teams a tier"],
    ]) {
      answer = await set_rules({ ...before, ...bad });
      check(
        answer[0] !== 200 && JSON.parse(answer[1]) === message,
        `set_league_rules with ${JSON.stringify(bad)} answers "${message}"`,
      );
    }
    check(
      JSON.stringify(await rules()) === JSON.stringify(before),
      "and league_rules still shows the rules as they were",
    );
  },
  // The bridge draws its own key, as the desktop program does.
  { key: null, args: { sqlite3: "sqlite3" } },
);
