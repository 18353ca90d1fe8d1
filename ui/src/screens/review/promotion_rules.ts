// The Promotion & Relegation screen's rules: which tier is the user's, what
// the band says about his program, and the texts of each mover. Pure, so
// the screen only draws.

import type { PromotionMover, PromotionTier, PromotionsView } from "../../api/commands";
import { ordinal } from "../../parts/words";

export type Fate = { kind: "up" | "down"; mover: PromotionMover } | { kind: "stay" };

// The tier the program played in, when that tier has moves this year.
export function home_tier(view: PromotionsView): PromotionTier | null {
  if (view.home === null) return null;
  return view.tiers.find((t) => t.conference_id === view.home) ?? null;
}

export function fate_of(tier: PromotionTier, programId: number | null): Fate {
  const up = tier.promoted.find((m) => m.program_id === programId);
  if (up) return { kind: "up", mover: up };
  const down = tier.relegated.find((m) => m.program_id === programId);
  if (down) return { kind: "down", mover: down };
  return { kind: "stay" };
}

export function fate_heading(fate: Fate, tier: PromotionTier): string {
  if (fate.kind === "up") return `Promoted to ${fate.mover.to}`;
  if (fate.kind === "down") return `Relegated to ${fate.mover.to}`;
  return `Staying in ${tier.abbrev}`;
}

// "9th in the T1 · 10-14"
export function moving_line(mover: PromotionMover, tier: PromotionTier): string {
  return `${ordinal(mover.conf_rank)} in the ${tier.abbrev} · ${record(mover)}`;
}

// The faint figures after a mover's school: "2nd · 18-6 · RPI 14".
export function mover_figures(mover: PromotionMover): string {
  const base = `${ordinal(mover.conf_rank)} · ${record(mover)}`;
  return mover.rpi_rank === null ? base : `${base} · RPI ${mover.rpi_rank}`;
}

export function moves_note(moving: number): string {
  return `Top ${moving} of each tier go up, bottom ${moving} go down. Conference record, then RPI. Moves take effect at Budget.`;
}

export function move_count(view: PromotionsView): number {
  return view.tiers.reduce((n, t) => n + t.promoted.length + t.relegated.length, 0);
}

function record(mover: PromotionMover): string {
  return `${mover.conf_w}-${mover.conf_l}`;
}
