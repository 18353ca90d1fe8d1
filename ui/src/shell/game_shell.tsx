// The game shell: the frame around every screen of a running save. It keeps
// which screen shows, raises the version counter screens reload on, loads the
// few facts its own parts need, runs the phase actions one at a time, reports
// what a simulation did and greets each phase with its hint.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { api } from "../api/client";
import type { GameState, ProgramCard, ScheduleRow, ConferenceStandings } from "../api/commands";
import { failure_text } from "../api/transport";
import { Button, ConfirmButton, SplitButton } from "../kit/buttons";
import { Frame, FrameBody, Page, type NavItem } from "../kit/frame";
import { Empty, ErrorLine } from "../kit/placeholders";
import { useDropToasts, useToast, type Toast } from "../kit/toast";
import { SchoolsProvider, useTeamTheme } from "../theme/schools";
import {
  is_simulating,
  phase_actions,
  result_notice,
  type Command,
  type PhaseAction,
  type Run,
} from "../context/actions";
import { BACK_EVENT } from "./back";
import { ShellContext, ShellHeader, useShell, type ShellApi } from "../context/context";
import { hint_for } from "../context/hints";
import {
  current_week,
  navigation_items,
  opening_view,
  shown_view,
  view_label,
  type ViewKey,
} from "../context/navigation";
import { browser_back, go_back, go_to, location_of, open_page, place_after_state, type Place } from "../context/pages";
import { phase_label } from "../context/phases";
import { has_screen, screen_for } from "./screens";
import { CoachProfileProvider } from "../parts/coach_profile";
import { staff_left } from "../parts/staff_left";
import { ProfileProvider } from "../screens/player/profile_links";
import { PreviewProvider } from "../screens/preview/game_preview";
import { SettingsDialog } from "./settings_dialog";
import { ShellSidebar } from "./sidebar";

const HINT_GROUP = "phase-hint";

export function achievement_toast(a: { name: string; description: string }): Toast {
  return { title: `Achievement · ${a.name}`, body: a.description, tone: "good" };
}

// One of the shell's facts: kept until a newer answer replaces it, so the
// frame doesn't flicker while screens reload.
function useFact<T>(load: (() => Promise<T>) | null, key: string, on_error: (text: string) => void): T | null {
  const [value, setValue] = useState<T | null>(null);
  const latest = useRef(load);
  latest.current = load;
  const report = useRef(on_error);
  report.current = on_error;
  const active = load !== null;
  useEffect(() => {
    const run = latest.current;
    if (!run) {
      setValue(null);
      return;
    }
    let current = true;
    run().then(
      (v) => current && setValue(v),
      (reason: unknown) => current && report.current(failure_text(reason)),
    );
    return () => {
      current = false;
    };
  }, [key, active]);
  return value;
}

// The record line of the eyebrow, once the user's program has played.
export function record_text(groups: readonly ConferenceStandings[] | null, program: number | null): string | null {
  if (!groups || program === null) return null;
  for (const group of groups) {
    const row = group.rows.find((r) => r.program_id === program);
    if (row) return row.w + row.l > 0 ? `${row.w}-${row.l} (${row.conf_w}-${row.conf_l})` : null;
  }
  return null;
}

export function eyebrow_text(game: GameState): string {
  const parts = [String(game.year), phase_label(game.phase)];
  if (game.phase === "recruiting") {
    if (game.recruiting_stage === "pitching") parts.push(`Week ${game.recruiting_week}`);
    else if (game.recruiting_stage === "signing") parts.push(`Wave ${game.signing_wave + 1}`);
  }
  return parts.join(" · ");
}

function run_command(command: Command): Promise<GameState> {
  switch (command.kind) {
    case "advance":
      return api.advance();
    case "sim":
      return api.sim(command.scope);
    case "play_next_game":
      return api.playNextGame();
    case "end_recruiting_week":
      return api.endRecruitingWeek();
    case "finish_signing":
      return api.finishSigning();
  }
}

