// The screens with name columns in a real browser against the loopback
// bridge, on the worst case for them: a save whose schools, nicknames,
// coaches and players carry the longest names the league and the world's
// tables can draw (prepared once per build), a week into its regular season.
// Each screen passes the layout check at 100% and 130% on both window sizes;
// the screenshots land in the given folder.
// Run: node longest_names_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import {
  bound,
  call,
  callsAnswered,
  check,
  journey,
  nav,
  openPrepared,
} from "./support.mjs";
import { checkCuts } from "./cuts.mjs";

// Where a school's link sits in a box that cuts it.
const CUT_CHECKED = ["Schedule", "Leaderboards"];

const SCREENS = [
  "Home",
  "Schedule",
  "Roster",
  "Lineup",
  "Stats",
  "Scoreboard",
  "Standings",
  "Rankings",
  "Leaderboards",
];

await journey(
  "longest-names",
  async ({ page, shootSizes, watcher }) => {
    const { state, program } = await openPrepared(page);
    const programs = await call(page, "list_programs");
    check(
      state.phase === "regular_season" &&
        programs.every((p) => p.school.length <= program.school.length),
      `the save is in its regular season at the longest school, ${program.school}`,
    );
    for (const screen of SCREENS) {
      await nav(page, screen).click({ timeout: bound(15000) });
      await page.waitForFunction(
        (name) =>
          [...document.querySelectorAll('nav [aria-current="page"]')].some(
            (e) => e.textContent.trim() === name,
          ) && !document.querySelector(".skeleton"),
        screen,
        { timeout: bound(15000) },
      );
      await callsAnswered(page);
      await shootSizes(`longest-${screen.toLowerCase()}`, { fits: true });
      if (CUT_CHECKED.includes(screen))
        await checkCuts(page, ".frame-body", screen);
      watcher.clean(screen);
    }
  },
  { saves: ["longest-names"] },
);
