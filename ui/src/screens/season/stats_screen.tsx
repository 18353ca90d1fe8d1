// The Stats screen: the user's program's season lines, by batting, pitching
// or fielding, in a standard or an advanced cut.

import { api } from "../../api/client";
import { useLoad } from "../../kit/load";
import { Page } from "../../kit/frame";
import { ErrorLine, Skeleton } from "../../kit/placeholders";
import { StatsTables } from "../../parts/team_stats_tables";
import { ShellHeader, useShell } from "../../context/context";

export function StatsScreen() {
  const { version, game } = useShell();
  const program = game.user_program_id;
  const load = useLoad(
    () => (program === null ? Promise.resolve(null) : api.teamStats(program)),
    `${program}:${version}`,
  );
  return (
    <Page className="stats">
      <ShellHeader title="Stats" />
      {load.error && <ErrorLine error={load.error} />}
      {load.loading && <Skeleton rows={12} />}
      {load.data && <StatsTables stats={load.data} />}
    </Page>
  );
}
