// The pennant wall at the main menu's top right: a felt pennant for every
// title the user's programs have won across all saves.

import type { Pennant } from "../api/commands";
import { hang_pennants, pennant_title, WALL_WIDTH, type Hung } from "./pennant_layout";

const FELT = "#3a3f44";
const STRIP = "#f2efe6";

// Rough width of a line of text in these faces, to squeeze a long label
// into the felt instead of letting it run off the point.
function text_fits(text: string, size: number, room: number): number | undefined {
  const estimate = text.length * size * 0.56;
  return estimate > room ? room : undefined;
}

function Label({
  x,
  y,
  size,
  room,
  weight,
  fill,
  children,
}: {
  x: number;
  y: number;
  size: number;
  room: number;
  weight: number;
  fill: string;
  children: string;
}) {
  const squeeze = text_fits(children, size, room);
  return (
    <text
      x={x}
      y={y}
      fontSize={size}
      fontWeight={weight}
      fill={fill}
      {...(squeeze !== undefined ? { textLength: squeeze, lengthAdjust: "spacingAndGlyphs" } : {})}
    >
      {children}
    </text>
  );
}

function PennantShape({ pennant, at }: { pennant: Pennant; at: Hung }) {
  const { x, y, w, h, tilt } = at;
  const strip = h / 4;
  const primary = pennant.primary_color ?? FELT;
  const secondary = pennant.secondary_color ?? STRIP;
  const felt = `M${x + strip},${y} L${x + w},${y + h / 2} L${x + strip},${y + h} Z`;
  const stitch = `M${x + strip + 5},${y + 6} L${x + w - 14},${y + h / 2} L${x + strip + 5},${y + h - 6}`;
  const pin = { x: x + strip / 2, y: y + 6 };
  // The felt narrows toward the point; labels keep to its wide half.
  const room = (w - strip) * 0.55;
  const left = x + strip + 12;
  return (
    <g className="pennant" transform={`rotate(${tilt} ${pin.x} ${pin.y})`}>
      <title>{`${pennant.year} ${pennant_title(pennant)} · ${pennant.school}`}</title>
      <path d={felt} fill={primary} />
      <path d={stitch} fill="none" stroke={secondary} strokeOpacity={0.55} strokeWidth={1.2} strokeDasharray="4 3" />
      <rect x={x} y={y} width={strip} height={h} fill={secondary} rx={2} />
      <circle cx={pin.x} cy={pin.y} r={3} fill="#c9ccd0" />
      <circle cx={pin.x} cy={y + h - 6} r={3} fill="#c9ccd0" />
      <Label x={left} y={y + h * 0.42} size={h * 0.3} room={room * 0.6} weight={800} fill={secondary}>
        {String(pennant.year)}
      </Label>
      <Label x={left} y={y + h * 0.62} size={h * 0.12} room={room} weight={700} fill={secondary}>
        {pennant_title(pennant)}
      </Label>
      <Label x={left} y={y + h * 0.78} size={h * 0.1} room={room * 0.8} weight={500} fill={secondary}>
        {pennant.school}
      </Label>
    </g>
  );
}

// Nothing at all until the first title: an empty outline reads as a glitch.
export function PennantWall({ pennants }: { pennants: readonly Pennant[] }) {
  if (pennants.length === 0) return null;
  const { hung, height } = hang_pennants(pennants.map((p) => p.kind));
  return (
    <svg
      className="pennant-wall"
      viewBox={`0 0 ${WALL_WIDTH} ${height}`}
      width={WALL_WIDTH}
      height={height}
      role="img"
      aria-label={`Pennant wall, ${pennants.length} titles`}
    >
      {pennants.map((p, i) => {
        const at = hung[i];
        return at ? <PennantShape key={i} pennant={p} at={at} /> : null;
      })}
    </svg>
  );
}
