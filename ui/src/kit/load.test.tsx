import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Loaded, useLoad } from "./load";
import { setTransport } from "../api/client";
import { describe_error, installErrorReporting, rejection_text } from "../api/report";
import type { JsonObject } from "../api/json";

afterEach(() => {
  cleanup();
  setTransport(null);
});

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function Screen({ loader, version }: { loader: () => Promise<string>; version: number }) {
  const load = useLoad(loader, version);
  return (
    <Loaded load={load} retryLabel="Retry ratings" rows={2}>
      {(text) => <span>{text}</span>}
    </Loaded>
  );
}

describe("useLoad", () => {
  it("shows only the answer of the latest key", async () => {
    const first = deferred<string>();
    const second = deferred<string>();
    const view = render(<Screen loader={() => first.promise} version={1} />);
    view.rerender(<Screen loader={() => second.promise} version={2} />);
    await act(async () => second.resolve("second"));
    await act(async () => first.resolve("first"));
    expect(screen.queryByText("first")).toBeNull();
    expect(screen.getByText("second")).toBeTruthy();
  });

  it("never draws the last key's answer as the new key's", async () => {
    const drawn: string[] = [];
    function Spy({ version }: { version: number }) {
      const load = useLoad(() => Promise.resolve(`answer ${version}`), version);
      drawn.push(`${version}: ${load.data ?? (load.loading ? "loading" : "none")}`);
      return null;
    }
    const view = render(<Spy version={1} />);
    await act(async () => undefined);
    view.rerender(<Spy version={2} />);
    await act(async () => undefined);
    expect(drawn.filter((d) => d.startsWith("2:"))).not.toContain("2: answer 1");
    expect(drawn.at(-1)).toBe("2: answer 2");
  });

  it("shows the failure text with a retry that loads again", async () => {
    let calls = 0;
    const loader = () => (++calls === 1 ? Promise.reject("no save is open") : Promise.resolve("roster"));
    render(<Screen loader={loader} version={1} />);
    expect(screen.getAllByLabelText("Loading")).toHaveLength(2);
    await act(async () => undefined);
    expect(screen.getByText("no save is open")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Retry ratings" }));
    await act(async () => undefined);
    expect(screen.getByText("roster")).toBeTruthy();
    expect(screen.queryByText("no save is open")).toBeNull();
  });

  it("turns a loader that throws into a failure", async () => {
    render(
      <Screen
        loader={() => {
          throw new Error("bad table");
        }}
        version={1}
      />,
    );
    await act(async () => undefined);
    expect(screen.getByText("bad table")).toBeTruthy();
  });
});

describe("script failure reporting", () => {
  it("formats errors and rejections", () => {
    const error = new Error("boom");
    error.stack = "at f (index.js:1)";
    expect(describe_error(error)).toBe("boom\nat f (index.js:1)");
    expect(rejection_text(error)).toBe("unhandled: boom\nat f (index.js:1)");
    const bare = new Error("no stack");
    Object.defineProperty(bare, "stack", { value: undefined });
    expect(describe_error(bare)).toBe("no stack");
    expect(rejection_text(bare)).toBe("unhandled: no stack\n");
    expect(rejection_text("timeout")).toBe("unhandled: timeout");
    expect(rejection_text(42)).toBe("unhandled: 42");
  });

  it("sends log_error for uncaught errors and rejections, ignoring a failing log", async () => {
    const sent: JsonObject[] = [];
    setTransport({
      call: (_name, args) => {
        sent.push(args);
        return Promise.reject("logs aren't available yet");
      },
    });
    const target = new EventTarget() as Window;
    installErrorReporting(target);
    const error = new Error("kaput");
    error.stack = "stack";
    target.dispatchEvent(Object.assign(new Event("error"), { error, message: "kaput" }));
    target.dispatchEvent(Object.assign(new Event("error"), { error: "thrown text", message: "Uncaught thrown text" }));
    target.dispatchEvent(Object.assign(new Event("unhandledrejection"), { reason: "late" }));
    await vi.waitFor(() => expect(sent).toHaveLength(3));
    expect(sent).toEqual([
      { message: "kaput\nstack" },
      { message: "Uncaught thrown text" },
      { message: "unhandled: late" },
    ]);
  });
});
