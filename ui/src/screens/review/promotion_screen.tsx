// The Season Review's Promotion & Relegation: where the user's program goes
// at Budget, and every tier's movers, each under the tier it leaves.

import { useMemo } from "react";
import { api } from "../../api/client";
import type { PromotionMover, PromotionTier, PromotionsView } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { Page, Section } from "../../kit/frame";
import { Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { ProgramLink } from "../../parts/page_links";
import { ShellHeader, useShell } from "../../context/context";
import {
  fate_heading,
  fate_of,
  home_tier,
  move_count,
  moves_note,
  mover_figures,
  moving_line,
} from "./promotion_rules";
import "./review.css";

function TierLink({ tier }: { tier: PromotionTier }) {
  const { openConference, pages } = useShell();
  if (!pages.conference) return <>{tier.name}</>;
  return (
    <button
      type="button"
      className="link-button"
      title={`View ${tier.abbrev} conference`}
      onClick={() => openConference(tier.abbrev)}
    >
      {tier.name}
    </button>
  );
}

function Band({ tier, programId, year }: { tier: PromotionTier; programId: number | null; year: number }) {
  const fate = fate_of(tier, programId);
  return (
    <section className={`pr-band school-band is-${fate.kind}`} aria-label="Your program">
      <div className="eyebrow">Your program</div>
      <div className="pr-band-line">{`${year} · ${tier.name}`}</div>
      <h2>
        {fate.kind !== "stay" && (
          <span className="pr-band-arrow" aria-hidden="true">
            {fate.kind === "up" ? "↑" : "↓"}
          </span>
        )}
        {fate_heading(fate, tier)}
      </h2>
      {fate.kind !== "stay" && <div className="pr-band-line">{moving_line(fate.mover, tier)}</div>}
    </section>
  );
}

function Movers({ movers, up, programId }: { movers: PromotionMover[]; up: boolean; programId: number | null }) {
  if (movers.length === 0) return <span className="cs-faint">—</span>;
  return (
    <ul className="pr-movers">
      {movers.map((m) => (
        <li key={m.program_id} className={m.program_id === programId ? "is-mine" : undefined}>
          <span className={up ? "tone-good" : "tone-bad"} aria-label={up ? "Up" : "Down"}>
            {up ? "↑" : "↓"}
          </span>{" "}
          <ProgramLink id={m.program_id}>{m.school}</ProgramLink>{" "}
          <span className="cs-faint num">{mover_figures(m)}</span>
        </li>
      ))}
    </ul>
  );
}

export function PromotionView({
  view,
  programId,
  year,
}: {
  view: PromotionsView;
  programId: number | null;
  year: number;
}) {
  const home = home_tier(view);
  const columns = useMemo<Column<PromotionTier>[]>(
    () => [
      { key: "tier", label: "Tier", width: 140, render: (t) => <TierLink tier={t} /> },
      { key: "promoted", label: "Promoted", render: (t) => <Movers movers={t.promoted} up programId={programId} /> },
      {
        key: "relegated",
        label: "Relegated",
        render: (t) => <Movers movers={t.relegated} up={false} programId={programId} />,
      },
    ],
    [programId],
  );
  return (
    <>
      {home !== null && <Band tier={home} programId={programId} year={year} />}
      <Section label="Moves" count={move_count(view)}>
        <p className="pr-note cs-faint">{moves_note(view.moving)}</p>
        <DataTable
          label="Promotion and relegation"
          className="pr-table"
          columns={columns}
          rows={view.tiers}
          rowKey={(t) => t.conference_id}
          rowClass={(t) => (t === home ? "is-mine" : undefined)}
        />
      </Section>
    </>
  );
}

export function PromotionScreen() {
  const shell = useShell();
  const programId = shell.game.user_program_id;
  const year = shell.game.year;
  // A newer request drops the older one's answer.
  const load = useLoad<PromotionsView>(() => api.promotions(programId ?? 0), `${programId}:${year}:${shell.version}`);
  return (
    <Page className="pr-page">
      <ShellHeader title="Promotion & Relegation" />
      {load.error !== undefined ? (
        <RetryLine error={load.error} retry={load.retry} />
      ) : load.data === undefined ? (
        <Skeleton rows={8} />
      ) : (
        <PromotionView view={load.data} programId={programId} year={year} />
      )}
    </Page>
  );
}
