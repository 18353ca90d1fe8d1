// The league's ratings list: every rostered player with his ratings,
// searched, filtered by position and class, sorted and paged by the back
// end, which answers the page shown. The leaderboards views show it under
// their "Ratings" choice with their scope.

import { useEffect, useMemo, useState } from "react";
import { api } from "../../api/client";
import type { Position, RatingsLine, RatingsViewArg } from "../../api/commands";
import { useLoad } from "../../kit/load";
import { Button } from "../../kit/buttons";
import { EN_DASH } from "../../kit/format";
import { Icon } from "../../kit/icons";
import { SearchBox, Segmented } from "../../kit/inputs";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { Select } from "../../kit/select";
import { DataTable, type Column, type SortState } from "../../kit/table";
import { GradeChip, PositionTag, Rating } from "../../kit/values";
import { PlayerName } from "../../parts/player_card";
import {
  CLASS_NAMES,
  HITTING_LABELS,
  is_pitcher,
  PITCHING_LABELS,
  POSITIONS,
  potential_score,
  position_order,
} from "../../parts/player_rules";
import { useLatest } from "../../parts/use_latest";
import { CLASS_ORDER, class_order } from "./roster_rules";
import "./roster.css";

export type RatingsScope = { kind: "national" } | { kind: "conference"; id: number } | { kind: "program"; id: number };

export type RatingsFilter = { search: string; position: Position | "all"; classLabel: string };

export const PAGE_SIZES = [25, 50, 100] as const;
const FIRST_PAGE_SIZE = 50;

// What the panel asks for: its scope, filters, sort and page. The search
// goes trimmed; the back end matches it ignoring case.
export function ratings_view(
  scope: RatingsScope,
  filter: RatingsFilter,
  sort: SortState,
  page: number,
  size: number,
): RatingsViewArg {
  return {
    conferenceId: scope.kind === "conference" ? scope.id : null,
    programId: scope.kind === "program" ? scope.id : null,
    search: filter.search.trim(),
    position: filter.position === "all" ? null : filter.position,
    classLabel: filter.classLabel === "all" ? null : filter.classLabel,
    sort: sort.key,
    desc: sort.desc,
    offset: Math.max(0, page) * size,
    limit: size,
  };
}

export function page_count(matching: number, size: number): number {
  return Math.max(1, Math.ceil(matching / size));
}

// "1–50 of 120": the first and last row of the page, with digit grouping.
export function page_status(page: number, size: number, matching: number): string {
  const group = (n: number) => n.toLocaleString();
  const first = page * size + 1;
  const last = Math.min((page + 1) * size, matching);
  return `${group(first)}${EN_DASH}${group(last)} of ${group(matching)}`;
}

function rating_column(side: "hitting" | "pitching", i: number): Column<RatingsLine> {
  const label = (side === "hitting" ? HITTING_LABELS : PITCHING_LABELS)[i];
  const carries = (line: RatingsLine) => is_pitcher(line.position) === (side === "pitching");
  return {
    key: `${side}-${i}`,
    label: label?.short ?? "",
    title: label?.full ?? "",
    align: "right",
    // Players without the rating sort below everyone who has it.
    sort: (line) => (carries(line) ? (line.ratings[i] ?? -1) : -1),
    render: (line) => (carries(line) ? <Rating value={line.ratings[i]} /> : <span className="cell-faint">—</span>),
  };
}

