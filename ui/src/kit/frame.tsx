// The page frame every screen sits in: side bar (or top bar) with the team
// block and navigation, the page with its header and sections, and the
// optional detail pane.

import { Fragment, useEffect, useRef, useSyncExternalStore, type CSSProperties, type ReactNode } from "react";
import { Icon, type IconName } from "./icons";
import { ToastDock } from "./toast";
import { schoolTheme, type TeamColors } from "../theme/colour";

export type NavigationPosition = "left" | "top";
export const NAVIGATION_KEY = "tovrane.navigationPosition";
export const NAVIGATION_EVENT = "tovrane-navigation-position";

// Kept for the running page when storage refuses the write.
let page_position: NavigationPosition | null = null;

export function getNavigationPosition(): NavigationPosition {
  if (page_position !== null) return page_position;
  try {
    return localStorage.getItem(NAVIGATION_KEY) === "top" ? "top" : "left";
  } catch {
    return "left";
  }
}

export function setNavigationPosition(position: NavigationPosition): void {
  page_position = position;
  try {
    localStorage.setItem(NAVIGATION_KEY, position);
  } catch {
    // Kept for this run only.
  }
  window.dispatchEvent(new Event(NAVIGATION_EVENT));
}

function subscribe_navigation(notify: () => void): () => void {
  const on_storage = (event: StorageEvent) => {
    // Another window changed it, or cleared the storage.
    if (event.key === NAVIGATION_KEY || event.key === null) {
      page_position = null;
      notify();
    }
  };
  window.addEventListener(NAVIGATION_EVENT, notify);
  window.addEventListener("storage", on_storage);
  return () => {
    window.removeEventListener(NAVIGATION_EVENT, notify);
    window.removeEventListener("storage", on_storage);
  };
}

export function useNavigationPosition(): NavigationPosition {
  return useSyncExternalStore(subscribe_navigation, getNavigationPosition, () => "left");
}

export function Frame({ sidebar, children }: { sidebar: ReactNode; children?: ReactNode }) {
  const position = useNavigationPosition();
  return (
    <div className={`frame nav-${position}`}>
      {sidebar}
      <div className="frame-main">
        <div className="frame-content">{children}</div>
        <ToastDock />
      </div>
    </div>
  );
}

export function FrameBody({
  children,
  detail,
  school,
}: {
  children?: ReactNode;
  detail?: ReactNode;
  school?: TeamColors | null;
}) {
  const style = school ? ({ "--wash": schoolTheme(school)["--team"] } as CSSProperties) : undefined;
  return (
    <div className="frame-body" style={style}>
      <div className="frame-page">{children}</div>
      {detail}
    </div>
  );
}

export function Sidebar({ children }: { children?: ReactNode }) {
  return <aside className="sidebar">{children}</aside>;
}

export function SidebarFoot({ children }: { children?: ReactNode }) {
  return <div className="sidebar-foot">{children}</div>;
}

// The longest school name of the built-in league keeps the block's width
// steady from school to school.
const WIDEST_SCHOOL = "Peachtree Institute of Technology";
const LINE_KEPT = "\u00a0";

export function TeamBlock({
  conference,
  school,
  nickname,
}: {
  conference: ReactNode;
  school: string;
  nickname: ReactNode;
}) {
  // A line still unknown keeps its height: the block growing when the team
  // arrives would move the navigation under a press already on its way.
  return (
    <div className="team-block">
      <div className="team-block-conference">{conference ?? LINE_KEPT}</div>
      <div className="team-block-school" title={school}>
        {school}
      </div>
      <div className="team-block-nickname">{nickname ?? LINE_KEPT}</div>
      <div className="team-block-reserve" aria-hidden="true">
        {WIDEST_SCHOOL}
      </div>
    </div>
  );
}

export type NavItem = { key: string; label: string; icon?: IconName; group?: string; task?: boolean; badge?: number };

// Where the top bar draws a divider: before an item whose group differs
// from the previous one, task items counting as "Tasks" and ungrouped ones
// as "Home".
export function top_group(item: NavItem): string {
  if (item.task) return "Tasks";
  return item.group ?? "Home";
}

export function divider_before(items: readonly NavItem[]): boolean[] {
  return items.map((item, i) => {
    const previous = items[i - 1];
    return previous !== undefined && top_group(previous) !== top_group(item);
  });
}

export function Navigation({
  items,
  current,
  onChange,
}: {
  items: readonly NavItem[];
  current: string;
  onChange: (key: string) => void;
}) {
  const position = useNavigationPosition();
  return position === "top" ? (
    <TopNavigation items={items} current={current} onChange={onChange} />
  ) : (
    <LeftNavigation items={items} current={current} onChange={onChange} />
  );
}

function LeftNavigation({
  items,
  current,
  onChange,
}: {
  items: readonly NavItem[];
  current: string;
  onChange: (key: string) => void;
}) {
  return (
    <nav className="nav nav-list" aria-label="Navigation">
      {items.map((item, i) => {
        const previous = items[i - 1];
        const heading = item.group !== undefined && item.group !== previous?.group ? item.group : undefined;
        return (
          <div key={item.key}>
            {heading !== undefined && <div className="nav-group">{heading}</div>}
            <button
              type="button"
              className={`nav-item${item.task ? " is-task" : ""}`}
              aria-current={item.key === current ? "page" : undefined}
              data-task={item.task ? "true" : undefined}
              onClick={() => onChange(item.key)}
            >
              {item.icon && <Icon name={item.icon} />}
              <span className="nav-label" title={typeof item.label === "string" ? item.label : undefined}>
                {item.label}
              </span>
              {item.badge !== undefined && <span className="nav-badge">{item.badge}</span>}
            </button>
          </div>
        );
      })}
    </nav>
  );
}

