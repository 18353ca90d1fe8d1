// @vitest-environment node
/// <reference types="node" />
// The interface's command table against the back end's: every command the
// back end answers must be declared here, with the same argument keys. The
// back end's table comes from its command runner (`run-commands
// --command-table`), which scripts/test builds before these tests run;
// TP_RUN_COMMANDS names another build's runner.

import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { commandKeys } from "./commands";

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
      found.push(`${name}: the back end takes ${JSON.stringify(keys)}, the interface sends ${JSON.stringify(declared)}`);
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
