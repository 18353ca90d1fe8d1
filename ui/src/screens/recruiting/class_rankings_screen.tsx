// The national table of recruiting classes around the user's own: his
// class's banner, his signees, every class in a sortable table, and a panel
// with the chosen program's signees, each list the board's page of that
// program's signees. It reads and changes nothing else.

import { useEffect, useMemo, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { ClassRanking, Colors, RecruitRow } from "../../api/commands";
import { capLetters, faceFromKey, faceKey } from "../../kit/face";
import { DetailPane, Page, Section } from "../../kit/frame";
import { Empty, ErrorLine, Skeleton, error_text } from "../../kit/placeholders";
import { PlayerFace } from "../../kit/player_face";
import { DataTable, type Column } from "../../kit/table";
import { GradeChip, PositionTag, Rating, Stars } from "../../kit/values";
import { ConferenceLink, ProgramLink } from "../../parts/page_links";
import { PlayerLink } from "../../parts/player_link";
import { ordinal } from "../../parts/words";
import {
  ALL_SIGNEES,
  DETAIL_SIGNEES,
  any_signees,
  best_text,
  class_line,
  conference_place,
  detail_row,
  my_row,
  signees_view,
  star_counts,
} from "./class_rankings_rules";
import "../../parts/screen_parts.css";
import "./recruiting.css";

export function ClassRankingsScreen({
  programId,
  colors,
  version,
  header,
}: {
  programId: number | null;
  colors: Colors | null;
  version: number;
  header: (title: string) => ReactNode;
}) {
  const [rankings, setRankings] = useState<ClassRanking[] | null>(null);
  // The user's whole class, and the first signees of the program in the
  // panel when it is another.
  const [signees, setSignees] = useState<RecruitRow[] | null>(null);
  const [other, setOther] = useState<{ program: number; rows: RecruitRow[] } | null>(null);
  const [selected, setSelected] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    api.classRankings().then(
      (r) => current && setRankings(r),
      (e: unknown) => current && setError(error_text(e)),
    );
    if (programId !== null)
      api.recruitsPage(signees_view(programId, ALL_SIGNEES)).then(
        (r) => current && setSignees(r.rows),
        (e: unknown) => current && setError(error_text(e)),
      );
    return () => {
      current = false;
    };
  }, [version, programId]);

  const columns = useMemo(() => table_columns(), []);
  const mine = rankings ? my_row(rankings, programId) : null;
  const detail = rankings ? detail_row(rankings, selected, programId) : null;
  const shown = detail?.program_id ?? null;

  useEffect(() => {
    if (shown === null || shown === programId) return;
    let current = true;
    api.recruitsPage(signees_view(shown, DETAIL_SIGNEES)).then(
      (r) => current && setOther({ program: shown, rows: r.rows }),
      (e: unknown) => current && setError(error_text(e)),
    );
    return () => {
      current = false;
    };
  }, [version, shown, programId]);

  const detail_signees =
    shown === null
      ? null
      : shown === programId
        ? (signees?.slice(0, DETAIL_SIGNEES) ?? null)
        : other?.program === shown
          ? other.rows
          : null;

  return (
    <div className="screen-with-pane">
      <Page className="class-rankings-page">
        {header("Class Rankings")}
        {error !== null && <ErrorLine error={error} />}
        {rankings === null ? (
          error === null && <Skeleton rows={10} />
        ) : !any_signees(rankings) ? (
          <Empty title="No signees yet" />
        ) : (
          <>
            {mine && <YourClass row={mine} rows={rankings} />}
            {mine && signees && <YourSignees school={mine.school} signees={signees} colors={colors} />}
            <Section label="Every class" count={rankings.length}>
              <DataTable
                label="Every class"
                className="class-table"
                compact
                columns={columns}
                rows={rankings}
                rowKey={(r) => r.program_id}
                selectedKey={detail?.program_id ?? null}
                onSelect={(r) => setSelected(r.program_id)}
                defaultSort={{ key: "rank", desc: false }}
              />
            </Section>
          </>
        )}
      </Page>
      <DetailPane>
        {detail ? <ClassDetail detail={detail} signees={detail_signees} /> : <Empty title="No class selected" />}
      </DetailPane>
    </div>
  );
}

function YourClass({ row, rows }: { row: ClassRanking; rows: readonly ClassRanking[] }) {
  const conf = conference_place(rows, row);
  return (
    <section className="your-class" aria-label="Your class">
      <div>
        <span className="eyebrow">Your class</span>
        <b className="your-class-rank">{ordinal(row.rank)}</b>
        <div>{class_line(row)}</div>
        <div className="star-chips">
          {star_counts(row).map((s) => (
            <span key={s.stars} className="star-chip">
              {s.stars}★ {s.count}
            </span>
          ))}
        </div>
      </div>
      <div>
        <ConferenceLink conference={row.conference}>{row.conference}</ConferenceLink>
        <div>
          {ordinal(conf.place)} of {conf.of}
        </div>
      </div>
      {row.best !== null && row.best_id !== null && (
        <div>
          <span className="eyebrow">Top signee</span>
          <div>
            <PlayerLink id={row.best_id}>{row.best}</PlayerLink>
          </div>
        </div>
      )}
    </section>
  );
}

