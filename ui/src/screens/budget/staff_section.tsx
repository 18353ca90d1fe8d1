// The coaching staff: what it costs and brings each week, and each coach's
// ratings, yield and weight in the staff's development rating.

import type { BudgetView, StaffRow } from "../../api/commands";
import { formatMoney } from "../../kit/format";
import { Section } from "../../kit/frame";
import { DataTable, type Column } from "../../kit/table";
import { Rating, SignedNumber, StatTile, Tiles } from "../../kit/values";
import { role_text, staff_room, staff_tiles } from "./budget_rules";

const COLUMNS: Column<StaffRow>[] = [
  {
    key: "coach",
    label: "Coach",
    sort: (c) => c.name,
    render: (c) => (
      <span className="name-cell">
        <strong>{c.name}</strong>
        <span className="cell-muted">{role_text(c)}</span>
      </span>
    ),
  },
  { key: "rec", label: "Rec", title: "Recruiting", align: "center", sort: (c) => c.recruiting, render: (c) => <Rating value={c.recruiting} /> },
  { key: "sco", label: "Sco", title: "Scouting", align: "center", sort: (c) => c.scouting, render: (c) => <Rating value={c.scouting} /> },
  { key: "dev", label: "Dev", title: "Development", align: "center", sort: (c) => c.development, render: (c) => <Rating value={c.development} /> },
  { key: "pitches", label: "Pitches", title: "Pitches a week", align: "right", sort: (c) => c.pitches, render: (c) => <span className="num">{c.pitches}</span> },
  { key: "scouts", label: "Scouts", title: "Scoutings a week", align: "right", sort: (c) => c.scouts, render: (c) => <span className="num">{c.scouts}</span> },
  { key: "picks", label: "Picks", title: "Preseason training picks", align: "right", sort: (c) => c.picks, render: (c) => <span className="num">{c.picks}</span> },
  {
    key: "staff_dev",
    label: "Staff Dev",
    title: "Staff development rating if released",
    align: "right",
    sort: (c) => c.dev_change,
    render: (c) => (c.dev_change === 0 ? <span className="cell-muted">—</span> : <SignedNumber value={c.dev_change} />),
  },
  {
    key: "salary",
    label: "Salary",
    align: "right",
    sort: (c) => c.salary,
    render: (c) => (c.salary === 0 ? <span className="cell-muted">—</span> : <span className="num">{formatMoney(c.salary)}</span>),
  },
];

export function StaffSection({ view }: { view: BudgetView }) {
  const tiles = staff_tiles(view);
  const room = staff_room(view.staff);
  return (
    <Section label="Staff" count={view.staff.length}>
      <Tiles columns={5}>
        <StatTile label="Payroll" value={tiles.payroll.value} sub={tiles.payroll.sub} numeric />
        <StatTile label="Development" value={view.staff_development} rating={view.staff_development} numeric />
        <StatTile label="Pitches a week" value={tiles.pitches.value} sub={tiles.pitches.sub} numeric />
        <StatTile label="Scouting a week" value={tiles.scouting.value} sub={tiles.scouting.sub} numeric />
        <StatTile label="Training picks" value={tiles.picks.value} sub={tiles.picks.sub} numeric />
      </Tiles>
      <div className="budget-table">
        <DataTable label="Your staff" columns={COLUMNS} rows={view.staff} rowKey={(c) => c.id} compact />
      </div>
      {room.open && <div className="budget-note">{room.open}</div>}
    </Section>
  );
}
