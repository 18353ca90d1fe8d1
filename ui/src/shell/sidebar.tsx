// The game shell's side bar: the user's program, the navigation, the season
// cycle and the way back to the main menu and the settings.

import type { GameState, ProgramCard } from "../api/commands";
import { Button } from "../kit/buttons";
import { CycleBlock, Navigation, Sidebar, SidebarFoot, TeamBlock, type NavItem } from "../kit/frame";
import { Icon } from "../kit/icons";
import { UiScaleControl } from "../theme/scale";
import { CYCLE_PHASES } from "../context/phases";

export function ShellSidebar(props: {
  game: GameState;
  team: ProgramCard | null;
  items: readonly NavItem[];
  current: string;
  onNavigate: (key: string) => void;
  onConference: ((abbrev: string) => void) | null;
  onMainMenu: () => void;
  onSettings: () => void;
}) {
  const { game, team, items, current, onNavigate, onConference, onMainMenu, onSettings } = props;
  const conference = team ? (
    onConference ? (
      <button type="button" className="link-button" onClick={() => onConference(team.conference)}>
        {team.conference}
      </button>
    ) : (
      team.conference
    )
  ) : null;
  return (
    <Sidebar>
      <TeamBlock conference={conference} school={team?.school ?? game.name} nickname={team?.nickname ?? null} />
      <Navigation items={items} current={current} onChange={onNavigate} />
      <SidebarFoot>
        <CycleBlock phases={CYCLE_PHASES} current={game.phase} year={game.year} />
        <div className="sidebar-buttons">
          <Button variant="quiet" size="sm" title="Main Menu" onClick={onMainMenu}>
            <Icon name="exit" size={14} />
            <span className="foot-label">Main Menu</span>
          </Button>
          <Button variant="quiet" size="sm" title="Settings" onClick={onSettings}>
            <Icon name="settings" size={14} />
            <span className="foot-label">Settings</span>
          </Button>
          <UiScaleControl compact />
        </div>
      </SidebarFoot>
    </Sidebar>
  );
}
