import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { HometownMap, HometownPlayer } from "../api/commands";
import { albers_usa, HometownMapView, HometownStats, StateList } from "./hometown_map";
import { home_map, home_player } from "./hometown_test_data";

afterEach(cleanup);

const BOSTON = { hometown: "Boston", home_state: "MA", lat: 42.36, lon: -71.06, miles: 1361 };
const SEATTLE = { hometown: "Seattle", home_state: "WA", lat: 47.61, lon: -122.33, miles: 2102 };
const ANCHORAGE = { hometown: "Anchorage", home_state: "AK", lat: 61.22, lon: -149.9, miles: 3478 };
const HONOLULU = { hometown: "Honolulu", home_state: "HI", lat: 21.31, lon: -157.86, miles: 4246 };
const SAN_JUAN = { hometown: "San Juan", home_state: "PR", lat: 18.47, lon: -66.11, miles: 1990 };

function SelectingMap({
  map,
  players,
  showYears = true,
}: {
  map: HometownMap;
  players: HometownPlayer[];
  showYears?: boolean;
}) {
  const [selected, setSelected] = useState<number | null>(null);
  return (
    <>
      <HometownMapView
        map={map}
        players={players}
        selected={selected}
        onSelect={setSelected}
        school="Bayou State"
        showYears={showYears}
      />
      <output data-testid="selected">{selected ?? "none"}</output>
    </>
  );
}

const dots = (container: HTMLElement) => [...container.querySelectorAll<SVGCircleElement>("circle.map-town")];
const dot = (container: HTMLElement, town: string) =>
  container.querySelector<SVGCircleElement>(`circle[data-town="${town}"]`)!;

describe("the projection", () => {
  it.each([
    ["the lower 48", 30.45, -91.19],
    ["Alaska's inset", ANCHORAGE.lat, ANCHORAGE.lon],
    ["Hawaii's inset", HONOLULU.lat, HONOLULU.lon],
  ])("places %s inside the frame", (_, lat, lon) => {
    const at = albers_usa(lon, lat);
    expect(at).not.toBeNull();
    expect(at![0]).toBeGreaterThan(0);
    expect(at![0]).toBeLessThan(975);
    expect(at![1]).toBeGreaterThan(0);
    expect(at![1]).toBeLessThan(610);
  });

  it("has no place outside the fifty states", () => {
    expect(albers_usa(SAN_JUAN.lon, SAN_JUAN.lat)).toBeNull();
  });
});

