// The one data table behind every list of players, programs, games and
// numbers: sortable headers that stick while the page scrolls, a selected
// row moved with the arrow keys, paging, and columns that step aside when
// the table gets narrow. It only orders and shows what the screen gives it.
//
//   <DataTable columns={cols} rows={players} rowKey={(p) => p.id}
//              selectedKey={id} onSelect={(p) => setId(p.id)}
//              defaultSort={{ key: "ovr", desc: true }} />
//
// Columns should be a stable array (useMemo or module level): rows are
// redrawn only when their row, the columns or their selection change. Long
// lists draw only the rows in view (row_window.ts), so rows should keep to
// one line.

import {
  memo,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type KeyboardEvent,
  type MouseEvent,
  type ReactNode,
  type RefObject,
} from "react";
import { header_title } from "./headers";
import { useRowWindow } from "./row_window";
import "./table.css";

export type SortValue = number | string;
export type RowKey = string | number;

export type Column<Row> = {
  key: string;
  label: ReactNode;
  title?: string;
  width?: number | string;
  align?: "left" | "right" | "center";
  // 1: hidden when the table is 720px wide or less; 2: at 620px; 3: at 520px.
  hide?: 1 | 2 | 3;
  // A class for the column's header and cells, for a screen's own rules.
  className?: string;
  sort?: (row: Row) => SortValue;
  render: (row: Row) => ReactNode;
};

export type SortState = { key: string; desc: boolean };

const collator = new Intl.Collator();

// Numbers by their difference, everything else by the locale's collation;
// descending reverses the comparison, not the list, so equal rows keep the
// order they were given in either direction.
export function sort_rows<Row>(
  rows: readonly Row[],
  columns: readonly Column<Row>[],
  sort: SortState | null | undefined,
): readonly Row[] {
  if (!sort) return rows;
  const column = columns.find((c) => c.key === sort.key);
  const value_of = column?.sort;
  if (!value_of) return rows;
  const values = rows.map(value_of);
  const order = rows.map((_, i) => i);
  const sign = sort.desc ? -1 : 1;
  order.sort((a, b) => {
    const x = values[a] as SortValue;
    const y = values[b] as SortValue;
    const c = typeof x === "number" && typeof y === "number" ? x - y : collator.compare(String(x), String(y));
    return sign * c;
  });
  return order.map((i) => rows[i] as Row);
}

// A click on the sorted column turns it round; a click on another sorts it,
// numbers from high to low and texts from A to Z.
export function next_sort<Row>(current: SortState | null, column: Column<Row>, rows: readonly Row[]): SortState {
  if (current && current.key === column.key) return { key: column.key, desc: !current.desc };
  const first = rows[0];
  const numeric = first !== undefined && column.sort !== undefined && typeof column.sort(first) === "number";
  return { key: column.key, desc: numeric };
}

// The row an arrow key moves the selection to, or undefined to stay put.
// Skipped rows (dividers, unavailable players) are stepped over; with no
// selected row shown, either key goes to the first row that can be chosen.
export function step_selection<Row>(
  rows: readonly Row[],
  rowKey: (row: Row) => RowKey,
  selectedKey: RowKey | null | undefined,
  direction: 1 | -1,
  skip?: (row: Row) => boolean,
): Row | undefined {
  const can_take = (row: Row) => !skip?.(row);
  const at = selectedKey === null || selectedKey === undefined ? -1 : rows.findIndex((r) => rowKey(r) === selectedKey);
  if (at < 0) return rows.find(can_take);
  for (let i = at + direction; i >= 0 && i < rows.length; i += direction) {
    const row = rows[i] as Row;
    if (can_take(row)) return row;
  }
  return undefined;
}

// A row's place in the tab order: with a selection the rows take turns (the
// selected one, else the first, is the stop); without one every activatable
// row is a stop of its own; rows that cannot be activated take no part.
export function row_tab_index(
  i: number,
  selected_index: number,
  selectable: boolean,
  activatable: boolean,
): number | undefined {
  if (!activatable) return undefined;
  if (!selectable) return 0;
  return i === (selected_index < 0 ? 0 : selected_index) ? 0 : -1;
}

