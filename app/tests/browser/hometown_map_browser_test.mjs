// The hometown map in a real browser against the loopback bridge: a save
// made by commands plays its first season and closes it; History →
// Hometowns draws the user's program's towns with a tip on hover, and
// Roster → Map draws the current players, a click on a dot showing one of
// them in the detail pane. Screenshots of both at 1400x900 and 1024x680 land
// in the given folder.
// Run: node hometown_map_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  check,
  journey,
  nav,
  openPrepared,
  SIZES,
  until,
} from "./support.mjs";

await journey(
  "hometown-map",
  async ({ page, shoot, shootSizes, watcher }) => {
    const {
      state: { year },
      program,
    } = await openPrepared(page);
    const map = await call(page, "hometown_map", { programId: program.id });
    const current = map.players.filter((p) => p.current);
    check(
      current.length > 20 &&
        map.players.every((p) => p.current || p.first_year !== null),
      `the map holds the ${current.length} current players and those who played here`,
    );
    check(
      map.players.some((p) => p.first_year === year && p.last_year === year),
      `the closed season ${year} is in the players' years`,
    );

    await nav(page, "History").click();
    await page
      .getByRole("heading", { name: "History", level: 1 })
      .waitFor({ timeout: bound(15000) });
    await page
      .getByRole("group", { name: "History view" })
      .getByRole("button", { name: "Hometowns" })
      .click();
    const drawing = page.getByRole("img", {
      name: `Hometowns of ${map.players.length} ${program.school} players`,
    });
    await drawing.waitFor({ timeout: bound(15000) });
    const dots = drawing.locator("circle.map-town");
    const towns = new Set(
      map.players.map((p) => `${p.hometown}, ${p.home_state}`),
    );
    check(
      (await dots.count()) > 5 && (await dots.count()) <= towns.size,
      `History → Hometowns draws ${await dots.count()} dots for ${towns.size} hometowns`,
    );
    check(
      (await page.locator(".map-land").getAttribute("d")).length > 1000,
      "the nation's outline is drawn",
    );
    check(
      (await page
        .getByRole("list", { name: "Players by state" })
        .getByRole("listitem")
        .count()) > 0,
      "the players are listed by state",
    );

    // A dot is hovered at its centre, so it must be one nothing else (the
    // campus pennant, a larger town) covers there; the last such is the
    // smallest, drawn on top of the rest.
    const hoverTown = async () => {
      await page.mouse.move(0, 0);
      await dots.nth(await uncovered(dots)).hover();
    };
    await hoverTown();
    const tip = page.getByRole("tooltip");
    await tip.waitFor({ timeout: bound(5000) });
    const head = await tip.locator(".map-tip-head").textContent();
    check(
      /, [A-Z]{2}[\d,]+ mi$/.test(head),
      `hovering a dot shows its town and miles (${head})`,
    );
    check(
      (await tip.locator(".map-tip-line").count()) >= 1,
      "the tip lists the town's players",
    );
    await shootSizes("hometowns-history", { fits: true });
    // The tip as it stands over the map at each size.
    for (const size of SIZES) {
      await page.setViewportSize(size);
      await hoverTown();
      await tip.waitFor({ timeout: bound(5000) });
      await shoot(`hometowns-tip-${size.width}x${size.height}`);
    }
    await page.setViewportSize(SIZES[0]);
    watcher.clean("history hometowns");

    await nav(page, "Roster").click();
    await page
      .getByRole("heading", { name: "Roster" })
      .waitFor({ timeout: bound(15000) });
    await page
      .getByRole("group", { name: "Roster view" })
      .getByRole("button", { name: "Map" })
      .click();
    const roster = page.getByRole("img", {
      name: `Hometowns of ${current.length} ${program.school} players`,
    });
    await roster.waitFor({ timeout: bound(15000) });
    check(
      await page.getByText("Prestige", { exact: true }).isVisible(),
      "the Map view leads with the prestige tile",
    );
    const rosterDots = roster.locator("circle.map-town");
    const pick = rosterDots.nth(await uncovered(rosterDots));
    const town = await pick.getAttribute("data-town");
    await pick.click({ force: true });
    const names = current
      .filter((p) => `${p.hometown}, ${p.home_state}` === town)
      .map((p) => `${p.first_name} ${p.last_name}`);
    const pane = page.locator(".detail-pane");
    let shown = "";
    await until("the detail pane to show the town's player", async () => {
      shown = (await pane.textContent().catch(() => "")) ?? "";
      return names.some((n) => shown.includes(n));
    }).catch(() => undefined);
    check(
      names.some((n) => shown.includes(n)),
      `a click on ${town} shows one of its players in the detail pane (${names.join(", ")})`,
    );
    await shootSizes("hometowns-roster", { fits: true });
    watcher.clean("roster map");
  },
  { saves: ["first-season-closed"] },
);

// The last of the dots that nothing else (the campus pennant, a larger town)
// covers at its centre, where the pointer lands.
async function uncovered(dots) {
  const index = await dots.evaluateAll((els) =>
    els.findLastIndex((el) => {
      const r = el.getBoundingClientRect();
      return (
        document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === el
      );
    }),
  );
  check(index >= 0, "some town's dot lies uncovered");
  return index;
}
