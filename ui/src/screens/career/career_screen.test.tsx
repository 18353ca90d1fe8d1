import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../api/client";
import type { CoachingCareer, GameState, Mandate } from "../../api/commands";
import { career, season, stop } from "../../parts/coach_test_data";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted } from "../../context/test_fixtures";
import { CareerScreen } from "./career_screen";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  setTransport(null);
});

const MANDATE: Mandate = {
  goal: { kind: "super", rpi: 16 },
  expectation: 62,
  rpi: null,
  pace: null,
  security: 48,
  status: "stable",
  seasons: 3,
  grace: 0,
  firing: true,
};

const EFFECTS = { pitches: 3, budget: 12, scouts: 25, picks: 2, next: [75, 68, 75] };

function shell(changed: () => void = () => undefined): ShellApi {
  return {
    game: { user_program_id: 8, phase: "program_investment", year: 2028 } as GameState,
    version: 1,
    header: { eyebrow: "2028 · Budget", record: null, actions: null },
    pages: { program: false, conference: false },
    changed,
  } as unknown as ShellApi;
}

async function show(view: CoachingCareer, mandate: Mandate | null) {
  const script = scripted({ coaching_career: () => view, mandate: () => mandate, coach_effects: () => EFFECTS });
  setTransport(script.transport);
  render(
    <ShellContext.Provider value={shell()}>
      <CareerScreen />
    </ShellContext.Provider>,
  );
  await act(async () => new Promise((r) => setTimeout(r, 0)));
  return script;
}

function section(label: string): HTMLElement {
  const head = screen.getAllByText(label).find((e) => e.closest(".section-head"));
  const found = head?.closest("section");
  if (!found) throw new Error(`no section ${label}`);
  return found as HTMLElement;
}

describe("the Career page", () => {
  it("shows a first-season user: empty tiles, no grades, one current stop", async () => {
    const script = await show(career(), null);
    expect(script.names().slice(0, 2).sort()).toEqual(["coaching_career", "mandate"]);
    expect(screen.getByRole("heading", { name: "Coach Ada Lane" })).toBeTruthy();
    const tiles = [...document.querySelectorAll(".career-page > .tiles .stat-tile")].map((t) => t.textContent);
    expect(tiles).toEqual([
      "Record0-0— · 0 seasons",
      "National Tournaments00 Championship Series · 0 titles",
      "Best season—Graded at Season Review",
      "Reputation—What other ADs see",
    ]);
    expect(screen.queryByText("Grades")).toBeNull();
    expect(screen.getByText("Your first grade comes at Season Review.")).toBeTruthy();
    const stops = within(section("Stops")).getAllByRole("row");
    expect(stops).toHaveLength(2);
    expect(stops[1]?.textContent).toContain("Current");
  });

  it("shows the job he holds outside the season, and the mandate only when it answered", async () => {
    const view = career({
      stops: [stop(8, 2025, { school: "Vale", w: 70, l: 42, tournaments: 2, prestige_start: 50, prestige_end: 54 })],
    });
    await show(view, null);
    const job = section("Current job");
    expect(job.textContent).toContain("Vale");
    expect(job.textContent).toContain("Since 2025");
    expect(job.textContent).toContain("Here70-42");
    expect(job.textContent).toContain("Bids2");
    expect(job.textContent).toContain("Prestige54 +4");
    expect(job.textContent).not.toContain("Between jobs.");
    expect(job.textContent).not.toContain("Job security");
    cleanup();

    await show(view, MANDATE);
    const running = section("Current job");
    expect(running.textContent).toContain("Reach a Super Regional");
    expect(running.textContent).toContain("RPI top 16");
    expect(running.textContent).toContain("Stable 48");
    expect(running.textContent).toContain("Season 3");
  });

  it("shows between jobs only without an ongoing stop", async () => {
    await show(career({ stops: [stop(8, 2025, { last: 2027, ended: "fired" })] }), MANDATE);
    expect(section("Current job").textContent).toBe("Current jobBetween jobs.");
  });

  it("draws the grades, the seasons and the offers turned down", async () => {
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(() => 600);
    const seasons = [
      season(2028, { grade: -13, verdict: "failed", fired: true, rpi: null, finish: "none" }),
      season(2027, { grade: 9, verdict: "exceeded" }),
    ];
    await show(career({ seasons, turned_down: [{ year: 2027, program_id: 3, school: "Arbor", prestige: 71 }] }), null);
    expect(screen.getByRole("img", { name: "Grade by season: 2027 +9, 2028 \u221213" })).toBeTruthy();
    const rows = within(section("Seasons")).getAllByRole("row");
    expect(rows[1]?.textContent).toContain("Missed field");
    expect(rows[1]?.textContent).toContain("Fired \u221213");
    expect(rows[1]?.textContent).toContain("—");
    expect(rows[2]?.textContent).toContain("Exceeded +9");
    expect(section("Offers turned down").textContent).toContain("2027 Arbor 71");
  });

  it("places points through the panel and tells the shell", async () => {
    let changed = 0;
    const view = career({ coach: { recruiting: 60, scouting: 50, development: 40, points: 2 } });
    const script = scripted({
      coaching_career: () => view,
      mandate: () => null,
      coach_effects: () => EFFECTS,
      spend_coach_points: () => ({ recruiting: 61, scouting: 50, development: 40, points: 1 }),
    });
    setTransport(script.transport);
    render(
      <ShellContext.Provider value={shell(() => (changed += 1))}>
        <CareerScreen />
      </ShellContext.Provider>,
    );
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    fireEvent.click(screen.getByRole("button", { name: "More Recruiting" }));
    fireEvent.click(screen.getByRole("button", { name: "Place 1 Point" }));
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(script.calls.find((c) => c.name === "spend_coach_points")?.args).toEqual({
      recruiting: 1,
      scouting: 0,
      development: 0,
    });
    expect(changed).toBe(1);
  });

  it("shows the career's failure as its text", async () => {
    const script = scripted({
      coaching_career: () => {
        throw "choose a program first";
      },
      mandate: () => null,
    });
    setTransport(script.transport);
    render(
      <ShellContext.Provider value={shell()}>
        <CareerScreen />
      </ShellContext.Provider>,
    );
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(screen.getByText("choose a program first")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Career" })).toBeTruthy();
  });
});
