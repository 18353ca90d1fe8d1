// The settings dialog, from the main menu and the side bar. Every change is
// saved at once; there is no separate save button.

import { useEffect, useState, type ReactNode } from "react";
import { api } from "../api/client";
import type { Settings } from "../api/commands";
import { failure_text } from "../api/transport";
import { Button } from "../kit/buttons";
import { getNavigationPosition, setNavigationPosition, type NavigationPosition } from "../kit/frame";
import { Segmented, Toggle } from "../kit/inputs";
import { Modal } from "../kit/modal";
import { ErrorLine } from "../kit/placeholders";
import { setReduceMotion } from "../theme/motion";
import { UiScaleControl } from "../theme/scale";
import { gameday_speed, hints_on, set_gameday_speed, set_hints, type GameDaySpeed } from "../context/hints";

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

export function SettingsDialog({ onClose }: { onClose: () => void }) {
  const [settings, setSettings] = useState<Settings | null>(null);
  const [version, setVersion] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [position, setPosition] = useState<NavigationPosition>(getNavigationPosition);
  const [speed, setSpeed] = useState<GameDaySpeed>(gameday_speed);
  const [hints, setHints] = useState(hints_on);

  useEffect(() => {
    let live = true;
    api.getSettings().then(
      (s) => live && setSettings(s),
      (reason: unknown) => live && setError(failure_text(reason)),
    );
    api.appInfo().then(
      (info) => live && setVersion(info.version),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);

  const change = (member: Partial<Settings>) => {
    if (!settings) return;
    const next = { ...settings, ...member };
    setSettings(next);
    setError(null);
    api.setSettings(next).then(
      (saved) => setReduceMotion(saved.reduce_motion),
      (reason: unknown) => setError(failure_text(reason)),
    );
  };

  const open_folder = (kind: "saves" | "logs") => {
    api.openFolder(kind).catch((reason: unknown) => setError(failure_text(reason)));
  };

  const on_off = (on: boolean) => (on ? "On" : "Off");

  return (
    <Modal label="Settings" onClose={onClose} className="settings-dialog">
      <h2 className="dialog-title">Settings</h2>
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
            onChange={(on) => change({ fullscreen: on })}
          />
        </Row>
        <Row label="UI scale" note="Ctrl + = / − / 0">
          <UiScaleControl />
        </Row>
        <Row
          label="Reduce motion"
          note={settings?.reduce_motion ? "Animations skip to the end" : "Follows your system"}
        >
          <Toggle
            disabled={!settings}
            checked={settings?.reduce_motion ?? false}
            label={on_off(settings?.reduce_motion ?? false)}
            onChange={(on) => change({ reduce_motion: on })}
          />
        </Row>
      </section>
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
      <section className="settings-group">
        <h3 className="eyebrow">Files</h3>
        <div className="settings-files">
          <Button size="sm" onClick={() => open_folder("saves")}>
            Open Saves Folder
          </Button>
          <Button size="sm" onClick={() => open_folder("logs")}>
            Open Logs Folder
          </Button>
        </div>
      </section>
      <ErrorLine error={error} />
      <footer className="settings-footer">Tovrane Pellmaw {version ?? ""}</footer>
    </Modal>
  );
}
