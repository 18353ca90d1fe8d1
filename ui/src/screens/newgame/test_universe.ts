// Small universes for the new-game tests: programs named by conference and
// number, prestige falling from 90 through the list.

import type { Universe, UniverseProgram } from "../../api/commands";
import { DEFAULT_NAMING } from "../../naming/naming";

export function program(conference: string, school: string, prestige = 50): UniverseProgram {
  return {
    conference,
    school,
    nickname: "Owls",
    city: "Akron",
    state: "OH",
    lat: 41.08,
    lon: -81.52,
    prestige,
    primary: "#112233",
    secondary: "#FFFFFF",
  };
}

// `sizes`: how many programs each conference (A, B, C …) holds.
export function universe(sizes: readonly number[], name = "Test League"): Universe {
  const conferences = sizes.map((_, i) => {
    const abbrev = String.fromCharCode(65 + i);
    return { abbrev, name: `${abbrev} Conference` };
  });
  const programs: UniverseProgram[] = [];
  sizes.forEach((n, i) => {
    const abbrev = String.fromCharCode(65 + i);
    for (let k = 1; k <= n; k += 1) programs.push(program(abbrev, `${abbrev}${k} College`, 90 - programs.length));
  });
  return { name, naming: { ...DEFAULT_NAMING }, conferences, programs };
}
