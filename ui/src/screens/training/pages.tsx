// The Training screen as the game shell shows it: the user's program, the
// shell's version, its header, and the shell told when a pick changes the
// roster and the badge.

import { Page } from "../../kit/frame";
import { Empty } from "../../kit/placeholders";
import { ShellHeader, useShell } from "../../context/context";
import { TrainingScreen } from "./training_screen";

export function TrainingPage() {
  const { game, version, changed } = useShell();
  if (game.user_program_id === null)
    return (
      <Page>
        <ShellHeader title="Training" />
        <Empty title="Choose a program first" />
      </Page>
    );
  return (
    <TrainingScreen
      programId={game.user_program_id}
      version={version}
      header={(title, lead) => <ShellHeader title={title} lead={lead} />}
      onChanged={changed}
    />
  );
}
