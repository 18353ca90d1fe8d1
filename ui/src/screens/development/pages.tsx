// The Development screen as the game shell shows it: the user's program,
// the shell's version and its header with the phase action.

import { Page } from "../../kit/frame";
import { Empty } from "../../kit/placeholders";
import { ShellHeader, useShell } from "../../context/context";
import { DevelopmentScreen } from "./development_screen";

export function DevelopmentPage() {
  const { game, version } = useShell();
  if (game.user_program_id === null)
    return (
      <Page>
        <ShellHeader title="Development" />
        <Empty title="Choose a program first" />
      </Page>
    );
  return (
    <DevelopmentScreen
      programId={game.user_program_id}
      version={version}
      header={(title) => <ShellHeader title={title} />}
    />
  );
}
