import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { CoachEffects, CoachRatings, Mandate } from "../api/commands";
import type { JsonValue } from "../api/json";
import { CoachPointsPanel, MandateWidget, RatingSliders, SecurityMeter } from "./career_parts";

afterEach(() => {
  cleanup();
  setTransport(null);
});

type Handler = (args: Record<string, JsonValue>) => Promise<JsonValue>;

function serve(table: Record<string, Handler>): { name: string; args: Record<string, JsonValue> }[] {
  const sent: { name: string; args: Record<string, JsonValue> }[] = [];
  setTransport({
    call: (name, args) => {
      sent.push({ name, args: args as Record<string, JsonValue> });
      const h = table[name];
      return h ? h(args as Record<string, JsonValue>) : Promise.reject(`Command ${name} not found`);
    },
  });
  return sent;
}

// The back end's arithmetic, enough for the panel.
function effects({ recruiting, scouting, development }: Record<string, JsonValue>): Promise<JsonValue> {
  const r = Math.min(Math.max(Number(recruiting), 0), 100);
  const s = Math.min(Math.max(Number(scouting), 0), 100);
  const d = Math.max(Number(development), 0);
  const next = (x: number, step: number) =>
    x >= 99 ? null : Math.floor(x / step) * step + step <= 99 ? Math.floor(x / step) * step + step : null;
  const e: CoachEffects = {
    pitches: Math.floor(r / 25) + 2,
    budget: Math.floor(r / 5) + 20,
    scouts: Math.floor(s / 34) + 1,
    picks: Math.floor(d / 25) + 1,
    next: [next(Number(recruiting), 25), next(Number(scouting), 34), next(Number(development), 25)],
  };
  return Promise.resolve(e as unknown as JsonValue);
}

const flush = () => act(async () => {});

describe("security meter", () => {
  it("is a meter named Job security with its value", () => {
    render(<SecurityMeter value={42} previous={60} />);
    const meter = screen.getByRole("meter", { name: "Job security" });
    expect(meter.getAttribute("aria-valuenow")).toBe("42");
    expect(meter.getAttribute("aria-valuemin")).toBe("0");
    expect(meter.getAttribute("aria-valuemax")).toBe("100");
  });
});

const MANDATE: Mandate = {
  goal: { kind: "rpi", rpi: 45 },
  expectation: 40,
  rpi: 21,
  pace: "behind",
  security: 20,
  status: "hot_seat",
  seasons: 4,
  grace: 0,
  firing: true,
};

describe("mandate widget", () => {
  it("shows the goal, the rank now and the job's security", async () => {
    serve({ mandate: () => Promise.resolve(MANDATE as unknown as JsonValue) });
    render(<MandateWidget version={1} />);
    await flush();
    expect(screen.getByText("Finish in the RPI top 45")).toBeTruthy();
    expect(screen.queryByText("RPI top 45")).toBeNull();
    expect(screen.getByText("RPI 21st")).toBeTruthy();
    expect(screen.getByText("Behind").className).toBe("tone-bad");
    expect(screen.getByText("Hot Seat").className).toBe("tone-bad");
    expect(screen.getByText("Season 4")).toBeTruthy();
  });

  it("shows nothing for a null answer or a failure", async () => {
    for (const answer of [() => Promise.resolve(null), () => Promise.reject("database error: gone")]) {
      serve({ mandate: answer });
      const { container } = render(<MandateWidget version={1} />);
      await flush();
      expect(container.innerHTML).toBe("");
      cleanup();
    }
  });
});

const COACH: CoachRatings = { recruiting: 74, scouting: 50, development: 99, points: 1 };

describe("coach-points panel", () => {
  it("raises a pending point and marks what it gives", async () => {
    serve({ coach_effects: effects });
    render(<CoachPointsPanel coach={COACH} onPlaced={() => {}} />);
    await flush();
    expect(screen.getByText("4 pitches a week").className).toBe("");
    expect(screen.getByText("· next pitch at 75", { exact: false })).toBeTruthy();
    const more = screen.getByRole("button", { name: "More Recruiting" });
    expect((screen.getByRole("button", { name: "Less Recruiting" }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole("button", { name: "More Development" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(more);
    await flush();
    expect(screen.getByText("5 pitches a week").className).toBe("tone-good");
    expect(screen.queryByText("next pitch at 75", { exact: false })).toBeNull();
    // Nothing left: every "+" is off, and the footer counts down.
    for (const name of ["More Recruiting", "More Scouting", "More Development"])
      expect((screen.getByRole("button", { name }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByRole("button", { name: "Place 1 Point" })).toBeTruthy();
    expect(screen.getByText("to place", { exact: false }).textContent).toBe("0 points to place");
  });

  it("keeps the pending points after a refusal and clears them after a placement", async () => {
    let refuse = true;
    const sent = serve({
      coach_effects: effects,
      spend_coach_points: () =>
        refuse
          ? Promise.reject("ratings top out at 99")
          : Promise.resolve({ ...COACH, recruiting: 75, points: 0 } as unknown as JsonValue),
    });
    let placed: CoachRatings | null = null;
    const { rerender } = render(<CoachPointsPanel coach={COACH} onPlaced={(c) => (placed = c)} />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "More Recruiting" }));
    fireEvent.click(screen.getByRole("button", { name: "Place 1 Point" }));
    await flush();
    expect(screen.getByText("ratings top out at 99")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Place 1 Point" })).toBeTruthy();

    refuse = false;
    fireEvent.click(screen.getByRole("button", { name: "Place 1 Point" }));
    await flush();
    expect(sent.filter((s) => s.name === "spend_coach_points").at(-1)?.args).toEqual({
      recruiting: 1,
      scouting: 0,
      development: 0,
    });
    expect(placed).toEqual({ ...COACH, recruiting: 75, points: 0 });
    rerender(<CoachPointsPanel coach={{ ...COACH, recruiting: 75, points: 0 }} onPlaced={() => {}} />);
    await flush();
    expect(screen.queryByRole("button", { name: "More Recruiting" })).toBeNull();
    expect(screen.getByRole("meter", { name: "Recruiting" }).getAttribute("aria-valuenow")).toBe("75");
  });
});

describe("rating sliders", () => {
  it("hands back all three values with only the moved one replaced", () => {
    const got: number[][] = [];
    render(
      <RatingSliders values={[10, 20, 30]} min={[1, 5, 40]} max={[50, 50, 30]} onChange={(v) => got.push([...v])} />,
    );
    fireEvent.change(screen.getByRole("slider", { name: "Scouting" }), { target: { value: "25" } });
    expect(got).toEqual([[10, 25, 30]]);
    // A maximum below its minimum runs the slider from the minimum to itself.
    const development = screen.getByRole("slider", { name: "Development" });
    expect([development.getAttribute("min"), development.getAttribute("max")]).toEqual(["40", "40"]);
    expect(screen.getByText("Pitch budget and card quality")).toBeTruthy();
  });
});