function ratings_columns(onOpenProgram: ((id: number) => void) | undefined): Column<RatingsLine>[] {
  return [
    {
      key: "player",
      label: "Player",
      sort: (l) => `${l.last_name} ${l.first_name}`,
      render: (l) => (
        <PlayerName id={l.id}>
          {l.first_name} {l.last_name}
        </PlayerName>
      ),
    },
    {
      key: "school",
      label: "School",
      sort: (l) => l.school,
      render: (l) =>
        onOpenProgram ? (
          <button
            type="button"
            className="player-link"
            onClick={(e) => (e.stopPropagation(), onOpenProgram(l.program_id))}
          >
            {l.school}
          </button>
        ) : (
          l.school
        ),
    },
    {
      key: "conf",
      label: "Conf",
      title: "Conference",
      sort: (l) => l.conference,
      render: (l) => <span className="cell-muted">{l.conference}</span>,
    },
    {
      key: "pos",
      label: "Pos",
      title: "Position",
      sort: (l) => position_order(l.position),
      render: (l) => <PositionTag pos={l.position} />,
    },
    {
      key: "yr",
      label: "Yr",
      title: "Class year",
      sort: (l) => class_order(l.class),
      render: (l) => <span className="cell-muted">{l.class}</span>,
    },
    {
      key: "ovr",
      label: "OVR",
      title: "Overall rating",
      align: "right",
      sort: (l) => l.ovr,
      render: (l) => <Rating value={l.ovr} />,
    },
    {
      key: "pot",
      label: "Pot",
      title: "Potential",
      align: "center",
      sort: (l) => potential_score(l.potential),
      render: (l) => <GradeChip grade={l.potential} />,
    },
    ...HITTING_LABELS.map((_, i) => rating_column("hitting", i)),
    ...PITCHING_LABELS.map((_, i) => rating_column("pitching", i)),
  ];
}

const POSITION_OPTIONS = [{ value: "all", label: "All positions" }, ...POSITIONS.map((p) => ({ value: p, label: p }))];
const CLASS_OPTIONS = [
  { value: "all", label: "All classes" },
  ...CLASS_ORDER.map((c) => ({ value: c, label: CLASS_NAMES[c] || "Unclassified" })),
];

// The page shown; any change of what is listed or how goes back to the
// first page.
function useListingPage(listing: string) {
  const [page, setPage] = useState(0);
  const [listed, setListed] = useState(listing);
  const at_page = listed === listing ? page : 0;
  useEffect(() => {
    if (listed !== listing) {
      setListed(listing);
      setPage(0);
    }
  }, [listed, listing]);
  return [at_page, setPage] as const;
}

type FilterState = RatingsFilter & {
  setSearch: (search: string) => void;
  setPosition: (position: Position | "all") => void;
  setClassLabel: (classLabel: string) => void;
};

// Search, position and class, a reset once any is set, and the count found.
function RatingsToolbar({
  filter,
  count,
  onReset,
}: {
  filter: FilterState;
  count: number | null;
  onReset: () => void;
}) {
  const { search, position, classLabel } = filter;
  const filtered = search !== "" || position !== "all" || classLabel !== "all";
  return (
    <div className="ratings-toolbar">
      <SearchBox value={search} onChange={filter.setSearch} placeholder="Player, school, or conference" width={240} />
      <Select
        label="Position"
        value={position}
        options={POSITION_OPTIONS}
        onChange={(v) => filter.setPosition(v as Position | "all")}
        compact
      />
      <Select label="Class" value={classLabel} options={CLASS_OPTIONS} onChange={filter.setClassLabel} compact />
      {filtered && (
        <Button variant="quiet" size="sm" onClick={onReset}>
          Reset
        </Button>
      )}
      {count !== null && <span className="ratings-count num">{count.toLocaleString()} players</span>}
    </div>
  );
}

// Rows per page, where the page stands and the steps between pages.
function RatingsPager(props: {
  size: number;
  at: number;
  pages: number;
  matching: number;
  setSize: (size: number) => void;
  setPage: (page: number) => void;
}) {
  const { size, at, pages, matching, setSize, setPage } = props;
  return (
    <div className="pager">
      <Segmented
        size="sm"
        label="Rows per page"
        value={String(size)}
        onChange={(v) => setSize(Number(v))}
        options={PAGE_SIZES.map((n) => ({ value: String(n), label: String(n) }))}
      />
      <span className="pager-status num">{page_status(at, size, matching)}</span>
      <span className="pager-steps">
        <PagerButton label="First page" icon="first" disabled={at === 0} onClick={() => setPage(0)} />
        <PagerButton label="Previous page" icon="left" disabled={at === 0} onClick={() => setPage(at - 1)} />
        <span className="pager-page">
          Page <span className="num">{(at + 1).toLocaleString()}</span>{" "}
          <span className="cell-faint">of {pages.toLocaleString()}</span>
        </span>
        <PagerButton label="Next page" icon="right" disabled={at >= pages - 1} onClick={() => setPage(at + 1)} />
        <PagerButton label="Last page" icon="last" disabled={at >= pages - 1} onClick={() => setPage(pages - 1)} />
      </span>
    </div>
  );
}

