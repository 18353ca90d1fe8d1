// The recruit board's filters and its columns, which change with the mode:
// interest and reach while pitching, his line on Signing Day.

import type { RecruitRow } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { Segmented, SearchBox } from "../../kit/inputs";
import { type Column } from "../../kit/table";
import { GradeChip, PositionTag, Rating, Stars } from "../../kit/values";
import {
  DEFAULT_FILTERS,
  HITTERS,
  PITCHERS,
  POSITIONS,
  estimate_key,
  filters_changed,
  gap_text,
  interest_text,
  line_hint,
  line_place,
  line_text,
  need_label,
  position_key,
  potential_key,
  type Filters,
  type Mode,
} from "./recruiting_rules";

export type Reveal = { recruitId: number; text: string; move: "up" | "down" | "flat" };

const STAR_OPTIONS = [
  { value: "all", label: "All" },
  ...[5, 4, 3, 2, 1].map((n) => ({ value: String(n), label: `${n}\u2605` })),
];

export function FilterBar({
  filters,
  mode,
  onChange,
}: {
  filters: Filters;
  mode: Mode;
  onChange: (f: Filters) => void;
}) {
  const pos_value =
    filters.positions.length === 0
      ? "all"
      : filters.positions.length === 1
        ? (filters.positions[0] as string)
        : filters.positions.length === PITCHERS.length &&
            filters.positions.every((p) => (PITCHERS as readonly string[]).includes(p))
          ? "pitcher"
          : "batter";
  const set_pos = (v: string) =>
    onChange({
      ...filters,
      positions: v === "all" ? [] : v === "batter" ? [...HITTERS] : v === "pitcher" ? [...PITCHERS] : [v],
    });
  const reach_label = mode === "signing" ? "Your place in line" : "Your rank";
  return (
    <div className="recruit-filters">
      <Segmented
        label="Position"
        size="sm"
        value={pos_value}
        onChange={set_pos}
        options={[
          { value: "all", label: "All" },
          { value: "batter", label: "Batter" },
          { value: "pitcher", label: "Pitcher" },
          ...POSITIONS.map((p) => ({ value: p, label: p })),
        ]}
      />
      <span className="recruit-filter-row">
        <select
          aria-label="Stars"
          value={String(filters.stars)}
          onChange={(e) => onChange({ ...filters, stars: e.target.value === "all" ? "all" : Number(e.target.value) })}
        >
          {STAR_OPTIONS.map((o) => (
            <option key={o.value} value={o.value}>
              {o.value === "all" ? "All stars" : o.label}
            </option>
          ))}
        </select>
        <select
          aria-label={reach_label}
          value={filters.reach}
          onChange={(e) => onChange({ ...filters, reach: Number(e.target.value) })}
        >
          <option value={0}>{mode === "signing" ? "Any place" : "Any rank"}</option>
          {[3, 10, 25, 50, 100].map((n) => (
            <option key={n} value={n}>{`${mode === "signing" ? "Place" : "Rank"} ${n} or better`}</option>
          ))}
        </select>
        <select
          aria-label="Distance"
          value={filters.range}
          onChange={(e) => onChange({ ...filters, range: Number(e.target.value) })}
        >
          <option value={0}>Any distance</option>
          {[100, 250, 500, 1000].map((n) => (
            <option key={n} value={n}>{`Within ${n.toLocaleString("en-US")} mi`}</option>
          ))}
        </select>
        <select
          aria-label="Need"
          value={filters.need}
          onChange={(e) => onChange({ ...filters, need: e.target.value as Filters["need"] })}
        >
          <option value="all">Any need</option>
          <option value="high">High need</option>
          <option value="med">Med need+</option>
        </select>
        <SearchBox
          value={filters.search}
          onChange={(search) => onChange({ ...filters, search })}
          placeholder="Search"
          width={160}
        />
        {filters_changed(filters) && (
          <Button size="sm" variant="quiet" onClick={() => onChange(DEFAULT_FILTERS)}>
            Clear
          </Button>
        )}
      </span>
    </div>
  );
}

