// The Season Review's National Review: the champion's banner, the Omaha
// field, the biggest prestige moves and every program's season in one
// filterable table.

import { useMemo, useState, type CSSProperties, type ReactNode } from "react";
import { api } from "../../api/client";
import type { SeasonRow } from "../../api/commands";
import { Loaded, useLoad } from "../../kit/load";
import { Button } from "../../kit/buttons";
import { Page, Section } from "../../kit/frame";
import { Icon } from "../../kit/icons";
import { SearchBox } from "../../kit/inputs";
import { Empty } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { DataTable } from "../../kit/table";
import { SignedNumber } from "../../kit/values";
import { rename } from "../../naming/naming";
import { ProgramLink } from "../../parts/page_links";
import { ShellHeader, useShell } from "../../context/context";
import { useLayoutWidth } from "../../theme/scale";
import { schoolStyle, useSchool } from "../../theme/schools";
import {
  NO_REVIEW_FILTER,
  champion_of,
  finish_options,
  omaha_field,
  prestige_change,
  prestige_moves,
  record_text,
  review_conferences,
  review_filter_set,
  review_filtered,
  type FinishFilter,
  type ReviewFilter,
} from "./review_rules";
import { CarvedSection } from "../../parts/carved_section";
import { review_columns } from "./national_columns";
import "./review.css";

function Banner({ row }: { row: SeasonRow }) {
  const school = useSchool(row.program_id);
  const style = school ? (schoolStyle(school.colors) as CSSProperties) : undefined;
  return (
    <section className="nr-banner school-band" style={style} aria-label="National Champion">
      <div className="nr-banner-main">
        <div className="eyebrow">
          <Icon name="trophy" size={14} /> {row.year} National Champion
        </div>
        <h2>
          <ProgramLink id={row.program_id}>{row.school}</ProgramLink>
          {school && school.nickname !== "" && <span className="nr-nickname"> {school.nickname}</span>}
        </h2>
        <div className="nr-banner-line">
          {row.conference} · RPI {row.rpi_rank ?? "—"}
        </div>
      </div>
      <div className="nr-banner-figure">
        <div className="nr-figure-label">Final record</div>
        <div className="nr-figure-value num">{record_text(row.w, row.l)}</div>
      </div>
    </section>
  );
}

function Box({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="nr-box" role="group" aria-label={label}>
      <div className="nr-box-label">{label}</div>
      {children}
    </div>
  );
}

function MoveList({ rows, none }: { rows: readonly SeasonRow[]; none: string }) {
  if (rows.length === 0) return <div className="nr-none">{none}</div>;
  return (
    <ul className="nr-list">
      {rows.map((r) => (
        <li key={r.program_id}>
          <span className="nr-school cut" title={r.school}>
            <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
          </span>
          <span className="nr-move num">
            {r.prestige_before} → {r.prestige_after} <SignedNumber value={prestige_change(r)} />
          </span>
        </li>
      ))}
    </ul>
  );
}

// Below this window width the table leaves out the runs per game and the
// conference record, so it fits beside the navigation.
// The three boxes under the banner: who reached Omaha and how far, and the
// biggest prestige gains and drops of the season.
function ReviewBoxes({ rows }: { rows: readonly SeasonRow[] }) {
  const omaha = omaha_field(rows);
  const moves = prestige_moves(rows);
  return (
    <div className="nr-boxes">
      <Box label={rename("Omaha field")}>
        {omaha.length === 0 ? (
          <div className="nr-none">{rename("No Omaha teams")}</div>
        ) : (
          <ul className="nr-list">
            {omaha.map((t) => (
              <li key={t.row.program_id}>
                <span className="nr-school cut" title={t.row.school}>
                  <ProgramLink id={t.row.program_id}>{t.row.school}</ProgramLink>
                </span>
                <span className={`nr-tag${t.row.finish === "champion" ? " is-champion" : ""}`}>{t.label}</span>
              </li>
            ))}
          </ul>
        )}
      </Box>
      <Box label="Biggest prestige gains">
        <MoveList rows={moves.gains} none="No prestige changes" />
      </Box>
      <Box label="Biggest prestige drops">
        <MoveList rows={moves.drops} none="No prestige changes" />
      </Box>
    </div>
  );
}

const WIDE_WINDOW = 1200;

function useWideWindow(): boolean {
  return useLayoutWidth() >= WIDE_WINDOW;
}

// The rows come from the back end in the page's order: finish, RPI rank, school.
export function NationalReviewView({ rows, wide = true }: { rows: readonly SeasonRow[]; wide?: boolean }) {
  const [filter, setFilter] = useState<ReviewFilter>(NO_REVIEW_FILTER);
  const { game } = useShell();
  const shown = useMemo(() => review_filtered(rows, filter), [rows, filter]);
  const conferences = useMemo(() => review_conferences(rows), [rows]);
  const champion = champion_of(rows);
  const change = (next: Partial<ReviewFilter>) => setFilter((f) => ({ ...f, ...next }));
  const columns = useMemo(() => review_columns(wide), [wide]);
  const finishes = finish_options();
  return (
    <>
      {champion && <Banner row={champion} />}
      <ReviewBoxes rows={rows} />
      <Section label={`${game.year} season`} count={rows.length}>
        <div className="nr-filters">
          <SearchBox
            value={filter.search}
            onChange={(search) => change({ search })}
            placeholder="Find a school"
            width={200}
          />
          <Select
            label="Conference"
            compact
            value={filter.conference}
            options={[{ value: "all", label: "All conferences" }, ...conferences.map((c) => ({ value: c, label: c }))]}
            onChange={(conference) => change({ conference })}
          />
          <Select
            label="Postseason finish"
            compact
            value={filter.finish}
            options={finishes}
            onChange={(v) => change({ finish: v as FinishFilter })}
          />
          {review_filter_set(filter) && (
            <Button variant="quiet" size="sm" onClick={() => setFilter(NO_REVIEW_FILTER)}>
              Clear filters
            </Button>
          )}
          <span className="nr-count num">
            {shown.length} of {rows.length} schools
          </span>
        </div>
        {shown.length === 0 ? (
          <Empty title="No schools match" />
        ) : (
          <DataTable
            label="National review"
            compact
            className={wide ? "nr-table" : "nr-table is-narrow"}
            columns={columns}
            rows={shown}
            rowKey={(r) => r.program_id}
            rowClass={(r) => (r.program_id === game.user_program_id ? "is-me" : undefined)}
          />
        )}
      </Section>
    </>
  );
}

export function NationalReviewScreen() {
  const { version, game } = useShell();
  const wide = useWideWindow();
  const load = useLoad(() => api.seasonReview(), version);
  return (
    <Page className="nr-page">
      <ShellHeader title="National Review" />
      <Loaded load={load} rows={12}>
        {(rows) =>
          rows.length === 0 ? (
            <Empty title="No season played" />
          ) : (
            <>
              <NationalReviewView rows={rows} wide={wide} />
              <CarvedSection
                year={rows[0]!.year}
                review="national"
                programId={game.user_program_id}
                version={version}
              />
            </>
          )
        }
      </Loaded>
    </Page>
  );
}
