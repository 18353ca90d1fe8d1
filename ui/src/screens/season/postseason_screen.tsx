// The Postseason screen: the champion, the user's run, the brackets of each
// stage with their games, and the national field as a tree; a played game's
// box score shows beside them.

import { useEffect, useMemo, useState } from "react";
import { api } from "../../api/client";
import { RetryLine, useLoad } from "../../kit/load";
import { DetailPane, Page, Section } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Empty, Skeleton } from "../../kit/placeholders";
import { currentNaming } from "../../naming/naming";
import { ShellHeader, useShell } from "../../context/context";
import { usePreviewOpener } from "../../parts/preview_opener";
import { BoxScorePanel } from "../../parts/box_score";
import { ProgramLink } from "../../parts/page_links";
import { run_bracket } from "../../parts/postseason_run";
import { PostseasonStatus } from "../../parts/postseason_status";
import {
  by_stage,
  empty_slot_label,
  field_columns,
  game_label,
  postseason_tabs,
  run_status,
  short_name,
  short_stage,
  shown_tab,
  stage_tab,
  tab_brackets,
  type FieldSlot,
  type PostseasonTab,
} from "./rules";
import { season_api, type BracketGameView, type BracketView } from "./wire";
import "./season.css";

function tab_label(tab: PostseasonTab): string {
  switch (tab) {
    case "conference":
      return "Conference";
    case "regional":
      return "Regionals";
    case "super":
      return "Supers";
    case "cws":
      return currentNaming().series_short;
    case "field":
      return "Field";
  }
}

function ChampionBanner({ brackets }: { brackets: readonly BracketView[] }) {
  const final = brackets.find((b) => b.stage === "final");
  const champion = final?.champion_id != null ? final.teams.find((t) => t.program_id === final.champion_id) : undefined;
  if (champion === undefined) return null;
  return (
    <div className="champion-banner" role="status">
      <span className="eyebrow">{currentNaming().finals} champion</span>
      <strong>
        <ProgramLink id={champion.program_id}>{champion.school}</ProgramLink>
      </strong>
      <span className="num">
        {champion.w}-{champion.l}
      </span>
    </div>
  );
}

// Each bracket the user's program played in, by stage, with its record there.
function YourRun({ brackets, me }: { brackets: readonly BracketView[]; me: number | null }) {
  const run = useMemo(
    () => brackets.filter((b) => b.teams.some((t) => t.program_id === me)).sort(by_stage),
    [brackets, me],
  );
  if (me === null || run.length === 0) return null;
  return (
    <Section label="Your run">
      <ul className="your-run">
        {run.map((b) => {
          const team = b.teams.find((t) => t.program_id === me);
          const status = run_status(b, me);
          return (
            <li key={b.id}>
              <span>{short_stage(b)}</span>
              <span className="num">
                {team?.w}-{team?.l}
              </span>
              <span className={`run-status is-${status.toLowerCase()}`}>{status}</span>
            </li>
          );
        })}
      </ul>
    </Section>
  );
}

// The stage switch and the chosen stage's brackets, or the field's tree.
// The chosen tab lives with the screen, so a reload keeps it.
function StageView({
  brackets,
  field,
  me,
  tab,
  onTab,
  game,
  onGame,
}: {
  brackets: readonly BracketView[];
  field: number;
  me: number | null;
  tab: PostseasonTab | null;
  onTab: (tab: PostseasonTab) => void;
  game: number | null;
  onGame: (id: number) => void;
}) {
  const openPreview = usePreviewOpener();
  const tabs = useMemo(() => postseason_tabs(brackets), [brackets]);
  const shown = shown_tab(tabs, tab);
  return (
    <>
      {shown !== null && (
        <Segmented
          label="Stage"
          value={shown}
          onChange={(v) => onTab(v as PostseasonTab)}
          options={tabs.map((t) => ({ value: t, label: tab_label(t) }))}
        />
      )}
      {shown === "field" ? (
        <FieldTree brackets={brackets} field={field} />
      ) : shown !== null ? (
        <div className="bracket-list">
          {tab_brackets(brackets, shown).map((b) => (
            <BracketCard key={b.id} bracket={b} me={me} selected={game} onGame={onGame} onPreview={openPreview} />
          ))}
        </div>
      ) : null}
    </>
  );
}

export function PostseasonScreen() {
  const shell = useShell();
  const load = useLoad(
    () =>
      Promise.all([
        season_api.brackets(),
        api.leagueRules().then((r) => (r as { field?: number } | null)?.field ?? 64),
        api.postseasonRun(),
      ]),
    shell.version,
  );
  const me = shell.game.user_program_id;
  const brackets = load.data?.[0];
  const field = load.data?.[1] ?? 64;
  const [tab, setTab] = useState<PostseasonTab | null>(null);
  const [game, setGame] = useState<number | null>(null);
  const run = load.data?.[2].run ?? null;
  const mine = useMemo(() => run_bracket(brackets ?? [], run, me), [brackets, run, me]);
  // The user's bracket asked for from the run's line: a count, so a second
  // ask brings it back into view after a scroll away.
  const [sought, setSought] = useState<{ id: number; ask: number } | null>(null);
  useEffect(() => {
    if (sought === null) return;
    const card = document.getElementById(bracket_anchor(sought.id));
    card?.scrollIntoView?.({ block: "start" });
    card?.focus({ preventScroll: true });
  }, [sought]);
  const seek =
    mine === null
      ? undefined
      : () => {
          setTab(stage_tab(mine.stage));
          setSought((s) => ({ id: mine.id, ask: (s?.ask ?? 0) + 1 }));
        };

  return (
    <div className="season-split">
      <Page className="season-page">
        <ShellHeader title="Postseason" />
        {brackets === undefined ? (
          load.error !== undefined ? (
            <RetryLine error={load.error} retry={load.retry} />
          ) : (
            <Skeleton rows={12} />
          )
        ) : brackets.length === 0 ? (
          <Empty title="Postseason not started" />
        ) : (
          <div className="postseason-body table-scroll">
            <PostseasonStatus run={run} onBracket={seek} />
            <ChampionBanner brackets={brackets} />
            <YourRun brackets={brackets} me={me} />
            <StageView
              brackets={brackets}
              field={field}
              me={me}
              tab={tab}
              onTab={setTab}
              game={game}
              onGame={setGame}
            />
          </div>
        )}
      </Page>
      {/* The pane opens with a chosen game: empty, it took a third of a
          narrow window from the brackets. */}
      {game !== null && (
        <DetailPane>
          <BoxScorePanel gameId={game} version={shell.version} programId={me} />
        </DetailPane>
      )}
    </div>
  );
}

