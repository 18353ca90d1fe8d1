// The interface's line icons: one path each in a 20 by 20 box, stroked in
// the current text colour ("play" and "forward" are filled).

export const ICON_PATHS = {
  home: "M3 9.5 10 3l7 6.5M5 8v9h4v-5h2v5h4V8",
  calendar: "M3 5h14v12H3zM3 9h14M7 3v4M13 3v4",
  standings: "M3 5h14M3 10h14M3 15h14M6 3v14",
  rankings: "M4 16V9M10 16V4M16 16v-5M2 17h16",
  stats: "M3 17V3M3 17h14M6 13l4-4 3 3 4-6",
  trophy: "M6 3h8v5a4 4 0 0 1-8 0zM6 5H3a3 3 0 0 0 3 4M14 5h3a3 3 0 0 1-3 4M10 12v3M6 17h8",
  podium: "M2 17v-5h5v5M7 17V7h6v10M13 17v-7h5v7",
  news: "M3 4h11v13H5a2 2 0 0 1-2-2zM14 8h3v7a2 2 0 0 1-2 2M6 7h5M6 10h5M6 13h5",
  roster: "M7 9a3 3 0 1 0 0-6 3 3 0 0 0 0 6zM2 17a5 5 0 0 1 10 0M13 4a3 3 0 0 1 0 5M15 12a4 4 0 0 1 3 5",
  lineup: "M4 4h1M4 10h1M4 16h1M8 4h9M8 10h9M8 16h9",
  bracket: "M2 4h5v5H2M2 11h5v5H2M7 6.5h3v7H7M10 10h4M14 7h4v6h-4z",
  history: "M3 10a7 7 0 1 0 2-5M3 3v3h3M10 6v4l3 2",
  money: "M2 5h16v10H2zM10 12.5a2.5 2.5 0 1 0 0-5 2.5 2.5 0 0 0 0 5zM5 8v4M15 8v4",
  training: "M2 10h16M4 6v8M7 5v10M13 5v10M16 6v8",
  preview: "M1.5 10S4.5 4 10 4s8.5 6 8.5 6-3 6-8.5 6-8.5-6-8.5-6zM10 12.5a2.5 2.5 0 1 0 0-5 2.5 2.5 0 0 0 0 5z",
  positions: "M10 2 18 10 10 18 2 10zM10 6v8M6 10h8",
  review: "M5 2h8l3 3v13H5zM8 9h5M8 12h5M8 15h3",
  turnover: "M4 7h11l-3-3M16 13H5l3 3",
  scissors: "M5 6.5a2.5 2.5 0 1 0 0-.01M5 16a2.5 2.5 0 1 0 0-.01M7 7.5 17 15M7 14.5 17 5",
  recruit: "M8 9a3 3 0 1 0 0-6 3 3 0 0 0 0 6zM2 17a6 6 0 0 1 10-4.5M15 11v6M12 14h6",
  growth: "M10 17V9M10 9C10 5 7 3 3 3c0 4 3 6 7 6zM10 11c0-3 2-5 6-5 0 3-2 5-6 5",
  play: "M6 3.5v13l10-6.5z",
  pause: "M6 4v12M14 4v12",
  forward: "M3 4.5v11l7-5.5zM10 4.5v11l7-5.5z",
  next: "M5 4l7 6-7 6M15 4v12",
  back: "M16 10H4M9 5l-5 5 5 5",
  left: "M12.5 4.5 7 10l5.5 5.5",
  right: "M7.5 4.5 13 10l-5.5 5.5",
  up: "M4.5 12.5 10 7l5.5 5.5",
  down: "M4.5 7.5 10 13l5.5-5.5",
  search: "M8.5 14a5.5 5.5 0 1 0 0-11 5.5 5.5 0 0 0 0 11zM12.5 12.5 17 17",
  check: "M4 10.5 8 14.5 16 5.5",
  close: "M5 5l10 10M15 5 5 15",
  info: "M10 18a8 8 0 1 0 0-16 8 8 0 0 0 0 16zM10 9v5M10 6v.5",
  trash: "M3 5h14M8 5V3h4v2M5 5l1 12h8l1-12M8.5 8v6M11.5 8v6",
  build: "M12 3a4 4 0 0 0-4.5 5.5L3 13v4h4l4.5-4.5A4 4 0 0 0 17 8l-2.5 2.5-3-3L14 5a4 4 0 0 0-2-2z",
  exit: "M8 3H3v14h5M12 6l4 4-4 4M7 10h9",
  undo: "M5 8h8a4 4 0 0 1 0 8H8M8 4.5 4.5 8 8 11.5",
  reset: "M16 10a6 6 0 1 1-2-4.5M16 3v4h-4",
  career: "M3 7h14v10H3zM7 7V4h6v3M3 11h14",
  settings:
    "M10 13a3 3 0 1 0 0-6 3 3 0 0 0 0 6zM10 1.5v3M10 15.5v3M1.5 10h3M15.5 10h3M4 4l2 2M14 14l2 2M4 16l2-2M14 6l2-2",
  medal: "M6 2l2.5 6M14 2l-2.5 6M10 18a5 5 0 1 0 0-10 5 5 0 0 0 0 10zM10 11v4",
} as const;

export type IconName = keyof typeof ICON_PATHS;

const FILLED: ReadonlySet<IconName> = new Set<IconName>(["play", "forward"]);

export function Icon({ name, size = 16 }: { name: IconName; size?: number }) {
  const filled = FILLED.has(name);
  return (
    <svg
      className={`icon icon-${name}`}
      width={size}
      height={size}
      viewBox="0 0 20 20"
      aria-hidden="true"
      focusable="false"
      fill={filled ? "currentColor" : "none"}
      stroke={filled ? "none" : "currentColor"}
      strokeWidth={1.6}
      strokeLinecap="round"
      strokeLinejoin="round"
    >
      <path d={ICON_PATHS[name]} />
    </svg>
  );
}
