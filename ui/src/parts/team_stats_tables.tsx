// The team stats tables: one program's season lines, by batting, pitching
// or fielding, in a standard or an advanced cut.

import { useMemo, useState } from "react";
import type { TeamBattingLine, TeamFieldingRow, TeamPitchingLine, TeamStats } from "../api/commands";
import { Segmented } from "../kit/inputs";
import { Empty } from "../kit/placeholders";
import { DataTable, type Column } from "../kit/table";
import { PositionTag } from "../kit/values";
import { PlayerLink } from "./player_link";
import {
  babip,
  batting_avg,
  era,
  fip,
  fpct,
  innings,
  iso,
  k9,
  k_bb,
  obp,
  per9,
  rate_text,
  share,
  slg,
  tenth,
  whip,
  type Cell,
} from "./stat_rates";
import "./team_stats.css";

type Group = "batting" | "pitching" | "fielding";
type Detail = "standard" | "advanced";
type Named = { player_id: number; name: string; position: string };

function lead<R extends Named>(): Column<R>[] {
  return [
    { key: "pos", label: "Pos", sort: (r) => r.position, render: (r) => <PositionTag pos={r.position} /> },
    {
      key: "name",
      label: "Name",
      sort: (r) => r.name,
      render: (r) => <PlayerLink id={r.player_id}>{r.name}</PlayerLink>,
    },
  ];
}

function count<R>(key: string, label: string, value: (r: R) => number): Column<R> {
  return { key, label, align: "right", sort: value, render: value };
}

function cell<R>(key: string, label: string, value: (r: R) => Cell): Column<R> {
  return { key, label, align: "right", sort: (r) => value(r).sort, render: (r) => value(r).text };
}

function number<R>(key: string, label: string, value: (r: R) => number, show: (v: number) => string): Column<R> {
  return { key, label, align: "right", sort: value, render: (r) => show(value(r)) };
}

const B = {
  g: count<TeamBattingLine>("g", "G", (r) => r.g),
  pa: count<TeamBattingLine>("pa", "PA", (r) => r.pa),
  avg: cell<TeamBattingLine>("avg", "AVG", batting_avg),
  obp: number<TeamBattingLine>("obp", "OBP", obp, rate_text),
  slg: number<TeamBattingLine>("slg", "SLG", slg, rate_text),
  ops: number<TeamBattingLine>("ops", "OPS", (r) => obp(r) + slg(r), rate_text),
  war: number<TeamBattingLine>("war", "WAR", (r) => r.war, tenth),
};

const BATTING: Record<Detail, Column<TeamBattingLine>[]> = {
  standard: [
    ...lead<TeamBattingLine>(),
    B.g,
    B.pa,
    count("ab", "AB", (r) => r.ab),
    count("r", "R", (r) => r.r),
    count("h", "H", (r) => r.h),
    count("2b", "2B", (r) => r.doubles),
    count("3b", "3B", (r) => r.triples),
    count("hr", "HR", (r) => r.hr),
    count("rbi", "RBI", (r) => r.rbi),
    count("bb", "BB", (r) => r.bb),
    count("so", "SO", (r) => r.so),
    count("sb", "SB", (r) => r.sb),
    B.avg,
    B.obp,
    B.slg,
    B.ops,
    B.war,
  ],
  advanced: [
    ...lead<TeamBattingLine>(),
    B.g,
    B.pa,
    B.avg,
    B.obp,
    B.slg,
    B.ops,
    B.war,
    cell("iso", "ISO", iso),
    cell("babip", "BABIP", babip),
    cell("bbp", "BB%", (r) => share(r.bb, r.pa)),
    cell("kp", "K%", (r) => share(r.so, r.pa)),
  ],
};

const P = {
  g: count<TeamPitchingLine>("g", "G", (r) => r.g),
  ip: {
    key: "ip",
    label: "IP",
    align: "right",
    sort: (r: TeamPitchingLine) => r.outs,
    render: (r: TeamPitchingLine) => innings(r.outs),
  } as Column<TeamPitchingLine>,
  era: cell<TeamPitchingLine>("era", "ERA", era),
  whip: cell<TeamPitchingLine>("whip", "WHIP", whip),
  war: number<TeamPitchingLine>("war", "WAR", (r) => r.war, tenth),
};

