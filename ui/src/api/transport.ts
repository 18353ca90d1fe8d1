// How a command reaches the back end. The interface runs in two hosts and
// each carries calls its own way; the client only sees `Transport`.
//
// Desktop window: the window injects, before any page script runs, a global
//   window.__TOVRANE_SHELL__ = {
//     invoke(name: string, args: object): Promise<unknown>,
//     setZoom?(factor: number): void | Promise<void>,
//   }
// The injected script holds the invoke key, adds it to every call, matches
// answers to calls by id, resolves with the command's JSON answer and rejects
// with the back end's failure text (a string). `setZoom` scales the web view.
//
// Loopback bridge: the page it serves carries, before any page script,
//   window.__TOVRANE_BRIDGE__ = { key: string }
// and calls go as HTTP POST to "/invoke" on the page's own origin, with the
// header "X-Tovrane-Key" holding the key in hex and the body
//   {"command": "<name>", "args": {...}}
// The bridge answers 200 with the JSON answer as the body, or a non-2xx
// status whose body is the failure text as a JSON string. Any other body or
// a failed request becomes a failure text of our own.

import type { JsonObject, JsonValue } from "./json";

export interface Transport {
  // Resolves with the answer; rejects with a failure text.
  call(name: string, args: JsonObject): Promise<JsonValue>;
  // Sets the host's zoom, when the host has one of its own.
  setZoom?: (factor: number) => Promise<void>;
}

export interface ShellGlobal {
  invoke(name: string, args: JsonObject): Promise<unknown>;
  setZoom?: (factor: number) => void | Promise<void>;
}

export interface BridgeGlobal {
  key: string;
}

declare global {
  interface Window {
    __TOVRANE_SHELL__?: ShellGlobal;
    __TOVRANE_BRIDGE__?: BridgeGlobal;
    // Set by the bridge's page when it was opened without the run's key.
    __TOVRANE_NO_KEY__?: boolean;
  }
}

// True on the bridge's page opened without its key: no call can ever work
// there, so the page explains how to reach the game instead.
export function openedWithoutKey(
  w: Pick<Window, "__TOVRANE_SHELL__" | "__TOVRANE_BRIDGE__" | "__TOVRANE_NO_KEY__">,
): boolean {
  return !w.__TOVRANE_SHELL__ && !w.__TOVRANE_BRIDGE__ && w.__TOVRANE_NO_KEY__ === true;
}

export const NOT_CONNECTED = "the game isn't connected to its back end";

// Turns whatever a host rejected with into the text the user sees.
export function failure_text(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  if (reason === undefined || reason === null) return "unknown error";
  try {
    const text = JSON.stringify(reason);
    return text === undefined ? String(reason) : text;
  } catch {
    return String(reason);
  }
}

// Answers come back as parsed JSON; anything that isn't plain JSON data
// (undefined, functions) reads as null.
function as_json(value: unknown): JsonValue {
  return value === undefined ? null : (value as JsonValue);
}

export function shellTransport(shell: ShellGlobal): Transport {
  const transport: Transport = {
    call: (name, args) =>
      shell.invoke(name, args).then(as_json, (reason: unknown) => {
        throw failure_text(reason);
      }),
  };
  const zoom = shell.setZoom;
  if (zoom) transport.setZoom = async (factor) => void (await zoom.call(shell, factor));
  return transport;
}

// The key travels as hex: the server decodes percent escapes in header
// values, and the key's alphabet holds '%'.
export function keyHeader(key: string): string {
  let out = "";
  for (const byte of new TextEncoder().encode(key)) out += byte.toString(16).padStart(2, "0");
  return out;
}

export type Fetch = (url: string, init: RequestInit) => Promise<Response>;

export function bridgeTransport(bridge: BridgeGlobal, fetcher: Fetch = (u, i) => fetch(u, i)): Transport {
  return {
    async call(name, args) {
      let response: Response;
      try {
        response = await fetcher("/invoke", {
          method: "POST",
          headers: { "Content-Type": "application/json", "X-Tovrane-Key": keyHeader(bridge.key) },
          body: JSON.stringify({ command: name, args }),
        });
      } catch (error) {
        throw `the back end can't be reached: ${failure_text(error)}`;
      }
      const text = await response.text().catch(() => "");
      let body: JsonValue | undefined;
      try {
        body = JSON.parse(text) as JsonValue;
      } catch {
        body = undefined;
      }
      if (response.ok) {
        if (body === undefined) throw `the back end sent an unreadable answer to ${name}`;
        return body;
      }
      if (typeof body === "string") throw body;
      throw `the back end refused ${name} (HTTP ${response.status})`;
    },
  };
}

export function offlineTransport(): Transport {
  return { call: () => Promise.reject(NOT_CONNECTED) };
}

// The host this page runs in, chosen once at start-up.
export function detectTransport(win: Window = window): Transport {
  if (win.__TOVRANE_SHELL__) return shellTransport(win.__TOVRANE_SHELL__);
  if (win.__TOVRANE_BRIDGE__) return bridgeTransport(win.__TOVRANE_BRIDGE__);
  return offlineTransport();
}
