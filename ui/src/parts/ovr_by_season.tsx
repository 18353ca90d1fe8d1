// A player's overall season by season, as bars. Shown only once he has two
// seasons to compare; a failed load shows nothing.

import { api } from "../api/client";
import { useLoad } from "../kit/load";
import { OverallBars } from "../kit/charts";
import { Section } from "../kit/frame";

export function OvrBySeason({ playerId, version }: { playerId: number; version: number }) {
  const history = useLoad(() => api.playerHistory(playerId), `${playerId}:${version}`);
  const points = history.data;
  if (!points || points.length < 2) return null;
  return (
    <Section label="OVR by season">
      <OverallBars points={points.map((p) => ({ label: String(p.year), value: p.ovr }))} />
    </Section>
  );
}
