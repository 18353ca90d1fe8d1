import { act, cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { GameState, PromotionMover, PromotionTier, PromotionsView } from "../../api/commands";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted } from "../../context/test_fixtures";
import {
  fate_heading,
  fate_of,
  home_tier,
  move_count,
  moves_note,
  mover_figures,
  moving_line,
} from "./promotion_rules";
import { PromotionScreen, PromotionView } from "./promotion_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

function mover(program_id: number, to: string, over: Partial<PromotionMover> = {}): PromotionMover {
  return {
    program_id,
    school: `School ${program_id}`,
    conf_w: 10,
    conf_l: 14,
    conf_rank: 9,
    rpi_rank: 120,
    to,
    ...over,
  };
}

function tier(n: number, promoted: PromotionMover[], relegated: PromotionMover[]): PromotionTier {
  return { conference_id: 100 + n, abbrev: `T${n}`, name: `Tier ${n}`, tier: n, promoted, relegated };
}

const VIEW: PromotionsView = {
  moving: 2,
  home: 101,
  tiers: [
    tier(1, [], [mover(7, "T2"), mover(8, "T2", { conf_rank: 10, conf_w: 8, conf_l: 16, rpi_rank: null })]),
    tier(
      2,
      [mover(21, "T1", { conf_rank: 1, conf_w: 19, conf_l: 5, rpi_rank: 3 }), mover(22, "T1", { conf_rank: 2 })],
      [],
    ),
  ],
};

function shell(programId: number, version = 1): ShellApi {
  return {
    game: { user_program_id: programId, phase: "postseason_wrap", promotion: 2, year: 2027 } as GameState,
    version,
    pages: { program: true, conference: true },
    header: { eyebrow: "2027 · Season Review", record: null, actions: null },
    openConference: () => undefined,
    openProgram: () => undefined,
  } as unknown as ShellApi;
}

async function settle() {
  await act(async () => new Promise((r) => setTimeout(r, 0)));
}

describe("promotion rules", () => {
  it("tells the program's fate in its tier", () => {
    const [top, second] = VIEW.tiers as [PromotionTier, PromotionTier];
    expect(fate_heading(fate_of(second, 21), second)).toBe("Promoted to T1");
    expect(fate_heading(fate_of(top, 8), top)).toBe("Relegated to T2");
    expect(fate_heading(fate_of(top, 3), top)).toBe("Staying in T1");
    expect(moving_line(mover(7, "T2"), top)).toBe("9th in the T1 · 10-14");
    expect(moving_line(mover(21, "T1", { conf_rank: 1, conf_w: 19, conf_l: 5 }), second)).toBe("1st in the T2 · 19-5");
  });

  it("finds the home tier only when it has moves", () => {
    expect(home_tier(VIEW)?.abbrev).toBe("T1");
    expect(home_tier({ ...VIEW, home: 103 })).toBeNull();
    expect(home_tier({ ...VIEW, home: null })).toBeNull();
  });

  it("writes the figures, the RPI only with a rank, and the note with the count", () => {
    expect(mover_figures(mover(7, "T2", { conf_rank: 2, conf_w: 18, conf_l: 6, rpi_rank: 14 }))).toBe(
      "2nd · 18-6 · RPI 14",
    );
    expect(mover_figures(mover(7, "T2", { conf_rank: 11, rpi_rank: null }))).toBe("11th · 10-14");
    expect(moves_note(3)).toBe(
      "Top 3 of each tier go up, bottom 3 go down. Conference record, then RPI. Moves take effect at Budget.",
    );
    expect(move_count(VIEW)).toBe(4);
    expect(move_count({ ...VIEW, tiers: [] })).toBe(0);
  });
});