// What the shell reads for its own parts: the roster and program list, and
// per phase the schedule, training picks, recruiting staff, postseason run,
// coaching career and standings.
function useShellFacts(game: GameState, key: string, shell_error: (text: string) => void) {
  const program = game.user_program_id;
  const phase = game.phase;
  const roster = useFact(program === null ? null : () => api.roster(program), key, shell_error);
  const programs = useFact(() => api.listPrograms(), key, shell_error);
  const schedule = useFact(
    program !== null && phase === "regular_season" ? () => api.schedule(program) : null,
    key,
    shell_error,
  );
  const training = useFact(phase === "preseason" ? () => api.training() : null, key, shell_error);
  const weekly = phase === "recruiting" && game.recruiting_stage === "pitching";
  const recruiting = useFact(weekly ? () => api.recruitingState() : null, key, shell_error);
  // The recruiting screen reports each pitch and scouting as it is made; a
  // fresh answer of the shell's own takes over again.
  const [reportedLeft, setReportedLeft] = useState<{ pitches: number; scouts: number } | null>(null);
  useEffect(() => setReportedLeft(null), [recruiting]);
  const recruiting_left = !weekly ? null : (reportedLeft ?? (recruiting === null ? null : staff_left(recruiting)));
  const postseason = useFact(phase === "postseason" ? () => api.postseasonRun() : null, key, shell_error);
  // Coach points are placed on the evaluation and career screens: without
  // either there is nothing to place them on, so nothing to ask for.
  const places_points = has_screen("evaluation", phase) || has_screen("career", phase);
  const career = useFact(
    phase === "postseason_wrap" && places_points ? () => api.coachingCareer() : null,
    key,
    shell_error,
  );
  // Only the eyebrow's record depends on it: a failure leaves the record out
  // and goes to the log as an unhandled rejection.
  const [standings, setStandings] = useState<ConferenceStandings[] | null>(null);
  useEffect(() => {
    let live = true;
    void api.standings().then((s) => live && setStandings(s));
    return () => {
      live = false;
    };
  }, [key]);
  return { roster, programs, schedule, training, recruiting_left, setReportedLeft, postseason, career, standings };
}

// The user's program card in its colours, every school's name and colours,
// and where the program's prestige ranks.
function useTeamFacts(
  program: number | null,
  roster: Awaited<ReturnType<typeof api.roster>> | null,
  programs: ProgramCard[] | null,
) {
  // The program list stands in for the roster's card until that arrives.
  const team: ProgramCard | null = roster?.program ?? programs?.find((p) => p.id === program) ?? null;
  useTeamTheme(team?.colors ?? null);

  // Every school's name and colours, for the views that draw other programs.
  const schools = useMemo(
    () => (programs ?? []).map((p) => ({ id: p.id, school: p.school, nickname: p.nickname, colors: p.colors })),
    [programs],
  );

  const prestigeRank = useMemo(() => {
    if (!programs || !team) return null;
    const mine = programs.find((p) => p.id === team.id)?.prestige ?? team.prestige;
    return { rank: 1 + programs.filter((p) => p.prestige > mine).length, of: programs.length };
  }, [programs, team]);
  return { team, schools, prestigeRank };
}

// A phase greets the user with its hint the first time it opens; the last
// phase's hint leaves with its phase, since its advice no longer holds.
function usePhaseHint(phase: GameState["phase"], push: (toast: Toast) => void) {
  const drop = useDropToasts();
  useEffect(() => {
    drop(HINT_GROUP);
    const hint = hint_for(phase);
    if (hint) push({ title: hint.title, body: hint.text, hold: true, group: HINT_GROUP });
  }, [phase, push, drop]);
}

