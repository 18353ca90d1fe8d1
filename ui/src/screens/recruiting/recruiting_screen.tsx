// The recruiting phase's page: the class board with its tabs and filters,
// the staff's pitches and scouting left, the chosen recruit's panel with the
// coach buttons, the pitch dialog, the automatic week, and on Signing Day
// the signing panel and the results of each wave.

import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type {
  AutoWeekReport,
  GameState,
  PitchView,
  RecruitDetail,
  RecruitRow,
  RecruitingState,
  SigningReport,
} from "../../api/commands";
import { Button } from "../../kit/buttons";
import { faceFromKey, faceKey } from "../../kit/face";
import { DetailPane, Page } from "../../kit/frame";
import { Segmented, SearchBox, Toggle } from "../../kit/inputs";
import { Empty, Skeleton, error_text } from "../../kit/placeholders";
import { PlayerFace } from "../../kit/player_face";
import { DataTable, type Column } from "../../kit/table";
import { GradeChip, PositionTag, Rating, Stars } from "../../kit/values";
import { ordinal } from "../../parts/words";
import { pitches_left, staff_left } from "../../parts/staff_left";
import { PitchDialog, type PitchStart } from "./pitch_dialog";
import {
  BOARD_LIMIT,
  DEFAULT_FILTERS,
  HITTERS,
  PITCHERS,
  POSITIONS,
  TAB_LABELS,
  board_count_text,
  board_order,
  can_pitch,
  coaches_by_rating,
  estimate_key,
  filters_changed,
  gap_text,
  in_tab,
  interest_text,
  line_hint,
  line_place,
  line_text,
  mode_of,
  need_label,
  passes,
  position_key,
  potential_key,
  reveal_text,
  scouts_left_after,
  selected_id,
  tabs_of,
  type Filters,
  type Mode,
  type Tab,
} from "./recruiting_rules";
import { SigningPanel, SigningPrimer, SigningResults, WeekResults, PRIMER_KEY } from "./signing";
import "../../parts/screen_parts.css";
import "./recruiting.css";

export const AUTO_PITCH_KEY = "autoPitch";

// Kept while the program runs, so a visit elsewhere keeps the board as left.
let kept_filters: Filters = DEFAULT_FILTERS;

type Receipt = { recruitId: number; lines: ReactNode[] };
type Reveal = { recruitId: number; text: string; move: "up" | "down" | "flat" };

export type RecruitingScreenProps = {
  game: GameState;
  // The user's school, once the shell has it: the "Signed" tab lists its signees.
  school: string | null;
  version: number;
  header: (title: string) => ReactNode;
  onGameState: (game: GameState) => void;
  onChanged: () => void;
  // What the staff has left this week, after every change of it.
  onLeft?: (left: { pitches: number; scouts: number }) => void;
};

function stored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function store(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // A browser without storage keeps the switch for this visit only.
  }
}

function typing_in_field(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  return (
    !!el && (el.tagName === "INPUT" || el.tagName === "TEXTAREA" || el.tagName === "SELECT" || el.isContentEditable)
  );
}

