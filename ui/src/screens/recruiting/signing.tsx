// Signing Day's panel (the recruits who pick the user first, with a sign or
// pass switch each), the results of each wave, the automatic week's results,
// and the primer that explains how signing works.

import { useEffect, useState } from "react";
import type { AutoWeekReport, CommittedRecruit, RecruitRow, RecruitingState, SigningReport } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { Modal } from "../../kit/modal";
import { GradeChip, PositionTag, Rating, Stars } from "../../kit/values";
import { ordinal } from "../../parts/words";
import {
  confirm_state,
  line_text,
  need_label,
  results_count,
  results_title,
  signing_head,
  signing_leads,
  waiting_on,
} from "./recruiting_rules";

export const PRIMER_KEY = "signing-primer-seen";

// A focused button answers Enter and Space itself.
function on_button(event: KeyboardEvent): boolean {
  return (event.key === "Enter" || event.key === " ") && (event.target as HTMLElement | null)?.tagName === "BUTTON";
}

export function SigningPanel({
  rows,
  state,
  picks,
  busy,
  onPick,
  onConfirm,
  onSelect,
}: {
  rows: readonly RecruitRow[];
  state: RecruitingState;
  picks: ReadonlySet<number>;
  busy: boolean;
  onPick: (id: number, on: boolean) => void;
  onConfirm: () => void;
  onSelect: (id: number) => void;
}) {
  const leads = signing_leads(rows);
  const picked = leads.filter((r) => picks.has(r.id)).length;
  const confirm = confirm_state(leads.length, picked, state.open_slots);
  const waiting = waiting_on(rows);
  return (
    <section className="signing-panel" aria-label="Signing">
      <SigningHead state={state} leads={leads.length} />
      {state.open_slots > 0 && (
        <p className="signing-note">
          Each recruit goes to his top school with an open spot. Sign and he's yours. Pass and he moves down his list.
        </p>
      )}
      {leads.length > 0 && (
        <div className="signing-rows">
          {leads.map((r) => (
            <SigningRow key={r.id} r={r} on={picks.has(r.id)} busy={busy} onPick={onPick} onSelect={onSelect} />
          ))}
        </div>
      )}
      <div className="signing-confirm">
        <Button variant="primary" disabled={busy || confirm.disabled} onClick={onConfirm}>
          {confirm.label}
        </Button>
        <span className={confirm.error ? "tone-bad" : "tone-muted"}>{confirm.note}</span>
      </div>
      {waiting.length > 0 && (
        <div className="signing-waiting">
          <span className="eyebrow">Waiting on · {waiting.length}</span>
          <span className="signing-waiting-list">
            {waiting.slice(0, 8).map((r) => (
              <button key={r.id} type="button" className="link-button" onClick={() => onSelect(r.id)}>
                {r.first_name} {r.last_name} <small>{line_text(r.line).text}</small>
              </button>
            ))}
          </span>
        </div>
      )}
    </section>
  );
}

// Where the class stands, and the roster spots filled out of those there are.
function SigningHead({ state, leads }: { state: RecruitingState; leads: number }) {
  const total = state.signed + state.open_slots;
  return (
    <div className="signing-head">
      <span>
        {signing_head(state.on_board, state.class?.rank ?? null, state.class?.points ?? 0, leads, state.open_slots)}
      </span>
      <span
        className="signing-meter"
        role="meter"
        aria-label="Roster spots"
        aria-valuenow={state.signed}
        aria-valuemin={0}
        aria-valuemax={total}
      >
        <span className="eyebrow">Roster spots</span>
        <span className="meter-track">
          <span style={{ width: `${total > 0 ? (state.signed / total) * 100 : 100}%` }} />
        </span>
        <span className="num">
          {state.signed}/{total}
        </span>
      </span>
    </div>
  );
}

function SigningRow({
  r,
  on,
  busy,
  onPick,
  onSelect,
}: {
  r: RecruitRow;
  on: boolean;
  busy: boolean;
  onPick: (id: number, on: boolean) => void;
  onSelect: (id: number) => void;
}) {
  return (
    <div className={`signing-row${on ? " is-picked" : ""}`}>
      <button
        type="button"
        className={`sign-switch${on ? " on" : ""}`}
        aria-pressed={on}
        aria-label={`Sign ${r.first_name} ${r.last_name}`}
        disabled={busy}
        onClick={() => onPick(r.id, !on)}
      >
        {on ? "Sign" : "Pass"}
      </button>
      <PositionTag pos={r.position} />
      <button type="button" className="link-button" onClick={() => onSelect(r.id)}>
        {r.first_name} {r.last_name}
      </button>
      <span className={`need need-${need_label(r.need).toLowerCase()}`}>{need_label(r.need)} need</span>
      <Stars count={r.stars} />
      <Rating value={r.ovr ? [r.ovr.lo, r.ovr.hi] : null} />
      <GradeChip grade={r.potential} />
      <span className="tone-muted">{line_text(r.line).text}</span>
    </div>
  );
}

