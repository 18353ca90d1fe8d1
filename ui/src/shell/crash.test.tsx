import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../api/client";
import { CrashNotice, CrashScreen, ErrorBoundary } from "./crash";
import { scripted } from "../context/test_fixtures";

function Broken(): never {
  throw new Error("lineup slot 10 of 9");
}

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

beforeEach(() => {
  // React reports the caught failure on the console; the test expects it.
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.restoreAllMocks();
});

describe("ErrorBoundary", () => {
  it("shows the crash screen at once, then the report the back end wrote", async () => {
    const answer = deferred<string>();
    const back = scripted({ report_crash: () => answer.promise });
    setTransport(back.transport);
    render(
      <ErrorBoundary>
        <Broken />
      </ErrorBoundary>,
    );
    expect(screen.getByText("Something broke.")).toBeTruthy();
    expect(screen.getByText("Writing the report…")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Copy Report" }) as HTMLButtonElement).disabled).toBe(true);

    const sent = back.calls.find((c) => c.name === "report_crash")?.args;
    expect(sent?.message).toBe("lineup slot 10 of 9");
    expect(String(sent?.detail)).toMatch(/lineup slot 10 of 9[\s\S]*\n\nComponents:[\s\S]*Broken/);

    await act(async () => answer.resolve("UI error report text"));
    expect(screen.getByText("UI error report text")).toBeTruthy();
    expect(screen.queryByText("Writing the report…")).toBeNull();
    expect((screen.getByRole("button", { name: "Copy Report" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("shows the message and the detail when the report can't be written", async () => {
    setTransport(scripted({ report_crash: () => Promise.reject("logs aren't available yet") }).transport);
    render(
      <ErrorBoundary>
        <Broken />
      </ErrorBoundary>,
    );
    await act(async () => undefined);
    const report = document.querySelector(".crash-report")?.textContent ?? "";
    expect(report.startsWith("lineup slot 10 of 9\n\n")).toBe(true);
    expect(report).toContain("Components:");
    expect(report).not.toContain("Writing the report");
  });
});

// What each place that opens the logs folder says after asking for it.
const folder_answers = [
  {
    name: "says where the logs folder is when nothing can open it",
    open_folder: () => ({ path: "/home/coach/data/logs", opened: false }),
    shown: "The logs folder can't be opened from here. It is at /home/coach/data/logs",
  },
  { name: "says nothing once the folder opened", open_folder: () => null, shown: null },
  {
    name: "says nothing when the call fails",
    open_folder: () => {
      throw "the folder could not be opened";
    },
    shown: null,
  },
];

describe.each([
  { place: "the crash screen", button: "Open Logs Folder", draw: () => <CrashScreen report="UI error report text" /> },
  { place: "the main menu's crash notice", button: "Open Folder", draw: () => <CrashNotice /> },
])("$place", ({ button, draw }) => {
  it.each(folder_answers)("$name", async ({ open_folder, shown }) => {
    const back = scripted({ open_folder, last_crash: () => ({ report: "UI error report text" }) });
    setTransport(back.transport);
    render(draw());
    fireEvent.click(await screen.findByRole("button", { name: button }));
    await act(async () => undefined);
    expect(back.calls.filter((c) => c.name === "open_folder").map((c) => c.args.kind)).toEqual(["logs"]);
    expect(document.querySelector(".unopened-folder")?.textContent ?? null).toBe(shown);
  });
});
