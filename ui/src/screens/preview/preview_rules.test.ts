import { describe, expect, it } from "vitest";
import type { PreviewMeeting } from "../../api/commands";
import {
  chance_text,
  compare_rows,
  meeting_line,
  preview_eyebrow,
  rate_text,
  series_title,
  starter_figures,
} from "./preview_rules";
import { game_preview } from "./test_preview";

const meeting = (
  game_id: number,
  home_id: number,
  home_runs: number,
  away_runs: number,
  over: Partial<PreviewMeeting> = {},
): PreviewMeeting => ({
  game_id,
  week: 1,
  weekday: "Fri",
  stage: "regular",
  home_id,
  home_runs,
  away_runs,
  // The back end's word; the fixtures' scores are never tied.
  home_won: home_runs > away_runs,
  ...over,
});

describe("game preview texts", () => {
  it("writes the eyebrow from the week or the stage, the day and the marks", () => {
    const rows: [Parameters<typeof preview_eyebrow>[0], string][] = [
      [{ stage: "regular", week: 2, weekday: "Wed", conference: false, rival: false }, "Week 2 · Wed · Preview"],
      [
        { stage: "regular", week: 9, weekday: "Sat", conference: true, rival: true },
        "Week 9 · Sat · Conference · Rivalry · Preview",
      ],
      [
        { stage: "conference", week: 15, weekday: "Thu", conference: false, rival: false },
        "Conference Tournament · Thu · Preview",
      ],
      [
        { stage: "regional", week: 16, weekday: "Fri", conference: false, rival: true },
        "Regional · Fri · Rivalry · Preview",
      ],
      [{ stage: "super", week: 17, weekday: "Sat", conference: false, rival: false }, "Super Regional · Sat · Preview"],
      [
        { stage: "cws", week: 18, weekday: "Sun", conference: false, rival: false },
        "Championship Series · Sun · Preview",
      ],
      [
        { stage: "final", week: 19, weekday: "Mon", conference: false, rival: false },
        "National Finals · Mon · Preview",
      ],
    ];
    for (const [input, text] of rows) expect(preview_eyebrow(input)).toBe(text);
  });

  it("rounds chances and writes a starter's figures", () => {
    expect([0.5387, 0.4613, 0.005, 0.995].map(chance_text)).toEqual(["54%", "46%", "1%", "100%"]);
    expect(starter_figures({ w: 3, l: 1, er: 9, outs: 47 })).toEqual({ record: "3-1", era: "5.17", ip: "15.2" });
    expect(starter_figures({ w: 0, l: 0, er: 0, outs: 0 })).toEqual({ record: "0-0", era: "---", ip: "0.0" });
  });

  it("compares records, the last ten with its streak and the rounded units", () => {
    const rows = compare_rows(game_preview().teams);
    expect(rows.map((r) => [r.label, r.away, r.home])).toEqual([
      ["Record", "10-5", "10-5"],
      ["Conf", "4-2", "4-2"],
      ["RPI", "12", "12"],
      ["Last 10", "7-3", "7-3 · L2"],
      ["Lineup", "55", "55"],
      ["Defense", "50", "50"],
      ["Starter", "61", "61"],
      ["Bullpen", "45", "45"],
    ]);
    const [away, home] = game_preview().teams;
    const ranked = compare_rows([{ ...away, rpi_rank: null, streak: 4 }, home]);
    expect(ranked[2]?.away).toBe("—");
    expect(ranked[3]?.away).toBe("7-3 · W4");
  });

  it("states the series from the home team's side and lines up each meeting", () => {
    const teams = game_preview().teams; // Bravo (2) at Alpha (1)
    expect(series_title([], teams)).toBe("Series tied 0-0");
    const two_one = [meeting(1, 1, 5, 2), meeting(2, 2, 3, 4), meeting(3, 2, 6, 1)];
    // Alpha won at home and won at Bravo; Bravo won once at home.
    expect(series_title(two_one, teams)).toBe("Alpha leads 2-1");
    expect(series_title([meeting(1, 2, 5, 2)], teams)).toBe("Bravo leads 1-0");
    expect(series_title([meeting(1, 2, 5, 2), meeting(2, 1, 3, 2)], teams)).toBe("Series tied 1-1");
    expect(meeting_line(meeting(2, 2, 3, 4), teams)).toBe("Wk 1 · Fri · Alpha def. Bravo 4-3");
    expect(meeting_line(meeting(4, 1, 7, 0, { stage: "conference", weekday: "Thu" }), teams)).toBe(
      "Conference Tournament · Thu · Alpha def. Bravo 7-0",
    );
    // A stored tie is the visitor's as the back end answers it: the screen decides no winner.
    const tie = meeting(5, 1, 3, 3, { home_won: false });
    expect(series_title([tie], teams)).toBe("Bravo leads 1-0");
    expect(meeting_line(tie, teams)).toBe("Wk 1 · Fri · Bravo def. Alpha 3-3");
  });

  it("writes rates without the leading zero and dashes without a plate appearance", () => {
    expect(rate_text(0.312, 40)).toBe(".312");
    expect(rate_text(1.0333, 12)).toBe("1.033");
    expect(rate_text(0, 2)).toBe(".000");
    expect(rate_text(0, 0)).toBe("---");
    expect(rate_text(1, 0)).toBe("---");
  });
});
