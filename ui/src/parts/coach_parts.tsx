// A coach's career as the Career page and the coach profile both draw it:
// the toned labels, the verdict and change chips, the stops table, and the
// coach link with the provider that keeps the open profile. The words and
// sums live in coach_rules.

import { createContext, useContext, useMemo, type ReactNode } from "react";
import type { CareerSeason, CoachStop, Finish } from "../api/commands";
import { DataTable, type Column } from "../kit/table";
import { rename } from "../naming/naming";
import { ProgramLink } from "./page_links";
import {
  change_tone,
  ending_label,
  finish_label,
  signed_whole,
  stop_years,
  verdict_chip,
  win_pct,
  type Label,
} from "./coach_rules";
import "./coach.css";

export function LabelText({ label, className }: { label: Label; className?: string }) {
  const tone = label.tone ? `tone-${label.tone}` : "";
  const cls = [tone, className ?? ""].filter(Boolean).join(" ");
  return <span className={cls || undefined}>{label.text}</span>;
}

export function VerdictChip({ season }: { season: Pick<CareerSeason, "verdict" | "grade" | "fired"> }) {
  return <LabelText label={verdict_chip(season)} className="verdict-chip num" />;
}

export function FinishText({ finish }: { finish: Finish }) {
  return <LabelText label={finish_label(finish)} />;
}

// A whole-number change: "+3" good, "−2" bad, "0" muted.
export function ChangeChip({ value }: { value: number }) {
  return <LabelText label={{ text: signed_whole(value), tone: change_tone(value) }} className="change-chip num" />;
}

export function prestige_cell(stop: Pick<CoachStop, "prestige_start" | "prestige_end">): ReactNode {
  return (
    <span className="num">
      {stop.prestige_start} → {stop.prestige_end} <ChangeChip value={stop.prestige_end - stop.prestige_start} />
    </span>
  );
}

function stop_columns(): Column<CoachStop>[] {
  return [
    {
      key: "school",
      label: "School",
      className: "name-wraps",
      render: (s) => (
        <strong>
          <ProgramLink id={s.program_id}>{s.school}</ProgramLink>
        </strong>
      ),
    },
    { key: "years", label: "Years", render: (s) => <span className="num">{stop_years(s)}</span> },
    { key: "wl", label: "W-L", align: "right", render: (s) => <span className="num">{`${s.w}-${s.l}`}</span> },
    {
      key: "pct",
      label: "Pct",
      align: "right",
      render: (s) => <span className="num tone-muted">{win_pct(s.w, s.l)}</span>,
    },
    {
      key: "ncaa",
      label: rename("NCAA"),
      title: rename("NCAA Tournament appearances"),
      align: "right",
      className: "wraps",
      render: (s) => <span className="num">{s.tournaments}</span>,
    },
    {
      key: "omaha",
      label: rename("Omaha"),
      align: "right",
      className: "wraps",
      render: (s) => <span className="num">{s.omaha}</span>,
    },
    {
      key: "titles",
      label: "Titles",
      align: "right",
      render: (s) => <span className={s.titles > 0 ? "num tone-good" : "num"}>{s.titles}</span>,
    },
    { key: "prestige", label: "Prestige", align: "right", render: prestige_cell },
    { key: "ended", label: "Ended", render: (s) => <LabelText label={ending_label(s.ended)} /> },
  ];
}

// Newest first, as the back end gives them; not sortable.
export function StopsTable({ stops }: { stops: readonly CoachStop[] }) {
  const columns = useMemo(stop_columns, []);
  return (
    <DataTable columns={columns} rows={stops} rowKey={(s) => `${s.program_id}:${s.first}`} compact label="Stops" />
  );
}

// ---- Coach links and the open profile ------------------------------------

export type CoachProfiles = { open: (coachId: number) => void };
export const CoachProfileContext = createContext<CoachProfiles | null>(null);

// A coach's name that opens his profile; outside the shell, plain text.
export function CoachLink({ id, children, className }: { id: number; children: ReactNode; className?: string }) {
  const profiles = useContext(CoachProfileContext);
  if (!profiles) return <span className={className}>{children}</span>;
  return (
    <button
      type="button"
      className={className ? `link-button coach-link ${className}` : "link-button coach-link"}
      onClick={(event) => {
        // Whatever lies under the name keeps its own click.
        event.stopPropagation();
        profiles.open(id);
      }}
    >
      {children}
    </button>
  );
}