function cell_class<Row>(column: Column<Row>): string | undefined {
  const parts: string[] = [];
  if (column.align === "right") parts.push("al-right", "num");
  else if (column.align === "center") parts.push("al-center");
  if (column.hide) parts.push(`hide-${column.hide}`);
  if (column.className) parts.push(column.className);
  return parts.length ? parts.join(" ") : undefined;
}

// Typing into a control inside or around the table keeps its own arrows.
function typing_target(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target.closest("input, textarea, select, [contenteditable]:not([contenteditable='false'])")) return true;
  return target.closest("[role='combobox'], [role='listbox']") !== null;
}

type RowProps<Row> = {
  row: Row;
  rowKey: RowKey;
  rowIndex: number | undefined;
  columns: readonly Column<Row>[];
  selected: boolean;
  clickable: boolean;
  tabIndex: number | undefined;
  extra: string | undefined;
};

function TableRowView<Row>({ row, rowKey, rowIndex, columns, selected, clickable, tabIndex, extra }: RowProps<Row>) {
  let className = clickable ? "is-clickable" : "";
  if (selected) className += " is-selected";
  if (extra) className += " " + extra;
  return (
    <tr
      data-key={rowKey}
      className={className.trim() || undefined}
      aria-selected={clickable ? selected : undefined}
      aria-rowindex={rowIndex}
      tabIndex={tabIndex}
    >
      {columns.map((c) => (
        <td key={c.key} className={cell_class(c)}>
          {c.render(row)}
        </td>
      ))}
    </tr>
  );
}

const TableRow = memo(TableRowView) as typeof TableRowView;

// Stands in for the rows above or below the drawn window of a long list.
function Spacer({ height, span }: { height: number; span: number }) {
  return (
    <tr className="row-spacer" aria-hidden="true" style={{ height }}>
      <td colSpan={span} />
    </tr>
  );
}

// The header row: each sortable column's label is a button that sorts by it,
// with the arrow of the current order.
function TableHead<Row>({
  columns,
  sort,
  onSort,
}: {
  columns: readonly Column<Row>[];
  sort: SortState | null;
  onSort: (column: Column<Row>) => void;
}) {
  return (
    <thead>
      <tr>
        {columns.map((c) => {
          const sorted_here = sort !== null && sort.key === c.key && c.sort !== undefined;
          return (
            <th
              key={c.key}
              scope="col"
              className={cell_class(c)}
              title={c.title ?? header_title(c.label)}
              style={c.width === undefined ? undefined : { width: c.width }}
              aria-sort={sorted_here ? (sort.desc ? "descending" : "ascending") : undefined}
            >
              {c.sort ? (
                <button type="button" className="th-sort" onClick={() => onSort(c)}>
                  <span>{c.label}</span>
                  <span className="th-arrow" aria-hidden="true">
                    {sorted_here ? (sort.desc ? "▾" : "▴") : ""}
                  </span>
                </button>
              ) : (
                c.label
              )}
            </th>
          );
        })}
      </tr>
    </thead>
  );
}

// The drawn window of rows, with spacers standing in for the rest of a long
// list; a click anywhere in it is handed to the table to find its row.
function TableBody<Row>({
  rows,
  keys,
  columns,
  range,
  rowHeight,
  windowed,
  selectedIndex,
  selectable,
  activatable,
  rowClass,
  onClick,
}: {
  rows: readonly Row[];
  keys: readonly RowKey[];
  columns: readonly Column<Row>[];
  range: { start: number; end: number };
  rowHeight: number;
  windowed: boolean;
  selectedIndex: number;
  selectable: boolean;
  activatable: boolean;
  rowClass: ((row: Row) => string | undefined) | undefined;
  onClick: ((event: MouseEvent<HTMLTableSectionElement>) => void) | undefined;
}) {
  return (
    <tbody onClick={onClick}>
      {range.start > 0 && <Spacer height={range.start * rowHeight} span={columns.length} />}
      {rows.slice(range.start, range.end).map((row, j) => {
        const i = range.start + j;
        return (
          <TableRow
            key={keys[i]}
            row={row}
            rowKey={keys[i] as RowKey}
            rowIndex={windowed ? i + 2 : undefined}
            columns={columns}
            selected={i === selectedIndex}
            clickable={selectable || activatable}
            tabIndex={row_tab_index(i, selectedIndex, selectable, activatable)}
            extra={rowClass?.(row)}
          />
        );
      })}
      {range.end < rows.length && <Spacer height={(rows.length - range.end) * rowHeight} span={columns.length} />}
    </tbody>
  );
}

