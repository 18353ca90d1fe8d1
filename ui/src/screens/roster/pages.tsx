// The roster screens as the game shell shows them: the user's program, the
// shell's version to reload on, its header with the phase actions, and the
// shell told when a position change or a cut alters the save.

import { Page } from "../../kit/frame";
import { Empty } from "../../kit/placeholders";
import { LeadersPanel } from "../../parts/leaders_panel";
import { ShellHeader, useShell } from "../../context/context";
import { PositionsScreen } from "./positions_screen";
import { RatingsPanel } from "./ratings_panel";
import { RosterScreen } from "./roster_screen";
import { TurnoverScreen } from "./turnover_screen";

const shell_header = (title: string) => <ShellHeader title={title} />;

function NoProgram({ title }: { title: string }) {
  return (
    <Page>
      <ShellHeader title={title} />
      <Empty title="Choose a program first" />
    </Page>
  );
}

export function RosterPage() {
  const { game, version, prestigeRank } = useShell();
  if (game.user_program_id === null) return <NoProgram title="Roster" />;
  return (
    <RosterScreen
      programId={game.user_program_id}
      version={version}
      prestigeRank={prestigeRank}
      header={shell_header}
    />
  );
}

export function PositionsPage() {
  const { game, version, changed } = useShell();
  if (game.user_program_id === null) return <NoProgram title="Positions" />;
  return (
    <PositionsScreen programId={game.user_program_id} version={version} header={shell_header} onChanged={changed} />
  );
}

// The roster turnover's phase page.
export function DeparturesPage() {
  const { game, version, changed, setDeparturesBusy } = useShell();
  if (game.user_program_id === null) return <NoProgram title="Departing Players" />;
  return (
    <TurnoverScreen
      view="departing"
      programId={game.user_program_id}
      version={version}
      header={shell_header}
      onChanged={changed}
      setBusy={setDeparturesBusy}
    />
  );
}

export function CutsPage() {
  const { game, version, changed, setDeparturesBusy } = useShell();
  if (game.user_program_id === null) return <NoProgram title="Cut Players" />;
  return (
    <TurnoverScreen
      view="cuts"
      programId={game.user_program_id}
      version={version}
      header={shell_header}
      onChanged={changed}
      setBusy={setDeparturesBusy}
    />
  );
}

// The league's leaderboards; its "Ratings" group is the ratings list here.
export function LeaderboardsPage() {
  const { version, openProgram } = useShell();
  return (
    <Page>
      <ShellHeader title="Leaderboards" />
      <LeadersPanel
        mode="leaderboards"
        ratings={(scope, userProgramId) => (
          <RatingsPanel scope={scope} userProgramId={userProgramId} version={version} onOpenProgram={openProgram} />
        )}
      />
    </Page>
  );
}
