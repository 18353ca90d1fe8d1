import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { reveal_offset, visible_range, WINDOW_FROM } from "./row_window";
import { DataTable, next_sort, row_tab_index, sort_rows, step_selection, type Column, type SortState } from "./table";

afterEach(cleanup);

type Row = { id: string; name: string; ovr: number; skip?: boolean };

const COLUMNS: Column<Row>[] = [
  { key: "name", label: "Name", sort: (r) => r.name, render: (r) => r.name },
  { key: "ovr", label: "OVR", align: "right", sort: (r) => r.ovr, render: (r) => r.ovr },
  { key: "note", label: "Note", render: () => "" },
];

const ROWS: Row[] = [
  { id: "z", name: "Zimmer", ovr: 9 },
  { id: "a", name: "Ábalos", ovr: 10 },
  { id: "b", name: "abbott", ovr: 55 },
  { id: "c", name: "Castillo", ovr: 10 },
];

function names(rows: readonly Row[]): string[] {
  return rows.map((r) => r.name);
}

describe("sorting", () => {
  it.each([
    ["texts by the locale's collation", { key: "name", desc: false }, ["Ábalos", "abbott", "Castillo", "Zimmer"]],
    ["numbers by value, 10 after 9", { key: "ovr", desc: false }, ["Zimmer", "Ábalos", "Castillo", "abbott"]],
    // Equal values keep the order they came in, in both directions.
    [
      "numbers descending, ties in their given order",
      { key: "ovr", desc: true },
      ["abbott", "Ábalos", "Castillo", "Zimmer"],
    ],
    [
      "a column without a sort value leaves the order",
      { key: "note", desc: false },
      ["Zimmer", "Ábalos", "abbott", "Castillo"],
    ],
    ["an unknown column leaves the order", { key: "gone", desc: true }, ["Zimmer", "Ábalos", "abbott", "Castillo"]],
  ] as const)("sorts %s", (_, sort, expected) => {
    expect(names(sort_rows(ROWS, COLUMNS, sort))).toEqual(expected);
  });

  it.each([
    ["a numeric column first sorts high to low", null, "ovr", ROWS, { key: "ovr", desc: true }],
    ["a text column first sorts A to Z", null, "name", ROWS, { key: "name", desc: false }],
    ["a second click reverses it", { key: "ovr", desc: true }, "ovr", ROWS, { key: "ovr", desc: false }],
    ["another column starts afresh", { key: "name", desc: true }, "ovr", ROWS, { key: "ovr", desc: true }],
    ["with no rows a column sorts ascending", null, "ovr", [], { key: "ovr", desc: false }],
  ] as const)("%s", (_, current, key, rows, expected) => {
    const column = COLUMNS.find((c) => c.key === key) as Column<Row>;
    expect(next_sort(current, column, rows)).toEqual(expected);
  });

  it("header clicks sort the rows and report the new state", () => {
    const onSortChange = vi.fn();
    render(<DataTable columns={COLUMNS} rows={ROWS} rowKey={(r) => r.id} onSortChange={onSortChange} />);
    const shown = () =>
      screen
        .getAllByRole("row")
        .slice(1)
        .map((tr) => tr.firstElementChild?.textContent);
    const ovr = screen.getByRole("button", { name: "OVR" });
    fireEvent.click(ovr);
    expect(shown()).toEqual(["abbott", "Ábalos", "Castillo", "Zimmer"]);
    expect(ovr.closest("th")?.getAttribute("aria-sort")).toBe("descending");
    expect(ovr.textContent).toContain("▾");
    fireEvent.click(ovr);
    expect(shown()).toEqual(["Zimmer", "Ábalos", "Castillo", "abbott"]);
    expect(ovr.closest("th")?.getAttribute("aria-sort")).toBe("ascending");
    expect(onSortChange.mock.calls).toEqual([[{ key: "ovr", desc: true }], [{ key: "ovr", desc: false }]]);
    // Unsortable columns have no button.
    expect(within(screen.getByRole("columnheader", { name: "Note" })).queryByRole("button")).toBeNull();
  });

  it("titles a short header with its full name, unless the column gives its own", () => {
    const columns: Column<Row>[] = [
      { key: "ovr", label: "OVR", sort: (r) => r.ovr, render: (r) => r.ovr },
      { key: "pot", label: "Pot", title: "Potential grade", render: () => "B" },
      { key: "name", label: "Name", render: (r) => r.name },
    ];
    render(<DataTable columns={columns} rows={ROWS} rowKey={(r) => r.id} />);
    const titles = screen.getAllByRole("columnheader").map((th) => th.getAttribute("title"));
    expect(titles).toEqual(["Overall", "Potential grade", null]);
  });

  it("shows a page of the sorted rows", () => {
    render(
      <DataTable
        columns={COLUMNS}
        rows={ROWS}
        rowKey={(r) => r.id}
        defaultSort={{ key: "name", desc: false }}
        offset={1}
        limit={2}
      />,
    );
    expect(
      screen
        .getAllByRole("row")
        .slice(1)
        .map((tr) => tr.firstElementChild?.textContent),
    ).toEqual(["abbott", "Castillo"]);
  });
});

