// The select picker: a trigger button and a list that opens in a layer over
// the page, with optional search, keyboard moves and group headings.

import {
  useEffect,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent,
  type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import { Icon } from "./icons";

export type SelectOption = { value: string; label: string; sub?: string; group?: string };

export type SelectTrigger = { className?: string; title?: string; content?: ReactNode };

export type SelectProps = {
  value: string;
  options: readonly SelectOption[];
  onChange: (value: string) => void;
  label: string;
  search?: boolean;
  width?: number | string;
  disabled?: boolean;
  compact?: boolean;
  placeholder?: string;
  trigger?: SelectTrigger;
};

// Above this many options a search box shows unless the caller says otherwise.
export const SEARCH_THRESHOLD = 12;
const PAGE_STEP = 8;
const SEARCH_BOX_HEIGHT = 44;

export type Rect = { left: number; top: number; right: number; bottom: number; width: number };
export type ListPlace = {
  left: number;
  width: number;
  maxHeight: number;
  upward: boolean;
  top?: number;
  bottom?: number;
};

// Where the open list goes, in the page's own (unzoomed) pixels.
export function place_list(
  screen: Rect,
  viewport: { width: number; height: number },
  zoom: number,
  with_search: boolean,
): ListPlace {
  const z = zoom > 0 ? zoom : 1;
  const r = { left: screen.left / z, top: screen.top / z, bottom: screen.bottom / z, width: screen.width / z };
  const vw = viewport.width / z;
  const vh = viewport.height / z;
  const width = Math.min(Math.max(r.width, 200), vw - 24);
  const below = vh - r.bottom - 12;
  const above = r.top - 12;
  const upward = below < 240 && above > below;
  const left = Math.max(12, Math.min(r.left, vw - width - 12));
  const maxHeight = Math.min(360, upward ? above : below) - (with_search ? SEARCH_BOX_HEIGHT : 0);
  return upward
    ? { left, width, maxHeight, upward, bottom: vh - (r.top - 4) }
    : { left, width, maxHeight, upward, top: r.bottom + 4 };
}

export function filter_options(options: readonly SelectOption[], query: string): SelectOption[] {
  const q = query.trim().toLocaleLowerCase();
  if (!q) return [...options];
  return options.filter((o) => `${o.label} ${o.sub ?? ""}`.toLocaleLowerCase().includes(q));
}

export function css_zoom(): number {
  const z = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("zoom"));
  return Number.isFinite(z) && z > 0 ? z : 1;
}