// Where the shell stands and the version screens reload on; a new game state
// moves to its phase's home (or to a new game day) and collects its unlocks.
// Each page the user picks is counted, so that a state brought by a call made
// before his pick leaves his page standing.
function useShellPlace(game: GameState, onGameState: (next: GameState) => void, push: (toast: Toast) => void) {
  const [place, setPlace] = useState<Place>(() => ({ at: location_of(opening_view(game)), stack: [] }));
  const [version, setVersion] = useState(0);
  const current = useRef(game);
  current.current = game;
  const picks = useRef(0);

  const pick = useCallback((move: (p: Place) => Place) => {
    picks.current += 1;
    setPlace(move);
  }, []);
  const mark = useCallback(() => picks.current, []);

  // `since` is the mark taken when the call that brought `next` was made.
  const receive = useCallback(
    (next: GameState, since: number = picks.current) => {
      const before = current.current;
      const picked = picks.current !== since;
      setPlace((p) => place_after_state(p, before, next, picked));
      current.current = next;
      onGameState(next);
      setVersion((v) => v + 1);
      api.takeUnlocks().then(
        (unlocks) => unlocks.forEach((a) => push(achievement_toast(a))),
        () => undefined,
      );
    },
    [onGameState, push],
  );

  const go = useCallback((view: ViewKey) => pick((p) => go_to(p, view)), [pick]);

  // The browser's Back button goes back a page, as the pages' own Back does.
  useEffect(() => {
    const on_back = () => pick(browser_back);
    window.addEventListener(BACK_EVENT, on_back);
    return () => window.removeEventListener(BACK_EVENT, on_back);
  }, [pick]);
  return { place, setPlace, pick, mark, version, setVersion, receive, go };
}

type ShellPlace = ReturnType<typeof useShellPlace>;

// Runs one phase action at a time. A simulation reads the schedule before
// and after, to report what it did and hand the fresh schedule on.
function usePhaseRunner(
  program: number | null,
  { receive, go, mark }: ShellPlace,
  push: (toast: Toast) => void,
  setError: (error: string | null) => void,
  setFreshSchedule: (schedule: ScheduleRow[]) => void,
) {
  const [busy, setBusy] = useState<string | null>(null);
  const run = async (action: PhaseAction, what: Run) => {
    if (what.kind === "go") {
      go(what.view);
      return;
    }
    const since = mark();
    setBusy(action.label);
    setError(null);
    try {
      const simulating = is_simulating(what) && program !== null;
      const before = simulating ? await api.schedule(program) : null;
      const next = await run_command(what);
      receive(next, since);
      if (before && program !== null) {
        const after = await api.schedule(program);
        setFreshSchedule(after);
        const notice = result_notice(before, after);
        if (notice) push(notice);
      }
    } catch (reason) {
      setError(failure_text(reason));
    } finally {
      setBusy(null);
    }
  };
  return { busy, run };
}

// Opens a conference's page by abbreviation, or by id through the records'
// list of conferences.
function useConferenceOpener(pick: ShellPlace["pick"], setError: (error: string | null) => void) {
  return useCallback(
    (conference: string | number) => {
      if (typeof conference === "string") {
        pick((p) => open_page(p, { kind: "conference", abbrev: conference }));
        return;
      }
      api.recordsMeta().then(
        (meta) => {
          const found = meta.conferences.find((c) => c.id === conference);
          if (found) pick((p) => open_page(p, { kind: "conference", abbrev: found.abbrev }));
          else setError("Conference unavailable");
        },
        (reason: unknown) => setError(failure_text(reason)),
      );
    },
    [pick, setError],
  );
}

// The header's error line and the phase's action buttons.
function ShellActions({
  error,
  actions,
  busy,
  locked,
  onRun,
}: {
  error: string | null;
  actions: readonly PhaseAction[];
  busy: string | null;
  locked: boolean;
  onRun: (action: PhaseAction, run: Run) => void;
}) {
  return (
    <div className="shell-actions">
      <ErrorLine error={error} />
      {actions.map((action) => (
        <ActionButton
          key={action.label}
          action={action}
          busy={busy === action.label}
          disabled={locked || action.disabled === true}
          onRun={onRun}
        />
      ))}
    </div>
  );
}