describe("the Promotion & Relegation screen", () => {
  const draw = (view: PromotionsView, programId: number) =>
    render(
      <ShellContext.Provider value={shell(programId)}>
        <PromotionView view={view} programId={programId} year={2027} />
      </ShellContext.Provider>,
    );
  const rows = () =>
    within(screen.getByRole("table", { name: "Promotion and relegation" }))
      .getAllByRole("row")
      .slice(1);

  it("draws the band of a relegated program and the board", () => {
    draw(VIEW, 7);
    const band = screen.getByRole("region", { name: "Your program" });
    expect(band.textContent).toContain("2027 · Tier 1");
    expect(within(band).getByRole("heading").textContent).toBe("↓Relegated to T2");
    expect(band.textContent).toContain("9th in the T1 · 10-14");
    expect(band.className).toContain("is-down");
    expect(screen.getByText(moves_note(2))).toBeTruthy();
    const cells = rows().map((r) =>
      within(r)
        .getAllByRole("cell")
        .map((c) => c.textContent),
    );
    expect(cells).toEqual([
      ["Tier 1", "—", "↓ School 7 9th · 10-14 · RPI 120↓ School 8 10th · 8-16"],
      ["Tier 2", "↑ School 21 1st · 19-5 · RPI 3↑ School 22 2nd · 10-14 · RPI 120", "—"],
    ]);
    expect(rows()[0]?.className).toContain("is-mine");
    expect(screen.getByRole("button", { name: "Tier 1" }).getAttribute("title")).toBe("View T1 conference");
    expect(screen.getByRole("button", { name: "School 7" }).closest("li")?.className).toBe("is-mine");
  });

  it("promoted and staying programs read their own headings", () => {
    draw({ ...VIEW, home: 102 }, 21);
    expect(within(screen.getByRole("region", { name: "Your program" })).getByRole("heading").textContent).toBe(
      "↑Promoted to T1",
    );
    cleanup();
    draw(VIEW, 3);
    const band = screen.getByRole("region", { name: "Your program" });
    expect(within(band).getByRole("heading").textContent).toBe("Staying in T1");
    expect(band.textContent).not.toContain(" in the T1 ·");
  });

  it("shows no band without moves in the home tier and only column heads without tiers", () => {
    draw({ moving: 2, home: 101, tiers: [] }, 7);
    expect(screen.queryByRole("region", { name: "Your program" })).toBeNull();
    expect(rows()).toHaveLength(0);
    expect(
      within(screen.getByRole("table"))
        .getAllByRole("columnheader")
        .map((h) => h.textContent),
    ).toEqual(["Tier", "Promoted", "Relegated"]);
    cleanup();
    draw({ ...VIEW, home: 555 }, 7);
    expect(screen.queryByRole("region", { name: "Your program" })).toBeNull();
  });

  it("asks for the user's program, retries a failure and ignores a late answer", async () => {
    let fail = true;
    const script = scripted({
      promotions: () => {
        if (fail) throw "database error: disk I/O error";
        return VIEW;
      },
    });
    setTransport(script.transport);
    render(
      <ShellContext.Provider value={shell(7)}>
        <PromotionScreen />
      </ShellContext.Provider>,
    );
    await settle();
    expect(script.calls).toEqual([{ name: "promotions", args: { programId: 7 } }]);
    expect(screen.getByText("database error: disk I/O error")).toBeTruthy();
    fail = false;
    await act(async () => screen.getByRole("button", { name: "Retry" }).click());
    await settle();
    expect(screen.getByRole("table", { name: "Promotion and relegation" })).toBeTruthy();
    expect(script.calls).toHaveLength(2);
  });

  it("drops an answer overtaken by a newer request", async () => {
    const answers: Array<(v: PromotionsView) => void> = [];
    setTransport({ call: () => new Promise((resolve) => answers.push(resolve as (v: PromotionsView) => void)) });
    const { rerender } = render(
      <ShellContext.Provider value={shell(7, 1)}>
        <PromotionScreen />
      </ShellContext.Provider>,
    );
    rerender(
      <ShellContext.Provider value={shell(7, 2)}>
        <PromotionScreen />
      </ShellContext.Provider>,
    );
    await settle();
    expect(answers).toHaveLength(2);
    await act(async () => answers[1]?.({ moving: 2, home: null, tiers: [] }));
    await act(async () => answers[0]?.(VIEW));
    await settle();
    expect(screen.queryByRole("region", { name: "Your program" })).toBeNull();
    expect(rows()).toHaveLength(0);
  });
});
