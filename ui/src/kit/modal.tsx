// Modal dialogs and the focus trap that keeps the keyboard inside them.

import { useEffect, useRef, type CSSProperties, type ReactNode, type RefObject } from "react";

const FOCUSABLE = [
  "button:not([disabled])",
  "input:not([disabled])",
  "a[href]",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[tabindex]:not([tabindex='-1'])",
].join(",");

export function focusable_in(container: HTMLElement): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (el) => el.getAttribute("tabindex") !== "-1",
  );
}

export function useFocusTrap(container: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const box = container.current;
    if (!box) return;
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    box.setAttribute("data-focus-trap", "");
    box.focus();
    const on_key = (event: KeyboardEvent) => {
      if (event.key !== "Tab") return;
      // With dialogs on dialogs only the topmost one keeps the keyboard.
      const traps = document.querySelectorAll("[data-focus-trap]");
      if (traps[traps.length - 1] !== box) return;
      const items = focusable_in(box);
      const first = items[0];
      const last = items[items.length - 1];
      if (!first || !last) {
        event.preventDefault();
        return;
      }
      const active = document.activeElement;
      const outside = !(active instanceof Node) || !box.contains(active);
      if (event.shiftKey) {
        if (outside || active === first || active === box) {
          event.preventDefault();
          last.focus();
        }
      } else if (outside || active === last) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener("keydown", on_key);
    return () => {
      document.removeEventListener("keydown", on_key);
      box.removeAttribute("data-focus-trap");
      before?.focus();
    };
  }, [container]);
}

const MODAL_CLASS = "modal-dialog";

export function Modal({
  label,
  onClose,
  className,
  style,
  children,
}: {
  label: string;
  onClose: () => void;
  className?: string;
  style?: CSSProperties;
  children?: ReactNode;
}) {
  const dialog = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  close.current = onClose;
  useFocusTrap(dialog);

  useEffect(() => {
    const on_key = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      // Only the topmost dialog answers, so nested dialogs close one at a time.
      const open = document.querySelectorAll(`.${MODAL_CLASS}`);
      if (open[open.length - 1] === dialog.current) close.current();
    };
    document.addEventListener("keydown", on_key);
    return () => document.removeEventListener("keydown", on_key);
  }, []);

  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) close.current();
      }}
    >
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        className={className ? `${MODAL_CLASS} ${className}` : MODAL_CLASS}
        style={style}
      >
        <button
          type="button"
          className="modal-close btn btn-quiet btn-sm"
          aria-label="Close"
          onClick={() => close.current()}
        >
          ×
        </button>
        {children}
      </div>
    </div>
  );
}
