import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { RosterPlayer, TrainingState } from "../../api/commands";
import type { JsonObject } from "../../api/json";
import { ToastHost } from "../../kit/toast";
import { answer_from, player, PROGRAM } from "../../parts/test_data";
import { rating_tooltip, signed_gain, toast_title, train_button_text, trainable } from "./training_rules";
import { TrainingScreen } from "./training_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

async function show(players: RosterPlayer[], view: TrainingState, train?: (args: JsonObject) => Promise<number>) {
  let current = view;
  const sent = answer_from({
    roster: { program: PROGRAM, players },
    training: () => Promise.resolve(current),
    ...(train
      ? {
          train: async (args: JsonObject) => {
            const gain = await train(args);
            current = { ...current, used: current.used + 1 };
            return gain;
          },
        }
      : {}),
  });
  render(
    <ToastHost>
      <TrainingScreen programId={4} version={1} />
    </ToastHost>,
  );
  await act(async () => undefined);
  return sent;
}

const pane = () => document.querySelector(".detail-pane") as HTMLElement;
const rating_buttons = () => within(pane()).getByRole("group", { name: "Rating to train" }).querySelectorAll("button");

describe("training rules", () => {
  it("words the button, the toast and the gains", () => {
    const view = { used: 2, max: 3, picks: [] };
    expect(train_button_text(view, undefined)).toBe("Pick a Rating");
    expect(train_button_text(view, { short: "Con", full: "Contact" })).toBe("Train Contact");
    expect(train_button_text({ used: 3, max: 3, picks: [] }, { short: "Con", full: "Contact" })).toBe("No Picks Left");
    expect(train_button_text({ used: 4, max: 3, picks: [] }, undefined)).toBe("No Picks Left");
    expect(toast_title("Contact", 0)).toBe("Contact +0");
    expect(toast_title("Power", 3)).toBe("Power +3");
    expect([signed_gain(2), signed_gain(0), signed_gain(-1)]).toEqual(["+2", "0", "\u22121"]);
    expect(rating_tooltip("C", 3)).toBe("Speed · doesn't count at C");
    expect(rating_tooltip("C", 4)).toBe("C Glove");
    expect(trainable([player(1, { class: "IN" }), player(2)]).map((p) => p.id)).toEqual([2]);
  });
});

describe("TrainingScreen", () => {
  it("enables Train only with a rating chosen and picks left, then spends a pick with a neutral +0 toast", async () => {
    const sent = await show(
      [player(1, { position: "C", first_name: "Cal" }), player(2, { class: "IN" })],
      { used: 0, max: 2, picks: [] },
      async () => 0,
    );
    // Incoming players are not listed.
    expect(screen.getByRole("table", { name: "Hitters" }).querySelectorAll("tbody tr").length).toBe(1);
    const go = within(pane()).getByRole("button", { name: "Pick a Rating" }) as HTMLButtonElement;
    expect(go.disabled).toBe(true);
    // A catcher's speed and outfield glove are dimmed.
    expect(rating_buttons()[3]?.className).toContain("off");
    expect(rating_buttons()[6]?.className).toContain("off");
    fireEvent.click(rating_buttons()[0] as HTMLElement);
    const train = within(pane()).getByRole("button", { name: "Train Contact" }) as HTMLButtonElement;
    expect(train.disabled).toBe(false);
    await act(async () => {
      fireEvent.click(train);
    });
    expect(sent.find((s) => s.name === "train")?.args).toEqual({ playerId: 1, rating: 0 });
    const toast = screen.getByText("Contact +0");
    expect(toast.closest(".toast")?.className ?? "").not.toContain("good");
    expect(within(pane()).getByText("1")).toBeTruthy();
  });

  it("with every pick spent disables every rating and says so", async () => {
    await show([player(1, { position: "SP" })], {
      used: 3,
      max: 3,
      picks: [{ player_id: 1, rating: "Fastball", gain: 2 }],
    });
    // No hitters: the pane says so.
    expect(within(pane()).getByText("No players")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Pitchers/ }));
    expect(within(pane()).getByRole("button", { name: "No Picks Left" })).toBeTruthy();
    const buttons = [...rating_buttons()] as HTMLButtonElement[];
    expect(buttons.map((b) => b.textContent?.slice(0, 3))).toEqual(["Sta", "Fb✓", "Off", "Ctl", "IQ5"]);
    expect(buttons.every((b) => b.disabled)).toBe(true);
  });

  it("keeps the chosen rating and shows a refusal under the button", async () => {
    await show([player(1)], { used: 0, max: 1, picks: [] }, () => Promise.reject("no training picks left"));
    fireEvent.click(rating_buttons()[1] as HTMLElement);
    await act(async () => {
      fireEvent.click(within(pane()).getByRole("button", { name: "Train Power" }));
    });
    expect(within(pane()).getByText("no training picks left")).toBeTruthy();
    expect(rating_buttons()[1]?.getAttribute("aria-pressed")).toBe("true");
  });

  it("switching to pitchers selects the first pitcher in roster order", async () => {
    await show(
      [
        player(1),
        player(7, { position: "RP", ovr: 40, first_name: "Rex" }),
        player(5, { position: "SP", ovr: 70, first_name: "Sid" }),
      ],
      { used: 0, max: 3, picks: [] },
    );
    fireEvent.click(screen.getByRole("button", { name: /Pitchers/ }));
    expect(within(pane()).getByText("Rex Lane7")).toBeTruthy();
  });
});