function count_cell(n: number): ReactNode {
  return n === 0 ? "" : n;
}

function table_columns(): Column<ClassRanking>[] {
  return [
    { key: "rank", label: "Rank", align: "right", width: 52, sort: (r) => r.rank, render: (r) => r.rank },
    {
      key: "school",
      label: "Team",
      sort: (r) => r.school,
      render: (r) => (
        <b className="class-cut class-school" title={r.school}>
          <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
        </b>
      ),
    },
    {
      key: "conference",
      label: "Conference",
      hide: 2,
      sort: (r) => r.conference,
      render: (r) => <ConferenceLink conference={r.conference}>{r.conference}</ConferenceLink>,
    },
    {
      key: "points",
      label: "Pts",
      title: "Class points",
      align: "right",
      width: 48,
      sort: (r) => r.points,
      render: (r) => r.points,
    },
    { key: "five", label: "5★", align: "right", width: 34, sort: (r) => r.five, render: (r) => count_cell(r.five) },
    { key: "four", label: "4★", align: "right", width: 34, sort: (r) => r.four, render: (r) => count_cell(r.four) },
    { key: "three", label: "3★", align: "right", width: 34, sort: (r) => r.three, render: (r) => count_cell(r.three) },
    {
      key: "two",
      label: "2★",
      align: "right",
      width: 34,
      hide: 1,
      sort: (r) => r.two,
      render: (r) => count_cell(r.two),
    },
    {
      key: "one",
      label: "1★",
      align: "right",
      width: 34,
      hide: 1,
      sort: (r) => r.one,
      render: (r) => count_cell(r.one),
    },
    {
      key: "best",
      label: "Top Signee",
      hide: 3,
      className: "class-best",
      sort: (r) => r.best ?? "",
      render: (r) => (
        <span className="class-cut" title={best_text(r)}>
          {r.best !== null && r.best_id !== null ? <PlayerLink id={r.best_id}>{r.best}</PlayerLink> : best_text(r)}
        </span>
      ),
    },
  ];
}

// The user's signees, each with his face in the program's colors; nothing
// while the class is empty.
function YourSignees({
  school,
  signees,
  colors,
}: {
  school: string;
  signees: readonly RecruitRow[];
  colors: Colors | null;
}) {
  if (signees.length === 0) return null;
  return (
    <Section label="Your signees" count={signees.length}>
      <div className="class-signees">
        {signees.map((r) => (
          <div key={r.id} className="class-signee">
            <PlayerFace face={faceFromKey(faceKey(r))} size={64} year={0} colors={colors} mark={capLetters(school)} />
            <div>
              <PositionTag pos={r.position} />{" "}
              <PlayerLink id={r.id}>
                {r.first_name} {r.last_name}
              </PlayerLink>
              <div>
                <Stars count={r.stars} />
              </div>
              <small>
                #{r.national_rank} nationally · #{r.position_rank} {r.position}
              </small>
              <div>
                <Rating value={r.ovr ? [r.ovr.lo, r.ovr.hi] : null} /> <GradeChip grade={r.potential} />
              </div>
            </div>
          </div>
        ))}
      </div>
    </Section>
  );
}

// The chosen class in the pane: its rank, points and signees, these as soon
// as they arrive.
function ClassDetail({ detail, signees }: { detail: ClassRanking; signees: readonly RecruitRow[] | null }) {
  return (
    <div className="class-detail">
      <div className="eyebrow">
        <ConferenceLink conference={detail.conference}>{detail.conference}</ConferenceLink>
      </div>
      <h2>
        <ProgramLink id={detail.program_id}>{detail.school}</ProgramLink>
      </h2>
      <div className="recruit-tiles">
        <div className="recruit-tile">
          <span className="eyebrow">Rank</span>
          <b>{detail.rank}</b>
        </div>
        <div className="recruit-tile">
          <span className="eyebrow">Points</span>
          <b>{detail.points}</b>
        </div>
        <div className="recruit-tile">
          <span className="eyebrow">Signees</span>
          <b>{detail.signees}</b>
        </div>
      </div>
      <Section label="Signees" count={detail.signees}>
        {detail.signees === 0 ? (
          <p className="tone-muted">None</p>
        ) : signees === null ? (
          <Skeleton rows={3} />
        ) : (
          signees.map((r) => (
            <div key={r.id} className="detail-signee">
              <PlayerFace face={faceFromKey(faceKey(r))} size={44} year={0} />
              <div>
                <PlayerLink id={r.id}>
                  {r.first_name} {r.last_name}
                </PlayerLink>
                <small>
                  {r.position} · #{r.national_rank} nationally
                </small>
              </div>
              <Stars count={r.stars} />
            </div>
          ))
        )}
      </Section>
    </div>
  );
}
