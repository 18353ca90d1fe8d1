// The select picker's open list: the layer over the page with its search box
// and options under their group headings, and the listeners that close it
// when the user presses outside, scrolls the page or resizes the window.
// Which option is highlighted and what a pick does are the picker's.

import { useEffect, type KeyboardEvent, type RefObject } from "react";
import { createPortal } from "react-dom";
import { Icon } from "./icons";
import { group_headings, type ListPlace, type SelectOption } from "./select_rules";

export function useDismiss(
  open: boolean,
  list: RefObject<HTMLDivElement | null>,
  button: RefObject<HTMLButtonElement | null>,
  close: () => void,
): void {
  useEffect(() => {
    if (!open) return;
    const inside = (target: EventTarget | null) =>
      target instanceof Node && (list.current?.contains(target) || button.current?.contains(target));
    const on_press = (event: MouseEvent) => {
      if (!inside(event.target)) close();
    };
    const on_scroll = (event: Event) => {
      if (!(event.target instanceof Node && list.current?.contains(event.target))) close();
    };
    const on_resize = () => close();
    document.addEventListener("mousedown", on_press);
    window.addEventListener("scroll", on_scroll, true);
    window.addEventListener("resize", on_resize);
    return () => {
      document.removeEventListener("mousedown", on_press);
      window.removeEventListener("scroll", on_scroll, true);
      window.removeEventListener("resize", on_resize);
    };
    // The listeners live while the list is open.
  }, [open]);
}

export function SelectLayer({
  layer,
  place,
  list_id,
  label,
  with_search,
  query,
  onQuery,
  shown,
  value,
  highlight,
  onHighlight,
  onPick,
  onKeyDown,
}: {
  layer: RefObject<HTMLDivElement | null>;
  place: ListPlace;
  list_id: string;
  label: string;
  with_search: boolean;
  query: string;
  onQuery: (query: string) => void;
  shown: readonly SelectOption[];
  value: string;
  highlight: number;
  onHighlight: (index: number) => void;
  onPick: (option: SelectOption) => void;
  onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
}) {
  const headings = group_headings(shown);
  const rows = shown.map((option, index) => {
    const heading = headings[index];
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
          onMouseMove={() => index !== highlight && onHighlight(index)}
          onMouseDown={(e) => e.preventDefault()}
          onClick={() => onPick(option)}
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

  return createPortal(
    <div
      ref={layer}
      className="select-layer"
      style={{ position: "fixed", left: place.left, width: place.width, top: place.top, bottom: place.bottom }}
      onKeyDown={onKeyDown}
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
          onChange={(e) => onQuery(e.target.value)}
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
  );
}
