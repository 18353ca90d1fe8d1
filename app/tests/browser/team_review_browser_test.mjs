// Team Review in a real browser against the loopback bridge: a prepared save
// whose first season is closed opens the Season Review on Team Review, whose head,
// six standouts, "Against the field" tables and player tables show the
// closed season as `team_stats` and `team_ranks` answer it; the player
// tables switch group and detail like the Stats screen's. Screenshots at
// 1400x900 and 1024x680.
// Run: node team_review_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { bound, call, check, journey, openPrepared } from "./support.mjs";

const timeout = { timeout: bound(20000) };
const squash = (text) => text.replace(/\s+/g, " ").trim();
const tenth = (v) => (Math.abs(v) < 0.05 ? "0.0" : v.toFixed(1));
const ordinal = (n) => {
  const d = n % 10;
  if (n % 100 >= 11 && n % 100 <= 13) return `${n}th`;
  return `${n}${d === 1 ? "st" : d === 2 ? "nd" : d === 3 ? "rd" : "th"}`;
};
const shown_value = (kind, v) =>
  kind === "rate"
    ? v.toFixed(3).replace(/^(-?)0\./, "$1.")
    : kind === "per"
      ? v.toFixed(2)
      : String(Math.round(v));

await journey(
  "team-review",
  async ({ page, shootSizes, watcher }) => {
    const { state: closed, program } = await openPrepared(page);
    check(
      closed.phase === "postseason_wrap",
      "a first season closed by commands stands in the Season Review",
    );
    const stats = await call(page, "team_stats", { programId: program.id });
    const ranks = await call(page, "team_ranks", { programId: program.id });
    check(
      stats.batting.length > 0 && ranks.length === 14,
      `the closed season has ${stats.batting.length} batting lines and 14 ranks`,
    );

    await page
      .getByRole("heading", { name: "Team Review", level: 1 })
      .waitFor(timeout);
    await page.getByRole("region", { name: "Season" }).waitFor(timeout);
    check(
      (await page.getByRole("group", { name: "Mandate" }).count()) === 1,
      "the head shows the mandate",
    );

    // The six standouts: the highest WAR of both lists together.
    const lines = [
      ...stats.batting.map((l) => ({ ...l, kind: "batting" })),
      ...stats.pitching.map((l) => ({ ...l, kind: "pitching" })),
    ];
    const best = [...lines].sort((a, b) => b.war - a.war).slice(0, 6);
    const cards = page.locator(".tr-standout");
    await cards.first().waitFor(timeout);
    const names = await cards.evaluateAll((els) =>
      els.map((el) => el.getAttribute("aria-label")),
    );
    check(
      JSON.stringify(names) === JSON.stringify(best.map((l) => l.name)),
      `the standouts are the six best by WAR: ${names.join(", ")}`,
    );
    const wars = await cards
      .locator(".tr-standout-war .num")
      .evaluateAll((els) => els.map((el) => el.textContent));
    check(
      JSON.stringify(wars) === JSON.stringify(best.map((l) => tenth(l.war))),
      `with their WAR: ${wars.join(", ")}`,
    );

    // Against the field: one table per group with the answer's values.
    for (const [group, label] of [
      ["batting", "Batting"],
      ["pitching", "Pitching"],
      ["fielding", "Fielding"],
    ]) {
      const rows = ranks.filter((r) => r.group === group);
      const table = page.getByRole("table", {
        name: `${label} against the field`,
      });
      const heads = await table
        .getByRole("columnheader")
        .evaluateAll((els) =>
          els.map((el) => [
            el.textContent.replace(/[▴▾]/g, "").trim(),
            el.getAttribute("title"),
          ]),
        );
      check(
        JSON.stringify(heads) ===
          JSON.stringify([
            ["Stat", null],
            ["Team", null],
            ["Lg", "Average across every program"],
            ["Nat", `National rank, of ${rows[0].teams}`],
            ["Conf", `Conference rank, of ${rows[0].conference_teams}`],
          ]),
        `the ${group} table's columns and tooltips: ${heads.map((h) => h[0]).join(" ")}`,
      );
      const cells = await table
        .locator("tbody tr")
        .evaluateAll((trs) =>
          trs.map((tr) =>
            [...tr.querySelectorAll("td")].map((td) => td.textContent.trim()),
          ),
        );
      const want = rows.map((r) => [
        r.label,
        shown_value(r.kind, r.value),
        shown_value(r.kind, r.league),
        ordinal(r.national),
        ordinal(r.conference),
      ]);
      check(
        JSON.stringify(cells) === JSON.stringify(want),
        `the ${group} table shows ${rows.map((r) => r.key).join(", ")} as team_ranks answers them`,
      );
    }
    watcher.clean("Team Review");
    await shootSizes("team-review", { fits: true });

    // The players in the Stats screen's tables.
    const players = page.getByRole("table", { name: "Batting", exact: true });
    await players.scrollIntoViewIfNeeded();
    const first = await players
      .locator("tbody tr[data-key]")
      .first()
      .getAttribute("data-key");
    check(
      first === String(stats.batting[0].player_id),
      `"Players" opens on the batting lines, ${stats.batting[0].name} with the most plate appearances first`,
    );
    await shootSizes("team-review-players", { fits: true });
    const group = page.getByRole("group", { name: "Stat group" });
    await group.getByRole("button", { name: "Pitching" }).click();
    await page
      .getByRole("table", { name: "Pitching", exact: true })
      .waitFor(timeout);
    await page
      .getByRole("group", { name: "Stat detail" })
      .getByRole("button", { name: "Advanced" })
      .click();
    const fip = page
      .getByRole("table", { name: "Pitching", exact: true })
      .getByRole("columnheader", { name: /FIP/ });
    await fip.waitFor(timeout).catch(() => undefined);
    check(
      (await fip.isVisible()) &&
        (await group
          .getByRole("button", { name: "Pitching" })
          .getAttribute("aria-pressed")) === "true" &&
        (await page
          .getByRole("group", { name: "Stat detail" })
          .getByRole("button", { name: "Advanced" })
          .getAttribute("aria-pressed")) === "true",
      "the switches open the advanced pitching table",
    );
    await group.getByRole("button", { name: "Fielding" }).click();
    await page
      .getByRole("table", { name: "Fielding", exact: true })
      .waitFor(timeout);
    check(
      (await page.getByRole("group", { name: "Stat detail" }).count()) === 0,
      "and the fielding table, without the detail switch",
    );
    await shootSizes("team-review-fielding", { fits: true });
    watcher.clean("Team Review's players");
  },
  { saves: ["first-season-closed"] },
);