function TopNavigation({
  items,
  current,
  onChange,
}: {
  items: readonly NavItem[];
  current: string;
  onChange: (key: string) => void;
}) {
  const bar = useRef<HTMLElement>(null);
  const dividers = divider_before(items);
  useEffect(() => {
    const el = bar.current?.querySelector<HTMLElement>("[aria-current='page']");
    el?.scrollIntoView?.({ block: "nearest", inline: "nearest" });
  }, [current]);
  return (
    <nav className="nav nav-bar" aria-label="Navigation" ref={bar}>
      {items.map((item, i) => {
        const is_current = item.key === current;
        const label = item.badge !== undefined ? `${item.label}, ${item.badge} needing attention` : item.label;
        return (
          <span key={item.key} className="nav-slot">
            {dividers[i] && <span className="nav-divider" role="separator" />}
            <button
              type="button"
              className={`nav-icon${item.task ? " is-task" : ""}`}
              aria-current={is_current ? "page" : undefined}
              aria-label={label}
              title={item.label}
              onClick={() => onChange(item.key)}
            >
              <Icon name={item.icon ?? "news"} size={17} />
              {is_current && <span className="nav-label">{item.label}</span>}
              {item.badge !== undefined && <span className="nav-badge">{item.badge}</span>}
            </button>
          </span>
        );
      })}
    </nav>
  );
}

export type CyclePhase = { id: string; label: string };

export function CycleBlock({
  phases,
  current,
  year,
}: {
  phases: readonly CyclePhase[];
  current: string;
  year: number;
}) {
  const at = phases.findIndex((p) => p.id === current);
  const now = phases[at];
  return (
    <div className="cycle">
      <div className="cycle-label">{year} cycle</div>
      <div className="cycle-track" aria-hidden="true">
        {phases.map((p, i) => (
          <span
            key={p.id}
            className={`cycle-mark ${i < at ? "is-done" : i === at ? "is-current" : "is-todo"}`}
            title={p.label}
          />
        ))}
      </div>
      {now && (
        <div className="cycle-now">
          {now.label}{" "}
          <span className="cycle-count">
            {at + 1}/{phases.length}
          </span>
        </div>
      )}
      <ol className="cycle-list">
        {phases.map((p) => (
          <li key={p.id} aria-current={p.id === current ? "step" : undefined}>
            {p.label}
          </li>
        ))}
      </ol>
    </div>
  );
}

export function Page({ className, children }: { className?: string; children?: ReactNode }) {
  return <main className={className ? `page ${className}` : "page"}>{children}</main>;
}

// "2027 · Regular Season · 7-1 (0-0)" breaks only between its parts, so a
// narrow page never splits a record or a phase across lines.
function eyebrow_parts(eyebrow: ReactNode): ReactNode {
  if (typeof eyebrow !== "string" || !eyebrow.includes(" · ")) return eyebrow;
  return eyebrow.split(" · ").map((part, i) => (
    <Fragment key={i}>
      {i > 0 && " · "}
      <span className="eyebrow-part">{part}</span>
    </Fragment>
  ));
}

// A school's band before its colours have come: plain surfaces, the same size.
const PENDING_BAND = {
  "--team": "var(--surface-3)",
  "--team-ink": "var(--text)",
  "--team-mark": "var(--border-strong)",
} as CSSProperties;

// `school` "pending" draws the band of a school still on its way, so that
// what lies below the header stays where the pointer found it when the
// school comes.
export function PageHeader({
  eyebrow,
  title,
  school,
  actions,
}: {
  eyebrow?: ReactNode;
  title: ReactNode;
  school?: TeamColors | "pending" | null;
  actions?: ReactNode;
}) {
  const text = (
    <div className="page-header-text">
      {eyebrow !== undefined && <div className="eyebrow">{eyebrow_parts(eyebrow)}</div>}
      <h1>{title}</h1>
    </div>
  );
  return (
    <header className="page-header">
      {school ? (
        <div
          className="school-band"
          style={school === "pending" ? PENDING_BAND : (schoolTheme(school) as CSSProperties)}
        >
          {text}
        </div>
      ) : (
        text
      )}
      {actions !== undefined && <div className="page-actions">{actions}</div>}
    </header>
  );
}

export function Section({
  label,
  count,
  actions,
  children,
}: {
  label: ReactNode;
  count?: number;
  actions?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <section className="section">
      <div className="section-head">
        <span className="eyebrow">{label}</span>
        {count !== undefined && <span className="section-count">{count}</span>}
        {actions !== undefined && <span className="section-actions">{actions}</span>}
      </div>
      {children}
    </section>
  );
}

export function DetailPane({ children, foot }: { children?: ReactNode; foot?: ReactNode }) {
  return (
    <aside className="detail-pane">
      <div className="detail-body">{children}</div>
      {foot !== undefined && <div className="detail-foot">{foot}</div>}
    </aside>
  );
}

export function KeyValues({ pairs }: { pairs: ReadonlyArray<readonly [ReactNode, ReactNode]> }) {
  return (
    <dl className="key-values">
      {pairs.map(([term, value], i) => (
        <div key={i} className="key-value">
          <dt>{term}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}
