import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ConfirmButton } from "./buttons";
import {
  divider_before,
  Frame,
  getNavigationPosition,
  NAVIGATION_KEY,
  Navigation,
  PageHeader,
  setNavigationPosition,
  TeamBlock,
  type NavItem,
} from "./frame";
import { place_tip } from "./infotip";
import { slider_fraction, slider_position, Stepper } from "./inputs";
import { Modal } from "./modal";
import { ErrorLine } from "./placeholders";
import { filter_options, place_list, Select, type SelectOption } from "./select";
import { add_toast, ToastHost, useToast, type Toast } from "./toast";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("ConfirmButton", () => {
  function setup(disabled = false) {
    const onConfirm = vi.fn();
    const view = render(
      <ConfirmButton confirm="Delete Spring" onConfirm={onConfirm} disabled={disabled}>
        Delete
      </ConfirmButton>,
    );
    return { onConfirm, view };
  }

  it("takes two clicks and focuses the confirm button", () => {
    const { onConfirm } = setup();
    fireEvent.click(screen.getByText("Delete"));
    const confirm = screen.getByText("Delete Spring");
    expect(document.activeElement).toBe(confirm);
    fireEvent.click(confirm);
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(screen.getByText("Delete")).toBeTruthy();
  });

  it("asks as a group of its own with the six seconds it waits running out", () => {
    setup();
    fireEvent.click(screen.getByText("Delete"));
    const group = screen.getByRole("group", { name: "Confirm" });
    expect(group.contains(screen.getByText("Delete Spring"))).toBe(true);
    expect((group.querySelector(".confirm-timer") as HTMLElement).style.animationDuration).toBe("6000ms");
  });

  it("disarms after six seconds left alone", () => {
    vi.useFakeTimers();
    setup();
    fireEvent.click(screen.getByText("Delete"));
    act(() => vi.advanceTimersByTime(5999));
    expect(screen.queryByText("Delete Spring")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByText("Delete Spring")).toBeNull();
  });

  it.each([
    ["Escape", () => fireEvent.keyDown(document, { key: "Escape" })],
    ["a press outside", () => fireEvent.mouseDown(document.body)],
    ["Cancel", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" }))],
  ])("disarms on %s", (_, act_) => {
    const { onConfirm } = setup();
    fireEvent.click(screen.getByText("Delete"));
    act_();
    expect(screen.queryByText("Delete Spring")).toBeNull();
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("disarms for good when the caller disables it", () => {
    const { onConfirm, view } = setup();
    fireEvent.click(screen.getByText("Delete"));
    const rerender = (disabled: boolean) =>
      view.rerender(
        <ConfirmButton confirm="Delete Spring" onConfirm={onConfirm} disabled={disabled}>
          Delete
        </ConfirmButton>,
      );
    rerender(true);
    expect(screen.queryByText("Delete Spring")).toBeNull();
    rerender(false);
    expect(screen.queryByText("Delete Spring")).toBeNull();
    expect(onConfirm).not.toHaveBeenCalled();
  });
});

function options(n: number): SelectOption[] {
  return Array.from({ length: n }, (_, i) => ({ value: `v${i}`, label: `Option ${i}` }));
}

describe("Select", () => {
  it.each([
    [12, false],
    [13, true],
  ])("with %s options shows a search box: %s", (n, shown) => {
    render(<Select value="v0" options={options(n)} onChange={() => undefined} label="Team" />);
    fireEvent.click(screen.getByRole("button"));
    expect(screen.queryByRole("searchbox", { name: "Search Team" }) !== null).toBe(shown);
  });

  it("moves the highlight with Home and End only without a search box", () => {
    const onChange = vi.fn();
    const { unmount } = render(<Select value="v0" options={options(5)} onChange={onChange} label="Team" />);
    fireEvent.click(screen.getByRole("button"));
    fireEvent.keyDown(screen.getByRole("listbox"), { key: "End" });
    fireEvent.keyDown(screen.getByRole("listbox"), { key: "Enter" });
    expect(onChange).toHaveBeenLastCalledWith("v4");
    unmount();

    render(<Select value="v0" options={options(20)} onChange={onChange} label="Team" />);
    fireEvent.click(screen.getByRole("button"));
    const search = screen.getByRole("searchbox");
    fireEvent.keyDown(search, { key: "End" });
    fireEvent.keyDown(search, { key: "PageDown" });
    fireEvent.keyDown(search, { key: "Enter" });
    expect(onChange).toHaveBeenLastCalledWith("v8");
  });

  it("picking the current option closes without a change", () => {
    const onChange = vi.fn();
    render(<Select value="v1" options={options(3)} onChange={onChange} label="Team" />);
    const trigger = screen.getByRole("button");
    fireEvent.click(trigger);
    fireEvent.click(screen.getByRole("option", { name: "Option 1" }));
    expect(onChange).not.toHaveBeenCalled();
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(trigger);
  });

  it("filters by label and sub text and says when nothing matches", () => {
    const list = [
      { value: "a", label: "Ada Byrne", sub: "Catcher" },
      { value: "b", label: "Bo Chen", sub: "Shortstop" },
    ];
    expect(filter_options(list, "  CATCH ").map((o) => o.value)).toEqual(["a"]);
    render(<Select value="a" options={list} onChange={() => undefined} label="Player" search />);
    fireEvent.click(screen.getByRole("button"));
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "zz" } });
    expect(screen.getByText("No matches")).toBeTruthy();
  });

  it("Escape closes the list without closing the dialog around it", () => {
    const onClose = vi.fn();
    render(
      <Modal label="Pick" onClose={onClose}>
        <Select value="v0" options={options(3)} onChange={() => undefined} label="Team" />
      </Modal>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Option 0" }));
    fireEvent.keyDown(screen.getByRole("listbox"), { key: "Escape" });
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
  });

  it.each([
    [
      "opens downward with room below",
      { left: 100, top: 100, bottom: 132, right: 260, width: 160 },
      false,
      { left: 100, width: 200, top: 136, maxHeight: 360 },
    ],
    [
      "opens upward near the bottom",
      { left: 100, top: 700, bottom: 732, right: 260, width: 160 },
      false,
      { bottom: 104, maxHeight: 360 },
    ],
    [
      "keeps inside the right edge",
      { left: 1180, top: 100, bottom: 132, right: 1260, width: 80 },
      false,
      { left: 1068 },
    ],
    [
      "leaves room for the search box",
      { left: 10, top: 100, bottom: 132, right: 300, width: 290 },
      true,
      { left: 12, width: 290, maxHeight: 316 },
    ],
  ])("%s", (_, rect, search, expected) => {
    expect(place_list(rect, { width: 1280, height: 800 }, 1, search)).toMatchObject(expected);
  });

  it("places the list in unzoomed pixels", () => {
    const at = place_list(
      { left: 200, top: 200, bottom: 260, right: 500, width: 300 },
      { width: 1300, height: 1040 },
      1.3,
      false,
    );
    expect(at.left).toBeCloseTo(200 / 1.3);
    expect(at.top).toBeCloseTo(260 / 1.3 + 4);
  });
});

describe("Stepper", () => {
  it("disables previous at the first item and next at the last or when lost", () => {
    const view = render(<Stepper items={[2025, 2026, 2027]} value={2025} onChange={() => undefined} label="Year" />);
    expect(screen.getByRole("button", { name: "Previous year" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "Next year" })).toHaveProperty("disabled", false);
    view.rerender(<Stepper items={[2025, 2026, 2027]} value={2027} onChange={() => undefined} label="Year" />);
    expect(screen.getByRole("button", { name: "Next year" })).toHaveProperty("disabled", true);
    view.rerender(<Stepper items={[2025, 2026, 2027]} value={1999} onChange={() => undefined} label="Year" />);
    expect(screen.getByRole("button", { name: "Next year" })).toHaveProperty("disabled", true);
  });
});

describe("Slider", () => {
  it.each([
    [5, 0, 10, 0.5],
    [-3, 0, 10, 0],
    [30, 0, 10, 1],
    [7, 7, 7, 0],
    [0.5, 0, 0.5, 1],
  ])("value %s in %s..%s sits at %s", (v, min, max, t) => {
    expect(slider_fraction(v, min, max)).toBe(t);
  });

  it("keeps the ends ten pixels inside the track", () => {
    expect(slider_position(0, 0, 10)).toBe("calc(10px + (100% - 20px) * 0)");
  });
});

function Pusher({ toast }: { toast: Toast }) {
  const push = useToast();
  return <button onClick={() => push(toast)}>push</button>;
}

describe("toasts", () => {
  it("keep the newest three", () => {
    let n = 0;
    function Many() {
      const push = useToast();
      return <button onClick={() => push({ title: `T${++n}` })}>push</button>;
    }
    render(
      <ToastHost>
        <Many />
      </ToastHost>,
    );
    for (let i = 0; i < 4; i++) fireEvent.click(screen.getByText("push"));
    expect(screen.queryByText("T1")).toBeNull();
    expect(["T2", "T3", "T4"].every((t) => screen.queryByText(t))).toBe(true);
  });

  it("leave after 4.2 s, wait while hovered and start again on leaving", () => {
    vi.useFakeTimers();
    render(
      <ToastHost>
        <Pusher toast={{ title: "Saved" }} />
      </ToastHost>,
    );
    fireEvent.click(screen.getByText("push"));
    const card = screen.getByText("Saved").closest(".toast") as HTMLElement;
    fireEvent.mouseEnter(card);
    act(() => vi.advanceTimersByTime(10000));
    expect(screen.queryByText("Saved")).not.toBeNull();
    fireEvent.mouseLeave(card);
    act(() => vi.advanceTimersByTime(4199));
    expect(screen.queryByText("Saved")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByText("Saved")).toBeNull();
  });

  it.each<[string, { title: string; group?: string; count?: number }[], { title: string; group?: string }, string[]]>([
    [
      "a burst of one group collapses into its newest, counted",
      [{ title: "Contact +1", group: "training" }],
      { title: "Power +2", group: "training" },
      ["Power +2 ×2"],
    ],
    [
      "the count goes on",
      [{ title: "Hint" }, { title: "Eye +1", group: "training", count: 3 }],
      { title: "Speed +1", group: "training" },
      ["Hint", "Speed +1 ×4"],
    ],
    [
      "the newest moves to the end",
      [{ title: "Arm +1", group: "training" }, { title: "Hint" }],
      { title: "Eye +2", group: "training" },
      ["Hint", "Eye +2 ×2"],
    ],
    [
      "toasts without a group stack as before",
      [{ title: "A" }, { title: "B" }, { title: "C" }],
      { title: "D" },
      ["B", "C", "D"],
    ],
    [
      "another group stays apart",
      [{ title: "Moved", group: "positions" }],
      { title: "Eye +1", group: "training" },
      ["Moved", "Eye +1"],
    ],
  ])("%s", (_, shown, added, expected) => {
    const text = (t: { title: string; count?: number }) =>
      t.count !== undefined && t.count > 1 ? `${t.title} ×${t.count}` : t.title;
    expect(add_toast(shown, added).map(text)).toEqual(expected);
  });

  it("show a collapsed burst once, with its count", () => {
    let n = 0;
    function Picks() {
      const push = useToast();
      return <button onClick={() => push({ title: `Contact +${++n}`, group: "training" })}>pick</button>;
    }
    render(
      <ToastHost>
        <Picks />
      </ToastHost>,
    );
    for (let i = 0; i < 3; i++) fireEvent.click(screen.getByText("pick"));
    expect(document.querySelectorAll(".toast")).toHaveLength(1);
    expect(screen.getByText("Contact +3")).toBeTruthy();
    expect(screen.getByLabelText("3 in a row").textContent).toBe("×3");
  });

  it("held toasts stay until dismissed", () => {
    vi.useFakeTimers();
    render(
      <ToastHost>
        <Pusher toast={{ title: "Crash saved", hold: true }} />
      </ToastHost>,
    );
    fireEvent.click(screen.getByText("push"));
    act(() => vi.advanceTimersByTime(60000));
    expect(screen.queryByText("Crash saved")).not.toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByText("Crash saved")).toBeNull();
  });
});

