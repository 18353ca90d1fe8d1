// Entry of the interface: reports script failures, then mounts the root
// inside the boundary that turns a rendering failure into the crash screen.

import "@fontsource-variable/archivo/wdth.css";
import "./theme/theme.css";
import "./kit/kit.css";
import "./kit/frame.css";
import "./shell/shell.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { installErrorReporting } from "./api/report";
import { openedWithoutKey } from "./api/transport";
import { AppRoot } from "./shell/app_root";
import { ErrorBoundary } from "./shell/crash";
import { NoKeyPage } from "./shell/no_key";
import { watch_page_steps } from "./theme/width_steps";

installErrorReporting();
watch_page_steps();

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      {openedWithoutKey(window) ? (
        <NoKeyPage />
      ) : (
        <ErrorBoundary>
          <AppRoot />
        </ErrorBoundary>
      )}
    </StrictMode>,
  );
}
