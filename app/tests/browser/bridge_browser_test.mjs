// The interface in a real browser against the loopback bridge: the page
// loads from the packed files with the main menu, a call without the key is
// refused, a save made by the back end shows in the menu under Continue and
// Load and is deleted from its preview, a setting changed in the dialog
// survives a restart of the bridge, a folder nothing can open is named by its
// path, the UI scale keeps its step across a reload, and Quit ends the bridge.
// Run: node bridge_browser_test.mjs <tovrane-bridge> <screenshot folder> [chromium]
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  bound,
  callRaw,
  check,
  journey,
  leavePage,
  until,
} from "./support.mjs";

// The bridge finds an opener that, like one on a machine without a desktop,
// cannot show a folder: no file manager ever opens during the journey.
const opener = mkdtempSync(join(tmpdir(), "tovrane-opener-"));
writeFileSync(join(opener, "xdg-open"), "#!/bin/sh\nexit 3\n", { mode: 0o755 });
process.env.PATH = `${opener}:${process.env.PATH}`;
process.on("exit", () => rmSync(opener, { recursive: true, force: true }));

// A fixed key holding a percent escape: it must reach the bridge exactly.
const testKey = "%41%2f+0123456789.-:+=^!/*?&<>()[]{}@%$#abcXYZ";

