// Which folder of the interface may import which: the interface's floors,
// from the ground up. A file imports only its own folder and folders of lower
// floors, and folders on one floor never import each other. Each screen's
// folder under `screens/` is a floor of its own kind: it never imports
// another screen's folder, so a screen can be read, changed or removed
// without following threads into its neighbours; what several screens share
// lives in `parts/`, below them. This file only judges imports; the test
// beside it reads the files.

export type SourceFile = { path: string; text: string };
export type BadImport = { file: string; spec: string; rule: string };

export const FLOORS: readonly (readonly string[])[] = [
  ["naming"], // the league's own words for its titles and events
  ["api"], // the command client and the answers' types
  ["theme"], // colours, scale and motion
  ["kit"], // controls, tables, charts and the loading of a screen's data
  ["context"], // what the shell gives every screen: the game state, navigation, actions, hints
  ["parts"], // what several screens share
  ["screens/*"], // one folder an area
  ["shell"], // the frame that routes the screens
  ["."], // the entry
];

const SCREEN_RULE = "a screen imports no other screen; move what both use to parts/";

// Block comments, and line comments that start a line or follow a space, so
// an import written in a comment is not taken for a real one.
function without_comments(text: string): string {
  return text.replace(/\/\*[\s\S]*?\*\//g, " ").replace(/(^|\s)\/\/.*$/gm, "$1");
}

// Every module a file names: `import … from`, `export … from`, a bare
// `import "x"` (style sheets) and `import("x")`.
export function imports_of(text: string): string[] {
  const found: string[] = [];
  const pattern = /\bfrom\s*["']([^"']+)["']|\bimport\s*["']([^"']+)["']|\bimport\s*\(\s*["']([^"']+)["']\s*\)/g;
  for (const m of without_comments(text).matchAll(pattern)) {
    const spec = m[1] ?? m[2] ?? m[3];
    if (spec !== undefined) found.push(spec);
  }
  return found;
}

// The path a relative import reaches, from `ui/src`; null for a package.
export function resolve(file: string, spec: string): string | null {
  if (!spec.startsWith("./") && !spec.startsWith("../")) return null;
  const parts = file.split("/").slice(0, -1);
  for (const step of spec.split("/")) {
    if (step === "..") parts.pop();
    else if (step !== "." && step !== "") parts.push(step);
  }
  return parts.join("/");
}

// The folder a path lies in, as the floor table names it: "screens/roster"
// for `screens/roster/x.ts`, "kit" for `kit/table.tsx`, "." for `main.tsx`.
export function folder_of(path: string): string {
  const parts = path.split("/");
  if (parts.length === 1) return ".";
  if (parts[0] === "screens" && parts.length > 2) return `screens/${parts[1]}`;
  return parts[0] ?? ".";
}

// The folder an import reaches: a bare folder ("../season") is that
// folder's index, a bare name outside every folder a file of the entry's.
function target_folder(target: string): string {
  const parts = target.split("/");
  if (parts[0] === "screens" && parts.length > 1) return `screens/${parts[1]}`;
  if (parts.length === 1) return floor_of(parts[0] ?? ".") === null ? "." : (parts[0] ?? ".");
  return parts[0] ?? ".";
}

function floor_of(folder: string): number | null {
  const key = folder.startsWith("screens/") ? "screens/*" : folder;
  const found = FLOORS.findIndex((names) => names.includes(key));
  return found < 0 ? null : found;
}

// Paths are relative to `ui/src`, with forward slashes.
export function bad_imports(files: readonly SourceFile[]): BadImport[] {
  const found: BadImport[] = [];
  for (const file of files) {
    const from = folder_of(file.path);
    const from_floor = floor_of(from);
    if (from_floor === null) {
      found.push({ file: file.path, spec: "", rule: `${from}/ has no floor in the table` });
      continue;
    }
    for (const spec of imports_of(file.text)) {
      const target = resolve(file.path, spec);
      if (target === null) continue;
      const to = target_folder(target);
      if (to === from) continue;
      const to_floor = floor_of(to);
      if (to.startsWith("screens/") && from.startsWith("screens/")) {
        found.push({ file: file.path, spec, rule: SCREEN_RULE });
      } else if (to_floor === null) {
        found.push({ file: file.path, spec, rule: `${to}/ has no floor in the table` });
      } else if (to_floor > from_floor) {
        found.push({
          file: file.path,
          spec,
          rule: `${from}/ on floor ${from_floor} stands below ${to}/ on floor ${to_floor}`,
        });
      } else if (to_floor === from_floor) {
        found.push({
          file: file.path,
          spec,
          rule: `${from}/ and ${to}/ share floor ${from_floor} and never import each other`,
        });
      }
    }
  }
  return found;
}
