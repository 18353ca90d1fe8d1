import { afterEach, describe, expect, it, vi } from "vitest";
import { api, invoke, setTransport } from "./client";
import type { RecordBook } from "./commands";
import type { JsonObject, JsonValue } from "./json";
import { bridgeTransport, detectTransport, NOT_CONNECTED, shellTransport, type Transport } from "./transport";

type Sent = { name: string; args: JsonObject };

// A transport that records calls and answers from a table.
function recorder(answer: (name: string) => Promise<JsonValue> = () => Promise.resolve(null)) {
  const sent: Sent[] = [];
  const transport: Transport = {
    call: (name, args) => {
      sent.push({ name, args });
      return answer(name);
    },
  };
  return { sent, transport };
}

afterEach(() => setTransport(null));

describe("invoke", () => {
  it("resolves with the answer and sends the arguments untouched", async () => {
    const { sent, transport } = recorder(() => Promise.resolve({ version: "0.4.1", steam: false }));
    setTransport(transport);
    await expect(invoke("app_info")).resolves.toEqual({ version: "0.4.1", steam: false });
    await invoke("roster", { programId: 7 });
    expect(sent).toEqual([
      { name: "app_info", args: {} },
      { name: "roster", args: { programId: 7 } },
    ]);
  });

  it.each<[string, unknown, string]>([
    ["a back-end text", "no save is open", "no save is open"],
    ["an error object", new Error("socket closed"), "socket closed"],
    ["an odd value", { code: 3 }, '{"code":3}'],
    ["nothing", undefined, "unknown error"],
  ])("rejects with text when the host fails with %s", async (_, reason, text) => {
    setTransport({ call: () => Promise.reject(reason) });
    await expect(invoke("game_state")).rejects.toBe(text);
  });

  it("turns a host that throws into a rejected call", async () => {
    setTransport({
      call: () => {
        throw new Error("bridge gone");
      },
    });
    await expect(invoke("list_saves")).rejects.toBe("bridge gone");
  });
});

describe("command methods", () => {
  it("send positional values under the table's keys", async () => {
    const { sent, transport } = recorder();
    setTransport(transport);
    await api.chooseProgram(12, "Ada", "Byrne", [3, 2, 1]);
    await api.createSave("Spring");
    await api.preseasonPoll();
    await api.gameDay();
    await api.pitchPlay();
    await api.rushmorePick(5);
    await api.rushmorePick(5, null);
    await api.coachEffects([1, 2, 3]);
    await api.setSettings({ fullscreen: true, reduce_motion: false });
    expect(sent).toEqual([
      {
        name: "choose_program",
        args: { programId: 12, firstName: "Ada", lastName: "Byrne", recruiting: 3, scouting: 2, development: 1 },
      },
      { name: "create_save", args: { name: "Spring", universe: null, rules: null } },
      { name: "preseason_poll", args: { year: null } },
      { name: "game_day", args: { pick: { starter: null, order: null } } },
      { name: "pitch_play", args: {} },
      { name: "rushmore_pick", args: { playerId: 5 } },
      { name: "rushmore_pick", args: { playerId: 5, replaceId: null } },
      { name: "coach_effects", args: { recruiting: 1, scouting: 2, development: 3 } },
      { name: "set_settings", args: { settings: { fullscreen: true, reduce_motion: false } } },
    ]);
  });

  it("send the record book's span and scope as the tagged objects the back end reads", async () => {
    const book: RecordBook = { batting: [], pitching: [] };
    const { sent, transport } = recorder(() => Promise.resolve(book));
    setTransport(transport);
    await expect(api.leaders({ kind: "season", year: 2027 }, { kind: "national" })).resolves.toEqual(book);
    await api.leaderboard({ kind: "career" }, { kind: "conference", id: 3 }, "WAR", true);
    expect(sent).toEqual([
      { name: "leaders", args: { span: { kind: "season", year: 2027 }, scope: { kind: "national" } } },
      {
        name: "leaderboard",
        args: { span: { kind: "career" }, scope: { kind: "conference", id: 3 }, stat: "WAR", pitching: true },
      },
    ]);
  });
});

describe("transports", () => {
  it("the shell's rejection text passes through unchanged", async () => {
    const shell = { invoke: vi.fn(() => Promise.reject('a save named "x" already exists')) };
    await expect(shellTransport(shell).call("create_save", {})).rejects.toBe('a save named "x" already exists');
    expect(shell.invoke).toHaveBeenCalledWith("create_save", {});
  });

  it("the bridge posts the command with its key", async () => {
    const fetcher = vi.fn((_url: string, _init: RequestInit) =>
      Promise.resolve(new Response('{"version":"0.4.1","steam":false}')),
    );
    const answer = await bridgeTransport({ key: "k3y" }, fetcher).call("app_info", {});
    expect(answer).toEqual({ version: "0.4.1", steam: false });
    const [url, init] = fetcher.mock.calls[0] ?? [];
    expect(url).toBe("/invoke");
    expect(init?.method).toBe("POST");
    expect(new Headers(init?.headers).get("X-Tovrane-Key")).toBe("6b3379");
    expect(JSON.parse(String(init?.body))).toEqual({ command: "app_info", args: {} });
  });

  it.each<[string, () => Promise<Response>, string]>([
    ["a failure text", () => Promise.resolve(new Response('"no save is open"', { status: 400 })), "no save is open"],
    [
      "a refusal without text",
      () => Promise.resolve(new Response("forbidden", { status: 403 })),
      "the back end refused game_state (HTTP 403)",
    ],
    [
      "an unreadable answer",
      () => Promise.resolve(new Response("<html>", { status: 200 })),
      "the back end sent an unreadable answer to game_state",
    ],
    [
      "a lost connection",
      () => Promise.reject(new TypeError("Failed to fetch")),
      "the back end can't be reached: Failed to fetch",
    ],
  ])("the bridge reports %s as text", async (_, respond, text) => {
    await expect(bridgeTransport({ key: "k" }, respond).call("game_state", {})).rejects.toBe(text);
  });

  it("a page with no host fails every call plainly", async () => {
    const bare = {} as Window;
    await expect(detectTransport(bare).call("app_info", {})).rejects.toBe(NOT_CONNECTED);
  });
});
