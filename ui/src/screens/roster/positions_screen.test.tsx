import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../api/client";
import type { BoardRow } from "../../api/commands";
import type { JsonValue } from "../../api/json";
import { ToastHost } from "../../kit/toast";
import { PositionsScreen } from "./positions_screen";
import { answer_from, board_row, player, PROGRAM } from "../../parts/test_data";

afterEach(() => {
  cleanup();
  setTransport(null);
});

// A shortstop with a 2B suggestion, a catcher moved to 1B, and a starter.
function board(): BoardRow[] {
  return [
    board_row(1, { listed: "1B", original: "C", ovr_at: [55, 52, 40, 40, 40, 40, 40, 40, 48] }),
    board_row(2, { listed: "SS", ovr_at: [30, 50, 64, 61, 55, 40, 40, 40, 65] }),
    board_row(3, { listed: "SP", ovr_at: [58, 54] }),
  ];
}

function roster() {
  return {
    program: PROGRAM,
    players: [player(1, { position: "1B" }), player(2, { position: "SS" }), player(3, { position: "SP" })],
  };
}

async function show(
  table: Record<string, JsonValue | ((args: Record<string, JsonValue>) => Promise<JsonValue>)>,
  onChanged = vi.fn(),
) {
  const sent = answer_from({ position_board: board(), roster: roster(), ...table });
  render(
    <ToastHost>
      <PositionsScreen programId={4} version={1} onChanged={onChanged} />
    </ToastHost>,
  );
  await act(async () => undefined);
  return { sent, onChanged };
}

function row_of(name: string): HTMLElement {
  const cell = screen.getByRole("table", { name: "Hitters" }).querySelector(`tbody tr[data-key="${name}"]`);
  if (!(cell instanceof HTMLElement)) throw new Error(`no row ${name}`);
  return cell;
}

describe("PositionsScreen", () => {
  it("shows moves, suggestions, thin positions and the change count", async () => {
    await show({});
    const moved = row_of("1");
    expect(within(moved).getByText("C →")).toBeTruthy();
    const suggestion = within(row_of("2")).getByText("Best at 2B");
    expect(suggestion.getAttribute("title")).toBe("64 at 2B, 61 at SS");
    expect(screen.getByText("1 moved")).toBeTruthy();
    // Two catchers are wanted and none is listed.
    const thin = screen.getByTitle("Thin at C");
    expect(thin.textContent).toBe("C 0");
    expect(screen.queryByTitle("Thin at SS")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: /Pitchers/ }));
    expect(screen.getByTitle("Thin at SP")).toBeTruthy();
  });

  it("moves the chosen player, shows the answer at once and reports the change", async () => {
    const after = board();
    after[1] = { ...(after[1] as BoardRow), listed: "2B" };
    let settle: (v: JsonValue) => void = () => undefined;
    const { sent, onChanged } = await show({
      relist_player: () => new Promise((resolve) => (settle = resolve)),
    });
    fireEvent.click(row_of("2"));
    fireEvent.click(screen.getByRole("button", { name: "Move to 2B" }));
    // Busy: no second move while the first runs.
    expect((screen.getByRole("button", { name: "Move to 3B" }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => settle(after));
    expect(sent.filter((s) => s.name === "relist_player")).toEqual([
      { name: "relist_player", args: { playerId: 2, position: "2B" } },
    ]);
    expect(screen.getByText("2 moved")).toBeTruthy();
    expect(screen.getByText("Moved to 2B")).toBeTruthy();
    expect(screen.getByText("Sam Lane2 · 64 OVR there")).toBeTruthy();
    expect(onChanged).toHaveBeenCalledTimes(1);
  });

  it("keeps the move's answer on screen while the shell reloads the board", async () => {
    const after = board();
    after[1] = { ...(after[1] as BoardRow), listed: "2B" };
    let version = 1;
    let reload: (v: JsonValue) => void = () => undefined;
    answer_from({
      position_board: () => (version === 1 ? Promise.resolve(board()) : new Promise((resolve) => (reload = resolve))),
      roster: roster(),
      relist_player: after,
    });
    const draw = () => (
      <ToastHost>
        <PositionsScreen programId={4} version={version} onChanged={() => undefined} />
      </ToastHost>
    );
    const view = render(draw());
    await act(async () => undefined);
    fireEvent.click(row_of("2"));
    fireEvent.click(screen.getByRole("button", { name: "Move to 2B" }));
    await act(async () => undefined);
    version = 2;
    view.rerender(draw());
    await act(async () => undefined);
    expect(screen.getByText("2 moved")).toBeTruthy();
    await act(async () => reload(after));
    expect(screen.getByText("2 moved")).toBeTruthy();
  });

  it("offers the way back to the opening position and shows a refusal in place", async () => {
    await show({ relist_player: () => Promise.reject("he's already been trained at his position this preseason") });
    fireEvent.click(row_of("1"));
    const move_buttons = screen.getByText("Move to").closest("section") as HTMLElement;
    expect(within(move_buttons).getByRole("button", { name: "Move to C" }).textContent).toContain("Original");
    expect(within(move_buttons).getByRole("button", { name: "Move to 1B" }).textContent).toContain("Listed");
    expect(within(move_buttons).getByRole("button", { name: "Move to 2B" }).textContent).toContain("−12");
    fireEvent.click(screen.getByRole("button", { name: "Back to C" }));
    await act(async () => undefined);
    expect(screen.getByText("he's already been trained at his position this preseason")).toBeTruthy();
    expect(screen.getByText("1 moved")).toBeTruthy();
  });

  it("locks a trained player where he is", async () => {
    const trained = board();
    trained[0] = { ...(trained[0] as BoardRow), trained: true };
    await show({ position_board: trained });
    fireEvent.click(row_of("1"));
    expect(screen.getByText("Trained at 1B")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Back to C" })).toBeNull();
    expect((screen.getByRole("button", { name: "Move to C" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("says so when the group is empty", async () => {
    await show({ position_board: [board_row(3, { listed: "SP" })] });
    expect(screen.getByText("No players")).toBeTruthy();
  });
});