// The recruit himself: favorite, position, name and home, stars and ranks.
function who_columns(onFavorite: (row: RecruitRow) => void): Column<RecruitRow>[] {
  return [
    {
      key: "fav",
      label: "\u2605",
      title: "Favorite",
      width: 28,
      sort: (r) => (r.favorite ? 1 : 0),
      render: (r) => (
        <button
          type="button"
          className={r.favorite ? "fav-star on" : "fav-star"}
          aria-label={r.favorite ? "Unstar" : "Star"}
          aria-pressed={r.favorite}
          onClick={(e) => {
            e.stopPropagation();
            onFavorite(r);
          }}
        >
          {r.favorite ? "\u2605" : "\u2606"}
        </button>
      ),
    },
    {
      key: "pos",
      label: "Pos",
      width: 40,
      sort: (r) => -position_key(r.position),
      render: (r) => <PositionTag pos={r.position} />,
    },
    {
      key: "name",
      label: "Recruit",
      className: "recruit-name-col",
      sort: (r) => r.last_name,
      render: (r) => (
        <span className="recruit-name">
          <b>
            {r.first_name} {r.last_name}
          </b>
          {r.signed_with === null && r.pitches > 0 && (
            <span className="recruit-flag">{r.pitched_this_week ? "Pitched" : r.pitches}</span>
          )}
          <small className="recruit-home">
            {r.hometown}, {r.home_state}
          </small>
        </span>
      ),
    },
    { key: "stars", label: "Stars", width: 68, sort: (r) => r.stars, render: (r) => <Stars count={r.stars} /> },
    {
      key: "natl",
      label: "Natl",
      align: "right",
      width: 44,
      hide: 2,
      sort: (r) => -r.national_rank,
      render: (r) => r.national_rank,
    },
    {
      key: "posrk",
      label: "Pos Rk",
      align: "right",
      width: 52,
      hide: 1,
      className: "col-wide",
      sort: (r) => -r.position_rank,
      render: (r) => r.position_rank,
    },
  ];
}

// What he is worth to the program: his overall (with a fresh report's
// reveal), potential, the need at his position, the miles and the gains.
function worth_columns(mode: Mode, reveal: Reveal | null): Column<RecruitRow>[] {
  return [
    {
      key: "ovr",
      label: "OVR",
      width: 64,
      sort: (r) => estimate_key(r.ovr),
      render: (r) => (
        <span className="recruit-ovr">
          <Rating value={r.ovr ? [r.ovr.lo, r.ovr.hi] : null} />
          {reveal && reveal.recruitId === r.id && <span className={`reveal reveal-${reveal.move}`}>{reveal.text}</span>}
        </span>
      ),
    },
    {
      key: "pot",
      label: "Pot",
      width: 40,
      sort: (r) => potential_key(r.potential),
      render: (r) => <GradeChip grade={r.potential} />,
    },
    {
      key: "need",
      label: "Need",
      width: 70,
      hide: 3,
      sort: (r) => r.need,
      render: (r) => (
        <span
          className={`need need-${need_label(r.need).toLowerCase()}`}
          title={`${r.depth} returning at ${r.position}`}
        >
          {need_label(r.need)} <small>{r.depth} back</small>
        </span>
      ),
    },
    {
      key: "miles",
      label: "Miles",
      align: "right",
      width: 56,
      hide: 1,
      className: "col-wide",
      sort: (r) => -r.miles,
      render: (r) => r.miles.toLocaleString("en-US"),
    },
    {
      key: "gained",
      label: "Gained",
      width: 64,
      hide: 2,
      // From Signing Day on the line, then the school he signed with, takes
      // its room.
      ...(mode === "pitching" ? {} : { className: "col-wide" }),
      sort: (r) => r.gained,
      render: (r) => (
        <span className="gained">
          <span className="gain-bar">
            <span style={{ width: `${Math.min(100, (r.gained / 40) * 100)}%` }} />
          </span>
          {r.gained > 0 && <span className="num">+{r.gained}</span>}
          {r.busts > 0 && <span className="busts">{r.busts}✕</span>}
        </span>
      ),
    },
  ];
}

// The race for him: his line on Signing Day, the interest and its gap before.
function race_columns(mode: Mode): Column<RecruitRow>[] {
  if (mode === "signing") {
    return [
      {
        key: "line",
        label: "Line",
        sort: (r) => -line_place(r),
        render: (r) => {
          const t = line_text(r.line);
          return (
            <span className="line-cell" title={line_hint(r.line)}>
              <b>{t.text}</b>
              {t.school && <small>{t.school}</small>}
            </span>
          );
        },
      },
    ];
  }
  return [
    {
      key: "interest",
      label: "Interest",
      width: 56,
      sort: (r) => -r.rank,
      render: (r) => {
        const t = interest_text(r);
        // A long school is cut like the line's, so the board keeps to its frame.
        return t.school === null ? (
          t.text
        ) : (
          <span className="line-cell" title={`${t.text} with ${t.school}`}>
            {t.text}
            <small>{t.school}</small>
          </span>
        );
      },
    },
    {
      key: "gap",
      label: "Gap",
      align: "right",
      width: 48,
      // Once signing is done the gap is history: the first to go when the
      // board is narrow.
      ...(mode === "done" ? { hide: 3 as const } : {}),
      sort: (r) => r.gap,
      render: (r) => {
        const g = gap_text(r);
        return (
          <span className={g.tone === "good" ? "tone-good" : g.tone === "muted" ? "tone-muted" : undefined}>
            {g.text}
          </span>
        );
      },
    },
  ];
}

export function board_columns(
  mode: Mode,
  onFavorite: (row: RecruitRow) => void,
  reveal: Reveal | null,
): Column<RecruitRow>[] {
  return [...who_columns(onFavorite), ...worth_columns(mode, reveal), ...race_columns(mode)];
}