export function RecruitingScreen({
  game,
  school,
  version,
  header,
  onGameState,
  onChanged,
  onLeft,
}: RecruitingScreenProps) {
  const mode = mode_of(game.recruiting_week);
  const [rows, setRows] = useState<RecruitRow[] | null>(null);
  const [state, setState] = useState<RecruitingState | null>(null);
  // The header's End Week warns of what is left unused.
  useEffect(() => {
    if (state === null || !onLeft) return;
    onLeft(staff_left(state));
  }, [state, onLeft]);
  const [detail, setDetail] = useState<RecruitDetail | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [filters, setFiltersState] = useState<Filters>(kept_filters);
  const [tab, setTab] = useState<Tab>(tabs_of(mode)[0] as Tab);
  const [chosen, setChosen] = useState<number | null>(null);
  const [autoPitch, setAutoPitch] = useState(stored(AUTO_PITCH_KEY) === "1");
  const [pitch, setPitch] = useState<{ view: PitchView; start: PitchStart } | null>(null);
  const [receipt, setReceipt] = useState<Receipt | null>(null);
  const [reveal, setReveal] = useState<Reveal | null>(null);
  const [weekReport, setWeekReport] = useState<AutoWeekReport | null>(null);
  const [signingReport, setSigningReport] = useState<SigningReport | null>(null);
  const [primer, setPrimer] = useState(game.recruiting_week === 1 && stored(PRIMER_KEY) !== "1");
  const [picks, setPicks] = useState<Set<number>>(new Set());
  const [refreshes, setRefreshes] = useState(0);
  const busy_ref = useRef(false);

  const setFilters = (f: Filters) => {
    kept_filters = f;
    setFiltersState(f);
  };

  // The board and the staff's state, on every new version and refresh.
  useEffect(() => {
    let current = true;
    Promise.all([api.recruits(), api.recruitingState()]).then(
      ([r, s]) => {
        if (!current) return;
        setRows(r);
        setState(s);
      },
      (e: unknown) => current && setError(error_text(e)),
    );
    return () => {
      current = false;
    };
  }, [version, refreshes]);

  // The view tab and the picks start afresh with each week, mode and end.
  useEffect(() => {
    setTab(tabs_of(mode)[0] as Tab);
    setPicks(new Set());
  }, [game.recruiting_week, mode, game.can_advance]);

  // The picks start as the staff's advice with every new wave.
  const advice = state?.recommended_signings.join(",") ?? "";
  useEffect(() => {
    if (mode === "signing") setPicks(new Set(state?.recommended_signings ?? []));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [advice, state?.wave, mode]);

  const tabs = tabs_of(mode);
  const filtered = useMemo(() => (rows ?? []).filter((r) => passes(r, filters, mode)), [rows, filters, mode]);
  const listed = useMemo(
    () =>
      board_order(
        filtered.filter((r) => in_tab(r, tab, school)),
        mode,
      ),
    [filtered, tab, school, mode],
  );
  const shown = listed.slice(0, BOARD_LIMIT);
  const selected = selected_id(shown, rows ?? [], chosen, mode);
  const selected_row = rows?.find((r) => r.id === selected) ?? null;

  // The chosen recruit's panel.
  useEffect(() => {
    if (selected === null) {
      setDetail(null);
      return;
    }
    let current = true;
    api.recruit(selected).then(
      (d) => current && setDetail(d),
      (e: unknown) => current && setError(error_text(e)),
    );
    return () => {
      current = false;
    };
  }, [selected, version, refreshes]);

  // The reveal clears a while after its row shows as scouted.
  useEffect(() => {
    if (!reveal) return;
    const timer = window.setTimeout(() => setReveal(null), 1400);
    return () => window.clearTimeout(timer);
  }, [reveal]);

  const refresh = useCallback(() => setRefreshes((n) => n + 1), []);

  // One action at a time; a failure leaves the screen as it was.
  const run = useCallback(async (action: () => Promise<void>) => {
    if (busy_ref.current) return;
    busy_ref.current = true;
    setBusy(true);
    setError(null);
    try {
      await action();
    } catch (e) {
      setError(error_text(e));
    } finally {
      busy_ref.current = false;
      setBusy(false);
    }
  }, []);

  const coaches = state ? coaches_by_rating(state.coaches) : [];
  const scouting_left = state !== null && state.scouts_used < state.scouts_max;
  const dialog_open = pitch !== null || weekReport !== null || signingReport !== null || primer;

  const scout = useCallback(() => {
    if (!selected_row || !state || selected_row.scouted || !scouting_left || mode !== "pitching") return;
    const before = selected_row.ovr;
    const left = scouts_left_after(state.scouts_used, state.scouts_max);
    const id = selected_row.id;
    void run(async () => {
      await api.scout(id);
      const fresh = await api.recruits();
      setRows(fresh);
      setState(await api.recruitingState());
      const after = fresh.find((r) => r.id === id)?.ovr ?? null;
      const shown_reveal = reveal_text(before, after);
      if (shown_reveal) setReveal({ recruitId: id, ...shown_reveal });
      setReceipt({
        recruitId: id,
        lines: [<b key="t">Scouted</b>, "Report in", `${left} of ${state.scouts_max} scoutings left`],
      });
      refresh();
      onChanged();
    });
  }, [selected_row, state, scouting_left, mode, run, refresh, onChanged]);

  const start_pitch = useCallback(
    (coachIndex: number) => {
      const coach = coaches[coachIndex];
      if (!selected_row || !detail || !coach || !can_pitch(selected_row, coach, mode)) return;
      const start: PitchStart = {
        name: `${selected_row.first_name} ${selected_row.last_name}`,
        coach: coach.name,
        coachLeft: coach.max - coach.used - 1,
        interest: selected_row.interest,
        rank: selected_row.rank,
        top: detail.top,
        mine: detail.mine,
      };
      const id = selected_row.id;
      void run(async () => {
        const view = autoPitch ? await api.pitchAuto(id, coach.coach_id) : await api.pitchStart(id, coach.coach_id);
        setPitch({ view, start });
        if (view.status !== "open") refresh();
      });
    },
    [coaches, selected_row, detail, mode, autoPitch, run, refresh],
  );

  const play = (card: number | null) =>
    void run(async () => {
      const view = await api.pitchPlay(card);
      setPitch((p) => (p ? { ...p, view } : p));
      if (view.status !== "open") {
        refresh();
        onChanged();
      }
    });

  const close_pitch = (lines: ReactNode[]) => {
    if (pitch) setReceipt({ recruitId: pitch.view.recruit_id, lines });
    setPitch(null);
    refresh();
  };

  const auto_week = () =>
    void run(async () => {
      setWeekReport(await api.autoRecruitWeek());
      refresh();
      onChanged();
    });

  const sign = () =>
    void run(async () => {
      const answer = await api.signRecruits([...picks]);
      setPicks(new Set());
      setSigningReport(answer.report);
      onGameState(answer.game);
    });

  const toggle_favorite = (row: RecruitRow) => {
    const on = !row.favorite;
    setRows((rs) => rs?.map((r) => (r.id === row.id ? { ...r, favorite: on } : r)) ?? rs);
    setDetail((d) => (d && d.recruit.id === row.id ? { ...d, recruit: { ...d.recruit, favorite: on } } : d));
    api.favoriteRecruit(row.id, on).then(
      () => undefined,
      (e: unknown) => {
        setError(error_text(e));
        refresh();
      },
    );
  };

  // S scouts, 1-9 pitch with the footer's coaches.
  useEffect(() => {
    const on_key = (event: KeyboardEvent) => {
      if (event.repeat || event.altKey || event.ctrlKey || event.metaKey || dialog_open || busy_ref.current) return;
      if (typing_in_field(event.target)) return;
      if (event.key === "s" || event.key === "S") {
        event.preventDefault();
        scout();
      } else if (/^[1-9]$/.test(event.key)) {
        event.preventDefault();
        start_pitch(Number(event.key) - 1);
      }
    };
    document.addEventListener("keydown", on_key);
    return () => document.removeEventListener("keydown", on_key);
  }, [dialog_open, scout, start_pitch]);

  const columns = useMemo(() => board_columns(mode, toggle_favorite, reveal), [mode, reveal]); // eslint-disable-line react-hooks/exhaustive-deps

  const counts = new Map(tabs.map((t) => [t, filtered.filter((r) => in_tab(r, t, school)).length]));
  const title = mode === "signing" ? "Signing Day" : "Recruiting";

  return (
    <div className="screen-with-pane recruiting">
      <Page className="recruiting-page">
        {header(title)}
        {rows === null || state === null ? (
          error ? (
            <p className="recruiting-error tone-bad">{error}</p>
          ) : (
            <Skeleton rows={10} />
          )
        ) : (
          <>
            <StaffBudget state={state} mode={mode} busy={busy} onAuto={auto_week} onPrimer={() => setPrimer(true)} />
            {mode === "signing" && (
              <SigningPanel
                rows={rows}
                state={state}
                picks={picks}
                busy={busy}
                onPick={(id, on) => setPicks((p) => toggled(p, id, on))}
                onConfirm={sign}
                onSelect={setChosen}
              />
            )}
            <div className="recruit-toolbar">
              <Segmented
                label="Recruits"
                size="sm"
                value={tab}
                onChange={(v) => setTab(v as Tab)}
                options={tabs.map((t) => ({ value: t, label: TAB_LABELS[t], count: counts.get(t) ?? 0 }))}
              />
              <span className="recruit-count">{board_count_text(listed.length)}</span>
              {error && (
                <span className="recruiting-error tone-bad" role="alert">
                  {error}
                </span>
              )}
            </div>
            <FilterBar filters={filters} mode={mode} onChange={setFilters} />
            {shown.length === 0 ? (
              <Empty title="No recruits match" />
            ) : (
              <DataTable
                label="Recruits"
                className="recruit-board"
                compact
                columns={columns}
                rows={listed}
                limit={BOARD_LIMIT}
                rowKey={(r) => r.id}
                selectedKey={selected}
                onSelect={(r) => setChosen(r.id)}
                rowClass={(r) => (r.pitched_this_week && r.signed_with === null ? "is-pitched" : undefined)}
              />
            )}
          </>
        )}
      </Page>
      <DetailPane>
        {detail && state && selected_row && detail.recruit.id === selected_row.id ? (
          <RecruitPanel
            detail={detail}
            row={selected_row}
            state={state}
            mode={mode}
            busy={busy || pitch !== null}
            autoPitch={autoPitch}
            receipt={receipt && receipt.recruitId === selected_row.id ? receipt : null}
            onAutoPitch={(on) => {
              store(AUTO_PITCH_KEY, on ? "1" : "0");
              setAutoPitch(on);
            }}
            onScout={scout}
            onPitch={start_pitch}
            onFavorite={() => toggle_favorite(selected_row)}
          />
        ) : (
          <Empty title={rows === null ? "Loading" : "No recruit selected"} />
        )}
      </DetailPane>
      {pitch && game.user_program_id !== null && (
        <PitchDialog
          view={pitch.view}
          start={pitch.start}
          userId={game.user_program_id}
          busy={busy}
          onPlay={play}
          onClose={close_pitch}
        />
      )}
      {weekReport && <WeekResults report={weekReport} onClose={() => setWeekReport(null)} />}
      {signingReport && <SigningResults report={signingReport} onClose={() => setSigningReport(null)} />}
      {primer && (
        <SigningPrimer
          week={game.recruiting_week}
          onClose={() => {
            store(PRIMER_KEY, "1");
            setPrimer(false);
          }}
        />
      )}
    </div>
  );
}

function toggled(set: Set<number>, id: number, on: boolean): Set<number> {
  const next = new Set(set);
  if (on) next.add(id);
  else next.delete(id);
  return next;
}

function Pips({ left, max }: { left: number; max: number }) {
  return (
    <span className="recruit-pips" aria-hidden="true">
      {Array.from({ length: max }, (_, i) => (
        <span key={i} className={i < left ? "pip on" : "pip"} />
      ))}
    </span>
  );
}

function StaffBudget({
  state,
  mode,
  busy,
  onAuto,
  onPrimer,
}: {
  state: RecruitingState;
  mode: Mode;
  busy: boolean;
  onAuto: () => void;
  onPrimer: () => void;
}) {
  const coaches = coaches_by_rating(state.coaches);
  const { left, max } = pitches_left(coaches);
  const scouts_left = Math.max(0, state.scouts_max - state.scouts_used);
  return (
    <div className="recruit-budget">
      {mode === "pitching" ? (
        <>
          <div className="budget-figure">
            <span className="eyebrow">Pitches left</span>
            <b className="num">
              {left} <small>/ {max}</small>
            </b>
            <span className="budget-coaches">
              {coaches.map((c) => (
                <span key={c.coach_id} title={`${c.name}: ${Math.max(0, c.max - c.used)} of ${c.max} pitches left`}>
                  <Pips left={Math.max(0, c.max - c.used)} max={c.max} />
                </span>
              ))}
            </span>
          </div>
          <div className="budget-figure">
            <span className="eyebrow">Scouts left</span>
            <b className="num">
              {scouts_left} <small>/ {state.scouts_max}</small>
            </b>
          </div>
          <div className="budget-figure">
            <span className="eyebrow">Open spots</span>
            <b className="num">{state.open_slots}</b>
          </div>
        </>
      ) : (
        <>
          <div className="budget-figure">
            <span className="eyebrow">Signed</span>
            <b className="num">
              {state.signed} <small>/ {state.signed + state.open_slots}</small>
            </b>
          </div>
          <div className="budget-figure">
            <span className="eyebrow">Spots left</span>
            <b className="num">{state.open_slots}</b>
          </div>
        </>
      )}
      <span className="budget-actions">
        {state.week <= 5 && (
          <Button
            size="sm"
            variant="quiet"
            onClick={onPrimer}
            aria-label="How Signing Day works"
            title="How Signing Day works"
          >
            ?
          </Button>
        )}
        {mode === "pitching" && (
          <Button
            size="sm"
            onClick={onAuto}
            disabled={busy || (left === 0 && scouts_left === 0)}
            title="Your staff spends the week's pitches and scouting"
          >
            CPU Finish Week
          </Button>
        )}
      </span>
    </div>
  );
}

const STAR_OPTIONS = [
  { value: "all", label: "All" },
  ...[5, 4, 3, 2, 1].map((n) => ({ value: String(n), label: `${n}\u2605` })),
];

function FilterBar({ filters, mode, onChange }: { filters: Filters; mode: Mode; onChange: (f: Filters) => void }) {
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

function board_columns(mode: Mode, onFavorite: (row: RecruitRow) => void, reveal: Reveal | null): Column<RecruitRow>[] {
  const cols: Column<RecruitRow>[] = [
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
      // On Signing Day the line takes its room.
      ...(mode === "signing" ? { className: "col-wide" } : {}),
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
  if (mode === "signing") {
    cols.push({
      key: "line",
      label: "Line",
      width: 160,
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
    });
  } else {
    cols.push(
      { key: "interest", label: "Interest", width: 56, sort: (r) => -r.rank, render: (r) => interest_text(r) },
      {
        key: "gap",
        label: "Gap",
        align: "right",
        width: 48,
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
    );
  }
  return cols;
}

const HITTER_LABELS = ["Con", "Pow", "Eye", "Spd", "C Gl", "IF Gl", "OF Gl", "Arm"];
const PITCHER_LABELS = ["Sta", "Fb", "Off", "Ctl", "IQ"];

function RecruitPanel(props: {
  detail: RecruitDetail;
  row: RecruitRow;
  state: RecruitingState;
  mode: Mode;
  busy: boolean;
  autoPitch: boolean;
  receipt: Receipt | null;
  onAutoPitch: (on: boolean) => void;
  onScout: () => void;
  onPitch: (index: number) => void;
  onFavorite: () => void;
}) {
  const { detail, row, state, mode, busy, autoPitch, receipt } = props;
  const pitcher = row.position === "SP" || row.position === "RP";
  const labels = pitcher ? PITCHER_LABELS : HITTER_LABELS;
  const coaches = coaches_by_rating(state.coaches);
  const signing_unsigned = mode === "signing" && row.signed_with === null;
  const interest_rows = detail.mine ? [...detail.top, detail.mine] : detail.top;
  return (
    <div className="recruit-panel">
      <div className="recruit-hero">
        <PlayerFace face={faceFromKey(faceKey(row))} size={72} year={0} />
        <div>
          <div className="recruit-hero-line">
            <PositionTag pos={row.position} /> <Stars count={row.stars} />
            <button
              type="button"
              className={row.favorite ? "fav-star on" : "fav-star"}
              aria-label={row.favorite ? "Unstar" : "Star"}
              aria-pressed={row.favorite}
              onClick={props.onFavorite}
            >
              {row.favorite ? "\u2605" : "\u2606"}
            </button>
          </div>
          <h2>
            {row.first_name} {row.last_name}
          </h2>
          <div className="recruit-hero-sub">
            Bats / Throws: {detail.bats} / {detail.throws}
          </div>
          <div className="recruit-hero-sub">
            {row.hometown}, {row.home_state}
            {row.signed_with !== null && ` · Signed with ${row.signed_with}`}
          </div>
        </div>
      </div>
      <div className="recruit-tiles">
        <div className="recruit-tile">
          <span className="eyebrow">OVR</span>
          <Rating value={row.ovr ? [row.ovr.lo, row.ovr.hi] : null} />
        </div>
        <div className="recruit-tile">
          <span className="eyebrow">Potential</span>
          <GradeChip grade={row.potential} />
        </div>
        {signing_unsigned ? (
          <div className="recruit-tile">
            <span className="eyebrow">In line</span>
            <b>{row.line ? ordinal(row.line.place) : "Out"}</b>
            <small>{ordinal(row.rank)} in interest</small>
          </div>
        ) : (
          <div className="recruit-tile">
            <span className="eyebrow">Interest</span>
            <b>{ordinal(row.rank)}</b>
          </div>
        )}
      </div>
      {mode === "signing" && row.line && (
        <div className="recruit-section">
          <span className="eyebrow">His line</span>
          <div className="line-chain">
            {row.line.out > 0 && <span title="Passed on him or filled up">{row.line.out} out</span>}
            {row.line.ahead.map((e) => (
              <span key={e.school} className="line-school">
                {e.school} <small>{e.open} open</small>
              </span>
            ))}
            {row.line.place - 1 > row.line.ahead.length && <span>+{row.line.place - 1 - row.line.ahead.length}</span>}
            <span className="line-you">You</span>
            {row.line.next && (
              <span
                className="line-school"
                title={row.line.place === 1 ? "gets him if you pass" : "is next behind you"}
              >
                {row.line.next.school}
              </span>
            )}
          </div>
        </div>
      )}
      {detail.ratings && (
        <div className="recruit-section">
          <span className="eyebrow">Scouting</span>
          <div className="scout-tiles">
            {detail.ratings.map((w, i) => (
              <div key={i} className="scout-tile">
                <small>{labels[i] ?? ""}</small>
                <Rating value={[w.lo, w.hi]} />
              </div>
            ))}
          </div>
        </div>
      )}
      {receipt && (
        <div className="recruit-receipt" role="status">
          {receipt.lines.map((l, i) => (
            <div key={i}>{l}</div>
          ))}
        </div>
      )}
      <div className="recruit-section">
        <span className="eyebrow">Interest</span>
        <table className="interest-table">
          <thead>
            <tr>
              <th>School</th>
              <th>Pr</th>
              <th className="is-part">Loc</th>
              <th className="is-part">PT</th>
              <th className="is-part">Fit</th>
              <th className="is-part" title="Clubhouse">
                Fac
              </th>
              <th>Pit</th>
              <th>Tot</th>
            </tr>
          </thead>
          <tbody>
            {interest_rows.map((e) => (
              <tr key={e.program_id} className={e === detail.mine ? "is-mine" : undefined}>
                <td title={e.school}>
                  {e.rank}. {e.school}
                </td>
                <td className="num">{e.parts.prestige}</td>
                <td className="num is-part">{e.parts.location}</td>
                <td className="num is-part">{e.parts.playing_time}</td>
                <td className="num is-part">{e.parts.fit}</td>
                <td className="num is-part">{e.parts.facilities}</td>
                <td className="num">{e.pitches}</td>
                <td className="num">
                  <b>{e.total}</b>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {detail.pitches.length > 0 && (
        <div className="recruit-section">
          <span className="eyebrow">Your pitches</span>
          {detail.pitches.map((p, i) => (
            <div key={i} className="pitch-log">
              <span>Wk {p.week}</span>
              <span>{p.coach}</span>
              <span className="gain-bar">
                <span style={{ width: `${Math.min(100, (p.gain / 40) * 100)}%` }} />
              </span>
              <span>{p.busted ? "Busted" : `+${p.gain}`}</span>
            </div>
          ))}
          <div className="pitch-log-total">Banked +{row.gained}</div>
        </div>
      )}
      {mode === "pitching" && row.signed_with === null && (
        <div className="recruit-footer">
          {!row.scouted && (
            <Button size="sm" onClick={props.onScout} disabled={busy || state.scouts_used >= state.scouts_max}>
              Scout (S)
            </Button>
          )}
          {row.pitched_this_week ? (
            <p className="tone-muted">Pitched this week</p>
          ) : (
            <>
              <span className="eyebrow">Pitch with</span>
              <div className="coach-buttons">
                {coaches.map((c, i) => {
                  const left = Math.max(0, c.max - c.used);
                  return (
                    <button
                      key={c.coach_id}
                      type="button"
                      className="btn btn-sm coach-button"
                      disabled={busy || !can_pitch(row, c, mode) || i >= 9}
                      onClick={() => props.onPitch(i)}
                    >
                      <kbd>{i + 1}</kbd>
                      <span className="coach-name">
                        {c.name}
                        <small>{c.role === "head" ? "Head coach" : "Assistant"}</small>
                      </span>
                      <Rating value={c.recruiting} />
                      <span title={`${left} of ${c.max} pitches left`}>
                        <Pips left={left} max={c.max} />
                      </span>
                    </button>
                  );
                })}
              </div>
            </>
          )}
          {detail.reach < 100 && (
            <p className="tone-bad" title="Your program's prestige is below his bar. Pitches lose effect.">
              Prestige penalty {"\u2212"}
              {100 - detail.reach}%
            </p>
          )}
          <Toggle checked={autoPitch} onChange={props.onAutoPitch} label="Auto-pitch" />
        </div>
      )}
    </div>
  );
}
