// A game's result as the schedules show it: W or L with the score, in the
// outcome's colour, and the Result column that holds it. An unplayed game
// shows nothing; its row is what opens the box score or the preview.

import type { Column } from "../kit/table";
import type { ScheduleLine } from "./season_rules";
import "./game_result.css";

type Played = Pick<ScheduleLine, "won" | "runs_for" | "runs_against">;

export function GameResult({ line }: { line: Played }) {
  if (line.won === null) return null;
  return (
    <span className={line.won ? "result-w" : "result-l"}>
      {line.won ? "W" : "L"} {line.runs_for}-{line.runs_against}
    </span>
  );
}

export const RESULT_COLUMN: Column<ScheduleLine> = {
  key: "result",
  label: "Result",
  width: 84,
  render: (r) => <GameResult line={r} />,
};
