import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../api/client";
import type { GameState, ProgramCard, ProgramPreview } from "../../api/commands";
import { scripted, state } from "../../context/test_fixtures";
import { ChooseProgramScreen } from "./choose_program";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

function card(id: number, school: string, prestige: number): ProgramCard {
  return {
    id,
    school,
    nickname: "Owls",
    conference: "MID",
    city: "Akron",
    state: "OH",
    prestige,
    team_ovr: 45,
    colors: { primary: "#112233", secondary: "#ffffff" },
  };
}

const PREVIEW: ProgramPreview = {
  reserves: 1_200_000,
  facilities: [{ label: "Stadium", level: 3 }],
  boosters: 2,
  booster_capacity: 90_000,
  assistants: [],
  best: [],
};

describe("ChooseProgramScreen", () => {
  it("offers the most prestigious program and takes it over only with two names and 100 points", async () => {
    const chosen = vi.fn<(game: GameState) => void>();
    const back = scripted({
      list_programs: () => [card(1, "Alder College", 70), card(2, "Birch State", 88), card(3, "Cedar Tech", 88)],
      program_preview: () => PREVIEW,
      choose_program: () => state({ user_program_id: 2 }),
    });
    setTransport(back.transport);
    render(<ChooseProgramScreen game={state({ user_program_id: null })} onChosen={chosen} onExit={() => undefined} />);
    await settle();
    expect(screen.getByText("3 programs")).toBeTruthy();
    expect(back.calls.find((c) => c.name === "program_preview")?.args).toEqual({ programId: 2 });
    const take = () => screen.getByRole("button", { name: "Take Over Birch State" }) as HTMLButtonElement;
    expect(take().disabled).toBe(true);
    expect(screen.getByText("Enter the head coach's first and last name")).toBeTruthy();

    fireEvent.change(screen.getByLabelText("First name"), { target: { value: " Ada " } });
    fireEvent.change(screen.getByLabelText("Last name"), { target: { value: "Byrne\t" } });
    expect(take().disabled).toBe(false);
    fireEvent.change(screen.getByRole("slider", { name: "Recruiting" }), { target: { value: "40" } });
    expect(screen.getByText("6 over")).toBeTruthy();
    expect(take().disabled).toBe(true);
    expect(screen.getByText("Take back 6 points: the skills add up to 100")).toBeTruthy();
    fireEvent.change(screen.getByRole("slider", { name: "Scouting" }), { target: { value: "30" } });
    fireEvent.change(screen.getByRole("slider", { name: "Development" }), { target: { value: "30" } });
    expect(screen.getByText("0 to place")).toBeTruthy();
    fireEvent.click(take());
    await settle();
    expect(back.calls.find((c) => c.name === "choose_program")?.args).toEqual({
      programId: 2,
      firstName: "Ada",
      lastName: "Byrne",
      recruiting: 40,
      scouting: 30,
      development: 30,
    });
    expect(chosen).toHaveBeenCalledTimes(1);
  });

  it("says so when the filters leave nothing, and shows a refusal under Take Over", async () => {
    const back = scripted({
      list_programs: () => [card(1, "Alder College", 70)],
      program_preview: () => PREVIEW,
      choose_program: () => Promise.reject("this save already has a program"),
    });
    setTransport(back.transport);
    render(
      <ChooseProgramScreen
        game={state({ user_program_id: null })}
        onChosen={() => undefined}
        onExit={() => undefined}
      />,
    );
    await settle();
    fireEvent.change(screen.getByRole("searchbox", { name: "Search schools" }), { target: { value: "zzz" } });
    expect(screen.getByText("No programs match")).toBeTruthy();
    expect(screen.getByText("0 programs")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("First name"), { target: { value: "Ada" } });
    fireEvent.change(screen.getByLabelText("Last name"), { target: { value: "Byrne" } });
    fireEvent.click(screen.getByRole("button", { name: "Take Over Alder College" }));
    await settle();
    expect(
      within(screen.getByRole("form", { name: "Head coach" })).getByText("this save already has a program"),
    ).toBeTruthy();
  });
});
