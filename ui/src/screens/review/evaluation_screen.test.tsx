import { act, cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../api/client";
import type { EvaluationView, GameState, InviteEntry, OfferEntry } from "../../api/commands";
import { ToastHost } from "../../kit/toast";
import { rename } from "../../naming/naming";
import { ShellContext, type ShellApi } from "../../context/context";
import { scripted, state } from "../../context/test_fixtures";
import {
  can_join,
  invite_facts,
  invites_disabled,
  invites_empty,
  invites_shown,
  mandate_tile,
  offers_title,
  recruiting_tile,
  security_tile,
  signed_tenth,
  verdict_band,
} from "./evaluation_rules";
import { EvaluationScreen } from "./evaluation_screen";

afterEach(() => {
  cleanup();
  setTransport(null);
});

function offer(program_id: number, over: Partial<OfferEntry> = {}): OfferEntry {
  return {
    program_id,
    school: `School ${program_id}`,
    nickname: "Owls",
    conference: "EA",
    prestige: 40,
    team_ovr: 61,
    w: 33,
    l: 22,
    finish: "regional",
    opened: "fired",
    status: "open",
    ...over,
  };
}

function invite(conference_id: number, over: Partial<InviteEntry> = {}): InviteEntry {
  return {
    conference_id,
    abbrev: `C${conference_id}`,
    name: `Conference ${conference_id}`,
    members: 6,
    prestige: 35,
    payout: 1_000_000,
    current_payout: 2_000_000,
    travel: 60_000,
    current_travel: 77_274,
    exit_fee: 440_000,
    swap_id: 2,
    swap_school: "School 2",
    status: "open",
    ...over,
  };
}

function view(over: Partial<EvaluationView> = {}): EvaluationView {
  return {
    year: 2027,
    school: "Harbor State",
    expectation: 60.5,
    score: 64,
    goal: { kind: "tournament", rpi: 40 },
    rpi: 9,
    finish: "cws",
    w: 35,
    l: 21,
    class_rank: 3,
    expected_class_rank: 5,
    recruiting: 1.25,
    grade: 3.5,
    verdict: "met",
    grades: [3.5, -1, 0],
    security_before: 50,
    security: 61,
    status: "secure",
    seasons: 3,
    fired: false,
    firing: true,
    moved_to: null,
    offers: [],
    invites: { on: true, next: null, champion: true, from: "WE", invites: [] },
    carousel: [],
    points: 2,
    coach: { recruiting: 61, scouting: 52, development: 43, points: 1 },
    ...over,
  };
}

describe("evaluation rules", () => {
  it("tells the verdict band", () => {
    const cases: Array<[string, Partial<EvaluationView>, string, string, string | null]> = [
      ["new job", { moved_to: "Lakeside", fired: true }, "New Job", "Hired by Lakeside.", "good"],
      ["fired after one season", { fired: true, seasons: 1 }, "Fired", "Fired after 1 season at Harbor State.", "bad"],
      ["fired after seasons", { fired: true, seasons: 4 }, "Fired", "Fired after 4 seasons at Harbor State.", "bad"],
      ["met, secure", {}, "Met", "Met the mandate.", null],
      ["exceeded", { verdict: "exceeded" }, "Exceeded", "Beat the mandate.", "good"],
      [
        "short, hot seat",
        { verdict: "fell_short", status: "hot_seat" },
        "Fell Short",
        "Short of the mandate. On the hot seat.",
        "bad",
      ],
      [
        "failed, firing on",
        { verdict: "failed", status: "danger" },
        "Failed",
        "Well short of the mandate. Next miss is a firing.",
        "bad",
      ],
      [
        "failed, firing off",
        { verdict: "failed", status: "danger", firing: false },
        "Failed",
        "Well short of the mandate. Security at the bottom.",
        "bad",
      ],
    ];
    for (const [name, over, heading, sentence, tone] of cases) {
      const band = verdict_band(view(over));
      expect([band.heading, band.sentence, band.tone], name).toEqual([heading, sentence, tone]);
    }
    expect(verdict_band(view()).eyebrow).toBe("2027 · Harbor State · Season 3");
  });

  it("fills the tiles", () => {
    expect(signed_tenth(3.5)).toBe("+3.5");
    expect(signed_tenth(0)).toBe("+0.0");
    expect(signed_tenth(-12)).toBe("\u221212.0");
    // Finish words pass through the save's naming.
    expect(mandate_tile(view()).sub).toBe(`${rename("CWS")} · RPI 9th`);
    expect(mandate_tile(view({ finish: "none" })).sub).toBe("RPI 9th");
    expect(mandate_tile(view({ finish: "none", rpi: null })).sub).toBe("No postseason");
    expect(mandate_tile(view({ goal: { kind: "rpi", rpi: 25 } })).value).toBe("RPI top 25");

    expect(recruiting_tile(view())).toEqual({
      value: "3rd class",
      sub: "Expected 5th",
      part: { text: "+1.3", tone: "good" },
    });
    expect(recruiting_tile(view({ recruiting: -2 })).part).toEqual({ text: "\u22122.0", tone: "bad" });
    expect(recruiting_tile(view({ recruiting: 0 })).part).toBeNull();
    expect(recruiting_tile(view({ class_rank: null }))).toEqual({ value: "—", sub: "Not your class", part: null });
    expect(recruiting_tile(view({ expected_class_rank: null })).sub).toBe("Not your class");

    expect(security_tile(view({ security: 50, security_before: 50 })).sub).toBe("No change");
    expect(security_tile(view({ security: 61, security_before: 50 }))).toMatchObject({ sub: "+11", subTone: "good" });
    expect(security_tile(view({ security: 20, security_before: 50, status: "hot_seat" }))).toMatchObject({
      sub: "\u221230",
      subTone: "bad",
      word: { label: "Hot Seat", tone: "bad" },
    });
  });

  it("words the invites section", () => {
    const i = { on: true, next: null, champion: false, from: "WE", invites: [] };
    expect(invites_empty({ ...i, next: 2030 })).toBe("No invites until 2030.");
    expect(invites_empty({ ...i, champion: true })).toBe("No invites.");
    expect(invites_empty(i)).toBe("Win the conference to draw invites.");

    const facts = invite_facts(invite(1));
    expect(facts.band).toBe("6 schools · Prestige 35.0");
    expect(facts.exit_fee).toBe("$88K");
    // Less payout is bad; less travel is good.
    expect(facts.payout_change).toEqual({ text: "\u2212$1.00M", tone: "bad" });
    expect(facts.travel_change).toEqual({ text: "\u2212$17K", tone: "good" });
    const dearer = invite_facts(invite(1, { payout: 2_500_000, travel: 90_000 }));
    expect(dearer.payout_change).toEqual({ text: "+$500K", tone: "good" });
    expect(dearer.travel_change).toEqual({ text: "+$13K", tone: "bad" });
    expect(invite_facts(invite(1, { payout: 2_000_000 })).payout_change).toBeNull();
  });

  it("shows, disables and offers the buttons by the coach's state", () => {
    expect(invites_shown(view())).toBe(true);
    expect(invites_shown(view({ fired: true }))).toBe(false);
    expect(invites_shown(view({ invites: { on: false, next: null, champion: true, from: "WE", invites: [] } }))).toBe(
      false,
    );
    expect(invites_disabled(view(), false)).toBe(false);
    expect(invites_disabled(view(), true)).toBe(true);
    expect(invites_disabled(view({ moved_to: "Lakeside" }), false)).toBe(true);
    const open = [invite(1), invite(3)];
    expect(can_join(open, invite(1), false)).toBe(true);
    expect(can_join(open, invite(1), true)).toBe(false);
    const taken = [invite(1, { status: "accepted" }), invite(3, { status: "declined" })];
    expect(taken.map((i) => can_join(taken, i, false))).toEqual([false, false]);

    expect(offers_title(view({ fired: true }))).toBe("Offers · Take one to continue");
    expect(offers_title(view({ fired: true, moved_to: "Lakeside" }))).toBe("Offers");
    expect(offers_title(view())).toBe("Offers");
  });
});

describe("evaluation screen", () => {
  function shell(calls: { states: GameState[] }): ShellApi {
    return {
      game: state({ phase: "postseason_wrap" }),
      version: 1,
      pages: { program: true, conference: true },
      header: { eyebrow: "2027 · Season Review", record: null, actions: null },
      openConference: () => undefined,
      openProgram: () => undefined,
      gameState: (g: GameState) => calls.states.push(g),
      changed: () => undefined,
    } as unknown as ShellApi;
  }
  async function settle() {
    await act(async () => new Promise((r) => setTimeout(r, 0)));
  }

  it("draws the page of a fired coach with offers and no invites", async () => {
    const script = scripted({
      evaluation: () => view({ fired: true, offers: [offer(3, { opened: "retired", finish: "none" }), offer(4)] }),
      list_programs: () => [],
    });
    setTransport(script.transport);
    render(
      <ShellContext.Provider value={shell({ states: [] })}>
        <EvaluationScreen />
      </ShellContext.Provider>,
    );
    await settle();
    expect(screen.getByRole("region", { name: "Verdict" }).textContent).toContain(
      "Fired after 3 seasons at Harbor State.",
    );
    expect(screen.queryByText("Conference invites")).toBeNull();
    expect(screen.getByText("Offers · Take one to continue")).toBeTruthy();
    const first = screen.getByRole("article", { name: "School 3" });
    expect(first.textContent).toContain("Coach retired");
    expect(first.textContent).not.toContain(" · ");
    expect(
      within(screen.getByRole("article", { name: "School 4" })).getByRole("button", { name: "Take Job" }),
    ).toBeTruthy();
    expect(screen.getByText("No changes")).toBeTruthy();
  });

  it("re-reads the game state after a failed move and shows the error", async () => {
    const fresh = state({ phase: "postseason_wrap", user_program_id: 4 });
    const script = scripted({
      evaluation: () => view({ offers: [offer(4)] }),
      list_programs: () => [],
      accept_offer: () => {
        throw "database error: disk I/O error";
      },
      game_state: () => fresh,
    });
    setTransport(script.transport);
    const calls = { states: [] as GameState[] };
    render(
      <ToastHost>
        <ShellContext.Provider value={shell(calls)}>
          <EvaluationScreen />
        </ShellContext.Provider>
      </ToastHost>,
    );
    await settle();
    await act(async () => screen.getByRole("button", { name: "Take Job" }).click());
    await act(async () => screen.getByRole("button", { name: "Leave Harbor State for School 4" }).click());
    await settle();
    expect(screen.getByText("database error: disk I/O error")).toBeTruthy();
    expect(script.names()).toContain("game_state");
    expect(calls.states).toEqual([fresh]);
  });
});