function Signee({ r }: { r: CommittedRecruit }) {
  return (
    <div className="signee-card">
      <PositionTag pos={r.position} />
      <b>{r.name}</b>
      <Stars count={r.stars} />
      <small>
        #{r.national_rank} nationally{r.passed ? " · You passed" : ""}
      </small>
    </div>
  );
}

export function SigningResults({ report, onClose }: { report: SigningReport; onClose: () => void }) {
  const [skipped, setSkipped] = useState(false);
  useEffect(() => {
    const on_key = (event: KeyboardEvent) => {
      if (event.repeat || on_button(event)) return;
      if (event.key === " ") {
        event.preventDefault();
        setSkipped(true);
      } else if (event.key === "Enter") {
        event.preventDefault();
        onClose();
      }
    };
    document.addEventListener("keydown", on_key);
    return () => document.removeEventListener("keydown", on_key);
  }, [onClose]);
  const before = report.class_before;
  const after = report.class_after;
  const footer = report.done
    ? "Board cleared. Walk-ons fill open spots."
    : skipped
      ? "New leads are up."
      : "Space to skip";
  return (
    <Modal label="Signing results" className={`results-dialog${skipped ? " is-skipped" : ""}`} onClose={onClose}>
      <div className="eyebrow">
        {results_title(report.first_wave, report.last_wave)} · {report.national_count} signed nationally
      </div>
      <h2>Signing results</h2>
      <p className="results-count">{results_count(report.signed.length, report.done)}</p>
      {report.signed.length > 0 && (
        <div className="signee-cards">
          {report.signed.map((r) => (
            <Signee key={r.recruit_id} r={r} />
          ))}
        </div>
      )}
      {after.rank > 0 && (
        <p>
          Class rank {before.rank > 0 && before.rank !== after.rank ? `${ordinal(before.rank)} \u2192 ` : ""}
          {ordinal(after.rank)} · {after.points} pts
        </p>
      )}
      {report.moves.length > 0 && (
        <div className="results-list">
          <span className="eyebrow">Moving up</span>
          {report.moves.map((m) => (
            <div key={m.recruit_id}>
              <PositionTag pos={m.position} /> {m.name}{" "}
              <small>{m.after.place === 1 ? "You're up" : `${ordinal(m.after.place)} in line`}</small>
            </div>
          ))}
        </div>
      )}
      {report.lost.length > 0 && (
        <div className="results-list">
          <span className="eyebrow">Signed elsewhere</span>
          {report.lost.map((r) => (
            <div key={r.recruit_id}>
              <PositionTag pos={r.position} /> {r.name}{" "}
              <small>
                {r.school}
                {r.passed ? " · You passed" : ""}
              </small>
            </div>
          ))}
        </div>
      )}
      {report.national.length > 0 && (
        <div className="results-list">
          <span className="eyebrow">Around the nation</span>
          {report.national.map((r) => (
            <div key={r.recruit_id}>
              <PositionTag pos={r.position} /> {r.name} <Stars count={r.stars} /> <small>{r.school}</small>
            </div>
          ))}
        </div>
      )}
      <div className="results-foot">
        <span className="tone-muted">{footer}</span>
        <Button variant="primary" onClick={onClose}>
          {report.done ? "Done" : "Next Wave"}
        </Button>
      </div>
    </Modal>
  );
}