const LIST: Row[] = [
  { id: "a", name: "A", ovr: 1 },
  { id: "b", name: "B", ovr: 2, skip: true },
  { id: "c", name: "C", ovr: 3 },
];

describe("selection", () => {
  const key = (r: Row) => r.id;
  const skip = (r: Row) => r.skip === true;

  it.each([
    ["down from A skips B to C", "a", 1, "c"],
    ["down at the last row stays", "c", 1, undefined],
    ["up from C skips B to A", "c", -1, "a"],
    ["up at the first row stays", "a", -1, undefined],
    ["down without a selection goes to the first row", null, 1, "a"],
    ["up without a selection goes to the first row", null, -1, "a"],
    ["a selection not shown counts as none", "gone", -1, "a"],
  ] as const)("%s", (_, selected, direction, expected) => {
    expect(step_selection(LIST, key, selected, direction, skip)?.id).toBe(expected);
  });

  it("a skipped first row is never chosen", () => {
    const rows = [{ ...LIST[1], id: "x" } as Row, ...LIST];
    expect(step_selection(rows, key, null, 1, skip)?.id).toBe("a");
  });

  function Selectable(props: { onActivate?: (r: Row) => void; focusOnSelect?: boolean }) {
    const [selected, setSelected] = useState<string | null>("a");
    return (
      <>
        <input aria-label="Filter" />
        <DataTable
          label="List"
          columns={COLUMNS}
          rows={LIST}
          rowKey={key}
          selectedKey={selected}
          onSelect={(r) => setSelected(r.id)}
          arrowSkip={skip}
          {...props}
        />
        <output>{selected}</output>
      </>
    );
  }

  it("moves with the arrow keys on the table, but not with modifiers or inside a field", () => {
    render(<Selectable />);
    const table = screen.getByRole("table", { name: "List" });
    fireEvent.keyDown(table, { key: "ArrowDown", shiftKey: true });
    expect(screen.getByRole("status").textContent).toBe("a");
    fireEvent.keyDown(table, { key: "ArrowDown" });
    expect(screen.getByRole("status").textContent).toBe("c");
    expect(screen.getAllByRole("row")[3]?.getAttribute("aria-selected")).toBe("true");
    fireEvent.keyDown(table, { key: "ArrowDown" });
    expect(screen.getByRole("status").textContent).toBe("c");
    fireEvent.keyDown(screen.getByRole("textbox", { name: "Filter" }), { key: "ArrowUp" });
    expect(screen.getByRole("status").textContent).toBe("c");
  });

  it("a click selects, and focuses the table when asked", () => {
    render(<Selectable focusOnSelect />);
    fireEvent.click(screen.getByText("C"));
    expect(screen.getByRole("status").textContent).toBe("c");
    expect(document.activeElement).toBe(screen.getByRole("table", { name: "List" }));
  });

  it("activating rows: a click or Enter calls onActivate instead of selecting", () => {
    const onActivate = vi.fn();
    render(<Selectable onActivate={onActivate} />);
    fireEvent.click(screen.getByText("C"));
    expect(onActivate).toHaveBeenLastCalledWith(LIST[2]);
    expect(screen.getByRole("status").textContent).toBe("a");
    const rows = screen.getAllByRole("row").slice(1);
    // Only the selected row is in the tab order.
    expect(rows.map((r) => r.tabIndex)).toEqual([0, -1, -1]);
    fireEvent.keyDown(rows[0] as HTMLElement, { key: "Enter" });
    expect(onActivate).toHaveBeenLastCalledWith(LIST[0]);
    fireEvent.keyDown(rows[0] as HTMLElement, { key: " " });
    expect(onActivate).toHaveBeenCalledTimes(3);
  });
});

