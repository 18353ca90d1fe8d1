// Toasts: short notices. Inside the game's frame they sit in a dock of their
// own below the page, so a notice never covers a table or a header action;
// elsewhere (the menus) they float at the lower left. At most three show;
// each leaves after a while unless held or hovered.

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { Icon } from "./icons";

// Toasts of one `group` (a burst of training picks) collapse into the
// newest, which counts them.
export type Toast = { title: ReactNode; body?: ReactNode; tone?: "good" | "bad"; hold?: boolean; group?: string };
type Shown = Toast & { id: number; count?: number };

export const TOAST_MS = 4200;
const MAX_TOASTS = 3;

export function keep_newest<T>(list: readonly T[], added: T): T[] {
  return [...list, added].slice(-MAX_TOASTS);
}

// A toast of a group already shown takes that one's place and its count.
export function add_toast<T extends { group?: string; count?: number }>(list: readonly T[], added: T): T[] {
  const same = added.group === undefined ? undefined : list.find((t) => t.group === added.group);
  if (same === undefined) return keep_newest(list, added);
  return keep_newest(
    list.filter((t) => t !== same),
    { ...added, count: (same.count ?? 1) + 1 },
  );
}

// Takes away every toast of `group`: a notice whose moment has passed.
export function drop_group<T extends { group?: string }>(list: readonly T[], group: string): T[] {
  const kept = list.filter((t) => t.group !== group);
  return kept.length === list.length ? (list as T[]) : kept;
}

const PushContext = createContext<(toast: Toast) => void>(() => undefined);
const DropContext = createContext<(group: string) => void>(() => undefined);

type Shelf = { toasts: Shown[]; remove: (id: number) => void; dock: (on: boolean) => void };
const ShelfContext = createContext<Shelf | null>(null);

export function useToast(): (toast: Toast) => void {
  return useContext(PushContext);
}

export function useDropToasts(): (group: string) => void {
  return useContext(DropContext);
}

export function ToastHost({ children }: { children?: ReactNode }) {
  const [toasts, setToasts] = useState<Shown[]>([]);
  const [docked, setDocked] = useState(false);
  const next_id = useRef(1);
  const push = useCallback((toast: Toast) => {
    const id = next_id.current++;
    setToasts((list) => add_toast<Shown>(list, { ...toast, id }));
  }, []);
  const remove = useCallback((id: number) => setToasts((list) => list.filter((t) => t.id !== id)), []);
  const drop = useCallback((group: string) => setToasts((list) => drop_group(list, group)), []);
  const shelf = useMemo(() => ({ toasts, remove, dock: setDocked }), [toasts, remove]);
  return (
    <PushContext.Provider value={push}>
      <DropContext.Provider value={drop}>
        <ShelfContext.Provider value={shelf}>
          {children}
          {!docked && <ToastList toasts={toasts} remove={remove} className="toasts toasts-floating" />}
        </ShelfContext.Provider>
      </DropContext.Provider>
    </PushContext.Provider>
  );
}

// Where the frame keeps its notices: a strip of the window's own, which the
// page above gives room to rather than sliding under.
export function ToastDock() {
  const shelf = useContext(ShelfContext);
  const dock = shelf?.dock;
  useEffect(() => {
    if (!dock) return;
    dock(true);
    return () => dock(false);
  }, [dock]);
  if (!shelf) return null;
  return <ToastList toasts={shelf.toasts} remove={shelf.remove} className="toasts toasts-docked" />;
}

function ToastList({
  toasts,
  remove,
  className,
}: {
  toasts: Shown[];
  remove: (id: number) => void;
  className: string;
}) {
  return (
    <div className={className} role="status" aria-live="polite">
      {toasts.map((t) => (
        <ToastCard key={t.id} toast={t} onDone={() => remove(t.id)} />
      ))}
    </div>
  );
}

function ToastCard({ toast, onDone }: { toast: Shown; onDone: () => void }) {
  const [hovered, setHovered] = useState(false);
  const done = useRef(onDone);
  done.current = onDone;
  useEffect(() => {
    if (toast.hold || hovered) return;
    // Leaving the toast starts a fresh wait.
    const timer = window.setTimeout(() => done.current(), TOAST_MS);
    return () => window.clearTimeout(timer);
  }, [toast.hold, hovered]);
  return (
    <div
      className={`toast${toast.tone ? ` toast-${toast.tone}` : ""}`}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
    >
      <div className="toast-text">
        <strong>{toast.title}</strong>
        {toast.count !== undefined && toast.count > 1 && (
          <span className="toast-count" aria-label={`${toast.count} in a row`}>
            ×{toast.count}
          </span>
        )}
        {toast.body !== undefined && <div className="toast-body">{toast.body}</div>}
      </div>
      <button type="button" className="btn btn-quiet btn-sm" aria-label="Dismiss" title="Dismiss" onClick={onDone}>
        <Icon name="close" size={12} />
      </button>
    </div>
  );
}
