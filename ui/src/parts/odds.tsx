// The odds cell (a chance as text and bar) and the "Odds" section of a
// program's detail panel, shared by the Standings and Rankings screens.

import type { OddsRow, StandingsOdds } from "../api/commands";
import { rename } from "../naming/naming";
import { odds_change, odds_percent } from "./odds_rules";
import "./odds.css";

export function OddsCell({ value }: { value: number | undefined }) {
  if (value === undefined) return <span className="odds-cell is-faint">·</span>;
  const width = Math.max(0, Math.min(1, value)) * 100;
  return (
    <span className={`odds-cell${value <= 0 ? " is-faint" : ""}`}>
      <span className="odds-value num">{odds_percent(value)}</span>
      <span className="odds-track" aria-hidden="true">
        <span className="odds-bar" style={{ width: `${width}%` }} />
      </span>
    </span>
  );
}

const LINES: ReadonlyArray<readonly [label: string, key: keyof StandingsOdds]> = [
  ["Conference title", "conf_title"],
  ["NCAA field", "field"],
  ["Omaha", "cws"],
];

export function OddsSection({ odds }: { odds: OddsRow }) {
  const opening = odds.opening;
  return (
    <section className="odds-section" aria-label="Odds">
      <div className="eyebrow">Odds</div>
      <table className="odds-table">
        {opening && (
          <thead>
            <tr>
              <th />
              <th scope="col">Now</th>
              <th scope="col" colSpan={2}>
                Opening Day
              </th>
            </tr>
          </thead>
        )}
        <tbody>
          {LINES.map(([label, key]) => {
            const change = opening ? odds_change(odds.now[key], opening[key]) : null;
            return (
              <tr key={key}>
                <th scope="row">{rename(label)}</th>
                <td>
                  <OddsCell value={odds.now[key]} />
                </td>
                {opening && change && (
                  <>
                    <td className="odds-opening num">{odds_percent(opening[key])}</td>
                    <td className={`odds-change num is-${change.tone}`}>{change.text}</td>
                  </>
                )}
              </tr>
            );
          })}
        </tbody>
      </table>
    </section>
  );
}