function RatingsRetry({ error, retry }: { error: string; retry: () => void }) {
  return (
    <div className="retry-line">
      <ErrorLine error={error} />
      <Button size="sm" onClick={retry}>
        Retry ratings
      </Button>
    </div>
  );
}

export function RatingsPanel({
  scope,
  userProgramId,
  version,
  onOpenProgram,
}: {
  scope: RatingsScope;
  userProgramId: number | null;
  version: number;
  onOpenProgram?: (programId: number) => void;
}) {
  const [search, setSearch] = useState("");
  const [position, setPosition] = useState<Position | "all">("all");
  const [classLabel, setClassLabel] = useState("all");
  const [size, setSize] = useState<number>(FIRST_PAGE_SIZE);
  const [sort, setSort] = useState<SortState>({ key: "ovr", desc: true });

  // Callers may hand in a new scope object on every draw; its key is what counts.
  const scope_key = scope.kind === "national" ? "national" : `${scope.kind}:${scope.id}`;
  const listing = `${scope_key}|${search}|${position}|${classLabel}|${size}|${version}|${sort.key}|${sort.desc}`;
  const [at_page, setPage] = useListingPage(listing);
  const view = ratings_view(scope, { search, position, classLabel }, sort, at_page, size);
  const load = useLoad(() => api.playerRatings(view), `${version}|${JSON.stringify(view)}`);
  const answer = useLatest(load.data);
  const lines = answer?.rows;
  const matching = answer?.total ?? 0;
  const pages = page_count(matching, size);
  const at = answer ? Math.min(Math.floor(answer.offset / size), pages - 1) : 0;
  const columns = useMemo(() => ratings_columns(onOpenProgram), [onOpenProgram]);
  const reset = () => {
    setSearch("");
    setPosition("all");
    setClassLabel("all");
    setPage(0);
  };

  return (
    <div className="ratings-panel">
      <RatingsToolbar
        filter={{ search, position, classLabel, setSearch, setPosition, setClassLabel }}
        count={answer ? matching : null}
        onReset={reset}
      />
      {load.error !== undefined ? (
        <RatingsRetry error={load.error} retry={load.retry} />
      ) : answer === undefined || lines === undefined ? (
        <Skeleton rows={12} />
      ) : answer.all === 0 ? (
        <Empty title="No rostered players" />
      ) : matching === 0 ? (
        <Empty title="No matching players" />
      ) : (
        <>
          <div className="table-scroll">
            <DataTable
              label="Player ratings"
              compact
              columns={columns}
              rows={lines}
              rowKey={(l) => l.id}
              defaultSort={sort}
              onSortChange={setSort}
              presorted
              rowClass={(l) => (l.program_id === userProgramId ? "is-me" : undefined)}
            />
          </div>
          <RatingsPager size={size} at={at} pages={pages} matching={matching} setSize={setSize} setPage={setPage} />
        </>
      )}
    </div>
  );
}

function PagerButton({
  label,
  icon,
  disabled,
  onClick,
}: {
  label: string;
  icon: "first" | "left" | "right" | "last";
  disabled: boolean;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      className="btn btn-quiet btn-sm pager-button"
      aria-label={label}
      title={label}
      disabled={disabled}
      onClick={onClick}
    >
      {icon === "first" ? (
        <span className="pager-flip">
          <Icon name="next" size={14} />
        </span>
      ) : icon === "last" ? (
        <Icon name="next" size={14} />
      ) : (
        <Icon name={icon} size={14} />
      )}
    </button>
  );
}
