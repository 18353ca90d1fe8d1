// The pitching staff tab: the four rotation turns, the setup man and the
// closer, the bullpen, the selected role's pitcher with the arms that could
// take it, and every pitcher's readiness and pitch limits.

import { useMemo } from "react";
import type { Card, LineupModel, PitcherRow } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { DataTable, type Column } from "../../kit/table";
import { PositionTag, Rating, StatTile, Tiles } from "../../kit/values";
import { day_label, mean_rounded, pitcher_map, put_in_turn, role_of, set_role, TURN_DAYS, type Role } from "./card";
import type { PitchPick } from "./editor";
import { era, innings, whip } from "./lines";
import { days_text, Diff, Panel, PlayerName, RatingStrip, ReadinessMeter } from "./parts";

const READINESS_TIP = "Tired arms go shorter, with less stuff and control. Resting arms pitch only when needed.";
const ROLE_LABEL: Record<Role, string> = { closer: "Closer", setup: "Setup" };

type Props = {
  view: LineupModel;
  card: Card;
  pick: PitchPick;
  onSelect: (pick: PitchPick) => void;
  onEdit: (card: Card) => void;
};

function season_line(p: PitcherRow): string {
  const s = p.stats;
  if (!s) return "No season appearances";
  return `${innings(s)} IP · ${era(s)} ERA · ${s.so} SO`;
}

function holder(card: Card, pick: PitchPick): number | null {
  return pick.kind === "turn" ? (card.rotation[pick.turn] ?? null) : card[pick.role];
}

function same_pick(a: PitchPick, b: PitchPick): boolean {
  return a.kind === "turn" ? b.kind === "turn" && a.turn === b.turn : b.kind === "role" && a.role === b.role;
}

