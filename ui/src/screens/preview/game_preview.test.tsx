import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { GamePreview } from "../../api/commands";
import { ShellContext, type ShellApi } from "../../context/context";
import { answer_from } from "../../parts/test_data";
import { usePreviewOpener } from "../../parts/preview_opener";
import { GamePreviewDialog, PreviewProvider } from "./game_preview";
import { game_preview } from "./test_preview";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const shell = { openProgram: () => undefined, pages: { program: true, conference: true } } as unknown as ShellApi;
const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

function Opener({ gameId }: { gameId: number }) {
  const open = usePreviewOpener();
  return (
    <button type="button" onClick={() => open?.(gameId)}>
      open {gameId}
    </button>
  );
}

describe("Game preview dialog", () => {
  it("shows the matchup, the comparison, the meetings and both lineups", async () => {
    answer_from({
      game_preview: game_preview({
        meetings: [
          {
            game_id: 5,
            week: 1,
            weekday: "Fri",
            stage: "regular",
            home_id: 2,
            home_runs: 2,
            away_runs: 6,
            home_won: false,
          },
        ],
      }),
    });
    render(
      <ShellContext.Provider value={shell}>
        <GamePreviewDialog gameId={77} version={1} onClose={() => undefined} />
      </ShellContext.Provider>,
    );
    await settle();
    const dialog = screen.getByRole("dialog", { name: "Game Preview" });
    expect(within(dialog).getByText("Week 2 · Wed · Conference · Preview")).toBeTruthy();
    expect(within(dialog).getByText("46%")).toBeTruthy();
    expect(within(dialog).getByText("54%")).toBeTruthy();
    expect(within(dialog).getByText("Alpha leads 1-0")).toBeTruthy();
    expect(within(dialog).getAllByText("5.17")).toHaveLength(2);
    const alpha = within(dialog).getByRole("table", { name: "Alpha lineup" });
    const rows = within(alpha).getAllByRole("row").slice(1);
    expect(rows).toHaveLength(9);
    expect(
      within(rows[0] as HTMLElement)
        .getAllByRole("cell")
        .map((c) => c.textContent),
    ).toEqual(["1", "Bat 1-1 C", "R", ".312", "1.033", "0"]);
    expect(
      within(rows[8] as HTMLElement)
        .getAllByRole("cell")
        .map((c) => c.textContent),
    ).toEqual(["9", "Bat 1-9 DH", "R", "---", "---", "8"]);
  });

  it("leaves the meetings out without any and says Final for a played game", async () => {
    answer_from({ game_preview: game_preview() });
    const { unmount } = render(
      <ShellContext.Provider value={shell}>
        <GamePreviewDialog gameId={77} version={1} onClose={() => undefined} />
      </ShellContext.Provider>,
    );
    await settle();
    expect(screen.getByRole("table", { name: "Bravo lineup" })).toBeTruthy();
    expect(screen.queryByText(/Series tied|leads/)).toBeNull();
    unmount();

    answer_from({ game_preview: null });
    render(<GamePreviewDialog gameId={77} version={1} onClose={() => undefined} />);
    await settle();
    expect(screen.getByText("Final")).toBeTruthy();
  });

  it("shows the back end's error", async () => {
    answer_from({ game_preview: () => Promise.reject("that game isn't on this season's slate") });
    render(<GamePreviewDialog gameId={77} version={1} onClose={() => undefined} />);
    await settle();
    expect(screen.getByText("that game isn't on this season's slate")).toBeTruthy();
  });

  it("drops an answer for a game it no longer shows and closes on navigation", async () => {
    const waiting = new Map<number, (p: GamePreview) => void>();
    answer_from({
      game_preview: (args) => new Promise((resolve) => waiting.set((args as { gameId: number }).gameId, resolve)),
    });
    const view = (navKey: string) => (
      <ShellContext.Provider value={shell}>
        <PreviewProvider version={1} navKey={navKey}>
          <Opener gameId={1} />
          <Opener gameId={2} />
        </PreviewProvider>
      </ShellContext.Provider>
    );
    const { rerender } = render(view("home"));
    fireEvent.click(screen.getByRole("button", { name: "open 1" }));
    fireEvent.click(screen.getByRole("button", { name: "open 2" }));
    await settle();
    // The first game's answer comes last and must not replace the second's.
    waiting.get(2)?.(game_preview({ id: 2, week: 3 }));
    await settle();
    waiting.get(1)?.(game_preview({ id: 1, week: 8 }));
    await settle();
    expect(screen.getByText("Week 3 · Wed · Conference · Preview")).toBeTruthy();
    expect(screen.queryByText(/Week 8/)).toBeNull();

    rerender(view("schedule"));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("closes on Escape", async () => {
    answer_from({ game_preview: game_preview() });
    render(
      <ShellContext.Provider value={shell}>
        <PreviewProvider version={1} navKey="home">
          <Opener gameId={1} />
        </PreviewProvider>
      </ShellContext.Provider>,
    );
    fireEvent.click(screen.getByRole("button", { name: "open 1" }));
    await settle();
    expect(screen.getByRole("dialog", { name: "Game Preview" })).toBeTruthy();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
