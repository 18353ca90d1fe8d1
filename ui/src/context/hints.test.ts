import { afterEach, describe, expect, it } from "vitest";
import { gameday_speed, hint_for, set_hints, GAMEDAY_SPEED_KEY } from "./hints";

afterEach(() => localStorage.clear());

describe("hints", () => {
  it("greet each phase once, and never a phase without one", () => {
    expect(hint_for("preseason")?.title).toBe("Preseason");
    expect(hint_for("preseason")).toBeNull();
    expect(hint_for("regular_season")?.text).toBe("Sim by the week, or Play Next Game to manage one yourself.");
    expect(hint_for("postseason")).toBeNull();
    expect(localStorage.getItem("hints.seen.preseason")).toBe("1");
  });

  it("stay quiet while off, and all show again once switched back on", () => {
    hint_for("preseason");
    set_hints(false);
    expect(localStorage.getItem("hints.off")).toBe("1");
    expect(hint_for("regular_season")).toBeNull();
    set_hints(true);
    expect(hint_for("preseason")?.title).toBe("Preseason");
    expect(hint_for("regular_season")?.title).toBe("Regular season");
  });
});

describe("gameday_speed", () => {
  it.each([
    ["fast", "fast"],
    ["instant", "instant"],
    ["turbo", "normal"],
    [null, "normal"],
  ])("stored %s reads %s", (stored, speed) => {
    if (stored !== null) localStorage.setItem(GAMEDAY_SPEED_KEY, stored);
    expect(gameday_speed()).toBe(speed);
  });
});
