// The crash screen that replaces the interface after a rendering failure,
// the boundary that shows it, and the main menu's notice of a crash the last
// time the game ran. Nothing here can fail: every call's failure is ignored.

import { Component, useEffect, useState, type ErrorInfo, type ReactNode } from "react";
import { api } from "../api/client";
import { failure_text } from "../api/transport";
import { Button } from "../kit/buttons";
import { Icon } from "../kit/icons";
import { UnopenedFolder, unopened_of, type Unopened } from "./unopened_folder";

// Writes the text to the clipboard; true when it got there.
export async function copy_text(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

function CopyButton({ text, size, label }: { text: string; size?: "sm"; label: string }) {
  const [copied, setCopied] = useState(false);
  return (
    <Button
      size={size ?? "default"}
      disabled={text === ""}
      onClick={() => {
        void copy_text(text).then((ok) => ok && setCopied(true));
      }}
    >
      {copied ? (
        <>
          <Icon name="check" size={14} />
          Copied
        </>
      ) : (
        label
      )}
    </Button>
  );
}

// Opens the logs folder, or keeps where it is when nothing can show it.
function useOpenLogs(): [Unopened | null, () => void] {
  const [unopened, setUnopened] = useState<Unopened | null>(null);
  const open_logs = () => {
    setUnopened(null);
    api.openFolder("logs").then(
      (answer) => setUnopened(unopened_of("logs", answer)),
      () => undefined,
    );
  };
  return [unopened, open_logs];
}

export function CrashScreen({ report }: { report: string }) {
  const [unopened, open_logs] = useOpenLogs();
  return (
    <div className="crash-screen" role="alert">
      <div className="crash-box">
        <div className="eyebrow">Error</div>
        <h1>Something broke.</h1>
        <p>A report was saved to the logs folder. Your save is intact up to the last completed action.</p>
        <pre className="crash-report">{report === "" ? "Writing the report…" : report}</pre>
        <div className="crash-buttons">
          <CopyButton text={report} label="Copy Report" />
          <Button onClick={open_logs}>Open Logs Folder</Button>
          <Button
            variant="primary"
            onClick={() => {
              // Whatever closing answers, a fresh page starts on the main menu.
              const reload = () => window.location.reload();
              api.closeSave().then(reload, reload);
            }}
          >
            Main Menu
          </Button>
        </div>
        <UnopenedFolder unopened={unopened} />
      </div>
    </div>
  );
}

// The text sent with a rendering failure: its stack, then where in the
// interface it happened.
export function crash_detail(error: unknown, component_stack: string | null | undefined): string {
  const stack = error instanceof Error ? (error.stack ?? "") : "";
  return `${stack}\n\nComponents:${component_stack ?? ""}`;
}

type BoundaryState = { failed: boolean; report: string };

export class ErrorBoundary extends Component<{ children?: ReactNode }, BoundaryState> {
  override state: BoundaryState = { failed: false, report: "" };
  private reported = false;

  static getDerivedStateFromError(): Partial<BoundaryState> {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    // One report per failure, however often the renderer retries.
    if (this.reported) return;
    this.reported = true;
    const message = error instanceof Error ? error.message : failure_text(error);
    const detail = crash_detail(error, info.componentStack);
    api.reportCrash(message, detail).then(
      (report) => this.setState({ report }),
      () => this.setState({ report: `${message}\n\n${detail}` }),
    );
  }

  override render(): ReactNode {
    if (this.state.failed) return <CrashScreen report={this.state.report} />;
    return this.props.children;
  }
}

// "The game closed unexpectedly last time": shown on the main menu until
// dismissed.
export function CrashNotice() {
  const [crash, setCrash] = useState<{ report: string } | null>(null);
  const [unopened, open_logs] = useOpenLogs();
  useEffect(() => {
    let live = true;
    api.lastCrash().then(
      (found) => live && setCrash(found),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
  if (!crash) return null;
  return (
    <div className="crash-notice" role="status">
      <span>The game closed unexpectedly last time. A report was saved.</span>
      <span className="crash-notice-buttons">
        <CopyButton text={crash.report} size="sm" label="Copy Report" />
        <Button size="sm" onClick={open_logs}>
          Open Folder
        </Button>
        <Button
          size="sm"
          onClick={() => {
            setCrash(null);
            api.dismissCrash().catch(() => undefined);
          }}
        >
          Dismiss
        </Button>
      </span>
      <UnopenedFolder unopened={unopened} />
    </div>
  );
}
