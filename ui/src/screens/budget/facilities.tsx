// The five facilities as cards: level, facts, what comes next, and on the
// editable page Build and Renovate behind confirm buttons.

import type { Books, FacilityRow } from "../../api/commands";
import { ConfirmButton } from "../../kit/buttons";
import { formatMoney } from "../../kit/format";
import { Section } from "../../kit/frame";
import { Pips } from "../../kit/values";
import { FACILITY_NOTES, condition_badge, facility_actions, facility_facts, next_line } from "./budget_rules";

export type ProjectKind = "build" | "renovate";

export function FacilitiesSection({
  facilities,
  books,
  reserves,
  editable,
  running,
  onProject,
}: {
  facilities: readonly FacilityRow[];
  books: Books | null;
  reserves: number;
  editable: boolean;
  running: string | null;
  onProject: (kind: ProjectKind, row: FacilityRow) => void;
}) {
  return (
    <Section label="Facilities" count={facilities.length}>
      <div className="facility-grid">
        {facilities.map((row) => (
          <FacilityCard
            key={row.kind}
            row={row}
            books={books}
            reserves={reserves}
            editable={editable}
            running={running}
            onProject={onProject}
          />
        ))}
      </div>
    </Section>
  );
}

function FacilityCard({
  row,
  books,
  reserves,
  editable,
  running,
  onProject,
}: {
  row: FacilityRow;
  books: Books | null;
  reserves: number;
  editable: boolean;
  running: string | null;
  onProject: (kind: ProjectKind, row: FacilityRow) => void;
}) {
  const badge = condition_badge(row);
  const actions = facility_actions(row, reserves, editable, running !== null);
  const building = row.building && !row.renovating ? row.building[0] : undefined;
  return (
    <article className="facility-card" aria-label={row.label}>
      <header className="facility-head">
        <h3>{row.label}</h3>
        <p className="facility-note">{FACILITY_NOTES[row.kind]}</p>
      </header>
      <div className="facility-level">
        <Pips value={row.level} {...(building === undefined ? {} : { next: building })} />
        <span className="num">Level {row.level}</span>
      </div>
      <dl className="facility-facts">
        {row.level > 0 && (
          <div>
            <dt>Opened</dt>
            <dd>
              {badge && (
                <span className={`facility-badge is-${row.condition}`} title={badge.tip}>
                  {badge.text}
                </span>
              )}
              {row.opened_year}
            </dd>
          </div>
        )}
        {facility_facts(row, books).map(([term, value]) => (
          <div key={term}>
            <dt>{term}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <div className="facility-next">{next_line(row)}</div>
      {(actions.build || actions.renovate) && (
        <div className="facility-actions">
          {actions.build && (
            <ConfirmButton
              size="sm"
              variant="primary"
              confirm={`Build for ${formatMoney(actions.build.cost)}`}
              onConfirm={() => onProject("build", row)}
              disabled={!actions.build.enabled}
              busy={running === `build-${row.kind}`}
              {...(actions.build.title === undefined ? {} : { title: actions.build.title })}
            >
              Build
            </ConfirmButton>
          )}
          {actions.renovate && (
            <ConfirmButton
              size="sm"
              confirm={`Renovate for ${formatMoney(actions.renovate.cost)}`}
              onConfirm={() => onProject("renovate", row)}
              disabled={!actions.renovate.enabled}
              busy={running === `renovate-${row.kind}`}
              {...(actions.renovate.title === undefined ? {} : { title: actions.renovate.title })}
            >
              Renovate · {formatMoney(actions.renovate.cost)}
            </ConfirmButton>
          )}
          {actions.short && <span className="facility-short">{actions.short}</span>}
        </div>
      )}
    </article>
  );
}