type ShellParts = {
  game: GameState;
  view: ViewKey;
  nav: ShellPlace;
  team: ProgramCard | null;
  prestigeRank: ShellApi["prestigeRank"];
  openConference: (conference: string | number) => void;
  header: ShellApi["header"];
  setBudgetUnset: (unset: boolean) => void;
  setDeparturesBusy: (busy: boolean) => void;
  setRecruitingLeft: (left: { pitches: number; scouts: number }) => void;
  tabs: Map<string, string>;
};

// What the screens see of the shell.
function shell_api({
  game,
  view,
  nav,
  team,
  prestigeRank,
  openConference,
  header,
  tabs,
  ...setters
}: ShellParts): ShellApi {
  const { place, setPlace, pick, version, setVersion, receive, go } = nav;
  return {
    game,
    version,
    week: current_week(game),
    view,
    programTarget: place.at.program,
    conferenceTarget: place.at.conference,
    conferenceTab: place.at.tab,
    setConferenceTab: (tab) => setPlace((p) => ({ ...p, at: { ...p.at, tab } })),
    pages: { program: has_screen("program", game.phase), conference: has_screen("conference", game.phase) },
    team,
    prestigeRank,
    go,
    openProgram: (id) => pick((p) => open_page(p, { kind: "program", id })),
    openConference,
    back: () => pick(go_back),
    gameState: (next) => receive(next),
    changed: () => setVersion((v) => v + 1),
    // The record still names the finished game: fetch it afresh, which also
    // collects what the game unlocked.
    gameFinished: () => {
      api.gameState().then(
        (next) => {
          receive(next);
          go("home");
        },
        () => {
          go("home");
          setVersion((v) => v + 1);
        },
      );
    },
    setBudgetUnset: setters.setBudgetUnset,
    setDeparturesBusy: setters.setDeparturesBusy,
    setRecruitingLeft: setters.setRecruitingLeft,
    header,
    tabs,
  };
}

// The frame: the sidebar, the current screen inside the providers its links
// need, and the settings dialog once opened.
function ShellLayout({ items, onExit }: { items: NavItem[]; onExit: () => void }) {
  const { game, team, view, version, go, openConference, programTarget, conferenceTarget, conferenceTab } = useShell();
  const [settingsOpen, setSettingsOpen] = useState(false);
  const Screen = screen_for(view, game.phase) ?? StandIn;
  const screen_key = `${view}:${programTarget ?? ""}:${conferenceTarget ?? ""}`;
  const conference_page = has_screen("conference", game.phase);
  return (
    <>
      <Frame
        sidebar={
          <ShellSidebar
            game={game}
            team={team}
            items={items}
            current={view}
            onNavigate={(key) => go(key as ViewKey)}
            onConference={conference_page ? (abbrev) => openConference(abbrev) : null}
            onMainMenu={onExit}
            onSettings={() => setSettingsOpen(true)}
          />
        }
      >
        <FrameBody>
          {/* A new screen or page target closes whatever the last one had open. */}
          <ProfileProvider
            version={version}
            navKey={`${screen_key}:${conferenceTab}`}
            previews={!(view === "phase" && game.phase === "recruiting")}
          >
            <PreviewProvider version={version} navKey={screen_key}>
              <CoachProfileProvider navKey={`${screen_key}:${conferenceTab}`}>
                <Screen key={screen_key} />
              </CoachProfileProvider>
            </PreviewProvider>
          </ProfileProvider>
        </FrameBody>
      </Frame>
      {settingsOpen && <SettingsDialog onClose={() => setSettingsOpen(false)} />}
    </>
  );
}

