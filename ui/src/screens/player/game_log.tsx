// This season's game log, a week (or a postseason stage) at a time: a row of
// group buttons with each group's record, the group's line in one sentence
// and a table of his games in it.

import { useState } from "react";
import type { GameLogEntry, PlayerProfile } from "../../api/commands";
import { formatInnings } from "../../kit/format";
import { ProgramLink } from "../../parts/page_links";
import { group_games, group_summary, profile_is_pitcher, record_tone } from "./profile_rules";

const HITTING: readonly [
  label: string,
  key: "ab" | "r" | "h" | "doubles" | "triples" | "hr" | "rbi" | "bb" | "so" | "sb",
][] = [
  ["AB", "ab"],
  ["R", "r"],
  ["H", "h"],
  ["2B", "doubles"],
  ["3B", "triples"],
  ["HR", "hr"],
  ["RBI", "rbi"],
  ["BB", "bb"],
  ["SO", "so"],
  ["SB", "sb"],
];

const PITCHING: readonly [label: string, key: "h" | "r" | "er" | "bb" | "so" | "hr"][] = [
  ["H", "h"],
  ["R", "r"],
  ["ER", "er"],
  ["BB", "bb"],
  ["SO", "so"],
  ["HR", "hr"],
];

const TONE_CLASS = { good: "tone-good", bad: "tone-bad", plain: "" } as const;

export function GameLog({ profile }: { profile: PlayerProfile }) {
  const groups = group_games(profile.games);
  const [picked, setPicked] = useState<number | null>(null);
  const index = Math.min(picked ?? groups.length - 1, groups.length - 1);
  const group = groups[index];
  const pitcher = profile_is_pitcher(profile);
  if (!group) return null;
  const summary = group_summary(group.games, pitcher);
  return (
    <div className="game-log">
      <div className="game-log-nav" role="group" aria-label="Game log weeks">
        <button
          type="button"
          className="btn btn-quiet btn-sm"
          aria-label="Previous week"
          title="Previous week"
          disabled={index === 0}
          onClick={() => setPicked(index - 1)}
        >
          ‹
        </button>
        {groups.map((g, i) => {
          const record = `${g.w}-${g.l}`;
          return (
            <button
              key={g.key}
              type="button"
              className="game-log-group"
              aria-pressed={i === index}
              title={`${g.label}: ${record}`}
              onClick={() => setPicked(i)}
            >
              <span className="game-log-short">{g.short}</span>
              <span className={`game-log-record num ${TONE_CLASS[record_tone(g.w, g.l)]}`}>{record}</span>
            </button>
          );
        })}
        <button
          type="button"
          className="btn btn-quiet btn-sm"
          aria-label="Next week"
          title="Next week"
          disabled={index === groups.length - 1}
          onClick={() => setPicked(index + 1)}
        >
          ›
        </button>
      </div>
      <div className="game-log-head">
        <strong>{group.label}</strong>
        {summary !== "" && <span className="cell-muted"> · {summary}</span>}
      </div>
      <div className="table-scroll">
        <table className="profile-table game-log-table" aria-label="Game log">
          <thead>
            <tr>
              <th className="is-text">Day</th>
              <th className="is-text">Opponent</th>
              <th className="is-text">Result</th>
              {pitcher ? (
                <>
                  <th className="is-text">Role</th>
                  <th className="is-text">Dec</th>
                  <th>IP</th>
                  {PITCHING.map(([label]) => (
                    <th key={label}>{label}</th>
                  ))}
                  <th title="Pitches">PC</th>
                </>
              ) : (
                <>
                  <th className="is-text">Pos</th>
                  {HITTING.map(([label]) => (
                    <th key={label}>{label}</th>
                  ))}
                </>
              )}
            </tr>
          </thead>
          <tbody>
            {group.games.map((game) => (
              <GameRow key={game.game_id} game={game} pitcher={pitcher} />
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}

function GameRow({ game, pitcher }: { game: GameLogEntry; pitcher: boolean }) {
  const won = game.won;
  const b = game.batting;
  const p = game.pitching;
  return (
    <tr data-game={game.game_id}>
      <td className="is-text cell-muted">{game.weekday}</td>
      <td className="is-text">
        {game.home ? "vs " : "at "}
        <ProgramLink id={game.opponent_id}>{game.opponent}</ProgramLink>
      </td>
      <td className={`is-text ${won ? "tone-good" : "tone-bad"}`}>
        {won ? "W" : "L"} {game.runs_for}-{game.runs_against}
      </td>
      {pitcher ? (
        <>
          <td className="is-text">{p ? (p.started ? "Start" : "Relief") : ""}</td>
          <td className="is-text">{p?.decision ?? ""}</td>
          <td>{p ? formatInnings(p.outs) : ""}</td>
          {PITCHING.map(([label, key]) => (
            <td key={label}>{p ? p[key] : ""}</td>
          ))}
          <td>{p ? p.pitches : ""}</td>
        </>
      ) : (
        <>
          <td className="is-text">{b ? b.position : ""}</td>
          {HITTING.map(([label, key]) => (
            <td key={label}>{b ? b[key] : ""}</td>
          ))}
        </>
      )}
    </tr>
  );
}
