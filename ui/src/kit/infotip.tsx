// The information pop-over: a small button that opens a non-modal panel of
// rules or notes next to it. The platform's pop-over gives light dismiss.

import { useCallback, useEffect, useId, useRef, useState, type ReactNode } from "react";
import { Icon } from "./icons";
import { UI_SCALE_EVENT } from "../theme/scale";

export type TipPlace = { top: number; left: number; width: number };

// `button` is in screen pixels; `ratio` is drawn width over layout width.
export function place_tip(
  button: { left: number; top: number; bottom: number },
  panel_height: number,
  viewport: { width: number; height: number },
  ratio: number,
): TipPlace {
  const r = ratio > 0 && Number.isFinite(ratio) ? ratio : 1;
  const width = Math.min(340, (viewport.width - 24) / r);
  const drawn_width = width * r;
  const height = panel_height * r;
  const below = button.bottom + 8;
  let top = below + height <= viewport.height - 12 ? below : button.top - height - 8;
  top = Math.max(12, Math.min(top, viewport.height - height - 12));
  const left = Math.max(12, Math.min(button.left, viewport.width - drawn_width - 12));
  return { top: top / r, left: left / r, width };
}

// Every current web view has pop-overs; the fallback serves test pages.
const POPOVERS = typeof HTMLElement !== "undefined" && "showPopover" in HTMLElement.prototype;

export function InfoTip({ label, title, children }: { label: string; title: ReactNode; children?: ReactNode }) {
  const [open, setOpen] = useState(false);
  const [place, setPlace] = useState<TipPlace | null>(null);
  const button = useRef<HTMLButtonElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const close_button = useRef<HTMLButtonElement>(null);
  const id = useId();

  const measure = useCallback(() => {
    const b = button.current;
    const p = panel.current;
    if (!b || !p) return;
    const drawn = p.getBoundingClientRect();
    const ratio = p.offsetWidth > 0 && drawn.width > 0 ? drawn.width / p.offsetWidth : 1;
    setPlace(
      place_tip(
        b.getBoundingClientRect(),
        p.offsetHeight,
        { width: window.innerWidth, height: window.innerHeight },
        ratio,
      ),
    );
  }, []);

  useEffect(() => {
    if (!open) return;
    measure();
    close_button.current?.focus();
    window.addEventListener("resize", measure);
    window.addEventListener("scroll", measure, true);
    window.addEventListener(UI_SCALE_EVENT, measure);
    return () => {
      window.removeEventListener("resize", measure);
      window.removeEventListener("scroll", measure, true);
      window.removeEventListener(UI_SCALE_EVENT, measure);
    };
  }, [open, measure]);

  const hide = () => {
    if (POPOVERS) panel.current?.hidePopover();
    else setOpen(false);
  };

  return (
    <>
      <button
        ref={button}
        type="button"
        className="infotip-button"
        aria-label={label}
        title={label}
        aria-expanded={open}
        popoverTarget={POPOVERS ? id : undefined}
        onClick={POPOVERS ? undefined : () => setOpen((o) => !o)}
      >
        <Icon name="info" size={17} />
      </button>
      <div
        ref={panel}
        id={id}
        popover="auto"
        role="dialog"
        aria-label={label}
        className="infotip-panel"
        hidden={POPOVERS ? undefined : !open}
        style={
          place
            ? { position: "fixed", margin: 0, inset: "auto", top: place.top, left: place.left, width: place.width }
            : undefined
        }
        onToggle={(event) => setOpen(event.newState === "open")}
      >
        <div className="infotip-head">
          <strong>{title}</strong>
          <button
            ref={close_button}
            type="button"
            className="btn btn-quiet btn-sm"
            aria-label="Close rules"
            onClick={hide}
          >
            <Icon name="close" size={12} />
          </button>
        </div>
        <div className="infotip-body">{children}</div>
      </div>
    </>
  );
}
