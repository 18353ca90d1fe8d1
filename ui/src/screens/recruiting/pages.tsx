// The recruiting pages as the game shell shows them: Recruiting (Signing Day
// in week 5) as the recruiting phase's page, and Class Rankings as its
// phase's page and, during development, a page of the navigation.

import { Page } from "../../kit/frame";
import { Empty } from "../../kit/placeholders";
import { ShellHeader, useShell } from "../../context/context";
import { ClassRankingsScreen } from "./class_rankings_screen";
import { RecruitingScreen } from "./recruiting_screen";

const header = (title: string) => <ShellHeader title={title} />;

export function RecruitingPage() {
  const { game, version, gameState, changed, setRecruitingLeft } = useShell();
  if (game.user_program_id === null)
    return (
      <Page>
        <ShellHeader title="Recruiting" />
        <Empty title="Choose a program first" />
      </Page>
    );
  return (
    <RecruitingScreen
      game={game}
      version={version}
      header={header}
      onGameState={gameState}
      onChanged={changed}
      {...(setRecruitingLeft ? { onLeft: setRecruitingLeft } : {})}
    />
  );
}

export function ClassRankingsPage() {
  const { game, version, team } = useShell();
  return (
    <ClassRankingsScreen
      programId={game.user_program_id}
      colors={team?.colors ?? null}
      version={version}
      header={header}
    />
  );
}
