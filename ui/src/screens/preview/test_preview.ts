// A preview of Bravo at Alpha for the dialog's tests.

import type { GamePreview, PreviewTeam } from "../../api/commands";

export function preview_team(program_id: number, school: string, over: Partial<PreviewTeam> = {}): PreviewTeam {
  return {
    program_id,
    school,
    w: 10,
    l: 5,
    conf_w: 4,
    conf_l: 2,
    rpi_rank: 12,
    last10: [7, 3],
    streak: 3,
    starter: {
      player_id: program_id * 100,
      first_name: "Cal",
      last_name: `Arm${program_id}`,
      hometown: "Dover",
      home_state: "DE",
      class: "JR",
      throws: "R",
      w: 3,
      l: 1,
      outs: 47,
      er: 9,
    },
    units: [55.4, 49.6, 61.2, 44.5],
    lineup: Array.from({ length: 9 }, (_, i) => ({
      player_id: program_id * 100 + i + 1,
      name: `Bat ${program_id}-${i + 1}`,
      position: ["C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "DH"][i] as string,
      bats: "R",
      pa: i === 8 ? 0 : 40,
      avg: i === 8 ? 0 : 0.312,
      ops: i === 8 ? 0 : 1.033,
      hr: i,
    })),
    ...over,
  };
}

export function game_preview(over: Partial<GamePreview> = {}): GamePreview {
  return {
    id: 77,
    week: 2,
    weekday: "Wed",
    stage: "regular",
    conference: true,
    rival: false,
    teams: [preview_team(2, "Bravo", { streak: 0 }), preview_team(1, "Alpha", { streak: -2 })],
    home_win: 0.5387,
    meetings: [],
    ...over,
  };
}