const PITCHING: Record<Detail, Column<TeamPitchingLine>[]> = {
  standard: [
    ...lead<TeamPitchingLine>(),
    P.g,
    count("gs", "GS", (r) => r.gs),
    count("w", "W", (r) => r.w),
    count("l", "L", (r) => r.l),
    count("sv", "SV", (r) => r.sv),
    P.ip,
    count("h", "H", (r) => r.h),
    count("er", "ER", (r) => r.er),
    count("bb", "BB", (r) => r.bb),
    count("so", "SO", (r) => r.so),
    count("hr", "HR", (r) => r.hr),
    P.era,
    P.whip,
    cell("k9", "K/9", (r) => k9(r, 1)),
    P.war,
  ],
  advanced: [
    ...lead<TeamPitchingLine>(),
    P.g,
    P.ip,
    P.era,
    P.whip,
    P.war,
    cell("fip", "FIP", fip),
    cell("k9", "K/9", (r) => k9(r, 2)),
    cell("bb9", "BB/9", (r) => per9(r.bb, r.outs)),
    cell("hr9", "HR/9", (r) => per9(r.hr, r.outs)),
    cell("kbb", "K/BB", k_bb),
  ],
};

const FIELDING: Column<TeamFieldingRow>[] = [
  ...lead<TeamFieldingRow>(),
  count("g", "G", (r) => r.g),
  { key: "inn", label: "Inn", align: "right", sort: (r) => r.outs, render: (r) => innings(r.outs) },
  count("po", "PO", (r) => r.po),
  count("a", "A", (r) => r.a),
  count("e", "E", (r) => r.e),
  cell("fpct", "FPct", fpct),
  number("oaa", "OAA", (r) => r.oaa, tenth),
  number("rng", "Rng", (r) => r.rng, tenth),
  number("arm", "Arm", (r) => r.arm, tenth),
  {
    key: "frm",
    label: "Frm",
    align: "right",
    sort: (r) => (r.position === "C" ? r.frm : Number.NEGATIVE_INFINITY),
    render: (r) => (r.position === "C" ? tenth(r.frm) : ""),
  },
  number("fld", "Fld", (r) => r.fld, tenth),
];

export function StatsTables({ stats }: { stats: TeamStats }) {
  const [group, setGroup] = useState<Group>("batting");
  const [detail, setDetail] = useState<Detail>("standard");
  const table = useMemo(() => {
    if (group === "batting")
      return (
        <DataTable
          key={`b${detail}`}
          label="Batting"
          columns={BATTING[detail]}
          rows={stats.batting}
          rowKey={(r) => r.player_id}
          defaultSort={{ key: "pa", desc: true }}
        />
      );
    if (group === "pitching")
      return (
        <DataTable
          key={`p${detail}`}
          label="Pitching"
          columns={PITCHING[detail]}
          rows={stats.pitching}
          rowKey={(r) => r.player_id}
          defaultSort={{ key: "ip", desc: true }}
        />
      );
    return (
      <DataTable
        key="f"
        label="Fielding"
        columns={FIELDING}
        rows={stats.fielding}
        rowKey={(r) => `${r.player_id}:${r.position}`}
        defaultSort={{ key: "inn", desc: true }}
      />
    );
  }, [group, detail, stats]);
  if (stats.batting.length === 0) return <Empty title="No games played" />;
  return (
    <>
      <div className="stats-bar">
        <Segmented
          label="Stat group"
          value={group}
          onChange={(v) => setGroup(v as Group)}
          options={[
            { value: "batting", label: "Batting" },
            { value: "pitching", label: "Pitching" },
            { value: "fielding", label: "Fielding" },
          ]}
        />
        {group !== "fielding" && (
          <Segmented
            label="Stat detail"
            value={detail}
            onChange={(v) => setDetail(v as Detail)}
            options={[
              { value: "standard", label: "Standard" },
              { value: "advanced", label: "Advanced" },
            ]}
          />
        )}
      </div>
      <div className="stats-scroll">{table}</div>
    </>
  );
}
