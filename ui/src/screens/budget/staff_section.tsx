// The Staff section of the budget screen: the staff's totals, the staff and
// the market of free coaches, with hiring and releasing on the Budget form
// (the Finances form only reads). The screen holds the budget view and the
// one running action; the section hands it each command's answer.

import { useEffect, useRef, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { BudgetView, StaffBudget, StaffRow } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { Button, ConfirmButton } from "../../kit/buttons";
import { formatMoney } from "../../kit/format";
import { Section } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Empty, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { useToast } from "../../kit/toast";
import { Rating, SignedNumber, StatTile, Tiles } from "../../kit/values";
import { hire_toast, market_shown, open_spots, open_spots_text, release_toast, staff_tiles } from "./staff_rules";
import "./staff.css";

type View = "staff" | "market";

export type StaffSectionProps = {
  view: StaffBudget;
  // The Budget form hires and releases; the Finances form only reads.
  editable: boolean;
  // The budget screen's one running action ("hire-12", "fire-7"), if any.
  busy: string | null;
  onBusy: (key: string | null) => void;
  onError: (text: string | null) => void;
  // A hire's or release's answer, the whole budget view, for the screen to keep.
  onAnswer: (next: BudgetView) => void;
};

function faint_dash() {
  return <span className="tone-faint">—</span>;
}

function columns(kind: View, action: ((row: StaffRow) => ReactNode) | null): Column<StaffRow>[] {
  const cols: Column<StaffRow>[] = [
    {
      key: "coach",
      label: "Coach",
      sort: (r) => r.name,
      render: (r) => (
        <div className="staff-coach">
          <strong>{r.name}</strong>
          <div className="tone-muted">{r.role === "head" ? "Head coach" : "Assistant"}</div>
        </div>
      ),
    },
    {
      key: "rec",
      label: "Rec",
      title: "Recruiting",
      align: "center",
      sort: (r) => r.recruiting,
      render: (r) => <Rating value={r.recruiting} />,
    },
    {
      key: "sco",
      label: "Sco",
      title: "Scouting",
      align: "center",
      sort: (r) => r.scouting,
      render: (r) => <Rating value={r.scouting} />,
    },
    {
      key: "dev",
      label: "Dev",
      title: "Development",
      align: "center",
      sort: (r) => r.development,
      render: (r) => <Rating value={r.development} />,
    },
    {
      key: "pitches",
      label: "Pitches",
      title: "Pitches a week",
      align: "right",
      sort: (r) => r.pitches,
      render: (r) => <span className="num">{r.pitches}</span>,
    },
    {
      key: "scouts",
      label: "Scouts",
      title: "Scoutings a week",
      align: "right",
      sort: (r) => r.scouts,
      render: (r) => <span className="num">{r.scouts}</span>,
    },
    {
      key: "picks",
      label: "Picks",
      title: "Preseason training picks",
      align: "right",
      sort: (r) => r.picks,
      render: (r) => <span className="num">{r.picks}</span>,
    },
    {
      key: "staff-dev",
      label: "Staff Dev",
      title: kind === "market" ? "Staff development rating if hired" : "Staff development rating if released",
      align: "right",
      sort: (r) => r.dev_change,
      render: (r) => (r.dev_change === 0 ? faint_dash() : <SignedNumber value={r.dev_change} />),
    },
    {
      key: "salary",
      label: "Salary",
      align: "right",
      sort: (r) => r.salary,
      render: (r) => (r.salary === 0 ? faint_dash() : <span className="num">{formatMoney(r.salary)}</span>),
    },
  ];
  if (action) cols.push({ key: "action", label: "", width: 190, align: "right", render: action });
  return cols;
}

// The market of free coaches: it loads when it is shown and nothing is held;
// a failure leaves the placeholder until the user switches away and back.
function useMarket(shown: View, onError: (text: string | null) => void) {
  const [market, setMarket] = useState<StaffRow[] | null>(null);
  const [asked, setAsked] = useState(0);
  const report = useRef(onError);
  report.current = onError;

  useEffect(() => {
    if (shown !== "market" || market !== null) return;
    let live = true;
    api.coachMarket().then(
      (rows) => live && setMarket(rows),
      (reason: unknown) => live && report.current(failure_text(reason)),
    );
    return () => {
      live = false;
    };
  }, [shown, market, asked]);

  return {
    market,
    // A hire or a release changes who is free, so the market is asked again.
    forget: () => setMarket(null),
    ask_again: () => setAsked((n) => n + 1),
  };
}

// Hiring and releasing: one action at a time, the answer handed to the
// screen, the market forgotten and a toast naming the coach.
function useStaffActions(
  { onBusy, onError, onAnswer }: Pick<StaffSectionProps, "onBusy" | "onError" | "onAnswer">,
  forget_market: () => void,
) {
  const push = useToast();
  const act = (key: string, run: () => Promise<BudgetView>, toast: (next: StaffBudget) => void) => {
    onError(null);
    onBusy(key);
    run()
      .then(
        (next) => {
          onAnswer(next);
          forget_market();
          toast(next);
        },
        (reason: unknown) => onError(failure_text(reason)),
      )
      .finally(() => onBusy(null));
  };

  const hire = (row: StaffRow) =>
    act(
      `hire-${row.id}`,
      () => api.hireCoach(row.id),
      (next) => {
        const hired = next.staff.find((r) => r.id === row.id) ?? row;
        push(hire_toast(hired));
      },
    );
  const release = (row: StaffRow) =>
    act(
      `fire-${row.id}`,
      () => api.fireCoach(row.id),
      () => push(release_toast(row)),
    );
  return { hire, release };
}

function StaffTiles({ view }: { view: StaffBudget }) {
  return (
    <Tiles columns={5} dense>
      {staff_tiles(view).map((t) => (
        <StatTile
          key={t.label}
          label={t.label}
          value={t.value}
          numeric
          {...(t.sub !== null ? { sub: t.sub } : {})}
          {...(t.rating !== undefined ? { rating: t.rating } : {})}
        />
      ))}
    </Tiles>
  );
}

// The staff with a Release on each assistant, and the open spots below.
function YourStaff({
  view,
  editable,
  busy,
  onRelease,
  onMarket,
}: {
  view: StaffBudget;
  editable: boolean;
  busy: string | null;
  onRelease: (row: StaffRow) => void;
  onMarket: () => void;
}) {
  const spots = open_spots(view);
  const spots_word = open_spots_text(spots);
  const staff_cols = columns(
    "staff",
    editable
      ? (row) =>
          row.role === "assistant" ? (
            <ConfirmButton
              size="sm"
              variant="quiet"
              confirmVariant="danger"
              confirm={`Release ${row.name}`}
              disabled={busy !== null}
              busy={busy === `fire-${row.id}`}
              onConfirm={() => onRelease(row)}
            >
              Release
            </ConfirmButton>
          ) : null
      : null,
  );
  return (
    <>
      <DataTable columns={staff_cols} rows={view.staff} rowKey={(r) => r.id} compact label="Your staff" />
      {spots_word !== null && (
        <div className="staff-spots">
          <span>
            <strong className="num">{spots}</strong> {spots_word}
          </span>
          {editable && (
            <Button size="sm" variant="quiet" onClick={onMarket}>
              Market
            </Button>
          )}
        </div>
      )}
    </>
  );
}

// The free coaches with a Hire on each, refused while the staff is full.
function CoachMarket({
  market,
  editable,
  busy,
  full,
  onHire,
}: {
  market: StaffRow[] | null;
  editable: boolean;
  busy: string | null;
  full: boolean;
  onHire: (row: StaffRow) => void;
}) {
  const market_cols = columns(
    "market",
    editable
      ? (row) => (
          <Button
            size="sm"
            disabled={busy !== null || full}
            busy={busy === `hire-${row.id}`}
            {...(full ? { title: "Staff full" } : {})}
            onClick={() => onHire(row)}
          >
            Hire
          </Button>
        )
      : null,
  );
  if (market === null) return <Skeleton rows={4} />;
  if (market.length === 0) return <Empty title="No free coaches" />;
  return (
    <DataTable
      columns={market_cols}
      rows={market_shown(market)}
      rowKey={(r) => r.id}
      compact
      label="Coach market"
      defaultSort={{ key: "rec", desc: true }}
    />
  );
}

export function StaffSection({ view, editable, busy, onBusy, onError, onAnswer }: StaffSectionProps) {
  const [shown, setShown] = useState<View>("staff");
  const { market, forget, ask_again } = useMarket(shown, onError);
  const { hire, release } = useStaffActions({ onBusy, onError, onAnswer }, forget);

  const switch_to = (next: string) => {
    const v: View = next === "market" ? "market" : "staff";
    if (v === "market" && shown !== "market") ask_again();
    setShown(v);
  };

  return (
    <Section
      label="Staff"
      actions={
        <Segmented
          label="Staff view"
          size="sm"
          value={shown}
          onChange={switch_to}
          options={[
            { value: "staff", label: "Your staff", count: view.staff.length },
            { value: "market", label: "Market" },
          ]}
        />
      }
    >
      <StaffTiles view={view} />
      {shown === "staff" ? (
        <YourStaff
          view={view}
          editable={editable}
          busy={busy}
          onRelease={release}
          onMarket={() => switch_to("market")}
        />
      ) : (
        <CoachMarket market={market} editable={editable} busy={busy} full={open_spots(view) === 0} onHire={hire} />
      )}
    </Section>
  );
}