export function Select(props: SelectProps) {
  const { value, options, onChange, label, width, disabled = false, compact = false, placeholder, trigger } = props;
  const with_search = props.search ?? options.length > SEARCH_THRESHOLD;
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const [highlight, setHighlight] = useState(0);
  const [place, setPlace] = useState<ListPlace | null>(null);
  const button = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const list_id = useId();

  const shown = useMemo(() => filter_options(options, query), [options, query]);
  const current = options.find((o) => o.value === value);

  const close = (refocus: boolean) => {
    setOpen(false);
    if (refocus) button.current?.focus();
  };

  const open_list = () => {
    if (disabled) return;
    setQuery("");
    setHighlight(
      Math.max(
        0,
        options.findIndex((o) => o.value === value),
      ),
    );
    setOpen(true);
  };

  const pick = (option: SelectOption | undefined) => {
    if (!option) return;
    close(true);
    if (option.value !== value) onChange(option.value);
  };

  useLayoutEffect(() => {
    if (!open || !button.current) return;
    const rect = button.current.getBoundingClientRect();
    setPlace(place_list(rect, { width: window.innerWidth, height: window.innerHeight }, css_zoom(), with_search));
  }, [open, with_search]);

  useEffect(() => {
    if (!open) return;
    const inside = (target: EventTarget | null) =>
      target instanceof Node && (list.current?.contains(target) || button.current?.contains(target));
    const on_press = (event: MouseEvent) => {
      if (!inside(event.target)) close(false);
    };
    const on_scroll = (event: Event) => {
      if (!(event.target instanceof Node && list.current?.contains(event.target))) close(false);
    };
    const on_resize = () => close(false);
    document.addEventListener("mousedown", on_press);
    window.addEventListener("scroll", on_scroll, true);
    window.addEventListener("resize", on_resize);
    return () => {
      document.removeEventListener("mousedown", on_press);
      window.removeEventListener("scroll", on_scroll, true);
      window.removeEventListener("resize", on_resize);
    };
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const el = list.current?.querySelector<HTMLElement>(`[data-index="${highlight}"]`);
    el?.scrollIntoView?.({ block: "nearest" });
  }, [open, highlight]);

  const on_trigger_key = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (["ArrowDown", "ArrowUp", "Enter", " "].includes(event.key)) {
      event.preventDefault();
      if (!open) open_list();
    }
  };

  const move = (to: number) => setHighlight(Math.max(0, Math.min(shown.length - 1, to)));

  const on_list_key = (event: KeyboardEvent<HTMLElement>) => {
    switch (event.key) {
      case "ArrowDown":
        move(highlight + 1);
        break;
      case "ArrowUp":
        move(highlight - 1);
        break;
      case "PageDown":
        move(highlight + PAGE_STEP);
        break;
      case "PageUp":
        move(highlight - PAGE_STEP);
        break;
      case "Home":
      case "End":
        // With a search box these move the text cursor instead.
        if (with_search) return;
        move(event.key === "Home" ? 0 : shown.length - 1);
        break;
      case "Enter":
        pick(shown[highlight]);
        break;
      case "Escape":
        event.stopPropagation();
        event.nativeEvent.stopImmediatePropagation();
        close(true);
        break;
      case "Tab":
        close(false);
        return;
      default:
        return;
    }
    event.preventDefault();
  };

  const chosen_text = current?.label ?? placeholder ?? "";
  const tooltip = trigger?.title ?? current?.label ?? placeholder ?? label;
  const style: CSSProperties | undefined = width === undefined ? undefined : { width };

  let last_group: string | undefined;
  const rows = shown.map((option, index) => {
    const heading = option.group !== undefined && option.group !== last_group ? option.group : undefined;
    last_group = option.group;
    const selected = option.value === value;
    return (
      <div key={`${option.value}-${index}`}>
        {heading !== undefined && <div className="select-group">{heading}</div>}
        <div
          role="option"
          id={`${list_id}-${index}`}
          data-index={index}
          aria-selected={selected}
          className={`select-option${index === highlight ? " is-active" : ""}${selected ? " is-selected" : ""}`}
          onMouseMove={() => index !== highlight && setHighlight(index)}
          onMouseDown={(e) => e.preventDefault()}
          onClick={() => pick(option)}
        >
          <span className="select-option-text">
            <span>{option.label}</span>
            {option.sub !== undefined && <small>{option.sub}</small>}
          </span>
          {selected && <Icon name="check" size={14} />}
        </div>
      </div>
    );
  });

  const layer =
    open && place
      ? createPortal(
          <div
            ref={list}
            className="select-layer"
            style={{ position: "fixed", left: place.left, width: place.width, top: place.top, bottom: place.bottom }}
            onKeyDown={on_list_key}
            tabIndex={-1}
          >
            {with_search && (
              <input
                className="select-search"
                type="search"
                placeholder="Search"
                aria-label={`Search ${label}`}
                autoFocus
                value={query}
                onChange={(e) => {
                  setQuery(e.target.value);
                  setHighlight(0);
                }}
              />
            )}
            <div
              className="select-list"
              role="listbox"
              aria-label={label}
              aria-activedescendant={shown.length ? `${list_id}-${highlight}` : undefined}
              tabIndex={with_search ? -1 : 0}
              ref={(el) => {
                if (el && !with_search && document.activeElement !== el) el.focus();
              }}
              style={{ maxHeight: place.maxHeight }}
            >
              {rows.length ? rows : <div className="select-empty">No matches</div>}
            </div>
          </div>,
          document.body,
        )
      : null;

  return (
    <>
      <button
        ref={button}
        type="button"
        className={trigger?.className ?? `select-trigger${compact ? " is-compact" : ""}`}
        title={tooltip}
        aria-label={trigger ? label : undefined}
        aria-haspopup="listbox"
        aria-expanded={open}
        disabled={disabled}
        style={style}
        onClick={() => (open ? close(false) : open_list())}
        onKeyDown={on_trigger_key}
      >
        {trigger?.content ?? (
          <>
            <span className="select-value">{chosen_text}</span>
            <Icon name="down" size={14} />
          </>
        )}
      </button>
      {layer}
    </>
  );
}
