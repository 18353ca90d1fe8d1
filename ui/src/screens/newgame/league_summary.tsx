// League Setup's summary beside the tabs: what the new league will be (its
// universe and whether it was changed, schools, conferences or tiers, and the
// rules in words), and the conference problems that hold the start back.

import type { Rules, Universe, UniverseEntry } from "../../api/commands";
import { KeyValues } from "../../kit/frame";
import { Skeleton } from "../../kit/placeholders";
import type { Change } from "./league";
import { invites_on, on_off, promotion_summary, season_games } from "./rules";

export function LeagueSummary({
  entry,
  loading,
  detail,
  change,
  schools,
  count,
  rules,
  problems,
}: {
  entry: UniverseEntry | undefined;
  loading: boolean;
  detail: Universe | null;
  change: Change | null;
  schools: number;
  count: number;
  rules: Rules;
  problems: readonly string[];
}) {
  const promoting = rules.promotion > 0;
  return (
    <section className="setup-summary" aria-label="League">
      <div className="eyebrow">League</div>
      {entry?.error != null ? (
        <p className="problem-text">{entry.error}</p>
      ) : loading ? (
        <Skeleton rows={8} />
      ) : detail === null ? (
        <p className="setup-muted">No universe loaded</p>
      ) : (
        <KeyValues
          pairs={[
            ["Universe", change?.changed ? `${detail.name} · ${change.word}` : detail.name],
            ["Schools", schools],
            [promoting ? "Tiers" : "Conferences", count],
            ["Field", rules.field],
            ["Season", `${season_games(rules.midweek_games)} games`],
            ["Coach firing", on_off(rules.coach_firing)],
            ["Promotion", promotion_summary(rules.promotion)],
            ["Conference invites", on_off(invites_on(rules))],
          ]}
        />
      )}
      {problems.length > 0 && (
        <ul className="problem-list" aria-label="Problems">
          {problems.map((p) => (
            <li key={p}>{p}</li>
          ))}
        </ul>
      )}
    </section>
  );
}
