// The columns of the National Review's table of every program's season:
// record, runs, conference standing, RPI, finish and prestige. A narrow
// window leaves out the per-game runs and the conference record.

import type { SeasonRow } from "../../api/commands";
import type { Column } from "../../kit/table";
import { SignedNumber } from "../../kit/values";
import { ProgramLink } from "../../parts/page_links";
import { ordinal } from "../../parts/words";
import { finish_label, finish_rank, per_game, prestige_change, record_text, win_share } from "./review_rules";

export function review_columns(wide: boolean): Column<SeasonRow>[] {
  const all: Column<SeasonRow>[] = [
    {
      key: "school",
      label: "School",
      sort: (r) => r.school,
      render: (r) => (
        <span className="nr-cell-school cut" title={r.school}>
          <ProgramLink id={r.program_id}>{r.school}</ProgramLink>
        </span>
      ),
    },
    { key: "conference", label: "Conference", hide: 2, sort: (r) => r.conference, render: (r) => r.conference },
    {
      key: "wl",
      label: "W-L",
      align: "right",
      sort: (r) => win_share(r),
      render: (r) => <span className="num">{record_text(r.w, r.l)}</span>,
    },
    {
      key: "rs",
      label: "RS/G",
      title: "Runs scored per game",
      align: "right",
      hide: 1,
      sort: (r) => r.runs_for / Math.max(1, r.w + r.l),
      render: (r) => <span className="num">{per_game(r.runs_for, r)}</span>,
    },
    {
      key: "ra",
      label: "RA/G",
      title: "Runs allowed per game",
      align: "right",
      hide: 1,
      sort: (r) => r.runs_against / Math.max(1, r.w + r.l),
      render: (r) => <span className="num">{per_game(r.runs_against, r)}</span>,
    },
    {
      key: "diff",
      label: "Run Diff",
      align: "right",
      sort: (r) => r.runs_for - r.runs_against,
      render: (r) => <SignedNumber value={r.runs_for - r.runs_against} />,
    },
    {
      key: "conf",
      label: "Conf W-L",
      align: "right",
      hide: 2,
      sort: (r) => r.conf_w / Math.max(1, r.conf_w + r.conf_l),
      render: (r) => <span className="num">{record_text(r.conf_w, r.conf_l)}</span>,
    },
    {
      key: "confrank",
      label: "Conf Rank",
      align: "right",
      hide: 3,
      sort: (r) => r.conf_rank,
      render: (r) => <span className="num">{ordinal(r.conf_rank)}</span>,
    },
    {
      key: "rpi",
      label: "RPI",
      align: "right",
      sort: (r) => r.rpi_rank ?? 9999,
      render: (r) => <span className="num">{r.rpi_rank ?? "—"}</span>,
    },
    {
      key: "finish",
      label: "Finish",
      sort: (r) => finish_rank(r.finish),
      render: (r) => (
        <span className="nr-cell-finish" title={finish_label(r.finish)}>
          {finish_label(r.finish)}
        </span>
      ),
    },
    {
      key: "prestige",
      label: "Prestige",
      align: "right",
      sort: (r) => r.prestige_after,
      render: (r) => (
        <span className="nr-prestige num">
          <strong>{r.prestige_after}</strong> <SignedNumber value={prestige_change(r)} />
        </span>
      ),
    },
  ];
  const narrow_out = new Set(["rs", "ra", "conf"]);
  return wide ? all : all.filter((c) => !narrow_out.has(c.key));
}