async function within(promise, ms, what) {
  let timer;
  const late = new Promise(
    (_, reject) =>
      (timer = setTimeout(
        () => reject(new Error(`${what} took over ${ms} ms`)),
        ms,
      )),
  );
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

const menu_ready = (page) =>
  page
    .getByRole("button", { name: "New Game" })
    .waitFor({ timeout: bound(15000) });
const region = (page, name) => page.getByRole("region", { name, exact: true });

await journey(
  "bridge",
  async ({ page, browser, restart, data, shootSizes, ...started }) => {
    let { bridge, url } = started;
    await menu_ready(page);
    check(
      !page.url().includes("#key="),
      "the key is gone from the address bar",
    );

    const answer = await callRaw(page, "app_info");
    check(
      answer[0] === 200 && answer[1] === '{"version":"0.4.1","steam":false}',
      'app_info answers {"version":"0.4.1","steam":false} to the exact key',
    );
    const refused = await page.evaluate(async () => {
      const res = await fetch("/invoke", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ command: "app_info", args: {} }),
      });
      return res.status;
    });
    check(refused === 403, "a call without the key is refused");

    // No saves yet.
    check(
      (await region(page, "Continue").count()) === 0,
      "with no saves the menu offers nothing to continue",
    );
    check(
      (await region(page, "Load").count()) === 0,
      "with no saves there is no Load section",
    );
    const new_game = page.getByRole("button", { name: "New Game" });
    check(
      (await new_game.getAttribute("class")).includes("btn-primary"),
      "with no saves New Game is the primary button",
    );

    // A save made by the back end appears once the menu is shown again.
    const created = await callRaw(page, "create_save", {
      name: "Spring Ball",
      universe: null,
      rules: null,
    });
    check(
      created[0] === 200 && JSON.parse(created[1]).save_id === "spring-ball",
      "create_save makes a save",
    );
    await callRaw(page, "close_save");
    await leavePage(page, () => page.reload());
    await menu_ready(page);
    const continued = region(page, "Continue");
    await continued.waitFor({ timeout: bound(15000) });
    check(
      (await continued.textContent()).includes("Spring Ball"),
      "the new save is offered under Continue",
    );
    check(
      (await region(page, "Load")
        .getByRole("button", { name: /Spring Ball/ })
        .count()) === 1,
      "and listed under Load",
    );
    check(
      !(await new_game.getAttribute("class")).includes("btn-primary"),
      "with a save to continue New Game steps back",
    );

    // Deleted from its preview, after asking.
    await region(page, "Load")
      .getByRole("button", { name: /Spring Ball/ })
      .click();
    const preview = region(page, "Save preview");
    check(
      (await preview.textContent()).includes("Not chosen yet"),
      "the preview shows the save without a program",
    );
    await preview.getByRole("button", { name: "Delete save" }).click();
    const dialog = page.getByRole("dialog", { name: "Delete save" });
    check(
      (await dialog.textContent()).includes("Delete “Spring Ball”?"),
      "deleting asks first, naming the save",
    );
    await dialog.getByRole("button", { name: "Delete save" }).click();
    await dialog.waitFor({ state: "detached", timeout: bound(15000) });
    check(
      (await region(page, "Load").count()) === 0 &&
        (await region(page, "Continue").count()) === 0,
      "the deleted save leaves the menu",
    );
    check(
      JSON.parse((await callRaw(page, "list_saves"))[1]).length === 0,
      "and the saves folder",
    );

    // A setting survives a restart of the bridge.
    await page.getByRole("button", { name: "Settings" }).click();
    const settings = page.getByRole("dialog", { name: "Settings" });
    await settings
      .getByText("Tovrane Pellmaw 0.4.1")
      .waitFor({ timeout: bound(15000) });
    const motion = settings
      .getByRole("group", { name: "Reduce motion" })
      .getByRole("switch");
    check(
      (await motion.getAttribute("aria-checked")) === "false",
      "the settings dialog shows the version, and reduced motion off",
    );
    await motion.click();
    await page.waitForFunction(
      () => document.documentElement.getAttribute("data-motion") === "reduce",
      null,
      { timeout: bound(15000) },
    );
    check(
      (await motion.textContent()).includes("On"),
      "switching reduced motion on applies it at once",
    );
    await settings.getByRole("button", { name: "Open Saves Folder" }).click();
    const where = settings.getByRole("status");
    await where.waitFor({ timeout: bound(15000) });
    check(
      (await where.textContent()).endsWith(
        join(data, "com.quennel.tovranepellmaw", "saves"),
      ) && (await settings.locator(".error-line").count()) === 0,
      "a saves folder nothing can open is named by its path, without an error",
    );
    await shootSizes("settings-folder");
    await page.keyboard.press("Escape");

    bridge.kill();
    await within(bridge.exited, bound(10000), "stopping the bridge");
    ({ bridge, url } = await restart());
    await page.goto(url);
    await menu_ready(page);
    await page.waitForFunction(
      () => document.documentElement.getAttribute("data-motion") === "reduce",
      null,
      { timeout: bound(15000) },
    );
    await page.getByRole("button", { name: "Settings" }).click();
    await page.waitForFunction(
      () =>
        document
          .querySelector(
            "[role=group][aria-label='Reduce motion'] [role=switch]",
          )
          ?.getAttribute("aria-checked") === "true",
      null,
      { timeout: bound(15000) },
    );
    check(true, "after a restart of the bridge reduced motion is still on");
    await page.keyboard.press("Escape");

    // The UI scale keeps its step, and the page stays exactly the window's size.
    await page.getByRole("button", { name: "Larger" }).click();
    await page
      .getByRole("button", { name: "115%" })
      .waitFor({ timeout: bound(5000) });
    check(
      (await page.evaluate(() => localStorage.getItem("tovrane.uiScale"))) ===
        "1.15",
      "the UI scale control steps up and keeps its step",
    );
    const fits = () =>
      page.evaluate(() => [
        document.documentElement.scrollHeight,
        document.documentElement.scrollWidth,
        window.innerHeight,
        window.innerWidth,
      ]);
    for (const [button, label] of [
      ["Larger", "largest"],
      ["Smaller", "smallest"],
    ]) {
      const control = page.getByRole("button", { name: button });
      // Each press waits for the one before it to have taken.
      while (await control.isEnabled()) {
        const before = await page.evaluate(
          () =>
            document.documentElement.style.cssText +
            document.documentElement.className,
        );
        await control.click();
        await until(
          "the scale to change",
          async () =>
            (await page.evaluate(
              () =>
                document.documentElement.style.cssText +
                document.documentElement.className,
            )) !== before || !(await control.isEnabled()),
        ).catch(() => undefined);
      }
      // The scale settles over a few frames; a page that stays too tall still fails.
      await page
        .waitForFunction(
          () => document.documentElement.scrollHeight === window.innerHeight,
          null,
          { timeout: bound(3000) },
        )
        .catch(() => {});
      const [height, width, innerHeight, innerWidth] = await fits();
      check(
        height === innerHeight && width <= innerWidth,
        `at the ${label} UI scale the document is exactly as tall as the window (${height} of ${innerHeight})`,
      );
    }
    await page.getByRole("button", { name: "Larger" }).click();
    await leavePage(page, () => page.reload());
    await menu_ready(page);
    check(
      (await page.getByRole("button", { name: "100%" }).count()) === 1,
      "a reload keeps the key, the back end and the scale",
    );

    const other = await browser.newPage();
    const response = await other.goto(
      `${new URL(url).origin.replace("127.0.0.1", "localhost")}/`,
    );
    check(response.status() === 200, "the page also opens as localhost");

    const bare = await browser.newPage();
    await bare.goto(`${new URL(url).origin}/`);
    await bare
      .getByRole("heading", { name: "This page can't reach the game" })
      .waitFor({ timeout: bound(15000) });
    const explained = await bare.locator(".no-key").textContent();
    check(
      explained.includes("scripts/run") && !explained.includes("Retry"),
      "the bare address explains how to reach the game",
    );

    await page.getByRole("button", { name: "Quit" }).click();
    const code = await within(bridge.exited, bound(10000), "quitting");
    check(code === 0, "Quit ends the bridge with exit code 0");
  },
  { key: testKey },
);
