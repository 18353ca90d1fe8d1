// The game preview's opener: the shell provides it below itself, and any
// screen that lists games asks for it to open the preview of a game without
// a result. Outside the shell (a lone screen under test) there is none.

import { createContext, useContext } from "react";

export type PreviewOpener = (gameId: number) => void;

export const PreviewContext = createContext<PreviewOpener | null>(null);

export function usePreviewOpener(): PreviewOpener | null {
  return useContext(PreviewContext);
}
