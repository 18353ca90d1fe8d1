// The dugout beside the live page: the bullpen, the bench, the lineup and the
// box, with the buttons that send the user's substitutions. What a button may
// do is the back end's to refuse; the screen only leaves out what can't apply.

import { useEffect, useRef, useState } from "react";
import type { Action, GameDayView, HitPosition } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { Segmented } from "../../kit/inputs";
import { Select } from "../../kit/select";
import { reveal } from "../../kit/reveal";
import { Meter } from "../../kit/values";
import { BattingLines, PitchingLines } from "../../parts/box_lines";
import { sheet } from "./live";
import { BASE_LABELS, dugout_intent, percent, rating_at, today_batting, type Focus } from "./rules";

export type { Focus } from "./rules";
type Tab = "bullpen" | "bench" | "lineup" | "box";

const ENTERED: Record<string, string> = { pinch_hitter: "PH", pinch_runner: "PR" };

// A fielder's glove at a position: his rating there, none at DH.
function glove(view: GameDayView, id: number, position: string): number | null {
  return position === "DH" ? null : rating_at(sheet(view, id), position);
}

type DugoutProps = {
  view: GameDayView;
  batting: boolean;
  focus: Focus | null;
  busy: string | null;
  locked: boolean;
  onAction: (action: Action) => void;
};

// The open tab, the player picked in it and the fielder a bench player would
// replace. Focus on the field opens the tab that can act on it.
function useDugoutPicks(over: boolean, batting: boolean, focus: Focus | null) {
  const [tab, setTab] = useState<Tab>(over ? "box" : batting ? "bench" : "bullpen");
  const [chosen, setChosen] = useState<number | null>(null);
  const [target, setTarget] = useState<number | null>(null);
  useEffect(() => {
    if (!focus) return;
    setTab(focus.kind === "pitcher" ? "bullpen" : "bench");
    setChosen(null);
    setTarget(focus.kind === "fielder" ? focus.id : null);
  }, [focus]);
  return { tab, setTab, chosen, setChosen, target, setTarget };
}

export function Dugout({ view, batting, focus, busy, locked, onAction }: DugoutProps) {
  const s = view.state;
  const over = s.over;
  const ours = s.teams[view.user_side];
  const { tab, setTab, chosen, setChosen, target, setTarget } = useDugoutPicks(over, batting, focus);
  const intent = dugout_intent(view, focus);
  const tabs = [
    { value: "bullpen", label: "Bullpen", count: ours.bullpen.length },
    { value: "bench", label: "Bench", count: ours.bench.length },
    { value: "lineup", label: "Lineup" },
    { value: "box", label: "Box" },
  ];
  const picks = { view, batting, chosen, onChoose: setChosen, busy, locked, onAction };
  // A man picked brings the move he offers (the tab's last part) into sight.
  const body = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (chosen !== null) reveal(body.current?.querySelector(".gd-tab > :last-child"));
  }, [chosen]);

  return (
    <aside className="gd-dugout" aria-label="Dugout">
      <h2 className="gd-dugout-head">{view.teams[view.user_side].school} dugout</h2>
      <Segmented size="sm" label="Dugout" value={tab} options={tabs} onChange={(v) => setTab(v as Tab)} />
      {intent && !over && (
        <div className="gd-intent">
          <span>{intent}</span>
          {focus?.kind === "fielder" && (
            <Button
              size="sm"
              variant="quiet"
              onClick={() => {
                setTab("lineup");
                setChosen(focus.id);
              }}
            >
              Switch instead
            </Button>
          )}
        </div>
      )}
      <div className="gd-dugout-body" ref={body}>
        {tab === "bullpen" && <Bullpen {...picks} />}
        {tab === "bench" && <Bench {...picks} focus={focus} target={target} onTarget={setTarget} />}
        {tab === "lineup" && <LineupTab {...picks} />}
        {tab === "box" && <BoxTab view={view} />}
      </div>
    </aside>
  );
}

type TabProps = {
  view: GameDayView;
  batting: boolean;
  chosen: number | null;
  onChoose: (id: number | null) => void;
  busy: string | null;
  locked: boolean;
  onAction: (action: Action) => void;
};

