import { describe, expect, it } from "vitest";
import { award, ceremony, coach } from "../../parts/award_test_data";
import {
  announce,
  ceremony_steps,
  controls,
  go_on,
  jump,
  mark_watched,
  replay,
  revealed_honors,
  start,
  was_watched,
  watched_key,
  type Ceremony,
} from "./ceremony_rules";

// Two national player-of-the-year finalists, one pitcher-of-the-year
// finalist, a national All-American team and conference awards.
const DATA = ceremony({
  finalists: [
    award({ player_id: 2, name: "Zed Young", program_id: 5 }),
    award({ player_id: 1, name: "Al Brown", program_id: 1 }),
    award({ player_id: 3, name: "Cy Arm", kind: "pitcher_of_year", position: "SP", program_id: 1 }),
  ],
  awards: [
    award({ player_id: 1, name: "Al Brown", program_id: 1 }),
    award({ player_id: 3, name: "Cy Arm", kind: "pitcher_of_year", position: "SP", program_id: 1 }),
    award({ player_id: 4, name: "Di Pick", kind: "all_american", team: 1, slot: "SS", program_id: 1 }),
    award({
      player_id: 6,
      name: "Fe Glove",
      kind: "gold_glove",
      slot: "C",
      program_id: 1,
      conference_id: 2,
      conference: "EA",
    }),
  ],
  coach_finalists: [
    coach({ rank: 1, program_id: 1, name: "Pat Coach" }),
    coach({ rank: 2, program_id: 5, coach_id: 15, name: "Lou Other" }),
  ],
});
const STEPS = ceremony_steps(DATA);

describe("the ceremony's steps", () => {
  it("are fourteen: the national seven, then the conference's with All-Conference", () => {
    expect(STEPS.map((s) => s.key)).toEqual([
      "n-player_of_year",
      "n-pitcher_of_year",
      "n-freshman_of_year",
      "n-coach_of_year",
      "n-all_american",
      "n-gold_glove",
      "n-silver_slugger",
      "2-player_of_year",
      "2-pitcher_of_year",
      "2-freshman_of_year",
      "2-coach_of_year",
      "2-all_conference",
      "2-gold_glove",
      "2-silver_slugger",
    ]);
    expect(STEPS.map((s) => s.label).slice(0, 7)).toEqual([
      "Player of the Year",
      "Pitcher of the Year",
      "Freshman of the Year",
      "Coach of the Year",
      "All-Nationals",
      "Fielding Awards",
      "Hitting Awards",
    ]);
    expect(STEPS[11]?.label).toBe("All-Conference");
    expect(STEPS[7]?.scope).toBe("East");
  });
});

describe("the ceremony's flow", () => {
  it("holds a step with finalists until the winner is announced", () => {
    const s0 = start(DATA, STEPS, false);
    expect(s0).toEqual({ at: 0, revealed: new Set() });
    expect(controls(DATA, s0, STEPS)).toEqual({ announce: true, primary: "Announce Winner" });
    const s1 = announce(s0, STEPS);
    expect(s1.revealed.has("n-player_of_year")).toBe(true);
    expect(controls(DATA, s1, STEPS)).toEqual({ announce: false, primary: "Next: Pitcher of the Year" });
  });

  it("shows a single award with one finalist at once and offers Next rather than Announce Winner", () => {
    const s = go_on(DATA, announce(start(DATA, STEPS, false), STEPS), STEPS);
    expect(s.at).toBe(1);
    expect(s.revealed.has("n-pitcher_of_year")).toBe(true);
    expect(controls(DATA, s, STEPS)).toEqual({ announce: false, primary: "Next: Freshman of the Year" });
  });

  it("goes from the last step to the summary through All Winners", () => {
    const last: Ceremony = jump(DATA, start(DATA, STEPS, false), STEPS, 13);
    expect(controls(DATA, last, STEPS)).toEqual({ announce: false, primary: "All Winners" });
    const done = go_on(DATA, last, STEPS);
    expect(done.at).toBe("summary");
    expect(controls(DATA, done, STEPS)).toBeNull();
  });

  it("moves by the side panel without revealing a waiting pick", () => {
    const s = jump(DATA, jump(DATA, start(DATA, STEPS, false), STEPS, 3), STEPS, 0);
    expect(s.at).toBe(0);
    expect(s.revealed.has("n-coach_of_year")).toBe(false);
    expect(s.revealed.has("n-player_of_year")).toBe(false);
  });

  it("opens a watched season on the summary with everything revealed, and Replay starts again", () => {
    const watched = start(DATA, STEPS, true);
    expect(watched.at).toBe("summary");
    expect(watched.revealed.size).toBe(14);
    expect(replay(DATA, STEPS)).toEqual({ at: 0, revealed: new Set() });
  });

  it("lists the user's honours as they are revealed", () => {
    let s = start(DATA, STEPS, false);
    expect(revealed_honors(DATA, s, STEPS, 1)).toEqual([]);
    s = go_on(DATA, s, STEPS); // player of the year
    s = go_on(DATA, s, STEPS); // pitcher of the year, one finalist
    s = go_on(DATA, s, STEPS); // freshman: none
    s = go_on(DATA, s, STEPS); // coach, announced by going on
    s = go_on(DATA, s, STEPS); // all-americans, shown
    expect(revealed_honors(DATA, s, STEPS, 1).map((h) => `${h.who}: ${h.text}`)).toEqual([
      "Pat Coach: National Coach of the Year",
      "Al Brown: National Player of the Year",
      "Cy Arm: National Pitcher of the Year",
      "Di Pick: All-National, first team, SS",
    ]);
  });
});

describe("the watched key", () => {
  it("is kept per save and year, and a failing storage is ignored", () => {
    const key = watched_key("my-save", 2027);
    expect(key).toBe("awards-shown:my-save:2027");
    const kept = new Map<string, string>();
    const storage = {
      getItem: (k: string) => kept.get(k) ?? null,
      setItem: (k: string, v: string) => void kept.set(k, v),
    };
    expect(was_watched(storage, key)).toBe(false);
    mark_watched(storage, key);
    expect(kept.get(key)).toBe("1");
    expect(was_watched(storage, key)).toBe(true);
    const broken = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("full");
      },
    };
    expect(was_watched(broken, key)).toBe(false);
    expect(() => mark_watched(broken, key)).not.toThrow();
    expect(was_watched(undefined, key)).toBe(false);
  });
});
