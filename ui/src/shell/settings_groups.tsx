// The groups of the settings dialog: how the game looks, how it plays, and
// its folders on disk. What the back end keeps (fullscreen, reduce motion)
// is changed through the dialog; what this browser keeps is changed here.

import { useState, type ReactNode } from "react";
import type { Settings } from "../api/commands";
import { Button } from "../kit/buttons";
import { getNavigationPosition, setNavigationPosition, type NavigationPosition } from "../kit/frame";
import { Segmented, Toggle } from "../kit/inputs";
import { UiScaleControl } from "../theme/scale";
import { gameday_speed, hints_on, set_gameday_speed, set_hints, type GameDaySpeed } from "../context/hints";
import { UnopenedFolder, type FolderKind, type Unopened } from "./unopened_folder";

const on_off = (on: boolean) => (on ? "On" : "Off");

function Row({ label, note, children }: { label: string; note: string; children: ReactNode }) {
  return (
    <div className="settings-row" role="group" aria-label={label}>
      <div className="settings-row-text">
        <div className="settings-row-label">{label}</div>
        <div className="settings-row-note">{note}</div>
      </div>
      <div className="settings-row-control">{children}</div>
    </div>
  );
}

export function DisplaySettings({
  settings,
  onChange,
}: {
  settings: Settings | null;
  onChange: (member: Partial<Settings>) => void;
}) {
  const [position, setPosition] = useState<NavigationPosition>(getNavigationPosition);
  return (
    <section className="settings-group">
      <h3 className="eyebrow">Display</h3>
      <Row label="Navigation position" note="Where the main navigation sits">
        <Segmented
          size="sm"
          label="Navigation position"
          value={position}
          options={[
            { value: "left", label: "Left" },
            { value: "top", label: "Top" },
          ]}
          onChange={(value) => {
            const next = value === "top" ? "top" : "left";
            setPosition(next);
            setNavigationPosition(next);
          }}
        />
      </Row>
      <Row label="Fullscreen" note="F11">
        <Toggle
          disabled={!settings}
          checked={settings?.fullscreen ?? false}
          label={on_off(settings?.fullscreen ?? false)}
          onChange={(on) => onChange({ fullscreen: on })}
        />
      </Row>
      <Row label="UI scale" note="Ctrl + = / − / 0">
        <UiScaleControl />
      </Row>
      <Row label="Reduce motion" note={settings?.reduce_motion ? "Animations skip to the end" : "Follows your system"}>
        <Toggle
          disabled={!settings}
          checked={settings?.reduce_motion ?? false}
          label={on_off(settings?.reduce_motion ?? false)}
          onChange={(on) => onChange({ reduce_motion: on })}
        />
      </Row>
    </section>
  );
}

export function PlaySettings() {
  const [speed, setSpeed] = useState<GameDaySpeed>(gameday_speed);
  const [hints, setHints] = useState(hints_on);
  return (
    <section className="settings-group">
      <h3 className="eyebrow">Play</h3>
      <Row label="Game Day speed" note="How plays are staged">
        <Segmented
          size="sm"
          label="Game Day speed"
          value={speed}
          options={[
            { value: "normal", label: "Normal" },
            { value: "fast", label: "Fast" },
            { value: "instant", label: "Instant" },
          ]}
          onChange={(value) => {
            const next = value === "fast" || value === "instant" ? value : "normal";
            setSpeed(next);
            set_gameday_speed(next);
          }}
        />
      </Row>
      <Row label="Hints" note="A note the first time a phase opens">
        <Toggle
          checked={hints}
          label={on_off(hints)}
          onChange={(on) => {
            setHints(on);
            set_hints(on);
          }}
        />
      </Row>
    </section>
  );
}

// Where nothing can show a folder, the group says where it is.
export function FileSettings({
  onOpen,
  unopened = null,
}: {
  onOpen: (kind: FolderKind) => void;
  unopened?: Unopened | null;
}) {
  return (
    <section className="settings-group">
      <h3 className="eyebrow">Files</h3>
      <div className="settings-files">
        <Button size="sm" onClick={() => onOpen("saves")}>
          Open Saves Folder
        </Button>
        <Button size="sm" onClick={() => onOpen("logs")}>
          Open Logs Folder
        </Button>
      </div>
      <UnopenedFolder unopened={unopened} />
    </section>
  );
}
