// The league rules as the setup screen explains them: one line for each
// choice, and the summary beside the editor. Texts only; the rules
// themselves are the back end's to check.

import type { ConferenceTournaments, Rules } from "../../api/commands";
import type { Naming } from "../../naming/naming";
import { SEASON_WEEKENDS } from "./league";

// Four weekend games a week with a midweek game, three without.
export function season_games(midweek: boolean): number {
  return SEASON_WEEKENDS * (midweek ? 4 : 3);
}

// The rounds of the national tournament for a field.
export function field_stages(field: number, naming: Naming): string {
  const stages: string[] = [];
  if (field === 32 || field === 64) stages.push(`${field / 4} Regionals`);
  if (field === 16 || field === 64) stages.push("8 Supers");
  stages.push(naming.series_short);
  return stages.join(" → ");
}

export function bids_text(on: boolean, field: number, conferences: number): string {
  if (!on) return `RPI top ${field}`;
  return conferences > field
    ? `Best ${field} of ${conferences} champions by RPI`
    : `${conferences} conference champions`;
}

export const TOURNAMENT_OPTIONS: ReadonlyArray<{ value: ConferenceTournaments; label: string; text: string }> = [
  { value: "standard", label: "Standard", text: "Top four; conferences of 10+ send eight to two pods" },
  { value: "four_team", label: "Four-team", text: "Top four for every conference" },
  { value: "none", label: "None", text: "Regular-season champion takes the bid" },
];

export function hosting_text(on: boolean): string {
  return on ? "Regionals need 4,000 seats and lights; supers 6,000" : "The better seed always hosts";
}

export function weekends_text(weekends: number): string {
  return `Last ${weekends} of ${SEASON_WEEKENDS} weekends`;
}

export function midweek_text(on: boolean): string {
  return `${season_games(on)}-game season`;
}

export function firing_text(on: boolean): string {
  return on
    ? "Firings on. Miss expectations and you're let go. Can't be changed later."
    : "No firings. Offers still come. Can't be changed later.";
}

export function promotion_text(promotion: number): string {
  if (promotion === 0) return "The universe's conferences. Can't be changed later.";
  return `Tiers of 10 by prestige. Top ${promotion} of each tier go up, bottom ${promotion} go down. Flat $175K travel. Can't be changed later.`;
}

// Invites never run beside promotion, whatever the rule holds.
export function invites_on(rules: Rules): boolean {
  return rules.conference_invites && rules.promotion === 0;
}

export function invites_text(rules: Rules): string {
  if (rules.promotion > 0) return "Off with promotion and relegation";
  return rules.conference_invites
    ? "Win your conference and stronger ones nearby can invite you. Five seasons between moves."
    : "Your conference changes only in League Setup";
}

export function on_off(on: boolean): string {
  return on ? "On" : "Off";
}

export function promotion_summary(promotion: number): string {
  return promotion > 0 ? `${promotion} up, ${promotion} down` : "Off";
}
