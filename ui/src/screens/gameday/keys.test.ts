import { describe, expect, it } from "vitest";
import { key_command, type KeyCommand, type KeyState } from "./keys";

const idle: KeyState = { over: false, auto: false, staging: false, busy: false, advice: false };

describe("the live page's keys", () => {
  it.each<[string, string, Partial<KeyState>, KeyCommand]>([
    ["Enter at the final finishes the game", "Enter", { over: true }, "finish"],
    ["P at the final is left to the browser", "p", { over: true, auto: true }, "ignore"],
    ["P plays on when idle", "p", {}, "play"],
    ["shifted P plays on too", "P", {}, "play"],
    ["P pauses auto-play", "P", { auto: true, busy: true }, "stop"],
    ["P waits while the field stages", "p", { staging: true }, "none"],
    ["P waits while a request is out", "p", { busy: true }, "none"],
    ["D takes the advice when idle", "d", { advice: true }, "advice"],
    ["D without advice does nothing", "D", {}, "none"],
    ["D does not interrupt auto-play", "d", { advice: true, auto: true }, "none"],
    ["D waits for the staging", "d", { advice: true, staging: true }, "none"],
    ["Enter pitches to the next batter", "Enter", {}, "next"],
    ["Space pitches to the next batter", " ", {}, "next"],
    ["Enter pauses auto-play first", "Enter", { auto: true, staging: true }, "stop"],
    ["Enter skips the staging", "Enter", { staging: true, busy: true }, "skip"],
    ["Enter waits for a request", "Enter", { busy: true }, "none"],
    ["another key is left to the browser", "x", {}, "ignore"],
  ])("%s", (_, key, over, command) => {
    expect(key_command(key, { ...idle, ...over })).toBe(command);
  });
});