function bracket_anchor(id: number): string {
  return `bracket-${id}`;
}

function bracket_state(b: BracketView): string {
  if (b.champion_id !== null) return "Final";
  return b.games.some((g) => g.home_runs !== null) ? "Live" : "";
}

function ChampionLine({ bracket }: { bracket: BracketView }) {
  const champ = bracket.teams.find((t) => t.program_id === bracket.champion_id);
  if (champ === undefined) return null;
  if (bracket.format === "series") {
    const other = bracket.teams.find((t) => t.program_id !== champ.program_id);
    return (
      <span className="bracket-champ">
        <ProgramLink id={champ.program_id}>{champ.school}</ProgramLink> def.{" "}
        {other ? <ProgramLink id={other.program_id}>{other.school}</ProgramLink> : null}{" "}
        <span className="num">
          {champ.w}-{other?.w ?? 0}
        </span>
      </span>
    );
  }
  return (
    <span className="bracket-champ">
      <ProgramLink id={champ.program_id}>{champ.school}</ProgramLink>
    </span>
  );
}

function BracketCard({
  bracket,
  me,
  selected,
  onGame,
  onPreview,
}: {
  bracket: BracketView;
  me: number | null;
  selected: number | null;
  onGame: (id: number) => void;
  onPreview: ((id: number) => void) | null;
}) {
  const school = new Map(bracket.teams.map((t) => [t.program_id, t.school]));
  const state = bracket_state(bracket);
  return (
    <section className="bracket-card" aria-label={bracket.name} id={bracket_anchor(bracket.id)} tabIndex={-1}>
      <header className="bracket-head">
        <strong>{bracket.name}</strong>
        <ChampionLine bracket={bracket} />
        {state !== "" && <span className={`run-status is-${state.toLowerCase()}`}>{state}</span>}
      </header>
      <ol className="bracket-seeds">
        {bracket.teams.map((t) => (
          <li key={t.program_id} className={t.program_id === me ? "is-me" : undefined}>
            <span className="cell-muted num">{t.seed}</span> <ProgramLink id={t.program_id}>{t.school}</ProgramLink>{" "}
            <span className="num cell-muted">
              {t.w}-{t.l}
            </span>
          </li>
        ))}
      </ol>
      <div className="bracket-games">
        {bracket.games.map((g) => (
          <BracketGame
            key={g.id}
            game={g}
            label={game_label(bracket.format, g.slot)}
            school={school}
            selected={selected === g.id}
            onOpen={() => onGame(g.id)}
            onPreview={onPreview}
          />
        ))}
      </div>
    </section>
  );
}

function BracketGame({
  game,
  label,
  school,
  selected,
  onOpen,
  onPreview,
}: {
  game: BracketGameView;
  label: string;
  school: ReadonlyMap<number, string>;
  selected: boolean;
  onOpen: () => void;
  onPreview: ((id: number) => void) | null;
}) {
  const done = game.home_runs !== null && game.away_runs !== null;
  const away = school.get(game.away_id) ?? "";
  const home = school.get(game.home_id) ?? "";
  const text = done ? `${away} ${game.away_runs}, ${home} ${game.home_runs}` : `${away} at ${home}`;
  return (
    <button
      type="button"
      className={`bracket-game${selected ? " is-selected" : ""}${done ? "" : " is-unplayed"}`}
      disabled={!done && onPreview === null}
      aria-pressed={selected}
      onClick={() => (done ? onOpen() : onPreview?.(game.id))}
    >
      <span className="bracket-game-label">{label}</span>
      <span>{text}</span>
    </button>
  );
}

function FieldTree({ brackets, field }: { brackets: readonly BracketView[]; field: number }) {
  const columns = field_columns(field);
  const find = (slot: FieldSlot) =>
    brackets.find((b) => b.stage === slot.stage && (slot.stage === "final" || b.number === slot.number));
  return (
    <div className="field-tree" aria-label="Field">
      {columns.map((col, i) => (
        <div key={i} className="field-column">
          {col.map((slot) => {
            const b = find(slot);
            const champ = b?.teams.find((t) => t.program_id === b.champion_id);
            return (
              <div key={`${slot.stage}${slot.number}`} className={`field-slot${champ ? " is-decided" : ""}`}>
                {b === undefined ? (
                  <span className="cell-muted">{empty_slot_label(slot)}</span>
                ) : champ !== undefined ? (
                  <>
                    <ProgramLink id={champ.program_id}>{champ.school}</ProgramLink>
                    <span className="num cell-muted">
                      {champ.w}-{champ.l}
                    </span>
                  </>
                ) : (
                  <span>{short_name(b.name)}</span>
                )}
              </div>
            );
          })}
        </div>
      ))}
    </div>
  );
}