export type DataTableProps<Row> = {
  columns: readonly Column<Row>[];
  rows: readonly Row[];
  rowKey: (row: Row) => RowKey;
  selectedKey?: RowKey | null;
  onSelect?: (row: Row) => void;
  defaultSort?: SortState | null;
  compact?: boolean;
  className?: string;
  limit?: number;
  offset?: number;
  onSortChange?: (sort: SortState) => void;
  // The rows come in the order the sort state names (a page the back end
  // sorted); the headers only report the user's choice.
  presorted?: boolean;
  rowClass?: (row: Row) => string | undefined;
  onActivate?: (row: Row) => void;
  focusOnSelect?: boolean;
  arrowSkip?: (row: Row) => boolean;
  label?: string;
};

// The rows in the order the headers name (unless the caller sorted them),
// cut to the page asked for.
function useShownRows<Row>(props: DataTableProps<Row>, sort: SortState | null): readonly Row[] {
  const { columns, rows, presorted, limit, offset = 0 } = props;
  const sorted = useMemo(() => (presorted ? rows : sort_rows(rows, columns, sort)), [presorted, rows, columns, sort]);
  return useMemo(
    () =>
      offset !== 0 || limit !== undefined
        ? sorted.slice(offset, limit === undefined ? undefined : offset + limit)
        : sorted,
    [sorted, offset, limit],
  );
}

// A selection the keyboard moved is brought into view once the caller has
// selected it; when the keys were pressed on a row, the new row takes the
// focus as soon as it is drawn. The answer is set by the key handler.
function useKeyedReveal(
  table: RefObject<HTMLTableElement | null>,
  keys: readonly RowKey[],
  selected_index: number,
  reveal: (index: number) => void,
) {
  const keyed = useRef<"table" | "row" | null>(null);
  const focus_key = useRef<RowKey | null>(null);

  useEffect(() => {
    const how = keyed.current;
    keyed.current = null;
    if (!how || selected_index < 0) return;
    reveal(selected_index);
    if (how === "row") focus_key.current = keys[selected_index] ?? null;
    // Only a new selection brings its row into view.
  }, [selected_index]);

  useEffect(() => {
    if (focus_key.current === null) return;
    const tr = table.current?.querySelector<HTMLTableRowElement>(
      `tbody > tr[data-key="${CSS.escape(String(focus_key.current))}"]`,
    );
    if (!tr) return;
    focus_key.current = null;
    tr.focus({ preventScroll: true });
  });
  return keyed;
}

// A click selects or activates its row; Enter or Space activates the
// focused row; the arrows move the selection, skipping what the caller skips.
function row_events<Row>(
  props: DataTableProps<Row>,
  table: RefObject<HTMLTableElement | null>,
  shown: readonly Row[],
  by_key: Map<string, Row>,
  keyed: RefObject<"table" | "row" | null>,
) {
  const { rowKey, selectedKey, onSelect, onActivate, focusOnSelect, arrowSkip } = props;
  const row_at = (target: EventTarget | null): Row | undefined => {
    if (!(target instanceof Element)) return undefined;
    const tr = target.closest<HTMLTableRowElement>("tbody > tr[data-key]");
    if (!tr || tr.closest("table") !== table.current) return undefined;
    return by_key.get(tr.dataset.key ?? "");
  };

  const on_click = (event: MouseEvent<HTMLTableSectionElement>) => {
    const row = row_at(event.target);
    if (row === undefined) return;
    keyed.current = null;
    if (onActivate) {
      onActivate(row);
      return;
    }
    if (!onSelect) return;
    if (focusOnSelect) table.current?.focus({ preventScroll: true });
    onSelect(row);
  };

  const on_key = (event: KeyboardEvent<HTMLTableElement>) => {
    const on_row = event.target instanceof HTMLTableRowElement;
    if (onActivate && on_row && (event.key === "Enter" || event.key === " ")) {
      const row = row_at(event.target);
      if (row !== undefined) {
        event.preventDefault();
        onActivate(row);
      }
      return;
    }
    if (!onSelect || (event.key !== "ArrowDown" && event.key !== "ArrowUp")) return;
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (typing_target(event.target) || shown.length === 0) return;
    event.preventDefault();
    const next = step_selection(shown, rowKey, selectedKey, event.key === "ArrowDown" ? 1 : -1, arrowSkip);
    if (next === undefined) return;
    keyed.current = on_row ? "row" : "table";
    onSelect(next);
  };
  return { on_click, on_key };
}

