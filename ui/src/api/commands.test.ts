// @vitest-environment node
/// <reference types="node" />
// The interface's command table against the back end's: every command the
// back end answers must be declared here, with the same argument keys. The
// back end's table comes from its command runner (`run-commands
// --command-table`), which scripts/test builds before these tests run;
// TP_RUN_COMMANDS names another build's runner.

import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { commandKeys, plannedCommands } from "./commands";

type KeyTable = Readonly<Record<string, readonly string[]>>;

const runner =
  process.env["TP_RUN_COMMANDS"] ?? fileURLToPath(new URL("../../../build/tools/run-commands", import.meta.url));

function backEndTable(): KeyTable {
  if (!existsSync(runner)) {
    throw new Error(`no command runner at ${runner}: build it first (ninja -C build run-commands)`);
  }
  return JSON.parse(execFileSync(runner, ["--command-table"], { encoding: "utf8" })) as KeyTable;
}

const sorted = (keys: readonly string[]) => [...keys].sort();

// One line per command the back end answers that the interface declares
// differently or not at all. Key order does not matter: arguments travel as
// an object.
function differences(back: KeyTable, front: KeyTable): string[] {
  const found: string[] = [];
  for (const [name, keys] of Object.entries(back)) {
    const declared = Object.hasOwn(front, name) ? front[name] : undefined;
    if (declared === undefined) {
      found.push(`${name}: not declared (the back end takes ${JSON.stringify(keys)})`);
    } else if (JSON.stringify(sorted(keys)) !== JSON.stringify(sorted(declared))) {
      found.push(
        `${name}: the back end takes ${JSON.stringify(keys)}, the interface sends ${JSON.stringify(declared)}`,
      );
    }
  }
  return found;
}

describe("the command tables", () => {
  it("are compared command by command, key by key", () => {
    const back = { app_info: [], roster: ["programId"], train: ["playerId", "rating"], sim: ["scope"] };
    const front = { app_info: [], roster: ["programId"], train: ["rating", "playerId"], sim: ["until"], extra: ["x"] };
    expect(differences(back, front)).toEqual([`sim: the back end takes ["scope"], the interface sends ["until"]`]);
    expect(differences({ ...back, quit_app: [] }, front)).toContain("quit_app: not declared (the back end takes [])");
    expect(differences({ roster: ["programId"] }, { roster: [] })).toHaveLength(1);
    expect(differences({ roster: [] }, { roster: ["programId"] })).toHaveLength(1);
  });

  it("agree on every command the back end answers", () => {
    const back = backEndTable();
    // The runner's table is the real one, not an empty answer.
    expect(back["log_error"]).toEqual(["message"]);
    expect(Object.keys(back).length).toBeGreaterThan(20);
    expect(differences(back, commandKeys)).toEqual([]);
  });
});

// The client's methods and the command each one sends.
function clientMethods(source: string): Map<string, string> {
  const methods = new Map<string, string>();
  for (const m of source.matchAll(/^\s+(\w+): \([^)]*\)(?:: [^=]+)? =>\s*invoke\("(\w+)"/gm)) methods.set(m[1]!, m[2]!);
  return methods;
}

// Every `api.method(` written in the interface's own code, tests left out.
function calledMethods(folder: string): Set<string> {
  const found = new Set<string>();
  for (const entry of readdirSync(folder, { withFileTypes: true, recursive: true })) {
    if (!entry.isFile() || !/\.tsx?$/.test(entry.name) || /\.test\.tsx?$/.test(entry.name)) continue;
    const text = readFileSync(join(entry.parentPath, entry.name), "utf8");
    for (const m of text.matchAll(/\bapi\.(\w+)\(/g)) found.add(m[1]!);
  }
  return found;
}

describe("planned commands", () => {
  const src = fileURLToPath(new URL("..", import.meta.url));
  const methods = clientMethods(readFileSync(join(src, "api", "client.ts"), "utf8"));

  it("the client's methods are read with the command each sends", () => {
    expect(methods.get("historyTimeline")).toBe("history_timeline");
    expect(methods.get("roster")).toBe("roster");
    expect(methods.size).toBeGreaterThan(50);
  });

  it("leave the list once the back end answers them, and every other declared command is answered", () => {
    const back = backEndTable();
    expect(plannedCommands.filter((name) => Object.hasOwn(back, name))).toEqual([]);
    expect(
      Object.keys(commandKeys).filter((name) => !Object.hasOwn(back, name) && !plannedCommands.includes(name)),
    ).toEqual([]);
  });

  it("are never called by a screen", () => {
    const called = [...calledMethods(src)].filter((method) => plannedCommands.includes(methods.get(method) ?? ""));
    expect(called).toEqual([]);
  });
});
