// A pitch played card by card: three cards with their cost, effect and bust
// chance against the budget left, the interest at stake, where the user
// would stand with it and whom he would pass, and the result once it has
// ended.

import { useEffect, useRef, useState, type ReactNode } from "react";
import type { PitchView } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { Modal } from "../../kit/modal";
import { PitchBudget, PitchCard, PitchCardHead, type CostRange } from "../../parts/pitch_card";
import { ordinal } from "../../parts/words";
import {
  bank_label,
  card_name,
  gain_so_far,
  pitch_result_text,
  result_ladder,
  standing_shown,
  standing_text,
} from "./recruiting_rules";

// The recruit and the coach as they stood when the pitch began.
export type PitchStart = {
  name: string;
  coach: string;
  coachLeft: number;
};

type PitchProps = {
  view: PitchView;
  start: PitchStart;
  userId: number;
  busy: boolean;
  onPlay: (card: number | null) => void;
  onClose: (receipt: ReactNode[]) => void;
};

function ranks(view: PitchView): { start_rank: number; end_rank: number } {
  const start_rank = view.standing?.start_rank ?? 0;
  return { start_rank, end_rank: view.standing?.rank ?? start_rank };
}

// The toast a finished pitch leaves: what it gained or lost, the move in the
// standing, effect and cost as bars, and the pitches left with the coach.
function pitch_receipt(view: PitchView, start: PitchStart): ReactNode[] {
  const { start_rank, end_rank } = ranks(view);
  const gained = gain_so_far(view);
  const move =
    end_rank < start_rank ? `${ordinal(start_rank)} \u2192 ${ordinal(end_rank)}` : `Holds ${ordinal(end_rank)}`;
  const spent = view.budget - Math.max(view.remaining, 0);
  return [
    <b key="t">Pitch · {start.coach}</b>,
    view.status === "busted" ? "Busted" : `+${gained} interest`,
    move,
    <span key="bars" className="receipt-bars">
      <span className="gain-bar" title="Effect">
        <span style={{ width: `${Math.min(100, (gained / 40) * 100)}%` }} />
      </span>
      <span className="gain-bar cost" title="Cost">
        <span style={{ width: `${view.budget > 0 ? (spent / view.budget) * 100 : 0}%` }} />
      </span>
    </span>,
    `${Math.max(0, start.coachLeft)} pitches left with ${start.coach}`,
  ];
}

// The dialog's keys: 1-3 play a card and B banks while the pitch is open;
// once it has ended Enter closes it (unless a button has the focus).
// Returns the close with the receipt as it stands now.
function usePitchKeys({ view, start, busy, onPlay, onClose }: PitchProps) {
  const open = view.status === "open";
  const receipt_ref = useRef(() => pitch_receipt(view, start));
  receipt_ref.current = () => pitch_receipt(view, start);

  useEffect(() => {
    const on_key = (event: KeyboardEvent) => {
      if (event.repeat || event.altKey || event.ctrlKey || event.metaKey || busy) return;
      const el = event.target as HTMLElement | null;
      if (el && (el.tagName === "INPUT" || el.tagName === "TEXTAREA")) return;
      if (open) {
        if (/^[1-3]$/.test(event.key) && view.hand && view.hand.length >= Number(event.key)) {
          event.preventDefault();
          onPlay(Number(event.key) - 1);
        } else if (event.key === "b" || event.key === "B") {
          event.preventDefault();
          onPlay(null);
        }
      } else if (event.key === "Enter" && el?.tagName !== "BUTTON") {
        event.preventDefault();
        onClose(receipt_ref.current());
      }
    };
    document.addEventListener("keydown", on_key);
    return () => document.removeEventListener("keydown", on_key);
  }, [open, busy, view.hand, onPlay, onClose]);
  return () => onClose(receipt_ref.current());
}

export function PitchDialog(props: PitchProps) {
  const { view, start, userId, busy, onPlay } = props;
  const [preview, setPreview] = useState<CostRange | null>(null);
  const open = view.status === "open";
  const busted = view.status === "busted";
  const last = view.plays[view.plays.length - 1];
  const close = usePitchKeys(props);

  return (
    <Modal label={`Pitch to ${start.name}`} className="pitch-dialog" onClose={() => !open && close()}>
      <div className="eyebrow">Pitch · {start.coach}</div>
      <h2>Pitch to {start.name}</h2>
      {open && view.hand && (
        <div className="pitch-cards">
          <PitchCardHead />
          {view.hand.map((card, i) => (
            <PitchCard
              key={i}
              name={card_name(card)}
              cost={[card.cost.min, card.cost.max]}
              effect={[card.effect.min, card.effect.max]}
              bust={card.bust}
              hotkey={String(i + 1)}
              disabled={busy}
              onPlay={() => onPlay(i)}
              onPreview={(on) => setPreview(on ? [card.cost.min, card.cost.max] : null)}
            />
          ))}
        </div>
      )}
      <PitchBudget
        budget={view.budget}
        remaining={view.remaining}
        preview={open ? preview : null}
        lastCost={last?.cost ?? 0}
      />
      {(open || busted) && (
        <div className={`pitch-stake${busted ? " is-lost" : ""}`}>
          <span className="eyebrow">{busted ? "Lost" : "At stake"}</span>
          <b className="num">+{view.gained}</b>
          {open && last && <span className="stake-float">+{last.effect}</span>}
        </div>
      )}
      <PitchStanding view={view} userId={userId} />
      <PitchFoot view={view} busy={busy} onPlay={onPlay} onDone={close} />
    </Modal>
  );
}

// Where the user stands with the recruit, and the schools around him.
function PitchStanding({ view, userId }: { view: PitchView; userId: number }) {
  const standing = view.standing;
  const ladder = result_ladder(standing, userId);
  return (
    <div className="pitch-standing-row">
      <div className="pitch-standing">
        <span className="eyebrow">Standing</span>
        <b>{standing_shown(standing) ? ordinal(standing.rank) : "\u2014"}</b>
        <span>{standing_text(standing)}</span>
      </div>
      {ladder.length > 0 && (
        <ol className="pitch-ladder" aria-label="Result ladder">
          {ladder.map((r) => (
            <li key={r.program_id} className={`is-${r.role}`}>
              <span className="pitch-ladder-rank num">{ordinal(r.rank)}</span>
              <span className="pitch-ladder-school" title={r.school}>
                {r.school}
              </span>
              <span className="pitch-ladder-tag">{r.role === "passed" ? "Passed" : ""}</span>
              <span className="pitch-ladder-total num">{r.total}</span>
            </li>
          ))}
        </ol>
      )}
    </div>
  );
}

// The last card played and the bank button while open; the result and Done after.
function PitchFoot({
  view,
  busy,
  onPlay,
  onDone,
}: {
  view: PitchView;
  busy: boolean;
  onPlay: (card: number | null) => void;
  onDone: () => void;
}) {
  const last = view.plays[view.plays.length - 1];
  const { start_rank, end_rank } = ranks(view);
  return (
    <div className="pitch-foot">
      {view.status === "open" ? (
        <>
          <span className="pitch-last">
            {last ? `${card_name(last.card)} +${last.effect} for ${last.cost}` : "Pick a card"}
          </span>
          <Button variant="primary" disabled={busy} onClick={() => onPlay(null)}>
            {bank_label(view.gained)} <kbd>B</kbd>
          </Button>
        </>
      ) : (
        <>
          <span className="pitch-result">{pitch_result_text(view, start_rank, end_rank)}</span>
          <Button variant="primary" onClick={onDone}>
            Done <kbd>Enter</kbd>
          </Button>
        </>
      )}
    </div>
  );
}
