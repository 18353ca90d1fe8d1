// @vitest-environment node
/// <reference types="node" />
// The screens stand apart: every file under screens/ and parts/ is read and
// its imports judged.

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

describe("the screens' imports", () => {
  it("never reach another screen, and parts/ reaches none", () => {
    const files = [...sources("screens"), ...sources("parts")];
    expect(files.length).toBeGreaterThan(50);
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

  it("reads a multi-line import as one", () => {
    expect(imports_of('import type {\n  A,\n  B,\n} from "../../api/commands";')).toEqual(["../../api/commands"]);
  });
});
