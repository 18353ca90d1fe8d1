// The Season Review's Conference Summary: the user's conference with its
// next payout, three spotlights on the league, and every conference ranked
// by what it pays each member school, with its season in the postseason.

import { useMemo, type ReactNode } from "react";
import { api } from "../../api/client";
import type { ConferenceSummaryRow, RevenueReview } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { Page, Section } from "../../kit/frame";
import { ordinal } from "../../parts/words";
import { Icon } from "../../kit/icons";
import { InfoTip } from "../../kit/infotip";
import { Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { SignedNumber } from "../../kit/values";
import { ShellHeader, useShell } from "../../context/context";
import { useLayoutWidth } from "../../theme/scale";
import {
  bar_scale,
  bar_share,
  best_label,
  bids_text,
  layout_for,
  members_text,
  money_or_dash,
  movement_badge,
  next_payout_note,
  omaha_word,
  payout_change,
  prestige_change,
  prestige_note,
  prestige_text,
  ranked_count,
  ranked_line,
  spotlights,
  user_row,
  type Spotlight,
} from "./conference_summary_rules";
import "./review.css";

type Loaded = { rows: ConferenceSummaryRow[]; review: RevenueReview | null };

function ConferenceLink({ row }: { row: Pick<ConferenceSummaryRow, "conference" | "name"> }) {
  const { openConference } = useShell();
  return (
    <button
      type="button"
      className="link-button"
      title={`View ${row.conference} conference`}
      onClick={() => openConference(row.conference)}
    >
      {row.name}
    </button>
  );
}

export function MovementBadge({ row, inBand = false }: { row: ConferenceSummaryRow; inBand?: boolean }) {
  const badge = movement_badge(row);
  if (badge === null) return null;
  if (badge.kind === "out") return <span className="cs-badge is-out">Out</span>;
  if (badge.kind === "new") return <span className="cs-badge is-new">New</span>;
  const tone = inBand
    ? badge.kind === "up"
      ? "is-band-up"
      : "is-band-down"
    : badge.kind === "up"
      ? "tone-good"
      : "tone-bad";
  return (
    <span className={`cs-badge num ${tone}`} aria-label={badge.spoken}>
      <span aria-hidden="true">{badge.text}</span>
    </span>
  );
}

function Band({
  row,
  review,
  ranked,
  year,
  stacked,
}: {
  row: ConferenceSummaryRow;
  review: RevenueReview;
  ranked: number;
  year: number;
  stacked: boolean;
}) {
  const line = ranked_line(row, ranked);
  return (
    <section className={`cs-band school-band${stacked ? " is-stacked" : ""}`} aria-label="Your conference">
      <div className="cs-band-name">
        <div className="eyebrow">Your conference</div>
        <h2>
          <ConferenceLink row={row} />
        </h2>
        <div className="cs-band-line">
          {line !== null && <span>{line}</span>}
          <MovementBadge row={row} inBand />
          <span>{row.members} schools</span>
        </div>
      </div>
      <div className="cs-figure">
        <div className="cs-figure-label">Next payout</div>
        <div className="cs-figure-value num">{money_or_dash(row.payout)}</div>
        <div className="cs-figure-sub">{next_payout_note(row, review, year)}</div>
      </div>
      <div className="cs-figure">
        <div className="cs-figure-label">Avg prestige</div>
        <div className="cs-figure-value num">{prestige_text(row.prestige)}</div>
        <div className="cs-figure-sub">{prestige_note(row)}</div>
      </div>
    </section>
  );
}

function SpotlightCard({
  label,
  spot,
  figure,
}: {
  label: string;
  spot: Spotlight;
  figure: (spot: NonNullable<Spotlight>) => ReactNode;
}) {
  return (
    <div className="cs-spot" role="group" aria-label={label}>
      <div className="cs-spot-label">{label}</div>
      {spot === null ? (
        <div className="cs-spot-none">None</div>
      ) : (
        <>
          <div className="cs-spot-name">
            <ConferenceLink row={spot.row} />
          </div>
          <div className="cs-spot-figure">{figure(spot)}</div>
        </>
      )}
    </div>
  );
}

function Spotlights({ rows, stacked }: { rows: readonly ConferenceSummaryRow[]; stacked: boolean }) {
  const s = spotlights(rows);
  return (
    <div className={`cs-spots${stacked ? " is-stacked" : ""}`}>
      <SpotlightCard
        label="Biggest climb"
        spot={s.climb}
        figure={(spot) => (
          <>
            <span className="tone-good num">{`↑\u2009${spot.value}`}</span> to {ordinal(spot.row.rank ?? 0)}
          </>
        )}
      />
      <SpotlightCard
        label="Largest raise"
        spot={s.raise}
        figure={(spot) => (
          <>
            <SignedNumber value={payout_change(spot.row)} asMoney /> per school
          </>
        )}
      />
      <SpotlightCard
        label="Largest cut"
        spot={s.cut}
        figure={(spot) => (
          <>
            <SignedNumber value={payout_change(spot.row)} asMoney /> per school
          </>
        )}
      />
    </div>
  );
}

function SeasonCell({ row }: { row: ConferenceSummaryRow }) {
  if (row.members_before === 0) return <span className="cs-faint">No season</span>;
  const best = best_label(row.best_finish);
  return (
    <span className="cs-season">
      <strong className="num">{row.bids}</strong>
      {bids_text(row.bids)}
      {row.omaha > 0 && (
        <>
          {" · "}
          <strong className="num">{row.omaha}</strong> {omaha_word()}
        </>
      )}
      {row.best_finish === "champion" && (
        <span className="cs-champion">
          <Icon name="trophy" size={13} /> Champion
        </span>
      )}
      {best !== null && <span className="cs-faint"> Best: {best}</span>}
    </span>
  );
}

function PayoutCell({ row, scale, mine }: { row: ConferenceSummaryRow; scale: number; mine: boolean }) {
  return (
    <div className="cs-payout">
      <div className="cs-bar" aria-hidden="true">
        <div
          className={`cs-bar-fill${mine ? " is-mine" : ""}`}
          style={{ width: `${bar_share(row.payout, scale) * 100}%` }}
        />
        {row.payout_before !== null && (
          <div className="cs-bar-mark" style={{ left: `${bar_share(row.payout_before, scale) * 100}%` }} />
        )}
      </div>
      <div className="cs-payout-text">
        <strong className="num">{money_or_dash(row.payout)}</strong>
        <div>
          {row.payout !== null && row.payout_before !== null ? (
            <SignedNumber value={payout_change(row)} asMoney />
          ) : (
            <span className="cs-faint">—</span>
          )}
        </div>
      </div>
    </div>
  );
}

// Rank and movement, the conference and its members, its postseason where
// the window has room, the average prestige and the payout bar.
function summary_columns(
  season: boolean,
  scale: number,
  mine: ConferenceSummaryRow | undefined,
): Column<ConferenceSummaryRow>[] {
  const all: (Column<ConferenceSummaryRow> | null)[] = [
    {
      key: "rank",
      label: "Rank",
      width: 80,
      render: (r) => (
        <span className="cs-rank">
          <strong className="num">{r.rank ?? "—"}</strong> <MovementBadge row={r} />
        </span>
      ),
    },
    {
      key: "conference",
      label: "Conference",
      render: (r) => (
        <span className="cs-conference">
          <strong>
            <ConferenceLink row={r} />
          </strong>
          <span className="cs-faint">{members_text(r)}</span>
        </span>
      ),
    },
    season ? { key: "season", label: "Season", render: (r) => <SeasonCell row={r} /> } : null,
    {
      key: "prestige",
      label: "Avg prestige",
      align: "right",
      width: 110,
      render: (r) => (
        <span className="cs-prestige">
          <strong className="num">{prestige_text(r.prestige)}</strong>
          {r.prestige !== null && r.prestige_before !== null && <SignedNumber value={prestige_change(r)} digits={1} />}
        </span>
      ),
    },
    {
      key: "payout",
      label: "Payout per school",
      width: 260,
      render: (r) => <PayoutCell row={r} scale={scale} mine={r === mine} />,
    },
  ];
  return all.filter((c): c is Column<ConferenceSummaryRow> => c !== null);
}

function RevenueTip({ year }: { year: number }) {
  return (
    <InfoTip label="How conference revenue works" title="Conference distribution">
      <p>Annual payout per school: $100,000 + $20,000 × average conference prestige. Rankings follow the payout.</p>
      <p>
        Every member receives the same payout. Each one-point gain in the conference average adds $20,000 per school.
      </p>
      <p>
        Last year is what each conference paid at the {year - 1} Budget. Next year uses current membership and updated
        prestige, and enters the books when Budget opens.
      </p>
    </InfoTip>
  );
}

export function ConferenceSummaryView({
  rows,
  review,
  year,
  width,
}: {
  rows: ConferenceSummaryRow[];
  review: RevenueReview | null;
  year: number;
  width: number;
}) {
  const layout = layout_for(width);
  const mine = user_row(rows, review);
  const ranked = ranked_count(rows);
  const scale = bar_scale(rows);
  const columns = useMemo(() => summary_columns(layout.season, scale, mine), [layout.season, scale, mine]);

  return (
    <>
      {mine !== undefined && review !== null && (
        <Band row={mine} review={review} ranked={ranked} year={year} stacked={layout.stacked} />
      )}
      <Spotlights rows={rows} stacked={layout.stacked} />
      <Section label="Conference rankings" count={ranked} actions={<RevenueTip year={year} />}>
        <DataTable
          label="Conference rankings"
          className="cs-table"
          columns={columns}
          rows={rows}
          rowKey={(r) => r.conference_id}
          rowClass={(r) => (r === mine ? "is-mine" : undefined)}
        />
        <div className="cs-legend cs-faint">
          <span className="cs-legend-mark" aria-hidden="true" /> Last year's payout
        </div>
      </Section>
    </>
  );
}

export function ConferenceSummaryScreen() {
  const shell = useShell();
  const programId = shell.game.user_program_id;
  const year = shell.game.year;
  const width = useLayoutWidth();
  // Both answers together; a newer load drops the older one's answers.
  const load = useLoad<Loaded>(
    () =>
      Promise.all([
        api.conferenceSummary(),
        programId === null ? Promise.resolve(null) : api.conferenceRevenueReview(programId),
      ]).then(([rows, review]) => ({ rows, review })),
    `${programId}:${year}:${shell.version}`,
  );
  return (
    <Page className="cs-page">
      <ShellHeader title="Conference Summary" />
      {load.error !== undefined ? (
        <RetryLine error={load.error} retry={load.retry} />
      ) : load.data === undefined ? (
        <Skeleton rows={10} />
      ) : (
        <ConferenceSummaryView rows={load.data.rows} review={load.data.review} year={year} width={width} />
      )}
    </Page>
  );
}
