import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { Settings } from "../api/commands";
import { SettingsDialog } from "./settings_dialog";
import { scripted } from "../context/test_fixtures";

afterEach(() => {
  cleanup();
  setTransport(null);
  document.documentElement.removeAttribute("data-motion");
});

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

describe("SettingsDialog", () => {
  it("holds its switches until the settings have answered, so an early click is never dropped", async () => {
    let answer: (s: Settings) => void = () => undefined;
    const back = scripted({
      get_settings: () => new Promise<Settings>((resolve) => (answer = resolve)),
      app_info: () => ({ version: "0.4.1", steam: false }),
      set_settings: (args) => args.settings,
    });
    setTransport(back.transport);
    render(<SettingsDialog onClose={() => undefined} />);
    await settle();
    const motion = () =>
      within(screen.getByRole("group", { name: "Reduce motion" })).getByRole("switch") as HTMLButtonElement;
    expect(motion().disabled).toBe(true);

    answer({ fullscreen: false, reduce_motion: false });
    await settle();
    expect(motion().disabled).toBe(false);
    fireEvent.click(motion());
    await settle();
    expect(motion().getAttribute("aria-checked")).toBe("true");
    expect(document.documentElement.getAttribute("data-motion")).toBe("reduce");
  });

  it("says where a folder is when nothing can open it, and clears that once a folder opens", async () => {
    const opened: string[] = [];
    const back = scripted({
      get_settings: () => ({ fullscreen: false, reduce_motion: false }),
      app_info: () => ({ version: "0.4.1", steam: false }),
      open_folder: ({ kind }) => {
        opened.push(String(kind));
        return kind === "logs" ? { path: "/home/coach/data/logs", opened: false } : null;
      },
    });
    setTransport(back.transport);
    render(<SettingsDialog onClose={() => undefined} />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Open Logs Folder" }));
    await settle();
    expect(screen.getByRole("status").textContent).toBe(
      "The logs folder can't be opened from here. It is at /home/coach/data/logs",
    );
    expect(document.querySelector(".error-line")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Open Saves Folder" }));
    await settle();
    expect(opened).toEqual(["logs", "saves"]);
    expect(screen.queryByRole("status")).toBeNull();
  });
});
