import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ShellContext, type ShellApi } from "../context/context";
import { ConferenceLink, ProgramLink } from "./page_links";

afterEach(cleanup);

function within_shell(pages: ShellApi["pages"], node: React.ReactNode) {
  const shell = { pages, openProgram: vi.fn(), openConference: vi.fn() } as unknown as ShellApi;
  render(<ShellContext.Provider value={shell}>{node}</ShellContext.Provider>);
  return shell;
}

describe("page links", () => {
  it("open the program and conference pages the shell has", () => {
    const shell = within_shell(
      { program: true, conference: true },
      <>
        <ProgramLink id={7}>Ridgeway</ProgramLink>
        <ConferenceLink conference="NCC">NCC</ConferenceLink>
      </>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Ridgeway" }));
    fireEvent.click(screen.getByRole("button", { name: "NCC" }));
    expect(shell.openProgram).toHaveBeenCalledWith(7);
    expect(shell.openConference).toHaveBeenCalledWith("NCC");
  });

  it("are plain text while the page is missing, without a program, or outside the shell", () => {
    within_shell(
      { program: false, conference: false },
      <>
        <ProgramLink id={7}>Ridgeway</ProgramLink>
        <ConferenceLink conference="NCC">NCC</ConferenceLink>
      </>,
    );
    expect(screen.queryAllByRole("button")).toHaveLength(0);
    expect(document.body.textContent).toBe("RidgewayNCC");
    cleanup();
    within_shell({ program: true, conference: true }, <ProgramLink id={null}>Unsigned</ProgramLink>);
    expect(screen.queryByRole("button")).toBeNull();
    cleanup();
    render(<ProgramLink id={7}>Ridgeway</ProgramLink>);
    expect(screen.queryByRole("button")).toBeNull();
  });
});
