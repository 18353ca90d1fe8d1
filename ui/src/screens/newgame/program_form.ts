// The program dialog's fields as typed, their checks, and the program they
// make once every check passes.

import type { UniverseProgram } from "../../api/commands";
import { MINUS } from "../../kit/format";

export type ProgramForm = {
  school: string;
  nickname: string;
  city: string;
  state: string;
  lat: string;
  lon: string;
  prestige: string;
  primary: string;
  secondary: string;
};

export const PRESTIGE_MAX_CHARS = 2;
export const COLOR_MAX_CHARS = 7;

export function program_form(p: UniverseProgram): ProgramForm {
  return {
    school: p.school,
    nickname: p.nickname,
    city: p.city,
    state: p.state,
    lat: String(p.lat),
    lon: String(p.lon),
    prestige: String(p.prestige),
    primary: p.primary,
    secondary: p.secondary,
  };
}

const DECIMAL = /^[+-]?(\d+(\.\d*)?|\.\d+)$/;

// A plain decimal within the bounds, or null. Texts such as "1e3" or "0x10"
// that the language would read as numbers are not what a user means.
export function number_within(text: string, limit: number): number | null {
  const t = text.trim();
  if (!DECIMAL.test(t)) return null;
  const n = Number(t);
  return Math.abs(n) <= limit ? n : null;
}

export function prestige_of(text: string): number | null {
  const t = text.trim();
  if (!/^\d+$/.test(t)) return null;
  const n = Number(t);
  return n <= 99 ? n : null;
}

export function is_color(text: string): boolean {
  return /^#[0-9a-fA-F]{6}$/.test(text);
}

// `others`: the schools of every other working program.
export function program_checks(form: ProgramForm, others: readonly string[]): string[] {
  const problems: string[] = [];
  const missing = (["school", "nickname", "city", "state"] as const).filter((k) => form[k].trim() === "");
  if (missing.length > 0) problems.push(`Missing ${missing.join(", ")}`);
  const school = form.school.trim();
  const lower = school.toLowerCase();
  if (school !== "" && others.some((o) => o.toLowerCase() === lower))
    problems.push(`${school} is already in the universe`);
  if (number_within(form.lat, 90) === null) problems.push(`Latitude runs ${MINUS}90 to 90`);
  if (number_within(form.lon, 180) === null) problems.push(`Longitude runs ${MINUS}180 to 180`);
  if (prestige_of(form.prestige) === null) problems.push("Prestige runs 0–99");
  if (!is_color(form.primary) || !is_color(form.secondary)) problems.push("Colors are #rrggbb");
  return problems;
}

// Only for a form whose checks pass.
export function form_program(form: ProgramForm, conference: string): UniverseProgram {
  return {
    conference,
    school: form.school.trim(),
    nickname: form.nickname.trim(),
    city: form.city.trim(),
    state: form.state.trim(),
    lat: number_within(form.lat, 90) ?? 0,
    lon: number_within(form.lon, 180) ?? 0,
    prestige: prestige_of(form.prestige) ?? 0,
    primary: form.primary.toUpperCase(),
    secondary: form.secondary.toUpperCase(),
  };
}
