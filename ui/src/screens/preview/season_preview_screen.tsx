// The preseason's own page: the user's team sized up before Opening Day, on
// one scrolling page that links on to the lineup, players, programs and the
// conference.

import { useMemo, useRef, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type {
  ConferenceProjectionRow,
  PreviewBreakout,
  PreviewNewcomer,
  PreviewPlayer,
  PreviewSlot,
  PreviewUnit,
  Rules,
  ScheduleSeries,
  SeasonPreview,
} from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { Button } from "../../kit/buttons";
import { Page, Section } from "../../kit/frame";
import { Empty, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { PositionTag, Rating, StatTile, Stars, Tiles } from "../../kit/values";
import { rename } from "../../naming/naming";
import { MandateWidget } from "../../parts/career_parts";
import { ConferenceLink, ProgramLink, useConferencePages } from "../../parts/page_links";
import { PlayerLink } from "../../parts/player_link";
import { useLatest } from "../../parts/use_latest";
import { ordinal } from "../../parts/words";
import { ShellHeader, useShell } from "../../context/context";
import {
  at_least_chance,
  curve_points,
  DEFAULT_BRACKET,
  is_favourite,
  last_season_line,
  odds_lines,
  odds_text,
  poll_text,
  record_text,
  returning_line,
  series_days,
  series_expected,
  unit_change,
  win_range,
  type WinRange,
} from "./season_preview_rules";
import "./season_preview.css";

function Odds({ chance }: { chance: number }) {
  const text = odds_text(chance);
  const look = text === "OTB" ? " is-off" : is_favourite(chance) ? " is-favourite" : "";
  return <span className={`sp-odds num${look}`}>{text}</span>;
}

function Hero({ p }: { p: SeasonPreview }) {
  return (
    <section className="sp-hero" aria-label="Preseason poll">
      <div className="sp-hero-poll">
        <div className="eyebrow">Preseason poll</div>
        <div className="sp-poll num">{poll_text(p.poll_rank)}</div>
        <div className="sp-picked">
          Picked {ordinal(p.conf_poll_rank)} of {p.conf_size} in the{" "}
          <ConferenceLink conference={p.conference}>{p.conference}</ConferenceLink>
        </div>
      </div>
      <div className="sp-outlook">
        {p.outlook.map((s) => (
          <p key={s}>{s}</p>
        ))}
      </div>
    </section>
  );
}

function HeadTiles({ p }: { p: SeasonPreview }) {
  const pr = p.projection;
  return (
    <Tiles columns={4}>
      <StatTile
        label="Projected"
        value={record_text(pr.wins, pr.losses)}
        numeric
        sub={`${record_text(pr.conf_wins, pr.conf_losses)} in conference`}
      />
      <StatTile
        label="Power"
        value={p.power.toFixed(1)}
        numeric
        rating={p.power}
        sub={`${ordinal(p.power_rank)} nationally`}
      />
      <StatTile
        label="Last regular season"
        value={p.last_regular === null ? "—" : `${p.last_regular[0]}-${p.last_regular[1]}`}
        numeric
        sub={last_season_line(p) || "\u00a0"}
      />
      <StatTile
        label="Schedule"
        value={ordinal(p.sos_rank)}
        numeric
        sub={`${p.home_games} home · ${p.away_games} away`}
      />
    </Tiles>
  );
}

function OddsPanel({ p, rules }: { p: SeasonPreview; rules: Pick<Rules, "field" | "conference_tournaments"> }) {
  return (
    <Section label="Odds">
      <dl className="sp-odds-list">
        {odds_lines(p.projection, rules).map((line) => (
          <div key={line.key} className="sp-odds-row" title={line.title}>
            <dt>{line.label}</dt>
            <dd>
              <Odds chance={line.chance} />
            </dd>
          </div>
        ))}
      </dl>
    </Section>
  );
}

const CHART = { width: 420, height: 150, pad: 8 };

function WinCurve({ range }: { range: WinRange }) {
  const [hover, setHover] = useState<number | null>(null);
  const svg = useRef<SVGSVGElement>(null);
  const span = Math.max(1, range.high - range.low);
  const x = (n: number) => CHART.pad + ((n - range.low) / span) * (CHART.width - 2 * CHART.pad);
  const y = (v: number) => CHART.height - 4 - v * (CHART.height - 16);
  const points = useMemo(() => curve_points(range), [range]);
  const line = points.map((pt, i) => `${i === 0 ? "M" : "L"}${x(pt.x).toFixed(1)},${y(pt.y).toFixed(1)}`).join(" ");
  const band = points.filter((pt) => pt.x >= range.likelyLow && pt.x <= range.likelyHigh);
  const area =
    band.length > 1
      ? `M${x(band[0]!.x).toFixed(1)},${y(0)} ` +
        band.map((pt) => `L${x(pt.x).toFixed(1)},${y(pt.y).toFixed(1)}`).join(" ") +
        ` L${x(band[band.length - 1]!.x).toFixed(1)},${y(0)} Z`
      : "";

  const pick = (clientX: number) => {
    const box = svg.current?.getBoundingClientRect();
    if (!box || box.width === 0) return;
    const share = ((clientX - box.left) / box.width) * CHART.width;
    const n = Math.round(range.low + ((share - CHART.pad) / (CHART.width - 2 * CHART.pad)) * span);
    setHover(Math.min(range.high, Math.max(range.low, n)));
  };

  const label = `Projected ${Math.round(range.mean)} wins, likely ${range.likelyLow} to ${range.likelyHigh}`;
  return (
    <div className="sp-curve">
      <div className="sp-curve-head">
        {hover === null ? (
          <>
            <span className="sp-curve-big num">{Math.round(range.mean)} wins</span>
            <span className="muted">
              projected · likely {range.likelyLow}–{range.likelyHigh}
            </span>
          </>
        ) : (
          <>
            <span className="sp-curve-big num">{hover}+ wins</span>
            <Odds chance={at_least_chance(hover, range)} />
          </>
        )}
      </div>
      <svg
        ref={svg}
        className="sp-curve-chart"
        viewBox={`0 0 ${CHART.width} ${CHART.height}`}
        preserveAspectRatio="none"
        role="img"
        aria-label={label}
        onMouseMove={(e) => pick(e.clientX)}
        onMouseLeave={() => setHover(null)}
      >
        {area && <path className="sp-curve-band" d={area} />}
        <path className="sp-curve-line" d={line} />
        <line className="sp-curve-mean" x1={x(range.mean)} x2={x(range.mean)} y1={y(0)} y2={y(1.05)} />
        {range.last !== null && range.last >= range.low && range.last <= range.high && (
          <line className="sp-curve-last" x1={x(range.last)} x2={x(range.last)} y1={y(0)} y2={y(1.05)} />
        )}
        {hover !== null && <line className="sp-curve-hover" x1={x(hover)} x2={x(hover)} y1={y(0)} y2={y(1.05)} />}
      </svg>
      <div className="sp-curve-foot">
        <span className="num">{range.low}</span>
        <span className="sp-curve-key">
          <span className="sp-key-projection">Projection</span>
          {range.last !== null && <span className="sp-key-last">Last season ({range.last})</span>}
        </span>
        <span className="num">{range.high}</span>
      </div>
    </div>
  );
}

function UnitsPanel({ p }: { p: SeasonPreview }) {
  return (
    <Section label="Units">
      <div className="sp-units">
        {p.units.map((u: PreviewUnit) => {
          const change = unit_change(u.value, u.last);
          return (
            <div key={u.label} className="sp-unit" role="group" aria-label={u.label}>
              <div className="sp-unit-label">{u.label}</div>
              <Rating value={u.value} size="lg" />
              <div className="sp-unit-lines">
                <div>{ordinal(u.national)} nationally</div>
                <div>
                  {ordinal(u.conference)} in <ConferenceLink conference={p.conference}>{p.conference}</ConferenceLink>
                </div>
                {change && <div className={`tone-${change.tone}`}>{change.text}</div>}
              </div>
            </div>
          );
        })}
      </div>
    </Section>
  );
}

function Name({ id, name }: { id: number; name: string }) {
  return <PlayerLink id={id}>{name}</PlayerLink>;
}

const SLOT_COLUMNS: Column<PreviewSlot>[] = [
  { key: "slot", label: "", width: 44, render: (s) => <span className="cell-muted">{s.slot}</span> },
  { key: "pos", label: "Pos", width: 48, render: (s) => <PositionTag pos={s.player.position} /> },
  {
    key: "name",
    label: "Player",
    render: (s) => (
      <div className="name-cell">
        <Name id={s.player.id} name={s.player.name} />
        <span className="name-sub" title={s.player.line}>
          {s.player.class} · {s.player.line}
        </span>
      </div>
    ),
  },
  {
    key: "ovr",
    label: "Ovr",
    title: "Overall at the position he plays here",
    width: 48,
    align: "right",
    render: (s) => <Rating value={s.player.ovr} />,
  },
];

function SlotPanel({ label, slots, onEdit }: { label: string; slots: PreviewSlot[]; onEdit: () => void }) {
  return (
    <Section
      label={label}
      actions={
        <Button variant="quiet" size="sm" onClick={onEdit}>
          Edit
        </Button>
      }
    >
      <DataTable columns={SLOT_COLUMNS} rows={slots} rowKey={(s) => s.slot} compact label={label} />
    </Section>
  );
}

function PlayerRow({
  position,
  id,
  name,
  children,
  ovr,
}: {
  position: string;
  id: number;
  name: string;
  children?: ReactNode;
  ovr: ReactNode;
}) {
  return (
    <li className="sp-player">
      <PositionTag pos={position} />
      <span className="sp-player-name">
        <Name id={id} name={name} />
      </span>
      <span className="sp-player-mid">{children}</span>
      <span className="sp-player-ovr">{ovr}</span>
    </li>
  );
}

function Departures({ list }: { list: PreviewPlayer[] }) {
  return (
    <Section label="Departures" count={list.length}>
      {list.length === 0 ? (
        <p className="sp-empty">No one from last season's roster left.</p>
      ) : (
        <ul className="sp-players">
          {list.slice(0, 6).map((d) => (
            <PlayerRow key={d.id} position={d.position} id={d.id} name={d.name} ovr={<Rating value={d.ovr} />}>
              <span className="cell-muted">{d.class}</span>{" "}
              <span className="num" title={d.line}>
                {d.war === null ? "" : `${d.war.toFixed(1)} WAR`}
              </span>
            </PlayerRow>
          ))}
        </ul>
      )}
    </Section>
  );
}

function Newcomers({ list }: { list: PreviewNewcomer[] }) {
  return (
    <Section label="Newcomers" count={list.length}>
      {list.length === 0 ? (
        <p className="sp-empty">No freshmen</p>
      ) : (
        <ul className="sp-players">
          {list.slice(0, 6).map((n) => (
            <PlayerRow key={n.id} position={n.position} id={n.id} name={n.name} ovr={<Rating value={n.ovr} />}>
              {n.stars ? <Stars count={n.stars} /> : <span className="cell-muted">Walk-on</span>}
            </PlayerRow>
          ))}
        </ul>
      )}
    </Section>
  );
}

function Risers({ p }: { p: SeasonPreview }) {
  return (
    <Section label="Offseason risers">
      {p.breakouts.length === 0 ? (
        <p className="sp-empty">No gains recorded</p>
      ) : (
        <ul className="sp-players">
          {p.breakouts.map((b: PreviewBreakout) => (
            <PlayerRow key={b.id} position={b.position} id={b.id} name={b.name} ovr={<Rating value={b.after} />}>
              <span className="num" title="Overall at his listed position, before and after the offseason">
                {b.before} → <span className="tone-good">+{b.after - b.before}</span>
              </span>
            </PlayerRow>
          ))}
        </ul>
      )}
      {p.breakouts.length > 0 && (
        <div className="sp-foot muted">
          Overall at each player's listed position; the lineup rates him where he plays.
        </div>
      )}
      <div className="sp-foot muted">{returning_line(p)}</div>
    </Section>
  );
}

function ConferenceOutlook({ p, user }: { p: SeasonPreview; user: string }) {
  const pages = useConferencePages();
  const columns: Column<ConferenceProjectionRow>[] = [
    {
      key: "n",
      label: "#",
      width: 32,
      render: (r) => <span className="cell-muted num">{p.conference_table.indexOf(r) + 1}</span>,
    },
    {
      key: "team",
      label: "Team",
      render: (r) => (
        <>
          {r.poll_rank !== null && r.poll_rank <= 25 && <span className="sp-rank num">{r.poll_rank}</span>}
          <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
        </>
      ),
    },
    {
      key: "pwr",
      label: "Pwr",
      title: "Power: projected team strength",
      width: 52,
      align: "right",
      render: (r) => <Rating value={r.power} />,
    },
    {
      key: "conf",
      label: "Conf",
      title: "Projected conference record",
      width: 64,
      align: "right",
      render: (r) => <span className="num">{record_text(r.conf_wins, r.conf_losses)}</span>,
    },
    {
      key: "overall",
      label: "Overall",
      title: "Projected overall record",
      width: 72,
      align: "right",
      render: (r) => <span className="num">{record_text(r.wins, r.losses)}</span>,
    },
    {
      key: "title",
      label: "Title",
      title: "Won or shared the regular-season title",
      width: 72,
      align: "right",
      render: (r) => <Odds chance={r.conf_title} />,
    },
    {
      key: "ncaa",
      label: rename("NCAA"),
      title: rename("Made the NCAA field"),
      width: 72,
      align: "right",
      render: (r) => <Odds chance={r.field} />,
    },
  ];
  return (
    <Section
      label={`${p.conference} outlook`}
      actions={pages ? <ConferenceLink conference={p.conference}>Conference page</ConferenceLink> : undefined}
    >
      <DataTable
        columns={columns}
        rows={p.conference_table}
        rowKey={(r) => r.program_id}
        compact
        label={`${p.conference} outlook`}
        rowClass={(r) => (r.school === user ? "sp-is-user" : undefined)}
      />
    </Section>
  );
}

function WinBar({ chance }: { chance: number }) {
  return (
    <span className="sp-winbar">
      <span className="sp-winbar-track">
        <span className="sp-winbar-fill" style={{ width: `${Math.round(chance * 100)}%` }} />
      </span>
      <span className="num">{Math.round(chance * 100)}%</span>
    </span>
  );
}

const SCHEDULE_COLUMNS: Column<ScheduleSeries>[] = [
  { key: "wk", label: "Wk", width: 40, render: (s) => <span className="num">{s.week}</span> },
  { key: "days", label: "Days", width: 84, render: (s) => series_days(s.days) },
  {
    key: "opp",
    label: "Opponent",
    render: (s) => (
      <span className="sp-opponent">
        <span className="cell-muted">{s.home ? "vs" : "at"}</span>
        {s.poll_rank !== null && s.poll_rank <= 25 && <span className="sp-rank num">{s.poll_rank}</span>}
        <ProgramLink id={s.opponent_id}>{s.opponent}</ProgramLink>
        {s.conference && <span className="sp-conf-mark">Conf</span>}
      </span>
    ),
  },
  {
    key: "pwr",
    label: "Pwr",
    title: "Opponent's power",
    width: 52,
    align: "right",
    render: (s) => <Rating value={s.power} />,
  },
  {
    key: "chance",
    label: "Win chance",
    title: "Your chance in each game",
    width: 140,
    render: (s) => <WinBar chance={s.win_prob} />,
  },
  {
    key: "exp",
    label: "Exp W",
    title: "Expected wins in the series",
    width: 72,
    align: "right",
    render: (s) => <span className="num">{series_expected(s)}</span>,
  },
];

function SchedulePanel({ p }: { p: SeasonPreview }) {
  return (
    <Section label="Schedule" actions={<span className="muted">{p.ranked_series} vs ranked teams</span>}>
      {p.schedule.length === 0 ? (
        <Empty title="No schedule" />
      ) : (
        <DataTable
          columns={SCHEDULE_COLUMNS}
          rows={p.schedule}
          rowKey={(s) => `${s.week}:${s.days.join()}:${s.opponent_id}`}
          compact
          label="Schedule"
        />
      )}
    </Section>
  );
}

export function SeasonPreviewBody({
  p,
  rules,
  onEdit,
  mandate,
}: {
  p: SeasonPreview;
  rules: Pick<Rules, "field" | "conference_tournaments">;
  onEdit: () => void;
  mandate?: ReactNode;
}) {
  const range = useMemo(() => win_range(p.projection.wins, p.projection.win_counts, p.last_regular?.[0] ?? null), [p]);
  return (
    <div className="sp-body">
      <Hero p={p} />
      {mandate}
      <HeadTiles p={p} />
      <div className="sp-pair">
        <OddsPanel p={p} rules={rules} />
        <Section label="Win total">
          <WinCurve range={range} />
        </Section>
      </div>
      <UnitsPanel p={p} />
      <div className="sp-pair">
        <SlotPanel label="Opening Day lineup" slots={p.lineup} onEdit={onEdit} />
        <SlotPanel label="Pitching staff" slots={p.staff} onEdit={onEdit} />
      </div>
      <div className="sp-three">
        <Departures list={p.departures} />
        <Newcomers list={p.newcomers} />
        <Risers p={p} />
      </div>
      <ConferenceOutlook p={p} user={p.school} />
      <SchedulePanel p={p} />
    </div>
  );
}

export function SeasonPreviewScreen() {
  const shell = useShell();
  const load = useLoad(() => api.seasonPreview(), shell.version);
  const rulesLoad = useLoad(() => api.leagueRules().catch(() => null), shell.version);
  const preview = useLatest(load.data);
  const rules = useLatest(rulesLoad.data ?? undefined) ?? DEFAULT_BRACKET;
  return (
    <Page className="sp-page">
      <ShellHeader title="Season Preview" />
      {load.error !== undefined && <RetryLine error={load.error} retry={load.retry} />}
      {preview === undefined ? (
        load.error === undefined && <Skeleton rows={12} />
      ) : (
        <SeasonPreviewBody
          p={preview}
          rules={rules}
          onEdit={() => shell.go("lineup")}
          mandate={<MandateWidget version={shell.version} />}
        />
      )}
    </Page>
  );
}
