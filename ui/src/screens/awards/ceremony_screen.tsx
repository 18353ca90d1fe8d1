// The Season Review's award ceremony: the season's national honours and
// those of the user's conference revealed step by step, the finalists
// before each winner, and a summary of what the user's program won. A
// season once watched opens on its summary.

import { useEffect, useMemo, useRef, useState, type CSSProperties } from "react";
import { api } from "../../api/client";
import type { AwardCeremony } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { Button } from "../../kit/buttons";
import { Page } from "../../kit/frame";
import { Empty, Skeleton } from "../../kit/placeholders";
import { StatTile } from "../../kit/values";
import { AwardCard, AwardSection, CoachCard, NotAwarded, TeamCards } from "../../parts/award_cards";
import {
  award_name,
  award_title,
  coach_honor_text,
  honor_text,
  honored_players,
  in_scope,
  SINGLE_KINDS,
  summary_counts,
} from "../../parts/award_rules";
import { useConferencePages } from "../../parts/page_links";
import { ShellHeader, useShell } from "../../context/context";
import {
  announce,
  award_candidates,
  award_winner,
  ceremony_steps,
  coach_candidates,
  controls,
  go_on,
  is_pick_step,
  jump,
  mark_watched,
  replay,
  reveal_all,
  revealed_honors,
  start,
  team_rows,
  was_watched,
  watched_key,
  winner_of,
  type Ceremony,
  type Step,
} from "./ceremony_rules";
import "./ceremony.css";

function storage(): Storage | undefined {
  try {
    return window.localStorage;
  } catch {
    return undefined;
  }
}

function stagger(i: number): CSSProperties {
  return { animationDelay: `${i * 90}ms` };
}

function PickStage({
  data,
  step,
  revealed,
  programId,
}: {
  data: AwardCeremony;
  step: Step;
  revealed: boolean;
  programId: number | null;
}) {
  const coach = step.kind === "coach_of_year";
  const count = coach ? coach_candidates(data, step).length : award_candidates(data, step).length;
  const note = count === 1 ? "Winner" : `${count} finalists`;
  return (
    <section className="cer-stage" aria-label={`${step.scope} ${step.label}`}>
      <header className="cer-stage-head">
        <span className="eyebrow">{step.scope}</span>
        <h2>{step.label}</h2>
        {count > 0 && <span className="cer-stage-note">{note}</span>}
      </header>
      {count === 0 ? (
        <NotAwarded />
      ) : (
        <div className="aw-cards cer-cards">
          {coach
            ? coach_candidates(data, step).map((c, i) => {
                const state = revealed ? (c.rank === 1 ? "winner" : "out") : undefined;
                return (
                  <CoachCard
                    key={c.coach_id}
                    coach={c}
                    label={step.label}
                    state={state}
                    mine={c.program_id === programId}
                    style={stagger(i)}
                  />
                );
              })
            : award_candidates(data, step).map((row, i) => {
                const winner = award_winner(data, step);
                const state = revealed ? (winner?.player_id === row.player_id ? "winner" : "out") : undefined;
                return (
                  <AwardCard
                    key={row.player_id}
                    row={row}
                    label={step.label}
                    state={state}
                    mine={row.program_id === programId}
                    style={stagger(i)}
                  />
                );
              })}
        </div>
      )}
    </section>
  );
}

function TeamStage({ data, step, programId }: { data: AwardCeremony; step: Step; programId: number | null }) {
  return (
    <section className="cer-stage" aria-label={`${step.scope} · ${step.label}`}>
      <header className="cer-stage-head">
        <h2>{`${step.scope} · ${step.label}`}</h2>
      </header>
      <TeamCards
        rows={team_rows(data, step)}
        programId={programId}
        numbered={step.kind === "all_american"}
        title={step.label}
      />
    </section>
  );
}

