// Entry of the interface: reports script failures, then mounts the root.

import "@fontsource-variable/archivo/wdth.css";
import "./theme/theme.css";
import "./kit/kit.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { installErrorReporting } from "./api/report";
import { openedWithoutKey } from "./api/transport";
import { App } from "./shell/app";
import { NoKeyPage } from "./shell/no_key";

installErrorReporting();

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>{openedWithoutKey(window) ? <NoKeyPage /> : <App />}</StrictMode>,
  );
}
