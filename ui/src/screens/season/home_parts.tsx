// Pieces of the Home page that stand alone: the RPI line, the starter card,
// the linescore and the week's national-rank tape.

import type { BoxScore, StarterCard, TeamRank } from "../../api/commands";
import { formatInnings, formatRunAverage } from "../../kit/format";
import { LineScoreTable } from "../../parts/line_score";
import { PlayerLink } from "../../parts/player_link";
import { ordinal } from "../../parts/words";
import { rank_bar, rpi_line } from "./home_rules";
import { inning_cells } from "./rules";

export type Trend = "up" | "down" | "flat";

// The RPI path by week; the last point's dot says how the week went.
export function RpiSparkline({ ranks, trend }: { ranks: readonly number[]; trend: Trend }) {
  if (ranks.length === 0) return null;
  const points = rpi_line(ranks);
  const last = points[points.length - 1] as { x: number; y: number };
  return (
    <svg
      className="home-spark"
      width={120}
      height={44}
      viewBox="0 0 120 44"
      role="img"
      aria-label={`RPI by week: ${ranks.join(", ")}`}
    >
      {points.length > 1 && <polyline fill="none" points={points.map((p) => `${p.x},${p.y}`).join(" ")} />}
      <circle className={`home-spark-dot is-${trend}`} cx={last.x} cy={last.y} r={3.5} />
    </svg>
  );
}

// `team` says whose pitcher he is: the pairs stand side by side.
export function StarterCardView({ weekday, team, card }: { weekday: string; team: string; card: StarterCard }) {
  return (
    <div className="home-starter">
      <div className="home-starter-day">
        {weekday} · {team}
      </div>
      <div className="home-starter-name">
        <PlayerLink id={card.player_id}>
          {card.first_name} {card.last_name}
        </PlayerLink>
      </div>
      <div className="home-starter-sub">
        {card.class} · {card.throws}HP · {card.hometown}, {card.home_state}
      </div>
      <div className="home-starter-line num">
        {card.w}-{card.l}, {formatRunAverage(card.er, card.outs)} ERA, {formatInnings(card.outs)} IP
      </div>
    </div>
  );
}

// Away side first, as the box score lists them.
export function Linescore({ box }: { box: BoxScore }) {
  const [away, home] = box.teams;
  const cells = inning_cells(away.innings, home.innings);
  return (
    <LineScoreTable
      className="home-linescore num"
      totalClass="is-total"
      sides={[
        { name: away.school, cells: cells.away, runs: away.runs, hits: away.hits, errors: away.errors },
        { name: home.school, cells: cells.home, runs: home.runs, hits: home.hits, errors: home.errors },
      ]}
    />
  );
}

const TAPE_KEYS = ["avg", "hr", "era", "k9", "fpct"] as const;

function rank_value(r: TeamRank): string {
  if (r.kind === "rate") return r.value.toFixed(3).replace(/^0\./, ".");
  if (r.kind === "per") return r.value.toFixed(r.key === "era" ? 2 : 1);
  return String(Math.round(r.value));
}

// The two programs side by side in the statistics the week's preview cares about.
export function RankTape({
  ours,
  theirs,
  names,
}: {
  ours: readonly TeamRank[];
  theirs: readonly TeamRank[];
  names: readonly [string, string];
}) {
  const first = ours[0];
  if (ours.length === 0 || theirs.length === 0 || !first || first.teams === 0) return null;
  const rows = TAPE_KEYS.flatMap((key) => {
    const a = ours.find((r) => r.key === key);
    const b = theirs.find((r) => r.key === key);
    return a && b ? [[a, b] as const] : [];
  });
  return (
    <div className="home-tape">
      <div className="eyebrow">National rank</div>
      <table aria-label="National rank">
        <thead>
          <tr>
            <th />
            <th>{names[0]}</th>
            <th>{names[1]}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map(([a, b]) => (
            <tr key={a.key}>
              <th scope="row" title={a.title}>
                {a.label}
              </th>
              {[a, b].map((r, i) => (
                <td key={i} className="num">
                  <div className="home-tape-figures">
                    <span>{rank_value(r)}</span>
                    <span className="home-tape-rank">{ordinal(r.national)}</span>
                  </div>
                  <div className="home-tape-track" aria-hidden="true">
                    <span className="home-tape-bar" style={{ width: `${rank_bar(r.national, r.teams)}%` }} />
                  </div>
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