function SidePanel({
  data,
  steps,
  state,
  programId,
  onJump,
}: {
  data: AwardCeremony;
  steps: readonly Step[];
  state: Ceremony;
  programId: number | null;
  onJump: (at: number) => void;
}) {
  const groups = [
    { title: "National", steps: steps.filter((s) => s.conference === null) },
    { title: data.conference, steps: steps.filter((s) => s.conference !== null) },
  ];
  const honors = revealed_honors(data, state, steps, programId);
  return (
    <aside className="cer-side" aria-label="Ceremony steps">
      {groups.map((g) => (
        <div key={g.title} className="cer-side-group">
          <div className="eyebrow">{g.title}</div>
          <ol className="cer-side-steps">
            {g.steps.map((s) => {
              const shown = state.revealed.has(s.key);
              const winner = shown ? winner_of(data, s, programId) : null;
              const mark = !shown ? "—" : is_pick_step(s) ? (winner?.name ?? "—") : "✓";
              const named = winner !== null;
              return (
                <li key={s.key}>
                  <button
                    type="button"
                    className={`cer-side-step${state.at === s.index ? " is-current" : ""}${winner?.mine ? " is-mine" : ""}`}
                    aria-current={state.at === s.index ? "step" : undefined}
                    onClick={() => onJump(s.index)}
                  >
                    <span className="cer-side-label">{s.label}</span>
                    <span className={named ? "cer-side-mark is-name" : "cer-side-mark"}>{mark}</span>
                  </button>
                </li>
              );
            })}
          </ol>
        </div>
      ))}
      {state.at !== "summary" && (
        <div className="cer-side-group">
          <div className="eyebrow">Your honors</div>
          {honors.length === 0 ? (
            <div className="aw-none">None yet</div>
          ) : (
            <ul className="cer-honors">
              {honors.map((h) => (
                <li key={h.key}>
                  <strong>{h.who}</strong> <span>{h.text}</span>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
    </aside>
  );
}

function ScopeSummary({
  data,
  conference,
  title,
  programId,
}: {
  data: AwardCeremony;
  conference: number | null;
  title: string;
  programId: number | null;
}) {
  const rows = in_scope(data.awards, conference);
  const coach = data.coach_finalists.find((c) => c.conference_id === conference && c.rank === 1);
  return (
    <div className="aw-cards">
      {SINGLE_KINDS.map((kind) => {
        const row = rows.find((r) => r.kind === kind);
        return row === undefined ? (
          <div key={kind} className="aw-card cer-missing">
            <div className="aw-band is-plain">
              <span className="aw-band-label">{award_name(kind)}</span>
            </div>
            <NotAwarded />
          </div>
        ) : (
          <AwardCard key={kind} row={row} label={`${title} ${award_name(kind)}`} mine={row.program_id === programId} />
        );
      })}
      {coach === undefined ? null : (
        <CoachCard coach={coach} label={award_name("coach_of_year")} mine={coach.program_id === programId} />
      )}
    </div>
  );
}

function Summary({ data, programId }: { data: AwardCeremony; programId: number | null }) {
  const { openConference } = useShell();
  const pages = useConferencePages();
  const counts = summary_counts(data.awards, data.coach_finalists, programId);
  const players = honored_players(data.awards, programId);
  const coaches = data.coach_finalists.filter((c) => c.rank === 1 && c.program_id === programId);
  const national = in_scope(data.awards, null);
  const mine = in_scope(data.awards, data.conference_id);
  const of = (rows: typeof national, kind: string) => rows.filter((r) => r.kind === kind);
  const name = data.conference;
  return (
    <div className="cer-summary">
      <AwardSection title="Your program">
        <div className="tiles is-dense cer-tiles">
          <StatTile label="Honors" value={counts.honors} numeric />
          <StatTile label="Player awards" value={counts.player_awards} numeric />
          <StatTile label={award_title("all_american")} value={counts.all_americans} numeric />
          <StatTile label={award_title("all_conference")} value={counts.all_conference} numeric />
          <StatTile label={award_title("gold_glove")} value={counts.gold_gloves} numeric />
          <StatTile label={award_title("silver_slugger")} value={counts.silver_sluggers} numeric />
        </div>
        {coaches.length === 0 && players.length === 0 ? (
          <Empty title="No honors this year" />
        ) : (
          <div className="aw-cards cer-yours">
            {coaches.map((c) => (
              <CoachCard key={`${c.conference_id ?? "n"}-${c.coach_id}`} coach={c} label={coach_honor_text(c)} mine />
            ))}
            {players.map((p) => (
              <AwardCard
                key={p.row.player_id}
                row={p.row}
                label={honor_text(p.row)}
                mine
                honors={p.honors.map(honor_text)}
              />
            ))}
          </div>
        )}
      </AwardSection>
      <AwardSection title="National">
        <ScopeSummary data={data} conference={null} title="National" programId={programId} />
      </AwardSection>
      <AwardSection title={award_title("all_american")}>
        <TeamCards rows={of(national, "all_american")} programId={programId} numbered />
      </AwardSection>
      <AwardSection title={award_title("gold_glove")}>
        <TeamCards rows={of(national, "gold_glove")} programId={programId} title={award_title("gold_glove")} />
      </AwardSection>
      <AwardSection title={award_title("silver_slugger")}>
        <TeamCards rows={of(national, "silver_slugger")} programId={programId} title={award_title("silver_slugger")} />
      </AwardSection>
      <AwardSection
        title={name}
        actions={
          pages ? (
            <Button size="sm" variant="quiet" onClick={() => openConference(data.conference_id)}>
              Conference page
            </Button>
          ) : undefined
        }
      >
        <ScopeSummary data={data} conference={data.conference_id} title={name} programId={programId} />
        <div className="aw-conference-teams">
          <TeamCards rows={of(mine, "all_conference")} programId={programId} title={`All-${name}`} />
          <TeamCards
            rows={of(mine, "gold_glove")}
            programId={programId}
            title={`${name} ${award_title("gold_glove")}`}
          />
          <TeamCards
            rows={of(mine, "silver_slugger")}
            programId={programId}
            title={`${name} ${award_title("silver_slugger")}`}
          />
        </div>
      </AwardSection>
    </div>
  );
}

export function CeremonyView({
  data,
  saveId,
  year,
  programId,
}: {
  data: AwardCeremony;
  saveId: string;
  year: number;
  programId: number | null;
}) {
  const steps = useMemo(() => ceremony_steps(data), [data]);
  const key = watched_key(saveId, year);
  const [state, setState] = useState<Ceremony>(() => start(data, steps, was_watched(storage(), key)));
  const primary = useRef<HTMLButtonElement>(null);

  // Reaching the summary marks the season watched.
  useEffect(() => {
    if (state.at === "summary") mark_watched(storage(), key);
  }, [state.at, key]);
  // The primary button keeps the keyboard focus, so Enter moves on.
  useEffect(() => {
    primary.current?.focus();
  }, [state]);

  const shown = controls(data, state, steps);
  const step = state.at === "summary" ? undefined : steps[state.at];
  return (
    <div className="cer-layout">
      <div className="cer-main">
        <div className="cer-controls" role="toolbar" aria-label="Ceremony">
          {state.at === "summary" ? (
            <>
              <span className="cer-count">Summary</span>
              <Button ref={primary} variant="primary" onClick={() => setState(replay(data, steps))}>
                Replay
              </Button>
            </>
          ) : (
            <>
              <span className="cer-count num">{`${state.at + 1} of ${steps.length}`}</span>
              <Button variant="quiet" onClick={() => setState(reveal_all(steps))}>
                Skip to Winners
              </Button>
              {shown?.announce === true && <Button onClick={() => setState(go_on(data, state, steps))}>Skip</Button>}
              <Button
                ref={primary}
                variant="primary"
                onClick={() => setState(shown?.announce === true ? announce(state, steps) : go_on(data, state, steps))}
              >
                {shown?.primary}
              </Button>
            </>
          )}
        </div>
        {step === undefined ? (
          <Summary data={data} programId={programId} />
        ) : is_pick_step(step) ? (
          <PickStage
            key={step.key}
            data={data}
            step={step}
            revealed={state.revealed.has(step.key)}
            programId={programId}
          />
        ) : (
          <TeamStage key={step.key} data={data} step={step} programId={programId} />
        )}
      </div>
      <SidePanel
        data={data}
        steps={steps}
        state={state}
        programId={programId}
        onJump={(at) => setState(jump(data, state, steps, at))}
      />
    </div>
  );
}

export function AwardsCeremonyScreen() {
  const shell = useShell();
  const year = shell.game.year;
  const load = useLoad<AwardCeremony>(() => api.awardCeremony(year), `${year}:${shell.version}`);
  return (
    <Page className="cer-page">
      <ShellHeader title="Awards" />
      {load.error !== undefined ? (
        <RetryLine error={load.error} retry={load.retry} />
      ) : load.data === undefined ? (
        <Skeleton rows={10} />
      ) : (
        <CeremonyView
          key={`${year}:${shell.version}`}
          data={load.data}
          saveId={shell.game.save_id}
          year={year}
          programId={shell.game.user_program_id}
        />
      )}
    </Page>
  );
}
