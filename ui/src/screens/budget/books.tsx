// The books: the year's four tiles, the seasons' chart and the year's lines
// against the year before.

import { useState } from "react";
import type { Books, BudgetView } from "../../api/commands";
import { StackChart, TrendChart, type StackPoint } from "../../kit/charts";
import { Section } from "../../kit/frame";
import { formatMoney, formatMoneyTick } from "../../kit/format";
import { Segmented } from "../../kit/inputs";
import { DataTable, type Column } from "../../kit/table";
import { SignedNumber, StatTile, Tiles } from "../../kit/values";
import {
  INCOME_LINES,
  REVENUE_PARTS,
  axis_ticks,
  chart_top,
  cost_parts,
  fixed_cost_lines,
  grant_line,
  mirrored_ticks,
  net_note,
  season_label,
} from "./budget_rules";

const signed_money = (v: number) => formatMoney(v, true);

export function BooksTiles({ view, reservesSub }: { view: BudgetView; reservesSub: string | undefined }) {
  const { current, previous } = view;
  if (!current) {
    return (
      <Tiles columns={4}>
        <StatTile
          label="Reserves"
          value={formatMoney(view.reserves)}
          sub="First books close after the season"
          numeric
        />
      </Tiles>
    );
  }
  const change = (f: (b: Books) => number, invert = false) =>
    previous ? <SignedNumber value={f(current) - f(previous)} asMoney invert={invert} /> : undefined;
  const net = current.net_profit;
  return (
    <Tiles columns={4}>
      <StatTile
        label="Net profit"
        value={signed_money(net)}
        tone={net >= 0 ? "good" : "bad"}
        sub={change((b) => b.net_profit)}
        numeric
      />
      <StatTile label="Revenue" value={formatMoney(current.revenue)} sub={change((b) => b.revenue)} numeric />
      <StatTile
        label="Fixed costs"
        value={formatMoney(current.fixed_costs)}
        sub={change((b) => b.fixed_costs, true)}
        numeric
      />
      <StatTile label="Reserves" value={formatMoney(view.reserves)} sub={reservesSub} numeric />
    </Tiles>
  );
}

const REVENUE_COLOURS = ["var(--series-1)", "var(--series-2)", "var(--series-3)", "var(--series-neutral)"];
const COST_COLOURS = [
  "var(--cost-1)",
  "var(--cost-2)",
  "var(--cost-3)",
  "var(--cost-4)",
  "var(--cost-5)",
  "var(--cost-6)",
];

export function SeasonsChart({ view }: { view: BudgetView }) {
  const [mode, setMode] = useState("money");
  const switcher = (
    <Segmented
      label="Chart"
      size="sm"
      value={mode}
      onChange={setMode}
      options={[
        { value: "money", label: "Revenue and costs" },
        { value: "reserves", label: "Reserves" },
      ]}
    />
  );
  return (
    <Section label="By season" actions={switcher}>
      <div className="budget-chart">
        {mode === "money" ? <MoneyChart view={view} /> : <ReservesChart view={view} />}
      </div>
    </Section>
  );
}

function MoneyChart({ view }: { view: BudgetView }) {
  const history = view.history;
  const costs = cost_parts(history);
  const points: StackPoint[] = history.map((entry) => ({
    label: season_label(entry.year),
    parts: REVENUE_PARTS.map(([, f]) => f(entry)),
    negatives: costs.map(([, key]) => entry[key]),
    rows: [
      ["Net profit", entry.net_profit, signed_money],
      ["Reserves after", entry.reserves],
    ],
  }));
  return (
    <StackChart
      name="Revenue"
      negativeName="Fixed costs"
      series={REVENUE_PARTS.map(([name], i) => ({ name, color: REVENUE_COLOURS[i] as string }))}
      negatives={costs.map(([name], i) => ({ name, color: COST_COLOURS[i] as string }))}
      points={points}
      ticks={mirrored_ticks(chart_top(history))}
      format={formatMoney}
      tickFormat={formatMoneyTick}
    />
  );
}

function ReservesChart({ view }: { view: BudgetView }) {
  const history = view.history;
  const values = history.map((e) => e.reserves);
  const ticks = axis_ticks(Math.max(0, ...values));
  const low = Math.min(0, ...values);
  const top = ticks[ticks.length - 1] as number;
  return (
    <TrendChart
      name="Reserves"
      points={history.map((e) => ({ label: season_label(e.year), value: e.reserves, note: net_note(e) }))}
      domain={[low, top]}
      ticks={ticks}
      height={240}
      format={formatMoney}
      tickFormat={formatMoneyTick}
    />
  );
}

type LineRow = { key: keyof Books; name: string };

function LinesTable({
  label,
  lines,
  current,
  previous,
  invert,
  foot,
}: {
  label: string;
  lines: ReadonlyArray<readonly [keyof Books, string]>;
  current: Books;
  previous: Books | null;
  invert: boolean;
  foot?: string | null;
}) {
  const columns: Column<LineRow>[] = [
    { key: "name", label, render: (r) => r.name },
    {
      key: "year",
      label: String(current.year),
      align: "right",
      render: (r) => <span className="num">{formatMoney(current[r.key])}</span>,
    },
  ];
  if (previous)
    columns.push({
      key: "change",
      label: "Change",
      align: "right",
      render: (r) => <SignedNumber value={current[r.key] - previous[r.key]} asMoney invert={invert} />,
    });
  return (
    <div className="budget-lines">
      <DataTable
        label={label}
        columns={columns}
        rows={lines.map(([key, name]) => ({ key, name }))}
        rowKey={(r) => r.key}
        compact
      />
      {foot && <div className="budget-note">{foot}</div>}
    </div>
  );
}

export function BooksTables({ view }: { view: BudgetView }) {
  const { current, previous } = view;
  if (!current) return null;
  return (
    <div className="budget-tables">
      <LinesTable
        label="Revenue"
        lines={INCOME_LINES}
        current={current}
        previous={previous}
        invert={false}
        foot={grant_line(view.grant)}
      />
      <LinesTable
        label="Fixed costs"
        lines={fixed_cost_lines(current, previous)}
        current={current}
        previous={previous}
        invert
      />
    </div>
  );
}