function Bullpen({ view, batting, chosen, onChoose, busy, locked, onAction }: TabProps) {
  const ours = view.state.teams[view.user_side];
  const p = ours.pitcher;
  const odds = new Map(view.state.pen_odds.map((e) => [e.id, e.odds]));
  return (
    <div className="gd-tab">
      <div className="gd-mound">
        <span className="eyebrow">On the mound</span>
        <div>{sheet(view, p.id)?.name}</div>
        <Meter label="Pitches" value={p.pitches} max={p.limit} />
      </div>
      {ours.bullpen.length === 0 ? (
        <p className="gd-muted">Bullpen empty</p>
      ) : (
        <table className="gd-table num">
          <thead>
            <tr>
              <th className="t">Reliever</th>
              <th className="t" title="Throws">
                T
              </th>
              <th title="Overall as a reliever">RP</th>
              <th title="Readiness to pitch today">Ready</th>
              <th title="Pitch limit today">Lim</th>
              {odds.size > 0 && <th title="Chance the batter reaches base against him">Reach</th>}
            </tr>
          </thead>
          <tbody>
            {ours.bullpen.map((id) => {
              const r = sheet(view, id);
              const ready = r?.readiness;
              return (
                <tr key={id} className={chosen === id ? "is-chosen" : undefined} onClick={() => onChoose(id)}>
                  <td className="gd-name">
                    <button type="button" className="gd-link" onClick={() => onChoose(id)}>
                      {r?.name}
                    </button>
                  </td>
                  <td className="t">{r?.hand}</td>
                  <td>{r?.ovr[1]}</td>
                  <td className={ready?.relief_available ? "tone-good" : "tone-bad"}>
                    {ready ? `${ready.percent}%` : ""}
                  </td>
                  <td>{r?.limit}</td>
                  {odds.size > 0 && <td>{odds.has(id) ? percent(odds.get(id)?.reach ?? 0) : ""}</td>}
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
      {chosen !== null && ours.bullpen.includes(chosen) && (
        <Button
          variant="primary"
          disabled={batting || locked}
          busy={busy === "pitcher"}
          title={batting ? "Change pitchers when you take the field" : undefined}
          onClick={() => onAction({ kind: "pitcher", id: chosen })}
        >
          Bring In {sheet(view, chosen)?.last}
        </Button>
      )}
    </div>
  );
}

type BenchProps = TabProps & {
  focus: Focus | null;
  target: number | null;
  onTarget: (id: number | null) => void;
};

function Bench(props: BenchProps) {
  const { view, batting, chosen, onChoose } = props;
  const ours = view.state.teams[view.user_side];
  const picked = chosen !== null && ours.bench.includes(chosen) ? chosen : null;
  return (
    <div className="gd-tab">
      {ours.bench.length === 0 ? (
        <p className="gd-muted">Bench empty</p>
      ) : (
        <BenchList view={view} picked={picked} onChoose={onChoose} />
      )}
      {picked !== null && batting && <PinchActions {...props} picked={picked} />}
      {picked !== null && !batting && <DefenseActions {...props} picked={picked} />}
    </div>
  );
}

function BenchList({
  view,
  picked,
  onChoose,
}: {
  view: GameDayView;
  picked: number | null;
  onChoose: (id: number | null) => void;
}) {
  const s = view.state;
  const ours = s.teams[view.user_side];
  const odds = new Map(s.bench_odds.map((e) => [e.id, e.odds]));
  return (
    <table className="gd-table num">
      <thead>
        <tr>
          <th className="t">Player</th>
          <th className="t" title="Position">
            Pos
          </th>
          <th className="t" title="Bats">
            B
          </th>
          <th title="Contact">Con</th>
          <th title="Power">Pow</th>
          <th title="Speed">Spd</th>
          {odds.size > 0 && <th title="Chance to reach base">Reach</th>}
        </tr>
      </thead>
      <tbody>
        {ours.bench.map((id) => {
          const p = sheet(view, id);
          return (
            <tr key={id} className={picked === id ? "is-chosen" : undefined} onClick={() => onChoose(id)}>
              <td className="gd-name">
                <button type="button" className="gd-link" onClick={() => onChoose(id)}>
                  {p?.name}
                </button>
              </td>
              <td className="t">{p?.listed}</td>
              <td className="t">{p?.hand}</td>
              <td>{p?.ratings[0]}</td>
              <td>{p?.ratings[1]}</td>
              <td>{p?.ratings[3]}</td>
              {odds.size > 0 && <td>{odds.has(id) ? percent(odds.get(id)?.reach ?? 0) : ""}</td>}
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

// At bat: the picked bench player hits for the batter or runs for a man on
// base (only the focused base when a runner was clicked).
function PinchActions({ view, focus, busy, locked, onAction, picked }: BenchProps & { picked: number }) {
  const s = view.state;
  const ours = s.teams[view.user_side];
  const batter_spot = ours.lineup[ours.up];
  const runner_bases = [0, 1, 2].filter((b) => s.bases[b] !== null && (focus?.kind !== "runner" || focus.base === b));
  return (
    <div className="gd-tab-actions">
      {focus?.kind !== "runner" && batter_spot && (
        <Button
          variant="primary"
          disabled={locked}
          busy={busy === "pinch_hit"}
          onClick={() => onAction({ kind: "pinch_hit", id: picked })}
        >
          Pinch Hit for {sheet(view, batter_spot.id)?.last}
        </Button>
      )}
      {focus?.kind !== "batter" &&
        runner_bases.map((b) => (
          <Button
            key={b}
            disabled={locked}
            busy={busy === "pinch_run"}
            onClick={() => onAction({ kind: "pinch_run", base: b, id: picked })}
          >
            Run for {sheet(view, s.bases[b] ?? null)?.last} ({BASE_LABELS[b]})
          </Button>
        ))}
      {batter_spot && batter_spot.position !== "DH" && (
        <span className="gd-muted">
          Glove at {batter_spot.position}: {glove(view, picked, batter_spot.position)}
        </span>
      )}
    </div>
  );
}

// In the field: the picked bench player replaces a fielder, the focused one
// or else the first.
function DefenseActions({ view, target, onTarget, busy, locked, onAction, picked }: BenchProps & { picked: number }) {
  const ours = view.state.teams[view.user_side];
  const fielders = ours.lineup.filter((x) => x.position !== "DH");
  const out = target ?? fielders[0]?.id ?? null;
  const out_spot = ours.lineup.find((x) => x.id === out);
  if (out === null) return null;
  return (
    <div className="gd-tab-actions">
      <Select
        label="Replace"
        value={String(out)}
        search={false}
        options={fielders.map((f) => ({
          value: String(f.id),
          label: `${sheet(view, f.id)?.name ?? ""} · ${f.position}`,
          sub: `Glove ${glove(view, f.id, f.position) ?? ""} → ${glove(view, picked, f.position) ?? ""}`,
        }))}
        onChange={(v) => onTarget(Number(v))}
      />
      <Button
        variant="primary"
        disabled={locked || !out_spot}
        busy={busy === "defense"}
        onClick={() => onAction({ kind: "defense", id: picked, out })}
      >
        Put In {sheet(view, picked)?.last}
      </Button>
    </div>
  );
}

function LineupTab({ view, batting, chosen, onChoose, busy, locked, onAction }: TabProps) {
  const ours = view.state.teams[view.user_side];
  const selected = ours.lineup.find((x) => x.id === chosen && x.position !== "DH");
  const others = ours.lineup.filter((x) => x.position !== "DH" && x.id !== selected?.id);
  const [partner, setPartner] = useState<number | null>(null);
  const b = partner !== null && others.some((x) => x.id === partner) ? partner : (others[0]?.id ?? null);
  return (
    <div className="gd-tab">
      <table className="gd-table num">
        <thead>
          <tr>
            <th>#</th>
            <th className="t">Player</th>
            <th className="t" title="Position">
              Pos
            </th>
            <th title="Glove at his position">Glv</th>
            <th>Today</th>
          </tr>
        </thead>
        <tbody>
          {ours.lineup.map((spot, i) => (
            <tr
              key={spot.id}
              className={`${chosen === spot.id ? "is-chosen" : ""}${batting && i === ours.up ? " is-up" : ""}`}
              onClick={() => onChoose(spot.id)}
            >
              <td>{i + 1}</td>
              <td className="gd-name">
                <button type="button" className="gd-link" onClick={() => onChoose(spot.id)}>
                  {sheet(view, spot.id)?.name}
                </button>
              </td>
              <td className="t">{spot.position}</td>
              <td>{glove(view, spot.id, spot.position) ?? ""}</td>
              <td className="gd-today">{today_batting(ours.batting.filter((l) => l.player_id === spot.id).pop())}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {selected && !batting && b !== null && (
        <div className="gd-tab-actions">
          <Select
            label="Switch with"
            value={String(b)}
            search={false}
            options={others.map((f) => ({
              value: String(f.id),
              label: sheet(view, f.id)?.name ?? "",
              sub: `${sheet(view, f.id)?.last ?? ""} ${rating_at(sheet(view, f.id), selected.position) ?? ""} at ${selected.position as HitPosition}`,
            }))}
            onChange={(v) => setPartner(Number(v))}
          />
          <Button
            variant="primary"
            disabled={locked}
            busy={busy === "switch"}
            onClick={() => onAction({ kind: "switch", a: selected.id, b })}
          >
            Switch Positions
          </Button>
        </div>
      )}
    </div>
  );
}

function BoxTab({ view }: { view: GameDayView }) {
  const [side, setSide] = useState<string>(String(view.user_side));
  const team = view.state.teams[side === "0" ? 0 : 1];
  return (
    <div className="gd-tab">
      <Segmented
        size="sm"
        label="Box side"
        value={side}
        options={view.teams.map((t, i) => ({ value: String(i), label: t.school }))}
        onChange={setSide}
      />
      <BattingLines
        rows={team.batting}
        className="gd-table num"
        head="Batters"
        headClass="t"
        nameClass="gd-name"
        titles
        rowKey={(l, i) => `${l.player_id}-${i}`}
        name={(l) => (
          <>
            {sheet(view, l.player_id)?.name}{" "}
            <span className="gd-muted">{(l.entered && ENTERED[l.entered]) ?? l.position ?? ""}</span>
          </>
        )}
      />
      <PitchingLines
        rows={team.pitching}
        className="gd-table num"
        head="Pitchers"
        headClass="t"
        nameClass="gd-name"
        titles
        name={(l) => (
          <>
            {sheet(view, l.player_id)?.name} {l.decision && <span className="gd-muted">({l.decision})</span>}
          </>
        )}
      />
    </div>
  );
}
