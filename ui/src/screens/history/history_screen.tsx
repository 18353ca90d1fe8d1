// The History page: the league's past in one place. Its "History view"
// control switches between the timeline of closed seasons, the league's
// tables, the hometowns, the awards browser and the mountains; they read the
// records index, which the page loads first.

import { api } from "../../api/client";
import type { RecordsMeta } from "../../api/commands";
import { RetryLine, useLoad } from "../../kit/load";
import { Page } from "../../kit/frame";
import { Segmented } from "../../kit/inputs";
import { Skeleton } from "../../kit/placeholders";
import { AwardsBrowser } from "../../parts/awards_browser";
import { LeadersPanel } from "../../parts/leaders_panel";
import { LeagueView, ProgramHistoryPicker } from "../../parts/history_views";
import { HometownsView } from "../../parts/hometowns_view";
import { ShellHeader, useScreenTab, useShell } from "../../context/context";
import { HISTORY_VIEWS, user_conference_id, type HistoryView } from "./history_rules";
import { RushmoreTab } from "./rushmore_tab";
import { TimelineView } from "./timeline_view";
import "./history.css";

export function HistoryPage() {
  const shell = useShell();
  const [view, setView] = useScreenTab<HistoryView>("history", "timeline", (v) =>
    HISTORY_VIEWS.some((o) => o.value === v),
  );
  const meta = useLoad<RecordsMeta>(() => api.recordsMeta(), shell.version);
  const control = (
    <Segmented label="History view" options={HISTORY_VIEWS} value={view} onChange={(v) => setView(v as HistoryView)} />
  );

  let body;
  if (meta.error !== undefined) body = <RetryLine error={meta.error} retry={meta.retry} label="Retry history" />;
  else if (meta.data === undefined) body = <Skeleton rows={10} />;
  else if (view === "timeline") body = <TimelineView meta={meta.data} />;
  else if (view === "league") body = <LeagueView meta={meta.data} />;
  else if (view === "program")
    body = (
      <ProgramHistoryPicker
        meta={meta.data}
        {...(shell.game.user_program_id !== null ? { initial: shell.game.user_program_id } : {})}
      />
    );
  else if (view === "hometowns")
    body = <HometownsView meta={meta.data} userProgramId={shell.game.user_program_id} version={shell.version} />;
  else if (view === "records") body = <LeadersPanel mode="records" />;
  else if (view === "rushmore") body = <RushmoreTab meta={meta.data} />;
  else
    body = (
      <AwardsBrowser
        index={meta.data}
        programId={shell.game.user_program_id}
        conferenceId={user_conference_id(meta.data, shell.team?.conference ?? null)}
      />
    );

  return (
    <Page className="ht-page">
      <ShellHeader title="History" record={false} />
      <div className="ht-controls">{control}</div>
      {body}
    </Page>
  );
}
