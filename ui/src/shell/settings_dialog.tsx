// The settings dialog, from the main menu and the side bar. Every change is
// saved at once; there is no separate save button. The groups are drawn in
// settings_groups.tsx; this loads the settings and saves each change.

import { useEffect, useState } from "react";
import { api } from "../api/client";
import type { Settings } from "../api/commands";
import { failure_text } from "../api/transport";
import { Modal } from "../kit/modal";
import { ErrorLine } from "../kit/placeholders";
import { setReduceMotion } from "../theme/motion";
import { DisplaySettings, FileSettings, PlaySettings } from "./settings_groups";
import { unopened_of, type FolderKind, type Unopened } from "./unopened_folder";

export function SettingsDialog({ onClose }: { onClose: () => void }) {
  const [settings, setSettings] = useState<Settings | null>(null);
  const [version, setVersion] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [unopened, setUnopened] = useState<Unopened | null>(null);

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

  const open_folder = (kind: FolderKind) => {
    setUnopened(null);
    api.openFolder(kind).then(
      (answer) => setUnopened(unopened_of(kind, answer)),
      (reason: unknown) => setError(failure_text(reason)),
    );
  };

  return (
    <Modal label="Settings" onClose={onClose} className="settings-dialog">
      <h2 className="dialog-title">Settings</h2>
      <DisplaySettings settings={settings} onChange={change} />
      <PlaySettings />
      <FileSettings onOpen={open_folder} unopened={unopened} />
      <ErrorLine error={error} />
      <footer className="settings-footer">Tovrane Pellmaw {version ?? ""}</footer>
    </Modal>
  );
}
