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
  RecruitsPage,
  SigningReport,
} from "../../api/commands";
import { DetailPane, Page } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Empty, Skeleton, error_text } from "../../kit/placeholders";
import { DataTable, type SortState } from "../../kit/table";
import { staff_left } from "../../parts/staff_left";
import { PitchDialog, type PitchStart } from "./pitch_dialog";
import {
  BOARD_LIMIT,
  DEFAULT_FILTERS,
  TAB_LABELS,
  board_count_text,
  board_view,
  can_pitch,
  coaches_by_rating,
  mode_of,
  receipt_shown,
  reveal_text,
  scouts_left_after,
  selected_id,
  tabs_of,
  type Filters,
  type Tab,
} from "./recruiting_rules";
import { SigningPanel, SigningPrimer, SigningResults, WeekResults, PRIMER_KEY } from "./signing";
import { RecruitPanel, type Receipt } from "./recruit_panel";
import { FilterBar, board_columns, type Reveal } from "./recruit_board";
import { StaffBudget } from "./staff_budget";
import "../../parts/screen_parts.css";
import "./recruiting.css";

export const AUTO_PITCH_KEY = "autoPitch";

// Kept while the program runs, so a visit elsewhere keeps the board as left.
let kept_filters: Filters = DEFAULT_FILTERS;

export type RecruitingScreenProps = {
  game: GameState;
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

export function RecruitingScreen({ game, version, header, onGameState, onChanged, onLeft }: RecruitingScreenProps) {
  // 1. The screen's state: the board, the staff, the chosen recruit, the dialogs.
  const mode = mode_of(game.recruiting_stage);
  // The page of the board shown: the back end filters, orders and cuts it.
  const [page, setPage] = useState<RecruitsPage | null>(null);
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
  // A column's order; none keeps the board's.
  const [sort, setSort] = useState<SortState | null>(null);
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

  // 2. What is read from the back end, the board as filtered and chosen, and what
  // starts afresh with the week.
  // The staff's state, on every new version and refresh.
  useEffect(() => {
    let current = true;
    api.recruitingState().then(
      (s) => current && setState(s),
      (e: unknown) => current && setError(error_text(e)),
    );
    return () => {
      current = false;
    };
  }, [version, refreshes]);

  // The board's page, on every new version and refresh and every change of
  // what it lists; the page shown stays until the next one is in.
  const view = board_view(tab, filters, sort);
  const view_key = JSON.stringify(view);
  useEffect(() => {
    let current = true;
    api.recruitsPage(JSON.parse(view_key) as typeof view).then(
      (p) => current && setPage(p),
      (e: unknown) => current && setError(error_text(e)),
    );
    return () => {
      current = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [version, refreshes, view_key]);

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
  const listed = page?.rows ?? [];
  // The rows the screen knows: the page, the signing panel's, and the chosen
  // recruit's own (he may be filtered off the page on Signing Day).
  const known = useMemo(
    () => [...(page?.rows ?? []), ...(page?.signing ?? []), ...(detail ? [detail.recruit] : [])],
    [page, detail],
  );
  const selected = selected_id(listed, known, chosen, mode);
  const selected_row = known.find((r) => r.id === selected) ?? null;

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

  // 3. The actions, one at a time: scout, pitch, the automatic week, sign, star.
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
      const fresh = await api.recruit(id);
      setDetail(fresh);
      setState(await api.recruitingState());
      const after = fresh.recruit.ovr;
      const shown_reveal = reveal_text(before, after);
      if (shown_reveal) setReveal({ recruitId: id, ...shown_reveal });
      setReceipt({
        recruitId: id,
        week: game.recruiting_week,
        mode,
        lines: [<b key="t">Scouted</b>, "Report in", `${left} of ${state.scouts_max} scoutings left`],
      });
      refresh();
      onChanged();
    });
  }, [selected_row, state, scouting_left, mode, game.recruiting_week, run, refresh, onChanged]);

  const start_pitch = useCallback(
    (coachIndex: number) => {
      const coach = coaches[coachIndex];
      if (!selected_row || !detail || !coach || !can_pitch(selected_row, coach, mode)) return;
      const start: PitchStart = {
        name: `${selected_row.first_name} ${selected_row.last_name}`,
        coach: coach.name,
        coachLeft: coach.max - coach.used - 1,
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
    if (pitch) setReceipt({ recruitId: pitch.view.recruit_id, week: game.recruiting_week, mode, lines });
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
    const starred = (rs: RecruitRow[]) => rs.map((r) => (r.id === row.id ? { ...r, favorite: on } : r));
    setPage((p) => (p ? { ...p, rows: starred(p.rows), signing: starred(p.signing) } : p));
    setDetail((d) => (d && d.recruit.id === row.id ? { ...d, recruit: { ...d.recruit, favorite: on } } : d));
    api.favoriteRecruit(row.id, on).then(
      () => undefined,
      (e: unknown) => {
        setError(error_text(e));
        refresh();
      },
    );
  };

  // 4. The keys.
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

  // 5. The page: the budget, the signing panel, the board; the panel; the dialogs.
  const columns = useMemo(() => board_columns(mode, toggle_favorite, reveal), [mode, reveal]); // eslint-disable-line react-hooks/exhaustive-deps

  const title = mode === "signing" ? "Signing Day" : "Recruiting";

  return (
    <div className="screen-with-pane recruiting">
      <Page className="recruiting-page">
        {header(title)}
        {page === null || state === null ? (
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
                rows={page.signing}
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
                options={tabs.map((t) => ({ value: t, label: TAB_LABELS[t], count: page.counts[t] ?? 0 }))}
              />
              <span className="recruit-count">{board_count_text(page.total)}</span>
              {error && (
                <span className="recruiting-error tone-bad" role="alert">
                  {error}
                </span>
              )}
            </div>
            <FilterBar filters={filters} mode={mode} onChange={setFilters} />
            {listed.length === 0 ? (
              <Empty title="No recruits match" />
            ) : (
              <DataTable
                label="Recruits"
                className="recruit-board"
                compact
                columns={columns}
                rows={listed}
                limit={BOARD_LIMIT}
                defaultSort={sort}
                onSortChange={setSort}
                presorted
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
            receipt={receipt_shown(receipt, selected_row.id, game.recruiting_week, mode)}
            onAutoPitch={(on) => {
              store(AUTO_PITCH_KEY, on ? "1" : "0");
              setAutoPitch(on);
            }}
            onScout={scout}
            onPitch={start_pitch}
            onFavorite={() => toggle_favorite(selected_row)}
          />
        ) : (
          <Empty title={page === null ? "Loading" : "No recruit selected"} />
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
