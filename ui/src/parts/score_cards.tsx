// A game of the week as a scoreboard card: the two lines with runs, hits and
// errors once final, the day before, and the conference and rivalry marks.

import type { NationalGame } from "../api/commands";
import { played } from "./season_rules";
import "./season_widgets.css";

export function ScoreCard({
  game,
  me,
  abbrev,
  selected,
  onOpen,
}: {
  game: NationalGame;
  me: number | null;
  abbrev: ReadonlyMap<number, string>;
  selected: boolean;
  onOpen: () => void;
}) {
  const done = played(game);
  const away_won = game.home_won === false;
  const lines = [
    { id: game.away_id, school: game.away, r: game.away_runs, h: game.away_hits, e: game.away_errors, won: away_won },
    {
      id: game.home_id,
      school: game.home,
      r: game.home_runs,
      h: game.home_hits,
      e: game.home_errors,
      won: game.home_won === true,
    },
  ];
  return (
    <button
      type="button"
      className={`score-card${selected ? " is-selected" : ""}${done ? "" : " is-unplayed"}`}
      aria-label={`${game.away} at ${game.home}`}
      aria-pressed={selected}
      onClick={onOpen}
    >
      <span className="score-card-head">
        <span>{done ? "Final" : game.weekday}</span>
        {game.conference && <span className="game-mark">Conf</span>}
        {game.rival && <span className="game-mark is-rival">Rival</span>}
        <span className="score-card-rhe">
          <span>R</span>
          <span>H</span>
          <span>E</span>
        </span>
      </span>
      {lines.map((l) => (
        <span key={l.id} className={`score-line${l.won ? " is-winner" : ""}${l.id === me ? " is-me" : ""}`}>
          <span className="score-school">
            {l.school}
            <small>{abbrev.get(l.id) ?? ""}</small>
          </span>
          <span className="score-card-rhe num">
            <span>{l.r ?? ""}</span>
            <span>{l.h ?? ""}</span>
            <span>{l.e ?? ""}</span>
          </span>
        </span>
      ))}
    </button>
  );
}
