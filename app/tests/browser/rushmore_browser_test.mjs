// Mount Rushmore in a real browser against the loopback bridge: a save whose
// seasons the command runner closed one after another (the sqlite3 shell
// moving each recruiting on to its signing) until the close carved faces,
// prepared once per build (prepared_saves.mjs). The
// Team Review and the National Review show what was carved; History's
// Rushmore view shows the nation's and a conference's mountains without edit
// buttons, and on the user's school a face is picked through the dialog,
// shows "Coach's pick" and is reset; Program History opens with the compact
// mountain. Screenshots at 1400x900 and 1024x680 land in the given folder.
// Run: node rushmore_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  journey,
  nav,
  openPrepared,
  openSave,
} from "./support.mjs";

const timeout = { timeout: bound(30000) };

const edit_buttons = (page) =>
  page
    .locator(".rm-mountain")
    .getByRole("button", { name: /^(Pick|Replace|Reset)$/ });
const face = (page, slot) =>
  page.getByRole("article", { name: `Face ${slot}` });

await journey(
  "rushmore",
  async ({ page, shootSizes, watcher }) => {
    // Seasons closed by the runner until a close carved faces on the
    // nation's mountain and on the user's school; the save stands in that
    // Season Review.
    const { state, program } = await openPrepared(page);
    check(
      state.phase === "postseason_wrap",
      `the ${state.year} season is closed into the Season Review`,
    );
    const carvings = await call(page, "rushmore_carvings", {
      year: state.year,
    });
    check(
      carvings.some((c) => c.scope !== "program") &&
        carvings.some(
          (c) => c.scope === "program" || c.face.program_id === program.id,
        ),
      "the close carved faces for the nation and for the user's school",
    );
    const national_cards = carvings.filter((c) => c.scope !== "program");
    const team_players = new Set(
      carvings
        .filter(
          (c) => c.scope === "program" || c.face.program_id === program.id,
        )
        .map((c) => c.face.player_id),
    );
    check(
      true,
      `${state.year} carves ${carvings.length} faces: ${national_cards.length} beyond the schools, ${team_players.size} players of ${program.school}`,
    );
    await openSave(page);

    // The carved section on both reviews.
    const carved = page.locator("section.section", {
      has: page.locator(".eyebrow", { hasText: /^Carved · Mount Rushmore$/ }),
    });
    await nav(page, "Team Review").click();
    await carved.waitFor(timeout);
    check(
      (await carved.locator("article").count()) === team_players.size,
      `the Team Review shows one card for each of the ${team_players.size} players`,
    );
    await carved.scrollIntoViewIfNeeded();
    await shootSizes("team-review-carved", { fits: true });
    await nav(page, "National Review").click();
    await page
      .getByRole("heading", { name: "National Review" })
      .waitFor(timeout);
    await carved.waitFor(timeout);
    check(
      (await carved.locator("article").count()) === national_cards.length,
      `the National Review shows the ${national_cards.length} carvings beyond the schools`,
    );
    await carved.scrollIntoViewIfNeeded();
    await shootSizes("national-review-carved", { fits: true });
    watcher.clean("reviews");

    // History's Rushmore view: the nation's mountain.
    await nav(page, "History").click();
    await page
      .getByRole("heading", { name: "History", level: 1 })
      .waitFor(timeout);
    await page
      .getByRole("group", { name: "History view" })
      .getByRole("button", { name: "Rushmore" })
      .click();
    const national = await call(page, "rushmore", {
      scope: { kind: "national" },
    });
    await page.getByText("National · Mount Rushmore").waitFor(timeout);
    await face(page, 4).waitFor(timeout);
    for (const [i, f] of national.faces.entries())
      check(
        (await face(page, i + 1).textContent()).includes(
          f.name.split(" ").at(-1),
        ),
        `the nation's face ${i + 1} is ${f.name}`,
      );
    check(
      (await edit_buttons(page).count()) === 0,
      "the nation's mountain has no edit buttons",
    );
    await shootSizes("rushmore-national", { fits: true });

    // A conference's.
    const mountain = page.getByRole("group", { name: "Mountain" });
    await mountain.getByRole("button", { name: "Conference" }).click();
    await page
      .locator(".section-head .eyebrow", { hasText: / · Mount Rushmore$/ })
      .filter({ hasNotText: "National" })
      .waitFor(timeout);
    await face(page, 4).waitFor(timeout);
    check(
      (await edit_buttons(page).count()) === 0,
      "a conference's mountain has no edit buttons",
    );
    await shootSizes("rushmore-conference", { fits: true });

    // The user's school: a pick through the dialog, then a reset.
    await mountain.getByRole("button", { name: "Program" }).click();
    await page.getByText(`${program.school} · Mount Rushmore`).waitFor(timeout);
    const before = await call(page, "rushmore", {
      scope: { kind: "program", id: program.id },
    });
    check(before.editable, "the user's school is editable while he coaches it");
    await page
      .locator(".rm-mountain")
      .getByRole("button", { name: /^(Pick|Replace)$/ })
      .first()
      .waitFor(timeout);
    await shootSizes("rushmore-program", { fits: true });
    const vacant = before.faces.length < 4;
    const opener = page
      .locator(".rm-mountain")
      .getByRole("button", { name: vacant ? "Pick" : "Replace" })
      .first();
    await opener.click();
    const dialog = page.getByRole("dialog", { name: "Pick a face" });
    await dialog.waitFor(timeout);
    const candidates = (await call(page, "rushmore_candidates")).filter(
      (c) => !before.faces.some((f) => f.player_id === c.player_id),
    );
    check(
      candidates.length > 0,
      `the school has ${candidates.length} finished careers off its mountain`,
    );
    await dialog.getByText(`${candidates.length} eligible`).waitFor(timeout);
    const chosen = candidates[0];
    // The search ignores case and surrounding blanks; namesakes stay in.
    const namesakes = candidates.filter((c) =>
      c.name.toLowerCase().includes(chosen.name.toLowerCase()),
    ).length;
    await dialog
      .getByRole("searchbox", { name: "Player" })
      .fill(`  ${chosen.name.toUpperCase()} `);
    await dialog
      .getByText(`${namesakes} eligible`, { exact: true })
      .waitFor(timeout);
    await shootSizes("rushmore-pick-dialog", { fits: true });
    await dialog
      .getByRole("button", { name: "Carve", exact: true })
      .first()
      .click();
    await dialog.waitFor({ state: "detached", ...timeout });
    await page
      .getByText(/^Coach's pick · /)
      .first()
      .waitFor(timeout);
    const after = await call(page, "rushmore", {
      scope: { kind: "program", id: program.id },
    });
    const picked = after.faces.find((f) => f.picked_by !== null);
    check(
      picked !== undefined && picked.player_id === chosen.player_id,
      `${chosen.name} is carved as the coach's pick`,
    );
    await shootSizes("rushmore-picked", { fits: true });
    await page
      .locator(".rm-mountain")
      .getByRole("button", { name: "Reset" })
      .click();
    await page
      .locator(".rm-face-foot", { hasText: /^Coach's pick/ })
      .waitFor({ state: "detached", ...timeout });
    const reset = await call(page, "rushmore", {
      scope: { kind: "program", id: program.id },
    });
    check(
      reset.faces.every((f) => f.picked_by === null),
      "Reset takes the pick back",
    );
    watcher.clean("Rushmore view");

    // The compact mountain at the head of Program History.
    if (reset.faces.length > 0) {
      await page
        .getByRole("group", { name: "History view" })
        .getByRole("button", { name: "Program History" })
        .click();
      await page.locator(".rm-compact-row").waitFor(timeout);
      check(
        (await page.locator(".rm-compact-row > .rm-compact").count()) === 4,
        "Program History opens with the school's four compact slots",
      );
      await shootSizes("program-history-mountain", { fits: true });
      watcher.clean("Program History");
    }
  },
  { saves: ["rushmore-carved"] },
);
