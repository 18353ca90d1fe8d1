// The budget screen as the game shell shows it: the phase page of the budget
// phase, which tells the shell while its sliders hold unset amounts, and
// the read-only Finances page of every other phase.

import { Page } from "../../kit/frame";
import { Empty } from "../../kit/placeholders";
import { ShellHeader, useShell } from "../../context/context";
import { BudgetScreen } from "./budget_screen";

function header(title: string) {
  return <ShellHeader title={title} />;
}

export function BudgetPage() {
  const { game, version, setBudgetUnset } = useShell();
  if (game.user_program_id === null) return <NoProgram title="Budget" />;
  return <BudgetScreen editable version={version} header={header} onUnset={setBudgetUnset} />;
}

export function FinancesPage() {
  const { game, version } = useShell();
  if (game.user_program_id === null) return <NoProgram title="Finances" />;
  return <BudgetScreen editable={false} version={version} header={header} />;
}

function NoProgram({ title }: { title: string }) {
  return (
    <Page>
      <ShellHeader title={title} />
      <Empty title="Choose a program first" />
    </Page>
  );
}
