// @vitest-environment node
/// <reference types="node" />
// The floors hold: every file of the interface is read and its imports
// judged against the table.

import { readdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { bad_imports, imports_of, type SourceFile } from "./layers";

const root = fileURLToPath(new URL(".", import.meta.url));

function sources(folder: string): SourceFile[] {
  const files: SourceFile[] = [];
  for (const entry of readdirSync(`${root}${folder}`, { withFileTypes: true, recursive: true })) {
    if (!entry.isFile() || !/\.(ts|tsx)$/.test(entry.name)) continue;
    const dir = entry.parentPath.replaceAll("\\", "/");
    const path = `${dir}/${entry.name}`.slice(root.replaceAll("\\", "/").length).replace(/^\//, "");
    files.push({ path, text: readFileSync(`${dir}/${entry.name}`, "utf8") });
  }
  return files;
}

describe("the interface's imports", () => {
  it("reach only their own folder and lower floors, and never another screen", () => {
    // This file plants bad imports in its strings.
    const files = sources("").filter((f) => f.path !== "layers.test.ts");
    expect(files.length).toBeGreaterThan(250);
    const lines = bad_imports(files).map((b) => `${b.file} imports "${b.spec}": ${b.rule}`);
    expect(lines).toEqual([]);
  });
});

describe("the import check", () => {
  const planted: SourceFile[] = [
    {
      path: "screens/training/training_screen.tsx",
      text: 'import { PlayerCard } from "../roster/player_card";\nimport { x } from "./rules";',
    },
    {
      path: "screens/season/home.tsx",
      text: 'import {\n  a,\n  b,\n} from "../../screens/player/panel";\nimport "../roster/roster.css";',
    },
    { path: "screens/gameday/live.tsx", text: 'const Sheet = lazy(() => import("../lineup/sheet"));' },
    { path: "screens/lineup/tab.tsx", text: 'export { helper } from "../season";' },
    { path: "parts/player_link.tsx", text: 'import { ProfilePanel } from "../screens/player/profile_panel";' },
    {
      path: "screens/roster/fine.tsx",
      text: [
        'import { useState } from "react";',
        'import { api } from "../../api/client";',
        'import { ordinal } from "../../parts/words";',
        'import { is_pitcher } from "./roster_rules";',
        'import "./roster.css";',
        '// import { old } from "../season/rules";',
        '/* import { older } from "../player/x"; */',
      ].join("\n"),
    },
  ];

  it("names each file and import that crosses, and passes the ones that don't", () => {
    expect(bad_imports(planted).map((b) => `${b.file} -> ${b.spec}`)).toEqual([
      "screens/training/training_screen.tsx -> ../roster/player_card",
      "screens/season/home.tsx -> ../../screens/player/panel",
      "screens/season/home.tsx -> ../roster/roster.css",
      "screens/gameday/live.tsx -> ../lineup/sheet",
      "screens/lineup/tab.tsx -> ../season",
      "parts/player_link.tsx -> ../screens/player/profile_panel",
    ]);
  });

  it.each([
    ["api reaching the kit", "api/client.ts", "../kit/table", "api/ on floor 1 stands below kit/ on floor 3"],
    [
      "the kit reaching the shell's context",
      "kit/table.tsx",
      "../context/context",
      "kit/ on floor 3 stands below context/",
    ],
    ["a screen reaching the shell", "screens/roster/roster_screen.tsx", "../../shell/screens", "stands below shell/"],
    [
      "a part reaching a screen",
      "parts/odds.tsx",
      "../screens/season/x",
      "parts/ on floor 5 stands below screens/season/",
    ],
    ["anything reaching the entry", "shell/app_root.tsx", "../main", "shell/ on floor 7 stands below ./ on floor 8"],
    ["a folder without a floor", "attic/old.ts", "../api/client", "attic/ has no floor"],
  ])("refuses %s", (_name, path, spec, rule) => {
    const found = bad_imports([{ path, text: `import { x } from "${spec}";` }]);
    expect(found).toHaveLength(1);
    expect(found[0]?.rule).toContain(rule);
  });

  it.each([
    ["a screen using the shell's context", "screens/roster/roster_screen.tsx", "../../context/context"],
    ["the shell routing a screen", "shell/screens.tsx", "../screens/roster/pages"],
    ["the kit using the api", "kit/load.tsx", "../api/transport"],
    ["the entry using the shell", "main.tsx", "./shell/app_root"],
  ])("passes %s", (_name, path, spec) => {
    expect(bad_imports([{ path, text: `import { x } from "${spec}";` }])).toEqual([]);
  });

  it("reads a multi-line import as one", () => {
    expect(imports_of('import type {\n  A,\n  B,\n} from "../../api/commands";')).toEqual(["../../api/commands"]);
  });
});
