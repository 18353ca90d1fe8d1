// Which folder of the interface may import which. Each screen's folder under
// `screens/` stands alone: it never imports another screen's folder, so a
// screen can be read, changed or removed without following threads into its
// neighbours. What several screens share lives in `parts/`, one floor below
// them, and `parts/` imports no screen. This file only judges imports; the
// test beside it reads the files.

export type SourceFile = { path: string; text: string };
export type BadImport = { file: string; spec: string; rule: string };

const SCREEN_RULE = "a screen imports no other screen; move what both use to parts/";
const PARTS_RULE = "parts/ stands below the screens and imports none of them";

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

// The screen folder a path lies in ("roster" for `screens/roster/x.ts`).
function screen_of(path: string): string | null {
  const m = /^screens\/([^/]+)\//.exec(path);
  return m ? (m[1] ?? null) : null;
}

// Paths are relative to `ui/src`, with forward slashes.
export function bad_imports(files: readonly SourceFile[]): BadImport[] {
  const found: BadImport[] = [];
  for (const file of files) {
    const own = screen_of(file.path);
    const in_parts = file.path.startsWith("parts/");
    for (const spec of imports_of(file.text)) {
      const target = resolve(file.path, spec);
      if (target === null) continue;
      const other = screen_of(`${target}/`);
      if (other === null) continue;
      if (own !== null && other !== own) found.push({ file: file.path, spec, rule: SCREEN_RULE });
      else if (in_parts) found.push({ file: file.path, spec, rule: PARTS_RULE });
    }
  }
  return found;
}