export function PitchingTab({ view, card, pick, onSelect, onEdit }: Props) {
  const pitchers = useMemo(() => pitcher_map(view), [view]);
  const staffed = new Set([...card.rotation, card.closer, card.setup].filter((id): id is number => id !== null));
  const bullpen = view.pitchers.filter((p) => !staffed.has(p.player_id)).sort((a, b) => b.rp - a.rp);
  const starters = card.rotation.map((id) => pitchers.get(id)).filter((p): p is PitcherRow => p !== undefined);
  const relief = [card.closer, card.setup]
    .map((id) => (id === null ? undefined : pitchers.get(id)))
    .filter((p): p is PitcherRow => p !== undefined)
    .concat(bullpen);

  const role_card = (label: string, at: PitchPick, rating: "sp" | "rp") => {
    const id = holder(card, at);
    return (
      <RoleCard
        key={label}
        label={label}
        pitcher={id === null ? undefined : pitchers.get(id)}
        rating={rating}
        selected={same_pick(at, pick)}
        onSelect={() => onSelect(at)}
      />
    );
  };

  return (
    <div className="lineup-body">
      <div className="lineup-main">
        <Tiles columns={2} dense>
          <StatTile
            label="Rotation OVR"
            value={mean_rounded(starters.map((p) => p.sp))}
            rating={mean_rounded(starters.map((p) => p.sp))}
            numeric
          />
          <StatTile
            label="Bullpen OVR"
            value={mean_rounded(relief.map((p) => p.rp))}
            rating={mean_rounded(relief.map((p) => p.rp))}
            numeric
          />
        </Tiles>
        <div className="lineup-split">
          <div className="lineup-staff">
            <Panel label="Weekend rotation">
              <div className="lineup-roles is-three">
                {[0, 1, 2].map((t) => role_card(TURN_DAYS[t] ?? "", { kind: "turn", turn: t }, "sp"))}
              </div>
            </Panel>
            <div className="lineup-roles is-three">
              <Panel label="Midweek">{role_card("Tuesday", { kind: "turn", turn: 3 }, "sp")}</Panel>
              <Panel label="Setup">{role_card("Seventh and eighth", { kind: "role", role: "setup" }, "rp")}</Panel>
              <Panel label="Closer">{role_card("Ninth inning", { kind: "role", role: "closer" }, "rp")}</Panel>
            </div>
          </div>
          <Panel label="Bullpen" count={bullpen.length} className="lineup-bullpen">
            {bullpen.length === 0 ? (
              <p className="lineup-muted">No one in the bullpen</p>
            ) : (
              <table className="lineup-mini">
                <thead>
                  <tr>
                    <th>Pos</th>
                    <th>Pitcher</th>
                    <th className="num" title="OVR in relief">
                      RP
                    </th>
                    <th className="num" title="Stamina">
                      Sta
                    </th>
                  </tr>
                </thead>
                <tbody>
                  {bullpen.map((p) => (
                    <tr key={p.player_id}>
                      <td>
                        <PositionTag pos={p.listed} />
                      </td>
                      <td>
                        <PlayerName name={p.name} id={p.player_id} />
                        {p.stats && <div className="lineup-muted lineup-small">{season_line(p)}</div>}
                      </td>
                      <td className="num">
                        <Rating value={p.rp} />
                      </td>
                      <td className="num">{p.stamina}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            )}
          </Panel>
        </div>
        <ReadinessTable view={view} card={card} />
      </div>
      <PitchDetail view={view} card={card} pick={pick} onEdit={onEdit} />
    </div>
  );
}

function RoleCard({
  label,
  pitcher,
  rating,
  selected,
  onSelect,
}: {
  label: string;
  pitcher: PitcherRow | undefined;
  rating: "sp" | "rp";
  selected: boolean;
  onSelect: () => void;
}) {
  return (
    <button type="button" className="lineup-role" aria-pressed={selected} onClick={onSelect}>
      <span className="eyebrow">{label}</span>
      {pitcher ? (
        <>
          <span className="lineup-role-top">
            <PlayerName name={pitcher.name} />
            <span className="lineup-role-ratings">
              <span className="lineup-muted">{rating.toUpperCase()}</span>
              <Rating value={pitcher[rating]} />
              <span className="lineup-muted">Sta</span>
              <span className="num">{pitcher.stamina}</span>
            </span>
          </span>
          <ReadinessMeter readiness={pitcher.readiness} />
          <span className="lineup-muted lineup-small">{season_line(pitcher)}</span>
        </>
      ) : (
        <span className="lineup-muted">None</span>
      )}
    </button>
  );
}

function PitchDetail({
  view,
  card,
  pick,
  onEdit,
}: {
  view: LineupModel;
  card: Card;
  pick: PitchPick;
  onEdit: (card: Card) => void;
}) {
  const pitchers = pitcher_map(view);
  const id = holder(card, pick);
  const current = id === null ? undefined : pitchers.get(id);
  const label = pick.kind === "turn" ? `${TURN_DAYS[pick.turn] ?? ""} starter` : ROLE_LABEL[pick.role];
  const rating = pick.kind === "turn" ? "sp" : "rp";
  const choices =
    pick.kind === "turn"
      ? view.pitchers.filter((p) => p.player_id !== id).sort((a, b) => b.sp - a.sp)
      : view.pitchers
          .filter((p) => p.player_id !== id && !card.rotation.includes(p.player_id))
          .sort((a, b) => b.rp - a.rp);
  const choose = (player: number) =>
    onEdit(pick.kind === "turn" ? put_in_turn(card, pick.turn, player) : set_role(card, pick.role, player));
  const s = current?.stats;

  return (
    <aside className="lineup-detail" aria-label="Selected role">
      <div className="eyebrow">{label}</div>
      <h2 className="lineup-detail-name">{current ? current.name : `No ${label.toLowerCase()}`}</h2>
      {current && (
        <>
          <div className="lineup-muted">Listed {current.listed}</div>
          <Tiles columns={3} dense>
            <StatTile label="SP" value={current.sp} rating={current.sp} numeric />
            <StatTile label="RP" value={current.rp} rating={current.rp} numeric />
            <StatTile label="Stamina" value={current.stamina} rating={current.stamina} numeric />
          </Tiles>
          <Panel label="Pitching ratings">
            <RatingStrip
              items={(["Stamina", "Fastball", "Offspeed", "Control", "IQ"] as const).map((label, k) => ({
                label,
                value: current.pitching[k],
              }))}
            />
          </Panel>
          <Panel label="Season stats">
            {s ? (
              <Tiles columns={3} dense>
                <StatTile label="IP" value={innings(s)} numeric />
                <StatTile label="ERA" value={era(s)} numeric />
                <StatTile label="SO" value={s.so} numeric />
                <StatTile label="WHIP" value={whip(s)} numeric />
                <StatTile label="BB" value={s.bb} numeric />
                <StatTile label="W–L" value={`${s.w}–${s.l}`} numeric />
                <StatTile label="SV" value={s.sv} numeric />
                <StatTile label="G" value={s.g} numeric />
                <StatTile label="GS" value={s.gs} numeric />
              </Tiles>
            ) : (
              <p className="lineup-muted">No season appearances</p>
            )}
          </Panel>
        </>
      )}
      <Panel
        label={pick.kind === "turn" ? "Starters" : "Relievers"}
        count={choices.length}
        {...(pick.kind === "role" && current
          ? {
              actions: (
                <Button
                  size="sm"
                  onClick={() => onEdit(set_role(card, pick.role, null))}
                >{`No ${ROLE_LABEL[pick.role]}`}</Button>
              ),
            }
          : {})}
      >
        <ul className="lineup-choices">
          {choices.map((p) => (
            <li key={p.player_id}>
              <button type="button" className="lineup-choice" onClick={() => choose(p.player_id)}>
                <span className="lineup-choice-main">
                  <PlayerName name={p.name} />
                  <span className="lineup-muted">
                    {p.listed} · {role_of(card, p.player_id) ?? "Bullpen"} · Sta {p.stamina} · {p.readiness.percent}%
                  </span>
                </span>
                <Rating value={p[rating]} />
                {current && <Diff value={p[rating] - current[rating]} />}
              </button>
            </li>
          ))}
        </ul>
      </Panel>
    </aside>
  );
}

function ReadinessTable({ view, card }: { view: LineupModel; card: Card }) {
  const columns = useMemo<Column<PitcherRow>[]>(
    () => [
      {
        key: "name",
        label: "Pitcher",
        sort: (p) => p.name,
        render: (p) => <PlayerName name={p.name} id={p.player_id} />,
      },
      {
        key: "role",
        label: "Role",
        sort: (p) => role_of(card, p.player_id) ?? "Relief",
        render: (p) => role_of(card, p.player_id) ?? "Relief",
      },
      {
        key: "ready",
        label: "Readiness",
        title: READINESS_TIP,
        sort: (p) => p.readiness.percent,
        render: (p) => <ReadinessMeter readiness={p.readiness} title={READINESS_TIP} />,
      },
      {
        key: "seven",
        label: "7d pitches",
        title: "Pitches in the seven-day workload window",
        align: "right",
        sort: (p) => p.readiness.pitches_7_days,
        render: (p) => p.readiness.pitches_7_days,
      },
      {
        key: "start",
        label: "Start",
        title: "Expected availability as a starter, assuming no further pitching",
        align: "right",
        hide: 2,
        sort: (p) => p.readiness.start_ready_in,
        render: (p) => days_text(p.readiness.start_ready_in),
      },
      {
        key: "relief",
        label: "Relief",
        title: "Expected availability in relief, assuming no further pitching",
        align: "right",
        hide: 2,
        sort: (p) => p.readiness.relief_ready_in,
        render: (p) => days_text(p.readiness.relief_ready_in),
      },
      {
        key: "limit",
        label: "SP / RP limit",
        title: "Pitch limits at this readiness; a struggling pitcher may leave earlier",
        align: "right",
        hide: 1,
        sort: (p) => p.start_limit,
        render: (p) => `${p.start_limit} / ${p.relief_limit}`,
      },
    ],
    [card],
  );
  const head = `${view.next_game_day === null ? "As of" : "Next game"} ${day_label(view.readiness_day)}`;
  return (
    <Panel label="Pitching readiness" hint={head}>
      <DataTable
        columns={columns}
        rows={view.pitchers}
        rowKey={(p) => p.player_id}
        compact
        label="Pitching readiness"
      />
    </Panel>
  );
}