describe("long lists", () => {
  it.each([
    // count, row height, body top, view top, view bottom → start, end
    ["the top of a list", 2000, 36, 100, 0, 700, 0, 29],
    ["scrolled into the middle", 2000, 36, -3600, 0, 720, 88, 132],
    ["at the very end", 2000, 36, -71_500, 0, 720, 1974, 2000],
    ["scrolled past the list", 2000, 36, -90_000, 0, 720, 2000, 2000],
    ["before it is measured", 2000, 0, 0, 0, 720, 0, 60],
  ])("draws the rows in view at %s", (_, count, height, body, top, bottom, start, end) => {
    expect(visible_range(count, height, body, top, bottom)).toEqual({ start, end });
  });

  it.each([
    ["in view", 100, 136, 40, 700, 0],
    ["above the view (under the header)", 20, 56, 40, 700, -20],
    ["below the view", 690, 726, 40, 700, 26],
  ])("scrolls a row %s by the least amount", (_, top, bottom, view_top, view_bottom, offset) => {
    expect(reveal_offset(top, bottom, view_top, view_bottom)).toBe(offset);
  });

  it("draws a first window of a long list and stands in for the rest", () => {
    const rows = Array.from({ length: WINDOW_FROM + 50 }, (_, i) => ({ id: String(i), name: `P${i}`, ovr: i }));
    const { container } = render(<DataTable label="All" columns={COLUMNS} rows={rows} rowKey={(r) => r.id} />);
    const table = screen.getByRole("table", { name: "All" });
    expect(table.getAttribute("aria-rowcount")).toBe(String(rows.length + 1));
    const drawn = container.querySelectorAll("tbody tr[data-key]");
    expect(drawn.length).toBeLessThan(rows.length);
    expect(drawn[0]?.getAttribute("aria-rowindex")).toBe("2");
    expect(container.querySelectorAll("tbody tr.row-spacer")).toHaveLength(1);
  });

  it("draws a short list whole", () => {
    const rows = Array.from({ length: WINDOW_FROM - 1 }, (_, i) => ({ id: String(i), name: `P${i}`, ovr: i }));
    const { container } = render(<DataTable columns={COLUMNS} rows={rows} rowKey={(r) => r.id} />);
    expect(container.querySelectorAll("tbody tr[data-key]")).toHaveLength(rows.length);
    expect(container.querySelector("table")?.hasAttribute("aria-rowcount")).toBe(false);
  });
});

it("keeps the state of sorting to itself", () => {
  const sort: SortState = { key: "ovr", desc: true };
  const { rerender } = render(<DataTable columns={COLUMNS} rows={ROWS} rowKey={(r) => r.id} defaultSort={sort} />);
  fireEvent.click(screen.getByRole("button", { name: "Name" }));
  rerender(<DataTable columns={COLUMNS} rows={[...ROWS]} rowKey={(r) => r.id} defaultSort={sort} />);
  expect(screen.getAllByRole("row")[1]?.firstElementChild?.textContent).toBe("Ábalos");
});

describe("a row's place in the tab order", () => {
  it.each<[string, number, number, boolean, boolean, number | undefined]>([
    ["a row that cannot be activated is no stop", 0, -1, true, false, undefined],
    ["every activatable row is a stop without a selection", 3, -1, false, true, 0],
    ["the selected row is the stop", 2, 2, true, true, 0],
    ["another row waits its turn", 0, 2, true, true, -1],
    ["with nothing selected yet the first row is the stop", 0, -1, true, true, 0],
    ["with nothing selected yet a later row waits", 1, -1, true, true, -1],
  ])("%s", (_, i, selected, selectable, activatable, expected) => {
    expect(row_tab_index(i, selected, selectable, activatable)).toBe(expected);
  });
});