export function WeekResults({ report, onClose }: { report: AutoWeekReport; onClose: () => void }) {
  const gains = report.pitches.reduce((sum, p) => sum + p.gain, 0);
  const moved = report.pitches.filter((p) => p.after < p.before).length;
  const nothing = report.pitches.length === 0 && report.scouted.length === 0;
  return (
    <Modal label="Week results" className="results-dialog" onClose={onClose}>
      <h2>Week results</h2>
      {nothing ? (
        <p>Nothing left to spend</p>
      ) : (
        <>
          <div className="results-tiles">
            <div>
              <span className="eyebrow">Pitches</span>
              <b className="num">{report.pitches.length}</b>
            </div>
            <div>
              <span className="eyebrow">Interest</span>
              <b className="num">+{gains}</b>
            </div>
            <div>
              <span className="eyebrow">Moved up</span>
              <b className="num">{moved}</b>
            </div>
            <div>
              <span className="eyebrow">Scouted</span>
              <b className="num">{report.scouted.length}</b>
            </div>
          </div>
          {report.pitches.length > 0 && (
            <table className="week-table">
              <thead>
                <tr>
                  <th>Pos</th>
                  <th>Recruit</th>
                  <th>Stars</th>
                  <th>Gain</th>
                  <th>Interest</th>
                </tr>
              </thead>
              <tbody>
                {report.pitches.map((p, i) => (
                  <tr key={i}>
                    <td>
                      <PositionTag pos={p.position} />
                    </td>
                    <td>
                      {p.name} <small className="tone-muted">{p.coach}</small>
                    </td>
                    <td>
                      <Stars count={p.stars} />
                    </td>
                    <td className="num">+{p.gain}</td>
                    <td>
                      {ordinal(p.after)}
                      {p.after < p.before && <small className="tone-good"> ▲{p.before - p.after}</small>}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
          {report.scouted.length > 0 && (
            <div className="results-list">
              <span className="eyebrow">Scouted</span>
              <span>{report.scouted.map((s) => `${s.name} ${s.position} ${s.stars}★`).join(" · ")}</span>
            </div>
          )}
        </>
      )}
      <div className="results-foot">
        <span />
        <Button variant="primary" onClick={onClose}>
          Done
        </Button>
      </div>
    </Modal>
  );
}

export const PRIMER_STEPS: readonly { title: string; text: string }[] = [
  { title: "His List", text: "Every recruit ranks every school. Your pitches move you up his list." },
  {
    title: "Signing Day",
    text: "After week 4, signing runs in waves. Each wave, the first school on his list with an open roster spot can sign him.",
  },
  { title: "Sign or Pass", text: "The school at the front signs him or passes. A pass sends him down his list." },
  {
    title: "Your Call",
    text: "Sign and he's yours, and he takes a roster spot. Pass and he goes to the next school on his list.",
  },
  {
    title: "Save Your Spots",
    text: "Every signing uses a spot. Sign everyone who comes up and you'll have none left when a better recruit reaches the front. Pass on the ones you can do without and keep spots open for better recruits in later waves.",
  },
];

const SAMPLE_LINE = ["Coastline", "You", "Redwood State", "Harbor Tech"];

export function SigningPrimer({ week, onClose }: { week: number; onClose: () => void }) {
  const [step, setStep] = useState(0);
  const last = step === PRIMER_STEPS.length - 1;
  useEffect(() => {
    const on_key = (event: KeyboardEvent) => {
      if (event.repeat || (event.key === "Enter" && on_button(event))) return;
      if (event.key === "Enter" || event.key === "ArrowRight") {
        event.preventDefault();
        if (last) onClose();
        else setStep((s) => s + 1);
      } else if (event.key === "ArrowLeft") {
        event.preventDefault();
        setStep((s) => Math.max(0, s - 1));
      }
    };
    document.addEventListener("keydown", on_key);
    return () => document.removeEventListener("keydown", on_key);
  }, [last, onClose]);
  const current = PRIMER_STEPS[step] ?? PRIMER_STEPS[0];
  return (
    <Modal label="How Signing Day works" className="primer-dialog" onClose={onClose}>
      <div className="eyebrow">
        How Signing Day works · {step + 1} of {PRIMER_STEPS.length}
      </div>
      <h2>{current?.title}</h2>
      <p>{current?.text}</p>
      <div className="primer-sample" aria-hidden="true">
        <span className="primer-recruit">
          <PositionTag pos="SS" /> <Stars count={4} />
        </span>
        {SAMPLE_LINE.map((school, i) => (
          <span key={school} className={school === "You" ? "line-you" : "line-school"}>
            {i + 1}. {school}
          </span>
        ))}
      </div>
      <div className="results-foot">
        <Button disabled={step === 0} onClick={() => setStep((s) => Math.max(0, s - 1))}>
          Back
        </Button>
        <Button variant="primary" onClick={() => (last ? onClose() : setStep((s) => s + 1))}>
          {last ? (week === 1 ? "Start Recruiting" : "Done") : "Next"}
        </Button>
      </div>
    </Modal>
  );
}
