// The select picker: a trigger button and a list that opens in a layer over
// the page, with optional search, keyboard moves and group headings. This
// holds what is open and highlighted and draws the trigger; the list is in
// select_layer.tsx and the rules in select_rules.ts.

import {
  useEffect,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent,
  type RefObject,
  type ReactNode,
} from "react";
import { Icon } from "./icons";
import { SelectLayer, useDismiss } from "./select_layer";
import {
  filter_options,
  list_key,
  place_list,
  SEARCH_THRESHOLD,
  type ListPlace,
  type SelectOption,
} from "./select_rules";

// Where the picker's callers have always found them.
export {
  filter_options,
  place_list,
  SEARCH_THRESHOLD,
  type ListPlace,
  type Rect,
  type SelectOption,
} from "./select_rules";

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

export function css_zoom(): number {
  const z = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("zoom"));
  return Number.isFinite(z) && z > 0 ? z : 1;
}

// What is open, searched and highlighted, where the list sits, and the
// moves that open, close and pick. The list follows the highlight and
// closes on a press outside it.
function usePicker({ value, options, onChange, disabled = false }: SelectProps, with_search: boolean) {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const [highlight, setHighlight] = useState(0);
  const [place, setPlace] = useState<ListPlace | null>(null);
  const button = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const shown = useMemo(() => filter_options(options, query), [options, query]);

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

  useDismiss(open, list, button, () => close(false));

  useEffect(() => {
    if (!open) return;
    const el = list.current?.querySelector<HTMLElement>(`[data-index="${highlight}"]`);
    el?.scrollIntoView?.({ block: "nearest" });
  }, [open, highlight]);

  return { open, query, setQuery, highlight, setHighlight, place, button, list, shown, close, open_list, pick };
}

export function Select(props: SelectProps) {
  const { value, options, label } = props;
  const with_search = props.search ?? options.length > SEARCH_THRESHOLD;
  const picker = usePicker(props, with_search);
  const { open, highlight, setHighlight, place, button, list, shown, close, open_list, pick } = picker;
  const list_id = useId();
  const current = options.find((o) => o.value === value);

  const on_trigger_key = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (["ArrowDown", "ArrowUp", "Enter", " "].includes(event.key)) {
      event.preventDefault();
      if (!open) open_list();
    }
  };

  const on_list_key = (event: KeyboardEvent<HTMLElement>) => {
    const what = list_key(event.key, highlight, shown.length, with_search);
    if (what === null) return;
    if (what === "tab") {
      close(false);
      return;
    }
    if (what === "pick") pick(shown[highlight]);
    else if (what === "escape") {
      event.stopPropagation();
      event.nativeEvent.stopImmediatePropagation();
      close(true);
    } else setHighlight(what.move);
    event.preventDefault();
  };

  const layer =
    open && place ? (
      <SelectLayer
        layer={list}
        place={place}
        list_id={list_id}
        label={label}
        with_search={with_search}
        query={picker.query}
        onQuery={(q) => {
          picker.setQuery(q);
          setHighlight(0);
        }}
        shown={shown}
        value={value}
        highlight={highlight}
        onHighlight={setHighlight}
        onPick={pick}
        onKeyDown={on_list_key}
      />
    ) : null;

  return (
    <>
      <TriggerButton
        button={button}
        props={props}
        current={current}
        open={open}
        onClick={() => (open ? close(false) : open_list())}
        onKeyDown={on_trigger_key}
      />
      {layer}
    </>
  );
}

// The closed picker: the chosen option's label (or the caller's own content)
// and the arrow, titled with the whole label in case it is cut short.
function TriggerButton({
  button,
  props,
  current,
  open,
  onClick,
  onKeyDown,
}: {
  button: RefObject<HTMLButtonElement | null>;
  props: SelectProps;
  current: SelectOption | undefined;
  open: boolean;
  onClick: () => void;
  onKeyDown: (event: KeyboardEvent<HTMLButtonElement>) => void;
}) {
  const { label, width, disabled = false, compact = false, placeholder, trigger } = props;
  const chosen_text = current?.label ?? placeholder ?? "";
  const tooltip = trigger?.title ?? current?.label ?? placeholder ?? label;
  const style: CSSProperties | undefined = width === undefined ? undefined : { width };
  return (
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
      onClick={onClick}
      onKeyDown={onKeyDown}
    >
      {trigger?.content ?? (
        <>
          <span className="select-value">{chosen_text}</span>
          <Icon name="down" size={14} />
        </>
      )}
    </button>
  );
}
