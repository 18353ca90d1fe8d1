// What the recruiting staff has left to spend this week: the pitches of its
// coaches and the scouting trips. The shell's End Week warning and the
// Recruiting screen both read it from here.

import type { RecruitingCoach, RecruitingState } from "../api/commands";

export function pitches_left(coaches: readonly RecruitingCoach[]): { left: number; max: number } {
  let left = 0;
  let max = 0;
  for (const c of coaches) {
    left += Math.max(0, c.max - c.used);
    max += c.max;
  }
  return { left, max };
}

export function staff_left(s: Pick<RecruitingState, "coaches" | "scouts_max" | "scouts_used">): {
  pitches: number;
  scouts: number;
} {
  return { pitches: pitches_left(s.coaches).left, scouts: Math.max(0, s.scouts_max - s.scouts_used) };
}
