// The UI scale: four steps, kept in local storage across restarts, applied
// as the desktop view's zoom or, in a plain browser, as the page's CSS zoom.

import { useEffect, useSyncExternalStore } from "react";
import { currentTransport } from "../api/client";

export const UI_SCALES = [0.9, 1, 1.15, 1.3] as const;
export type UiScale = (typeof UI_SCALES)[number];

export const UI_SCALE_KEY = "tovrane.uiScale";
export const UI_SCALE_EVENT = "zelta-ui-scale";

// What this page set last; survives a storage that refuses writes.
let page_scale: UiScale | null = null;

export function as_ui_scale(value: unknown): UiScale {
  const n = typeof value === "string" && value.trim() !== "" ? Number(value) : NaN;
  return UI_SCALES.find((s) => s === n) ?? 1;
}

export function getUiScale(): UiScale {
  if (page_scale !== null) return page_scale;
  try {
    return as_ui_scale(localStorage.getItem(UI_SCALE_KEY));
  } catch {
    return 1;
  }
}

function apply_ui_scale(scale: UiScale): void {
  // CSS zoom also scales viewport units, so heights tied to the window
  // divide by it (--ui-zoom) to keep the page exactly the window's size.
  const plain_zoom = () => {
    document.documentElement.style.setProperty("zoom", String(scale));
    document.documentElement.style.setProperty("--ui-zoom", String(scale));
  };
  const transport = currentTransport();
  if (!transport.setZoom) {
    plain_zoom();
    return;
  }
  import("./webview").then((m) => m.set_view_zoom(transport, scale)).catch(() => undefined);
}

export function setUiScale(scale: UiScale): void {
  page_scale = scale;
  try {
    localStorage.setItem(UI_SCALE_KEY, String(scale));
  } catch {
    // Kept for this run only.
  }
  try {
    apply_ui_scale(scale);
  } catch {
    // A zoom that can't be applied leaves the page as it is.
  }
  window.dispatchEvent(new Event(UI_SCALE_EVENT));
}

// 0 resets; +1 and -1 move to the neighbouring scale and stop at the ends.
export function stepped_scale(from: UiScale, step: -1 | 0 | 1): UiScale {
  if (step === 0) return 1;
  const at = UI_SCALES.indexOf(from);
  const next = Math.min(UI_SCALES.length - 1, Math.max(0, at + step));
  return UI_SCALES[next] ?? 1;
}

export function stepUiScale(step: -1 | 0 | 1): void {
  setUiScale(stepped_scale(getUiScale(), step));
}

function subscribe(notify: () => void): () => void {
  window.addEventListener(UI_SCALE_EVENT, notify);
  return () => window.removeEventListener(UI_SCALE_EVENT, notify);
}

export function useUiScale(): UiScale {
  return useSyncExternalStore(subscribe, getUiScale, () => 1);
}

// The width the page lays out in, in its own pixels: a plain browser's zoom
// of the root leaves the window's width unzoomed, while the desktop view's
// zoom is in it already. The arrangement steps read it (width_steps.ts).
function root_zoom(): number {
  const zoom = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("zoom"));
  return Number.isFinite(zoom) && zoom > 0 ? zoom : 1;
}

export function layout_width(): number {
  return window.innerWidth / root_zoom();
}

export function layout_height(): number {
  return window.innerHeight / root_zoom();
}

function subscribe_width(notify: () => void): () => void {
  window.addEventListener("resize", notify);
  window.addEventListener(UI_SCALE_EVENT, notify);
  return () => {
    window.removeEventListener("resize", notify);
    window.removeEventListener(UI_SCALE_EVENT, notify);
  };
}

export function useLayoutWidth(): number {
  return useSyncExternalStore(subscribe_width, layout_width, () => 1400);
}

export function zoom_step_for(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey">): -1 | 0 | 1 | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  if (event.key === "=" || event.key === "+") return 1;
  if (event.key === "-") return -1;
  if (event.key === "0") return 0;
  return null;
}

// Installed once at the root.
export function useZoomKeys(): void {
  useEffect(() => {
    try {
      apply_ui_scale(getUiScale());
    } catch {
      // ignored, as for any zoom failure
    }
    const on_key = (event: KeyboardEvent) => {
      const step = zoom_step_for(event);
      if (step === null) return;
      event.preventDefault();
      stepUiScale(step);
    };
    window.addEventListener("keydown", on_key);
    return () => window.removeEventListener("keydown", on_key);
  }, []);
}

export function UiScaleControl({ compact = false }: { compact?: boolean }) {
  const scale = useUiScale();
  const percent = Math.round(scale * 100);
  return (
    <div className="ui-scale" role="group" aria-label="UI scale" title={`UI scale ${percent}% · Ctrl+0 resets`}>
      <button
        type="button"
        className="btn btn-quiet btn-sm"
        aria-label="Smaller"
        disabled={scale === 0.9}
        onClick={() => stepUiScale(-1)}
      >
        A−
      </button>
      {!compact && (
        <button type="button" className="btn btn-quiet btn-sm" title="Reset (Ctrl+0)" onClick={() => stepUiScale(0)}>
          {percent}%
        </button>
      )}
      <button
        type="button"
        className="btn btn-quiet btn-sm"
        aria-label="Larger"
        disabled={scale === 1.3}
        onClick={() => stepUiScale(1)}
      >
        A+
      </button>
    </div>
  );
}
