import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../api/client";
import {
  as_ui_scale,
  getUiScale,
  layout_width,
  setUiScale,
  stepped_scale,
  UI_SCALE_EVENT,
  UI_SCALE_KEY,
  UiScaleControl,
  useLayoutWidth,
  useZoomKeys,
  zoom_step_for,
  type UiScale,
} from "./scale";

// Each test starts from a fresh module so the page-wide scale is unset.
async function fresh() {
  vi.resetModules();
  return import("./scale");
}

beforeEach(() => {
  localStorage.clear();
  document.documentElement.style.removeProperty("zoom");
  setTransport({ call: () => Promise.resolve(null) });
});
afterEach(() => {
  vi.restoreAllMocks();
  setTransport(null);
});

describe("reading the stored scale", () => {
  it.each<[string | null, UiScale]>([
    ["1.15", 1.15],
    ["0.9", 0.9],
    ["1.3", 1.3],
    ["1.2", 1],
    ["2", 1],
    ["", 1],
    ["big", 1],
    [null, 1],
  ])("%j reads as %s", (stored, scale) => {
    expect(as_ui_scale(stored)).toBe(scale);
  });

  it("reads 1 when storage can't be read", async () => {
    const m = await fresh();
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(m.getUiScale()).toBe(1);
  });
});

describe("stepping", () => {
  it.each<[UiScale, -1 | 0 | 1, UiScale]>([
    [1, 1, 1.15],
    [1.15, 1, 1.3],
    [1.3, 1, 1.3],
    [1, -1, 0.9],
    [0.9, -1, 0.9],
    [1.3, 0, 1],
    [0.9, 0, 1],
  ])("from %s by %s gives %s", (from, step, to) => {
    expect(stepped_scale(from, step)).toBe(to);
  });
});

describe("setting the scale", () => {
  it("stores, zooms the page and announces the change", () => {
    const heard = vi.fn();
    window.addEventListener(UI_SCALE_EVENT, heard);
    setUiScale(1.15);
    window.removeEventListener(UI_SCALE_EVENT, heard);
    expect(localStorage.getItem(UI_SCALE_KEY)).toBe("1.15");
    expect(document.documentElement.style.getPropertyValue("zoom")).toBe("1.15");
    expect(heard).toHaveBeenCalledTimes(1);
    expect(getUiScale()).toBe(1.15);
  });

  it("keeps the scale for this run when storage refuses the write", async () => {
    const m = await fresh();
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("full");
    });
    m.setUiScale(1.3);
    expect(m.getUiScale()).toBe(1.3);
  });

  it("uses the desktop view's zoom when the host has one", async () => {
    const setZoom = vi.fn(() => Promise.resolve());
    setTransport({ call: () => Promise.resolve(null), setZoom });
    setUiScale(0.9);
    await vi.waitFor(() => expect(setZoom).toHaveBeenCalledWith(0.9));
    expect(document.documentElement.style.getPropertyValue("zoom")).toBe("");
  });
});

describe("the width the page lays out in", () => {
  // The desktop view's zoom is already in the window's width; a plain
  // browser's zoom of the root is not.
  it.each<[string, number, UiScale | null, number]>([
    ["a plain browser at 130 %", 1400, 1.3, 1400 / 1.3],
    ["a plain browser at 115 % on the smallest window", 1024, 1.15, 1024 / 1.15],
    ["a plain browser at 100 %", 1024, 1, 1024],
    ["the desktop view at 130 %", 788, null, 788],
  ])("%s", (_, inner, zoom, width) => {
    vi.spyOn(window, "innerWidth", "get").mockReturnValue(inner);
    if (zoom !== null) setUiScale(zoom);
    expect(layout_width()).toBeCloseTo(width, 6);
  });

  it("follows a change of scale", () => {
    vi.spyOn(window, "innerWidth", "get").mockReturnValue(1300);
    function Width() {
      return <span>{Math.round(useLayoutWidth())}</span>;
    }
    render(<Width />);
    expect(screen.getByText("1300")).toBeTruthy();
    act(() => setUiScale(1.3));
    expect(screen.getByText("1000")).toBeTruthy();
  });
});

describe("zoom keys", () => {
  it.each<[Partial<KeyboardEvent>, -1 | 0 | 1 | null]>([
    [{ key: "=", ctrlKey: true }, 1],
    [{ key: "+", ctrlKey: true }, 1],
    [{ key: "-", metaKey: true }, -1],
    [{ key: "0", ctrlKey: true }, 0],
    [{ key: "0", ctrlKey: true, altKey: true }, null],
    [{ key: "=" }, null],
    [{ key: "a", ctrlKey: true }, null],
  ])("%j steps by %s", (event, step) => {
    expect(zoom_step_for({ key: "", ctrlKey: false, metaKey: false, altKey: false, ...event })).toBe(step);
  });

  it("step the scale, stop at the ends and suppress the browser's own zoom", () => {
    function Root() {
      useZoomKeys();
      return <UiScaleControl />;
    }
    render(<Root />);
    const press = (key: string) => {
      const event = new KeyboardEvent("keydown", { key, ctrlKey: true, cancelable: true });
      act(() => {
        window.dispatchEvent(event);
      });
      return event.defaultPrevented;
    };
    expect(press("=")).toBe(true);
    expect(press("=")).toBe(true);
    expect(press("=")).toBe(true);
    expect(getUiScale()).toBe(1.3);
    expect(screen.getByRole("button", { name: "Larger" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("group", { name: "UI scale" }).getAttribute("title")).toBe("UI scale 130% · Ctrl+0 resets");
    press("0");
    expect(getUiScale()).toBe(1);
    fireEvent.click(screen.getByRole("button", { name: "Smaller" }));
    expect(getUiScale()).toBe(0.9);
    expect(screen.getByRole("button", { name: "Smaller" })).toHaveProperty("disabled", true);
    expect(screen.getByText("90%")).toBeTruthy();
  });
});
