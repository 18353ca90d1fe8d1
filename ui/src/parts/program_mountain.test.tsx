import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { RushmoreView } from "../api/commands";
import type { JsonValue } from "../api/json";
import { ProgramMountain } from "./program_mountain";
import { candidate } from "./rushmore_test_data";
import { answer_from } from "./test_data";

afterEach(() => {
  cleanup();
  setTransport(null);
});

function mountain(faces: RushmoreView["faces"]): RushmoreView {
  return { faces, next: [], events: [], editable: true, seasons: 4 };
}

async function show(answer: JsonValue | (() => Promise<JsonValue>)) {
  const sent = answer_from({ rushmore: answer });
  const view = render(<ProgramMountain programId={7} school="Kent Hill" />);
  await act(async () => undefined);
  return { sent, view };
}

const slots = () =>
  Array.from(document.querySelectorAll(".rm-compact")).map((s) => s.querySelector(".rm-band")?.textContent);

describe("the compact mountain", () => {
  it("shows the faces in the order received, then vacant slots, and never an edit", async () => {
    const faces = [
      candidate(4, {
        name: "Ty Van Oakes",
        first: 2030,
        last: 2033,
        score: 0.874,
        war: 11.26,
        honors: [
          { kind: "all_american", national: true, count: 2 },
          { kind: "gold_glove", national: true, count: 1 },
        ],
        titles: 1,
        best_year: 2032,
        omaha: 1,
      }),
      candidate(2, { first: 2031, last: 2031 }),
    ];
    const { sent } = await show(mountain(faces) as unknown as JsonValue);
    expect(sent).toEqual([{ name: "rushmore", args: { scope: { kind: "program", id: 7 } } }]);
    expect(screen.getByText("Kent Hill · Mount Rushmore")).toBeTruthy();
    expect(slots()).toEqual(["12030–33", "22031", "3Vacant", "4Vacant"]);
    const first = document.querySelector(".rm-compact") as HTMLElement;
    expect(first.querySelector(".rm-first")?.textContent).toBe("Ty Van");
    expect(first.querySelector(".rm-last")?.textContent).toBe("Oakes");
    expect(first.querySelector(".rm-line")?.textContent).toBe("87 Legacy · 11.3 WAR");
    // At most two of the honour and title texts.
    expect(Array.from(first.querySelectorAll(".rm-honors li")).map((l) => l.textContent)).toEqual([
      "2× All-National",
      "Fielding Award",
    ]);
    expect(screen.queryByRole("button")).toBeNull();
  });

  it.each([
    ["has no face", mountain([]) as unknown as JsonValue],
    ["fails to load", () => Promise.reject("no save is open")],
  ] as const)("shows nothing when the mountain %s", async (_, answer) => {
    const { view } = await show(answer as JsonValue);
    expect(view.container.innerHTML).toBe("");
  });
});