describe("HometownMapView", () => {
  it("draws one dot per town, none for a hometown off the map, and names what it draws", () => {
    const players = [
      home_player({ id: 1 }),
      home_player({ id: 2 }),
      home_player({ id: 3, ...SEATTLE }),
      home_player({ id: 4, ...ANCHORAGE }),
      home_player({ id: 5, ...SAN_JUAN }),
    ];
    const { container } = render(<SelectingMap map={home_map(players)} players={players} />);
    expect(screen.getByRole("img", { name: "Hometowns of 5 Bayou State players" })).toBeTruthy();
    expect(dots(container).map((c) => c.dataset.town)).toEqual(["Baton Rouge, LA", "Seattle, WA", "Anchorage, AK"]);
    expect(Number(dot(container, "Baton Rouge, LA").getAttribute("r"))).toBeCloseTo(7.2, 10);
    expect(dot(container, "Seattle, WA").getAttribute("r")).toBe("4");
    expect(container.querySelector(".map-land")?.getAttribute("d")).toMatch(/^M/);
    expect(container.querySelector(".map-borders")?.getAttribute("d")).toMatch(/^M/);
    expect(container.querySelector(".map-campus title")?.textContent).toBe("Bayou State");
  });

  it("cycles a town's players on each click and marks the selected town", () => {
    const players = [home_player({ id: 7 }), home_player({ id: 9 }), home_player({ id: 12, ...BOSTON })];
    const { container } = render(<SelectingMap map={home_map(players)} players={players} />);
    const town = dot(container, "Baton Rouge, LA");
    const picks = [1, 2, 3].map(() => {
      fireEvent.click(town);
      return screen.getByTestId("selected").textContent;
    });
    expect(picks).toEqual(["7", "9", "7"]);
    expect(town.classList).toContain("on");
    fireEvent.click(dot(container, "Boston, MA"));
    expect(screen.getByTestId("selected").textContent).toBe("12");
    expect(town.classList).not.toContain("on");
  });

  it("shows a tip on hover with the town, its miles and up to eight players", () => {
    const players = Array.from({ length: 11 }, (_, i) =>
      home_player({
        id: i + 1,
        ...BOSTON,
        first_year: i === 0 ? null : 2030,
        last_year: i === 0 ? null : 2032,
        current: i === 0,
      }),
    );
    const { container } = render(<SelectingMap map={home_map(players)} players={players} />);
    const town = dot(container, "Boston, MA");
    fireEvent.mouseEnter(town);
    const tip = screen.getByRole("tooltip");
    expect(within(tip).getByText("Boston, MA").tagName).toBe("STRONG");
    expect(within(tip).getByText("1,361 mi")).toBeTruthy();
    expect(tip.querySelectorAll(".map-tip-line")).toHaveLength(8);
    expect(within(tip).getByText("+3 more")).toBeTruthy();
    expect(within(tip).getByText("Now")).toBeTruthy();
    expect(within(tip).getAllByText("2030–32")).toHaveLength(7);
    // Boston lies past 62% of the width.
    expect(tip.classList).toContain("left");
    expect(town.classList).toContain("hover");
    fireEvent.mouseLeave(town);
    expect(screen.queryByRole("tooltip")).toBeNull();
  });

  it("keeps the tip to the right in the west, and leaves the years off without the flag", () => {
    const players = [home_player({ ...SEATTLE })];
    const { container } = render(<SelectingMap map={home_map(players)} players={players} showYears={false} />);
    fireEvent.mouseEnter(dot(container, "Seattle, WA"));
    const tip = screen.getByRole("tooltip");
    expect(tip.classList).not.toContain("left");
    expect(tip.querySelector(".map-tip-years")).toBeNull();
    const x = Number(dot(container, "Seattle, WA").getAttribute("cx"));
    expect(tip.style.left).toBe(`${(100 * x) / 975}%`);
  });
});

describe("HometownStats and StateList", () => {
  const tiles = (container: HTMLElement) =>
    [...container.querySelectorAll(".stat-tile")].map((t) => [
      t.querySelector(".stat-label")?.textContent,
      t.querySelector(".stat-value")?.textContent,
      t.querySelector(".stat-sub")?.textContent,
    ]);

  it("counts a hometown off the map in the tiles and the list", () => {
    const players = [
      home_player({ miles: 10 }),
      home_player({ ...SAN_JUAN, miles: 300 }),
      home_player({ miles: 50 }),
      home_player({ ...SEATTLE, miles: 900 }),
    ];
    const { container } = render(
      <>
        <HometownStats map={home_map(players)} players={players} />
        <StateList players={players} />
      </>,
    );
    expect(tiles(container)).toEqual([
      ["Players", "4", "3 states"],
      ["In-state", "50%", "2 from LA"],
      ["Within 250 mi", "50%", "2 players"],
      ["Median distance", "300 mi", "Farthest 900 mi"],
    ]);
    const list = screen.getByRole("list", { name: "Players by state" });
    expect([...list.querySelectorAll("li")].map((li) => li.textContent)).toEqual(["LA2", "PR1", "WA1"]);
    expect((list.querySelector("li:nth-child(2) .hm-state-bar > span") as HTMLElement).style.width).toBe("50%");
  });

  it("reads dashes and zero miles without players, and takes the caller's first tile", () => {
    const { container } = render(
      <HometownStats map={home_map([])} players={[]} first={<div className="stat-tile">Prestige</div>} />,
    );
    expect(tiles(container)).toEqual([
      [undefined, undefined, undefined],
      ["In-state", "–", "0 from LA"],
      ["Within 250 mi", "–", "0 players"],
      ["Median distance", "0 mi", "Farthest 0 mi"],
    ]);
    expect(screen.getByText("Prestige")).toBeTruthy();
  });
});