export function GameShell({
  game,
  onGameState,
  onExit,
}: {
  game: GameState;
  onGameState: (next: GameState) => void;
  onExit: () => void;
}) {
  const push = useToast();
  const nav = useShellPlace(game, onGameState, push);
  const [error, setError] = useState<string | null>(null);
  const [budgetUnset, setBudgetUnset] = useState(false);
  const [departuresBusy, setDeparturesBusy] = useState(false);
  const [fresh_schedule, setFreshSchedule] = useState<ScheduleRow[] | null>(null);
  const [tabs] = useState(() => new Map<string, string>());

  const program = game.user_program_id;
  const key = `${nav.version}:${program}:${game.phase}`;
  const shell_error = useCallback((text: string) => setError(text), []);
  const facts = useShellFacts(game, key, shell_error);
  const { team, schools, prestigeRank } = useTeamFacts(program, facts.roster, facts.programs);

  const unused_picks = facts.training ? Math.max(0, facts.training.max - facts.training.used) : 0;
  const coach_points = facts.career?.coach.points ?? 0;
  const user_schedule = fresh_schedule ?? facts.schedule;
  useEffect(() => setFreshSchedule(null), [facts.schedule]);
  usePhaseHint(game.phase, push);

  const runner = usePhaseRunner(program, nav, push, setError, setFreshSchedule);
  const view = shown_view(nav.place.at.view, game, has_screen);
  const actions = phase_actions({
    game,
    view,
    has: has_screen,
    schedule: user_schedule,
    unused_picks,
    coach_points,
    budget_unset: budgetUnset,
    recruiting_left: facts.recruiting_left,
    postseason_game: facts.postseason === null ? null : facts.postseason.has_game,
  });
  const locked = runner.busy !== null || departuresBusy;
  const header_actions = (
    <ShellActions error={error} actions={actions} busy={runner.busy} locked={locked} onRun={runner.run} />
  );
  const openConference = useConferenceOpener(nav.pick, setError);
  const record = record_text(facts.standings, program);
  const shell = shell_api({
    game,
    view,
    nav,
    team,
    prestigeRank,
    openConference,
    header: { eyebrow: eyebrow_text(game), record, actions: header_actions },
    setBudgetUnset,
    setDeparturesBusy,
    setRecruitingLeft: facts.setReportedLeft,
    tabs,
  });
  const items = navigation_items({ game, view, unused_picks, coach_points }, has_screen);

  return (
    <ShellContext.Provider value={shell}>
      <SchoolsProvider schools={schools}>
        <ShellLayout items={items} onExit={onExit} />
      </SchoolsProvider>
    </ShellContext.Provider>
  );
}

function ActionButton({
  action,
  busy,
  disabled,
  onRun,
}: {
  action: PhaseAction;
  busy: boolean;
  disabled: boolean;
  onRun: (action: PhaseAction, run: Run) => void;
}) {
  const variant = action.primary ? "primary" : "default";
  const title = action.title;
  if (action.menu) {
    const menu = action.menu;
    return (
      <SplitButton
        variant={variant}
        busy={busy}
        disabled={disabled}
        {...(title !== undefined ? { title } : {})}
        label="More sims"
        onClick={() => onRun(action, action.run)}
        options={menu.map((entry, i) => ({
          value: String(i),
          label: entry.label,
          ...(entry.note !== undefined ? { sub: entry.note } : {}),
        }))}
        onPick={(value) => {
          const entry = menu[Number(value)];
          if (entry) onRun(action, entry.run);
        }}
      >
        {action.label}
      </SplitButton>
    );
  }
  if (action.confirm !== undefined) {
    return (
      <ConfirmButton
        variant={variant}
        busy={busy}
        disabled={disabled}
        {...(title !== undefined ? { title } : {})}
        confirm={action.confirm}
        onConfirm={() => onRun(action, action.run)}
      >
        {action.label}
      </ConfirmButton>
    );
  }
  return (
    <Button variant={variant} busy={busy} disabled={disabled} title={title} onClick={() => onRun(action, action.run)}>
      {action.label}
    </Button>
  );
}

// The page of a view whose screen hasn't been built yet.
function StandIn() {
  const { view, game } = useShell();
  return (
    <Page>
      <ShellHeader title={view_label(view, game.phase)} />
      <Empty title="Nothing to show here yet" />
    </Page>
  );
}
