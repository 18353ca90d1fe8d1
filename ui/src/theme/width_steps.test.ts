import { afterEach, describe, expect, it, vi } from "vitest";
import { UI_SCALE_EVENT } from "./scale";
import { narrow_steps, watch_page_steps } from "./width_steps";

describe("the steps a width is at", () => {
  it.each<[string, number, string]>([
    ["a page wider than every step", 1441, ""],
    ["1400x900 at 100 %", 1400, "1440"],
    ["a step's own width counts as under it", 1180, "1440 1360 1240 1200 1180"],
    ["a fraction over a step is over it", 1180.4, "1440 1360 1240 1200"],
    ["1400x900 at 130 %", 1400 / 1.3, "1440 1360 1240 1200 1180 1140 1100"],
    ["1152x680 at 115 %", 1152 / 1.15, "1440 1360 1240 1200 1180 1140 1100 1020"],
    ["1024x680 at 130 %", 1024 / 1.3, "1440 1360 1240 1200 1180 1140 1100 1020 980 960 900"],
    ["a page not laid out yet", 0, ""],
    ["a width that is not a number", Number.NaN, ""],
  ])("%s", (_, width, steps) => {
    expect(narrow_steps(width)).toBe(steps);
  });

  it("takes a part's own steps", () => {
    expect(narrow_steps(580, [600, 520])).toBe("600");
  });
});

describe("the root's marks", () => {
  const root = document.documentElement;
  let stop = () => {};
  const size = (width: number, height: number) => {
    Object.defineProperty(window, "innerWidth", { value: width, configurable: true });
    Object.defineProperty(window, "innerHeight", { value: height, configurable: true });
  };
  afterEach(() => {
    stop();
    root.style.removeProperty("zoom");
    size(1024, 768);
  });

  // The desktop view's zoom shrinks the window's width in the page's pixels;
  // a browser's zoom of the root leaves it as the window's.
  it.each<[string, number, number, string | null]>([
    ["the desktop view at 130 % on 1400x900", 1077, 692, null],
    ["a browser at 130 % on 1400x900", 1400, 900, "1.3"],
  ])("are alike in %s", (_, width, height, zoom) => {
    size(width, height);
    if (zoom) root.style.setProperty("zoom", zoom);
    stop = watch_page_steps();
    expect(root.dataset.narrow).toBe("1440 1360 1240 1200 1180 1140 1100");
    expect(root.dataset.short).toBe("940 720");
  });

  it("follow the window as it is resized", () => {
    size(1400, 900);
    stop = watch_page_steps();
    expect(root.dataset.narrow).toBe("1440");
    expect(root.dataset.short).toBe("940");
    size(1024, 680);
    window.dispatchEvent(new Event("resize"));
    expect(root.dataset.narrow).toBe("1440 1360 1240 1200 1180 1140 1100");
    expect(root.dataset.short).toBe("940 720");
  });

  // The desktop view takes its zoom a moment after the scale is set, with
  // no event the page sees.
  // The window applies the saved scale as it starts: a zoom with no scale
  // set in the page, and a width every reader must take.
  it("follow a zoom that comes with no scale event", () => {
    vi.useFakeTimers({ toFake: ["setInterval"] });
    try {
      size(1400, 900);
      stop = watch_page_steps();
      const heard = vi.fn();
      window.addEventListener("resize", heard);
      size(1217, 783);
      vi.advanceTimersByTime(250);
      expect(root.dataset.narrow).toBe("1440 1360 1240");
      expect(heard).toHaveBeenCalledTimes(1);
      vi.advanceTimersByTime(1000);
      expect(heard).toHaveBeenCalledTimes(1);
      window.removeEventListener("resize", heard);
    } finally {
      vi.useRealTimers();
    }
  });

  it("follow the desktop view's zoom that arrives after the scale", async () => {
    size(1400, 900);
    stop = watch_page_steps();
    window.dispatchEvent(new Event(UI_SCALE_EVENT));
    await new Promise((done) => setTimeout(done, 50));
    size(1077, 692);
    await new Promise((done) => setTimeout(done, 200));
    expect(root.dataset.narrow).toBe("1440 1360 1240 1200 1180 1140 1100");
  });

  // On a busy machine the zoom can land seconds after the scale was set.
  it("follow a zoom that lands late, then look at the width only four times a second", () => {
    vi.useFakeTimers({ toFake: ["requestAnimationFrame", "performance", "setTimeout", "setInterval"] });
    try {
      size(1400, 900);
      stop = watch_page_steps();
      window.dispatchEvent(new Event(UI_SCALE_EVENT));
      vi.advanceTimersByTime(6000);
      expect(root.dataset.narrow).toBe("1440");
      size(1077, 692);
      vi.advanceTimersByTime(100);
      expect(root.dataset.narrow).toBe("1440 1360 1240 1200 1180 1140 1100");
      // Settled: a later change of width without an event waits for the
      // next look, however long after.
      vi.advanceTimersByTime(60000);
      size(1400, 900);
      vi.advanceTimersByTime(100);
      expect(root.dataset.narrow).toBe("1440 1360 1240 1200 1180 1140 1100");
      vi.advanceTimersByTime(250);
      expect(root.dataset.narrow).toBe("1440");
    } finally {
      vi.useRealTimers();
    }
  });

  it("mark a part that lays out by its own width as it comes", async () => {
    size(1400, 900);
    stop = watch_page_steps();
    expect(root.dataset.box).toBe("");
    const table = document.createElement("div");
    table.className = "data-table";
    Object.defineProperty(table, "clientWidth", { value: 610 });
    document.body.append(table);
    await new Promise((done) => setTimeout(done, 0));
    expect(table.dataset.box).toBe("1060 1000 960 900 800 720 640 620");
    table.remove();
  });
});