describe("toast placement", () => {
  it("inside the frame, toasts take the dock below the page instead of floating over it, and float again once the frame is gone", () => {
    function Shell({ framed }: { framed: boolean }) {
      const page = <Pusher toast={{ title: "Lineup saved" }} />;
      return framed ? <Frame sidebar={<aside />}>{page}</Frame> : page;
    }
    const { rerender } = render(
      <ToastHost>
        <Shell framed />
      </ToastHost>,
    );
    fireEvent.click(screen.getByText("push"));
    const card = screen.getByText("Lineup saved").closest(".toast") as HTMLElement;
    expect(card.parentElement?.className).toContain("toasts-docked");
    expect(card.parentElement?.previousElementSibling?.className).toBe("frame-content");
    expect(document.querySelector(".toasts-floating")).toBeNull();

    rerender(
      <ToastHost>
        <Shell framed={false} />
      </ToastHost>,
    );
    expect((screen.getByText("Lineup saved").closest(".toast") as HTMLElement).parentElement?.className).toContain(
      "toasts-floating",
    );
  });
});

describe("Modal", () => {
  it("Escape closes only the upper of two dialogs", () => {
    const closed: string[] = [];
    function Two() {
      const [inner, setInner] = useState(true);
      return (
        <Modal label="Outer" onClose={() => closed.push("outer")}>
          {inner && (
            <Modal
              label="Inner"
              onClose={() => {
                closed.push("inner");
                setInner(false);
              }}
            >
              inner
            </Modal>
          )}
        </Modal>
      );
    }
    render(<Two />);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(closed).toEqual(["inner"]);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(closed).toEqual(["inner", "outer"]);
  });

  it("traps Tab inside and gives focus back when it closes", () => {
    const opener = document.createElement("button");
    document.body.append(opener);
    opener.focus();
    const view = render(
      <Modal label="Settings" onClose={() => undefined}>
        <input aria-label="first" />
        <button>last</button>
      </Modal>,
    );
    const close = screen.getByRole("button", { name: "Close" });
    const last = screen.getByText("last");
    last.focus();
    fireEvent.keyDown(document, { key: "Tab" });
    expect(document.activeElement).toBe(close);
    fireEvent.keyDown(document, { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(last);
    view.unmount();
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });

  it("keeps Tab inside the upper of two dialogs", () => {
    render(
      <Modal label="Outer" onClose={() => undefined}>
        <button>outer last</button>
        <Modal label="Inner" onClose={() => undefined}>
          <button>inner last</button>
        </Modal>
      </Modal>,
    );
    screen.getByText("inner last").focus();
    fireEvent.keyDown(document, { key: "Tab" });
    const inner = screen.getByRole("dialog", { name: "Inner" });
    expect(inner.contains(document.activeElement)).toBe(true);
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Close");
  });

  it("closes on a press on the backdrop, not inside the dialog", () => {
    const onClose = vi.fn();
    render(
      <Modal label="Settings" onClose={onClose}>
        body
      </Modal>,
    );
    fireEvent.mouseDown(screen.getByText("body"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.querySelector(".modal-backdrop") as Element);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("InfoTip placement", () => {
  it("goes below the button when it fits, above when not, and inside the edges", () => {
    const viewport = { width: 1280, height: 800 };
    expect(place_tip({ left: 100, top: 100, bottom: 120 }, 200, viewport, 1)).toEqual({
      top: 128,
      left: 100,
      width: 340,
    });
    expect(place_tip({ left: 100, top: 700, bottom: 720 }, 200, viewport, 1)).toEqual({
      top: 492,
      left: 100,
      width: 340,
    });
    expect(place_tip({ left: 1200, top: 100, bottom: 120 }, 200, viewport, 1).left).toBe(1280 - 340 - 12);
    expect(place_tip({ left: 130, top: 130, bottom: 156 }, 100, viewport, 1.3)).toEqual({
      top: 164 / 1.3,
      left: 100,
      width: 340,
    });
  });
});

describe("navigation", () => {
  it("puts top-bar dividers where the group changes, tasks and ungrouped items counting as groups", () => {
    const items: NavItem[] = [
      { key: "home", label: "Home" },
      { key: "roster", label: "Roster", group: "Team" },
      { key: "lineup", label: "Lineup", group: "Team" },
      { key: "sign", label: "Sign recruits", group: "Team", task: true },
    ];
    expect(divider_before(items)).toEqual([false, true, false, true]);
    setNavigationPosition("top");
    render(<Navigation items={items} current="roster" onChange={() => undefined} />);
    expect(document.querySelectorAll(".nav-divider")).toHaveLength(2);
    expect(screen.getByRole("button", { name: "Roster" }).getAttribute("aria-current")).toBe("page");
  });

  it("reads left unless top is stored, and survives a storage that fails", async () => {
    vi.resetModules();
    const m = await import("./frame");
    expect(m.getNavigationPosition()).toBe("left");
    localStorage.setItem(NAVIGATION_KEY, "TOP");
    expect(m.getNavigationPosition()).toBe("left");
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("denied");
    });
    m.setNavigationPosition("top");
    expect(m.getNavigationPosition()).toBe("top");
    expect(getNavigationPosition).toBeTypeOf("function");
  });

  it("labels a badge for assistive technology", () => {
    setNavigationPosition("top");
    render(<Navigation items={[{ key: "r", label: "Recruiting", badge: 3 }]} current="x" onChange={() => undefined} />);
    expect(screen.getByRole("button", { name: "Recruiting, 3 needing attention" })).toBeTruthy();
  });
});

describe("TeamBlock", () => {
  it("keeps every line while the team is still unknown, so the navigation below never moves", () => {
    const lines = (conference: string | null, nickname: string | null) => {
      render(<TeamBlock conference={conference} school="Ridgeway" nickname={nickname} />);
      const shown = Array.from(document.querySelectorAll(".team-block > :not(.team-block-reserve)")).map(
        (line) => line.textContent !== "",
      );
      cleanup();
      return shown;
    };
    expect(lines(null, null)).toEqual([true, true, true]);
    expect(lines("NCC", "Herons")).toEqual([true, true, true]);
  });
});

describe("ErrorLine", () => {
  it("shows a back-end failure exactly and nothing without one", () => {
    const view = render(<ErrorLine error="no save is open" />);
    expect(screen.getByText("no save is open").tagName).toBe("P");
    view.rerender(<ErrorLine error={null} />);
    expect(document.querySelector(".error-line")).toBeNull();
  });
});

describe("PageHeader", () => {
  it("keeps each part of the eyebrow on one line, so a narrow page breaks only between parts", () => {
    render(<PageHeader eyebrow="2027 · Regular Season · 7-1 (0-0)" title="Standings" />);
    const eyebrow = document.querySelector(".eyebrow") as HTMLElement;
    expect(eyebrow.textContent).toBe("2027 · Regular Season · 7-1 (0-0)");
    expect(Array.from(eyebrow.querySelectorAll(".eyebrow-part")).map((p) => p.textContent)).toEqual([
      "2027",
      "Regular Season",
      "7-1 (0-0)",
    ]);
  });

  it("draws a school's band before its colours come, so the page below keeps its place", () => {
    const view = render(<PageHeader title="Program" school="pending" />);
    const band = () => document.querySelector(".page-header .school-band") as HTMLElement | null;
    expect(band()?.style.getPropertyValue("--team")).toBe("var(--surface-3)");
    view.rerender(<PageHeader title="Abbot College Owls" school={{ primary: "#7a1f2b", secondary: "#f2c14e" }} />);
    expect(band()?.style.getPropertyValue("--team")).toMatch(/^#/);
    view.rerender(<PageHeader title="Standings" school={null} />);
    expect(band()).toBeNull();
  });
});
