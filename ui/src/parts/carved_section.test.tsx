import { act, cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { Carving } from "../api/commands";
import { CarvedSection } from "./carved_section";
import { candidate } from "./rushmore_test_data";
import { answer_from } from "./test_data";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const carving = (scope: Carving["scope"], title: string, player: number, over: Partial<Carving> = {}): Carving => ({
  scope,
  scope_id: 1,
  title,
  rank: 2,
  face: candidate(player, { program_id: 4, school: "Alder State" }),
  replaced_id: null,
  replaced: null,
  ...over,
});

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

describe("the carved section", () => {
  it("gives the team review one card per player, the school's carving, its foot and the other titles", async () => {
    const sent = answer_from({
      rushmore_carvings: [
        carving("national", "National", 9),
        carving("conference", "East", 9, { replaced_id: 3, replaced: "Old Face" }),
        carving("program", "Alder State", 9, { rank: null }),
        carving("program", "Alder State", 10, { replaced_id: 5, replaced: "Gone Man" }),
      ],
    });
    render(<CarvedSection year={2031} review="team" programId={4} />);
    await settle();
    expect(sent).toEqual([{ name: "rushmore_carvings", args: { year: 2031 } }]);
    expect(screen.getByText("Carved · Mount Rushmore")).toBeTruthy();
    const first = within(screen.getByRole("article", { name: "Pat Player9" }));
    expect(first.getByText("Open slot")).toBeTruthy();
    expect(first.getByText("Also National · East")).toBeTruthy();
    expect(screen.getByRole("article", { name: "Pat Player10" }).textContent).toContain("Replaces Gone Man");
  });

  it("shows nothing when the year carved nothing for it or the call fails", async () => {
    answer_from({ rushmore_carvings: [carving("program", "Birch", 9)] });
    const view = render(<CarvedSection year={2031} review="national" programId={4} />);
    await settle();
    expect(view.container.textContent).toBe("");
    cleanup();
    answer_from({ rushmore_carvings: () => Promise.reject("database error: no such table") });
    const failed = render(<CarvedSection year={2031} review="team" programId={4} />);
    await settle();
    expect(failed.container.textContent).toBe("");
  });
});
