import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { SaveSummary } from "../api/commands";
import { AchievementsDialog } from "./achievements_dialog";
import { MainMenu } from "./main_menu";
import { PennantWall } from "./pennant_wall";
import { scripted } from "../context/test_fixtures";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

function save(id: string, last_played: number): SaveSummary {
  return {
    id,
    name: id.toUpperCase(),
    year: 2028,
    phase: "recruiting",
    school: null,
    nickname: null,
    conference: null,
    universe: null,
    last_played,
  };
}

describe("MainMenu", () => {
  function setup() {
    let saves = [save("older", 100), save("newest", 300), save("middle", 200)];
    const back = scripted({
      list_saves: () => saves,
      career_pennants: () => [],
      last_crash: () => null,
      delete_save: (args) => {
        saves = saves.filter((s) => s.id !== args.id);
        return null;
      },
    });
    setTransport(back.transport);
    render(<MainMenu onOpen={() => undefined} onNewGame={() => undefined} />);
    return back;
  }

  const listed = () => Array.from(document.querySelectorAll(".save-name")).map((e) => e.textContent);
  const preview = () => screen.queryByRole("region", { name: "Save preview" });

  async function remove(name: string) {
    fireEvent.click(screen.getByRole("button", { name: new RegExp(`^${name}`) }));
    fireEvent.click(within(preview()!).getByRole("button", { name: "Delete save" }));
    fireEvent.click(
      within(screen.getByRole("dialog", { name: "Delete save" })).getByRole("button", { name: "Delete save" }),
    );
    await settle();
  }

  it("says the game has closed once Quit succeeds, and keeps the menu when it fails", async () => {
    let refuse = true;
    setTransport(
      scripted({
        list_saves: () => [],
        career_pennants: () => [],
        last_crash: () => null,
        quit_app: () => {
          if (refuse) throw new Error("busy saving");
          return null;
        },
      }).transport,
    );
    render(<MainMenu onOpen={() => undefined} onNewGame={() => undefined} />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Quit" }));
    await settle();
    expect(screen.queryByRole("heading", { name: "The game has closed" })).toBeNull();
    expect(screen.getByRole("button", { name: "Quit" })).toBeTruthy();
    refuse = false;
    fireEvent.click(screen.getByRole("button", { name: "Quit" }));
    await settle();
    expect(screen.getByRole("heading", { name: "The game has closed" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Quit" })).toBeNull();
  });

  it("lists saves newest first and offers the newest under Continue", async () => {
    setup();
    await settle();
    expect(listed()).toEqual(["NEWEST", "MIDDLE", "OLDER"]);
    expect(within(screen.getByRole("region", { name: "Continue" })).getByText("NEWEST")).toBeTruthy();
  });

  it("deletes the previewed save after asking, clears the preview and hangs the pennants again", async () => {
    const back = setup();
    await settle();
    await remove("MIDDLE");
    expect(preview()).toBeNull();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(listed()).toEqual(["NEWEST", "OLDER"]);
    expect(back.calls.find((c) => c.name === "delete_save")?.args).toEqual({ id: "middle" });
    expect(back.names().filter((n) => n === "career_pennants")).toHaveLength(2);
  });
});

describe("AchievementsDialog", () => {
  it("counts the unlocked ones and fills the bar to their share", async () => {
    const list = Array.from({ length: 25 }, (_, i) => ({
      id: `a${i}`,
      name: `Name ${i}`,
      description: `Do ${i}`,
      unlocked: i < 7 ? 1_800_000_000 : null,
    }));
    setTransport(scripted({ achievements: () => list }).transport);
    render(<AchievementsDialog onClose={() => undefined} />);
    expect(screen.getAllByLabelText("Loading")).toHaveLength(6);
    await settle();
    expect(screen.getByText("7 of 25")).toBeTruthy();
    const meter = screen.getByRole("meter", { name: "Unlocked" });
    expect([meter.getAttribute("aria-valuenow"), meter.getAttribute("aria-valuemax")]).toEqual(["7", "25"]);
    expect((meter.firstElementChild as HTMLElement).style.width).toBe("28%");
    expect(document.querySelectorAll(".achievement.unlocked")).toHaveLength(7);
  });

  it("shows a failure instead of the list", async () => {
    setTransport(scripted({ achievements: () => Promise.reject("file error: denied") }).transport);
    render(<AchievementsDialog onClose={() => undefined} />);
    await settle();
    expect(screen.getByText("file error: denied")).toBeTruthy();
  });
});

describe("PennantWall", () => {
  const pennant = {
    series_name: "College World Series",
    kind: "conference" as const,
    year: 2028,
    school: "Alder State",
    nickname: "Owls",
    conference: "EA",
    primary_color: null,
    secondary_color: null,
  };

  it("hangs nothing before the first title, and one pennant per title after", () => {
    const { container, rerender } = render(<PennantWall pennants={[]} />);
    expect(container.innerHTML).toBe("");
    rerender(<PennantWall pennants={[pennant, { ...pennant, year: 2029 }]} />);
    expect(screen.getByRole("img", { name: "Pennant wall, 2 titles" }).querySelectorAll(".pennant")).toHaveLength(2);
  });
});