// A table that cannot fit its frame even with its columns at their
// narrowest (a large UI scale beside a pane) scrolls sideways inside the
// frame, so no column is squeezed out of sight; one that fits keeps its
// headers sticking while the page scrolls, which a scrolling frame would end.
function useTooWide(frame: RefObject<HTMLDivElement | null>, table: RefObject<HTMLTableElement | null>): boolean {
  const [wide, setWide] = useState(false);
  useLayoutEffect(() => {
    const outer = frame.current;
    const inner = table.current;
    if (!outer || !inner || typeof ResizeObserver === "undefined") return;
    const measure = () => setWide(inner.offsetWidth > outer.clientWidth + 1);
    const observer = new ResizeObserver(measure);
    observer.observe(outer);
    observer.observe(inner);
    measure();
    return () => observer.disconnect();
  }, [frame, table]);
  return wide;
}

export function DataTable<Row>(props: DataTableProps<Row>) {
  const { columns, rows, rowKey, selectedKey, onSelect, defaultSort, compact, className } = props;
  const { onSortChange, rowClass, onActivate, label } = props;
  const [sort, setSort] = useState<SortState | null>(defaultSort ?? null);
  const table = useRef<HTMLTableElement>(null);
  const frame = useRef<HTMLDivElement>(null);
  const wide = useTooWide(frame, table);
  const shown = useShownRows(props, sort);

  const clickable = onSelect !== undefined || onActivate !== undefined;
  const keys = useMemo(() => shown.map(rowKey), [shown, rowKey]);
  const by_key = useMemo(() => new Map(keys.map((k, i) => [String(k), shown[i] as Row])), [keys, shown]);
  const selected_index = selectedKey === null || selectedKey === undefined ? -1 : keys.indexOf(selectedKey);

  const { range, windowed, reveal, row_height } = useRowWindow(table, shown.length);
  const keyed = useKeyedReveal(table, keys, selected_index, reveal);
  const { on_click, on_key } = row_events(props, table, shown, by_key, keyed);

  const on_header = (column: Column<Row>) => {
    const next = next_sort(sort, column, rows);
    setSort(next);
    onSortChange?.(next);
  };

  const classes = ["data-table"];
  if (compact) classes.push("is-compact");
  if (className) classes.push(className);
  if (wide) classes.push("is-wide");

  return (
    <div className={classes.join(" ")} ref={frame} data-scrolls-sideways={wide ? "" : undefined}>
      <table
        ref={table}
        tabIndex={onSelect ? 0 : undefined}
        aria-label={label}
        aria-rowcount={windowed ? shown.length + 1 : undefined}
        onKeyDown={on_key}
      >
        <TableHead columns={columns} sort={sort} onSort={on_header} />
        <TableBody
          rows={shown}
          keys={keys}
          columns={columns}
          range={range}
          rowHeight={row_height}
          windowed={windowed}
          selectedIndex={selected_index}
          selectable={onSelect !== undefined}
          activatable={onActivate !== undefined}
          rowClass={rowClass}
          onClick={clickable ? on_click : undefined}
        />
      </table>
    </div>
  );
}
