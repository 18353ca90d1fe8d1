// The live Game Day page's keys: what a key press asks for, given what the
// page is doing, and the window's listener that hands each press to the
// screen, which carries the answer out.

import { useEffect, type RefObject } from "react";

// Keys belong to the control that has the keyboard focus.
export function typing_in_control(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.closest("button, input, select, textarea, [role='listbox'], [role='dialog']")) return true;
  return target.isContentEditable;
}

export type KeyState = {
  over: boolean;
  // Auto-play is running.
  auto: boolean;
  // The field is still staging plays.
  staging: boolean;
  // A request is on its way.
  busy: boolean;
  advice: boolean;
};

// "ignore": not the page's key, the browser keeps it. "none": the page's key,
// taken, but nothing to do now.
export type KeyCommand = "ignore" | "none" | "finish" | "stop" | "play" | "advice" | "skip" | "next";

export function key_command(key: string, s: KeyState): KeyCommand {
  const idle = !s.busy && !s.staging;
  if (s.over) return key === "Enter" ? "finish" : "ignore";
  if (key === "p" || key === "P") return s.auto ? "stop" : idle ? "play" : "none";
  if (key === "d" || key === "D") return s.advice && idle && !s.auto ? "advice" : "none";
  if (key === "Enter" || key === " ") return s.auto ? "stop" : s.staging ? "skip" : !s.busy ? "next" : "none";
  return "ignore";
}

// The handler sits in a ref renewed each render, so the one listener always
// reads what the page is doing now.
export function useWindowKeys(handler: RefObject<(event: KeyboardEvent) => void>): void {
  useEffect(() => {
    const on_key = (event: KeyboardEvent) => handler.current(event);
    window.addEventListener("keydown", on_key);
    return () => window.removeEventListener("keydown", on_key);
  }, [handler]);
}
