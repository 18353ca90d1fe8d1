import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { CoachHistory } from "../api/commands";
import { scripted } from "../context/test_fixtures";
import { CoachLink } from "./coach_parts";
import { CoachHistoryBody, CoachProfileProvider } from "./coach_profile";
import { history, stop } from "./coach_test_data";

afterEach(() => {
  cleanup();
  setTransport(null);
});

async function settle() {
  await act(async () => new Promise((r) => setTimeout(r, 0)));
}

function line(): string | null {
  return document.querySelector(".coach-profile-line")?.textContent ?? null;
}

describe("the coach profile", () => {
  it("writes where he is now: retired, unemployed, his school, and you", () => {
    const cases: Array<[Partial<CoachHistory>, string]> = [
      [{ retired: true, program_id: null, school: null }, "Retired"],
      [{ program_id: null, school: null }, "Unemployed"],
      [{}, "Arbor"],
      [{ yours: true }, "Arbor · You"],
    ];
    for (const [over, text] of cases) {
      render(<CoachHistoryBody view={history(over)} />);
      expect(line(), text).toBe(text);
      cleanup();
    }
  });

  it("shows an assistant's empty record and no tables until he has a graded season", () => {
    render(<CoachHistoryBody view={history()} />);
    expect(screen.getByRole("heading", { name: "Coach Cal Moss" })).toBeTruthy();
    const tiles = [...document.querySelectorAll(".stat-tile")].map((t) => t.textContent);
    expect(tiles).toEqual(["Record0-0—", "National Tournaments0", "Championship Series0", "Titles0"]);
    expect(screen.getByText("No completed seasons")).toBeTruthy();
    expect(screen.queryByText("Stops")).toBeNull();
    expect(screen.queryByText("Honors")).toBeNull();
  });

  it("lists his stops, seasons with the fired ones, and honors national first", () => {
    render(
      <CoachHistoryBody
        view={history({
          seasons: [
            { year: 2028, program_id: 4, school: "Arbor", w: 20, l: 36, finish: "none", rpi: null, fired: true },
            { year: 2027, program_id: 4, school: "Arbor", w: 40, l: 20, finish: "champion", rpi: 2, fired: false },
          ],
          stops: [
            stop(4, 2027, {
              school: "Arbor",
              last: 2028,
              w: 60,
              l: 56,
              titles: 1,
              omaha: 1,
              tournaments: 1,
              ended: "fired",
            }),
          ],
          honors: [
            { year: 2027, program_id: 4, school: "Arbor", conference: null },
            { year: 2027, program_id: 4, school: "Arbor", conference: "MVC" },
          ],
        })}
      />,
    );
    const rows = screen.getAllByRole("row").map((r) => r.textContent);
    expect(rows).toContain("Arbor2027–202860-56.51711150 → 50 0Fired");
    expect(rows).toContain("2028Arbor20-36—Missed fieldFired");
    expect(rows).toContain("2027Arbor40-202National Champion");
    const honors = [...document.querySelectorAll(".coach-honors li")].map((li) => li.textContent);
    expect(honors).toEqual(["2027 National Coach of the Year Arbor", "2027 MVC Coach of the Year Arbor"]);
  });

  it("opens from a coach link without passing the click on, once per id, and closes on Escape and navigation", async () => {
    const script = scripted({ coach_history: () => history() });
    setTransport(script.transport);
    let row_clicks = 0;
    const page = (navKey: string) => (
      <CoachProfileProvider navKey={navKey}>
        <div onClick={() => (row_clicks += 1)}>
          <CoachLink id={41}>Cal Moss</CoachLink>
        </div>
      </CoachProfileProvider>
    );
    const { rerender } = render(page("career"));
    fireEvent.click(screen.getByRole("button", { name: "Cal Moss" }));
    await settle();
    expect(row_clicks).toBe(0);
    expect(screen.getByRole("dialog", { name: "Cal Moss" })).toBeTruthy();
    expect(script.calls).toEqual([{ name: "coach_history", args: { coachId: 41 } }]);

    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Cal Moss" }));
    await settle();
    expect(screen.getByRole("dialog")).toBeTruthy();
    rerender(page("home"));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows a failure with a retry that asks again", async () => {
    let fail = true;
    const script = scripted({
      coach_history: () => {
        if (fail) throw "database error: locked";
        return history();
      },
    });
    setTransport(script.transport);
    render(
      <CoachProfileProvider navKey="x">
        <CoachLink id={7}>Cal Moss</CoachLink>
      </CoachProfileProvider>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Cal Moss" }));
    await settle();
    expect(screen.getByRole("dialog", { name: "Coach" })).toBeTruthy();
    expect(screen.getByText("database error: locked")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await settle();
    expect(screen.getByRole("heading", { name: "Coach Cal Moss" })).toBeTruthy();
    expect(script.names()).toEqual(["coach_history", "coach_history"]);
  });

  it("is plain text outside the shell", () => {
    render(<CoachLink id={3}>Cal Moss</CoachLink>);
    expect(screen.queryByRole("button")).toBeNull();
    expect(screen.getByText("Cal Moss")).toBeTruthy();
  });
});
