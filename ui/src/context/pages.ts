// Program and conference pages and the back stack between them. A page
// opened from another page remembers where it came from; one opened from any
// other screen starts the trail afresh. Pure, so the trail is tested alone.

import type { GameState } from "../api/commands";
import { phase_home_view, type ViewKey } from "./navigation";

export type Location = {
  view: ViewKey;
  program: number | null; // the program page's program
  conference: string | null; // the conference page's abbreviation
  tab: string; // the conference page's tab
};

export type Place = { at: Location; stack: Location[] };

export type PageTarget = { kind: "program"; id: number } | { kind: "conference"; abbrev: string };

export const FIRST_TAB = "overview";

export function location_of(view: ViewKey): Location {
  return { view, program: null, conference: null, tab: FIRST_TAB };
}

function is_page(view: ViewKey): boolean {
  return view === "program" || view === "conference";
}

function shows(at: Location, target: PageTarget): boolean {
  return target.kind === "program"
    ? at.view === "program" && at.program === target.id
    : at.view === "conference" && at.conference === target.abbrev;
}

export function open_page(place: Place, target: PageTarget): Place {
  if (shows(place.at, target)) return place;
  const stack = is_page(place.at.view) ? [...place.stack, place.at] : [place.at];
  const at: Location =
    target.kind === "program"
      ? { view: "program", program: target.id, conference: null, tab: FIRST_TAB }
      : { view: "conference", program: null, conference: target.abbrev, tab: FIRST_TAB };
  return { at, stack };
}

export function go_back(place: Place): Place {
  const last = place.stack[place.stack.length - 1];
  if (!last) return { at: location_of("home"), stack: [] };
  return { at: last, stack: place.stack.slice(0, -1) };
}

// A move through the navigation or a header action leaves the trail as it
// is; the next page opened from there starts it afresh anyway.
export function go_to(place: Place, view: ViewKey): Place {
  return { at: location_of(view), stack: place.stack };
}

// The browser's Back button: a page goes back as its own Back does; any
// other screen stays, since the game keeps no trail between them.
export function browser_back(place: Place): Place {
  return is_page(place.at.view) ? go_back(place) : place;
}

// What of a game state moves the shell by itself.
export type StateMoves = Pick<GameState, "phase" | "game_day">;

// Where a game state the shell receives leaves it: a new game of the day
// opens Game Day and a new phase its own page, unless the user picked a page
// after the call that brought the state was made, since a quick click must
// not be undone when the answer lands. A state that changes neither (a
// screen's fresh read, an answer arriving late) leaves the page alone.
export function place_after_state(place: Place, before: StateMoves, next: StateMoves, picked: boolean): Place {
  if (picked) return place;
  if (next.game_day && next.game_day.game_id !== before.game_day?.game_id) return go_to(place, "game");
  if (next.phase !== before.phase) return go_to(place, phase_home_view(next.phase));
  return place;
}
