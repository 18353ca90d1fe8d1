// The portrait of a player in cap and jersey, drawn as SVG from his Face,
// his school's colours and his class year. Small portraits (48 pixels and
// below) leave out fine texture so they stay legible; every portrait names
// its gradients and clips with ids of its own.
//
//   <PlayerFace face={faceFromKey(key)} colors={school.colors} mark="LSU" year={3} size={96} title="Tom Reyes" />

import { useId, type ReactNode } from "react";
import type { TeamColors } from "../theme/colour";
import {
  face_colours,
  face_measures,
  mix_hex,
  shows_beard,
  type Face,
  type FaceColours,
  type FaceMeasures,
} from "./face";

export type FaceCrop = "bust" | "head";
export type FaceDetail = "simple" | "full";

const CROPS: Record<FaceCrop, readonly [number, number, number]> = {
  bust: [24, 38, 152],
  head: [40, 36, 120],
};

// Below this size texture turns to noise.
const SIMPLE_UP_TO = 48;

export function face_detail(size: number, detail?: FaceDetail): FaceDetail {
  return detail ?? (size <= SIMPLE_UP_TO ? "simple" : "full");
}

type P = readonly [number, number];

// A closed smooth curve through the points (Catmull-Rom as cubic Béziers).
function smooth_closed(points: readonly P[]): string {
  const n = points.length;
  const at = (i: number) => points[((i % n) + n) % n] as P;
  let d = `M${f(at(0)[0])},${f(at(0)[1])}`;
  for (let i = 0; i < n; i++) {
    const p0 = at(i - 1);
    const p1 = at(i);
    const p2 = at(i + 1);
    const p3 = at(i + 2);
    const c1: P = [p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6];
    const c2: P = [p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6];
    d += `C${f(c1[0])},${f(c1[1])} ${f(c2[0])},${f(c2[1])} ${f(p2[0])},${f(p2[1])}`;
  }
  return d + "Z";
}

function f(v: number): string {
  return (Math.round(v * 100) / 100).toString();
}

const MIRROR = "translate(200 0) scale(-1 1)";

function shift(dx: number): string | undefined {
  return dx === 0 ? undefined : `translate(${f(dx)} 0)`;
}

// The face outline, its lower part following the turn of the head.
export function outline_points(m: FaceMeasures): P[] {
  const I = m.headHalf;
  const J = m.jawHalf;
  const left: P[] = [
    [100 - 0.86 * I, 62],
    [100 - I, 78],
    [100 - I + 0.5, 100],
    [100 - (I + J) / 2 - 1.5 - 1.8 * m.youth, 119],
    [100 - J, 133],
    [100 - m.chinHalf, m.chinY - 4],
  ];
  const right = left.map(([x, y]) => [200 - x, y] as P).reverse();
  const loop: P[] = [[100, 58], ...left, [100, m.chinY], ...right];
  return loop.map(([x, y]) => [x + 0.6 * m.turn * Math.min(1, Math.max(0, (y - 95) / 55)), y]);
}

type Draw = { face: Face; m: FaceMeasures; c: FaceColours; full: boolean; id: (name: string) => string };

function HairBehind({ face, m, c, full }: Draw) {
  const I = m.headHalf;
  const b = m.brimLine;
  switch (face.hairStyle) {
    case "short":
    case "buzz": {
      // Hair at the back of the head, seen past the temples above the ears.
      const len = face.hairStyle === "short" ? 13 : 9;
      const out = face.hairStyle === "short" ? 2.6 : 1.4;
      const piece = `M${f(100 - I + 3)},${f(b - 2)} Q${f(100 - I - out - 1)},${f(b + 1)} ${f(100 - I - out)},${f(b + len * 0.6)} Q${f(100 - I - 0.5)},${f(b + len)} ${f(100 - I + 2)},${f(b + len)}Z`;
      return (
        <g fill={face.hairStyle === "short" ? c.hair : c.hairDark}>
          <path d={piece} />
          <path d={piece} transform={MIRROR} />
        </g>
      );
    }
    case "flow": {
      // Flow: hair pushed out under the cap, flicking outward at the neck.
      const d =
        `M${f(100 - I + 2)},${f(b - 3)} C${f(100 - I - 9)},${f(b + 6)} ${f(100 - I - 9)},${f(b + 30)} ${f(100 - I - 13)},${f(b + 50)}` +
        ` Q${f(100 - I - 4)},${f(b + 47)} ${f(100 - I + 1)},${f(b + 52)} Q${f(100 - m.jawHalf)},${f(b + 40)} ${f(100 - I + 3)},${f(b + 20)}Z`;
      return (
        <g>
          <g fill={c.hair}>
            <path d={d} />
            <path d={d} transform={MIRROR} />
          </g>
          {full && (
            <g fill="none" stroke={c.hairLight} strokeWidth={1} strokeLinecap="round" opacity={0.7}>
              <path
                d={`M${f(100 - I - 3)},${f(b + 6)} Q${f(100 - I - 7)},${f(b + 28)} ${f(100 - I - 10)},${f(b + 46)}`}
              />
              <path
                d={`M${f(100 - I - 3)},${f(b + 6)} Q${f(100 - I - 7)},${f(b + 28)} ${f(100 - I - 10)},${f(b + 46)}`}
                transform={MIRROR}
              />
            </g>
          )}
        </g>
      );
    }
    case "curls": {
      const spots: P[] = [
        [100 - I - 2, b + 1],
        [100 - I - 4, b + 8],
        [100 - I - 2, b + 15],
        [100 - I + 2, b + 21],
        [100 - I + 2, b - 3],
      ];
      return (
        <g>
          {[undefined, MIRROR].map((t, k) => (
            <g key={k} transform={t}>
              {spots.map(([x, y], i) => (
                <circle key={i} cx={x} cy={y} r={5.2} fill={c.hair} />
              ))}
              {full &&
                spots.map(([x, y], i) => (
                  <circle key={`l${i}`} cx={x - 1.5} cy={y - 1.5} r={1.6} fill={c.hairLight} opacity={0.55} />
                ))}
            </g>
          ))}
        </g>
      );
    }
    case "locs": {
      const strands = [0, 1, 2, 3, 4].map((i) => {
        const x = 100 - I - 3 + i * 3.2;
        const end = b + 52 + ((i * 7) % 11);
        return `M${x},${b - 2} Q${x - 5 + i},${(b + end) / 2} ${x - 2 + i * 0.6},${end}`;
      });
      return (
        <g fill="none" strokeLinecap="round">
          {[undefined, MIRROR].map((t, k) => (
            <g key={k} transform={t}>
              {strands.map((d, i) => (
                <path key={i} d={d} stroke={i % 2 ? c.hairDark : c.hair} strokeWidth={full ? 4.4 : 5} />
              ))}
              {full &&
                strands.map((d, i) => (
                  <path
                    key={`l${i}`}
                    d={d}
                    stroke={c.hairLight}
                    strokeWidth={0.8}
                    strokeDasharray="2 4"
                    opacity={0.6}
                  />
                ))}
            </g>
          ))}
        </g>
      );
    }
  }
}

function Neck({ m, c, full, id }: Draw) {
  const N = m.neckHalf;
  const top = m.chinY - 26;
  const d = `M${100 - N},${top} L${100 - N - 1.5},${176} L${100 + N + 1.5},${176} L${100 + N},${top}Z`;
  return (
    <g>
      <path d={d} fill={c.skin} />
      <path d={d} fill={`url(#${id("neckshade")})`} />
      {full && (
        <g fill="none" stroke={c.shade} strokeWidth={0.9} strokeLinecap="round" opacity={0.6}>
          <path d={`M${100 - N + 3},${m.chinY + 4} Q${100 - N / 2},${m.chinY + 14} ${100 - 3},${170}`} />
          <path d={`M${100 + N - 3},${m.chinY + 4} Q${100 + N / 2},${m.chinY + 14} ${100 + 3},${170}`} />
        </g>
      )}
    </g>
  );
}

function Jersey({ m, c, full }: Draw) {
  const S = m.shoulderHalf;
  const N = m.neckHalf;
  const neck_y = 158;
  const tip = 175;
  const body =
    `M${100 - S},210 L${100 - S},${180} C${100 - S + 6},${165} ${100 - N - 22},${neck_y + 1} ${100 - N - 3},${neck_y}` +
    ` L100,${tip} L${100 + N + 3},${neck_y} C${100 + N + 22},${neck_y + 1} ${100 + S - 6},${165} ${100 + S},${180} L${100 + S},210Z`;
  const collar = `M${100 - N - 3},${neck_y} L100,${tip} L${100 + N + 3},${neck_y}`;
  return (
    <g>
      <path d={body} fill="#eef0f1" />
      <g fill="none" stroke="#c9ced4" strokeWidth={full ? 1.4 : 2}>
        <path d={`M${100 - S + 14},${175} Q${100 - N - 16},${165} ${100 - N - 8},${162}`} />
        <path d={`M${100 + S - 14},${175} Q${100 + N + 16},${165} ${100 + N + 8},${162}`} />
        <path d={`M100,${tip + 2} V210`} />
      </g>
      <path d={collar} fill="none" stroke={c.trim} strokeWidth={full ? 5 : 6} strokeLinejoin="round" />
      <path d={collar} fill="none" stroke={c.capDark} strokeWidth={0.9} transform="translate(0 3.2)" opacity={0.5} />
      <circle cx={100} cy={tip + 6} r={1.6} fill="#c9ced4" />
      <circle cx={100} cy={tip + 15} r={1.6} fill="#c9ced4" />
    </g>
  );
}

function Chain({ m, full }: Draw) {
  const N = m.neckHalf;
  const d = `M${100 - N + 1.5},${157} Q${100 - N / 2},${169} 100,${170} Q${100 + N / 2},${169} ${100 + N - 1.5},${157}`;
  return (
    <g fill="none" strokeLinecap="round">
      <path d={d} stroke="#a8832a" strokeWidth={full ? 2.2 : 2.6} />
      {full && <path d={d} stroke="#f1d27a" strokeWidth={1.2} strokeDasharray="1.4 1.2" />}
    </g>
  );
}

function Ears({ m, c, full }: Draw) {
  const x = 100 - m.headHalf - 0.5;
  const ear = (
    <g>
      <ellipse cx={x} cy={110} rx={5} ry={9} fill={c.skin} />
      {full ? (
        <path
          d={`M${x + 2},${104} Q${x - 3},${106} ${x - 1},${113} Q${x + 1},${116} ${x + 2},${115}`}
          fill="none"
          stroke={c.shade}
          strokeWidth={1.1}
        />
      ) : (
        <ellipse cx={x + 0.5} cy={110} rx={2} ry={4.5} fill={c.shade} opacity={0.7} />
      )}
    </g>
  );
  return (
    <g>
      <g transform={shift(-0.4 * m.turn)}>{ear}</g>
      <g transform={`${shift(-0.4 * m.turn) ?? ""} ${MIRROR}`}>{ear}</g>
    </g>
  );
}

function Shading({ m, c, full, id }: Draw) {
  const I = m.headHalf;
  return (
    <g clipPath={`url(#${id("face")})`}>
      <rect x={40} y={90} width={120} height={70} fill={`url(#${id("jaw")})`} />
      <ellipse cx={100 + 0.5 * m.turn} cy={108} rx={I + 10} ry={52} fill={`url(#${id("rim")})`} />
      {[-1, 1].map((side) => (
        <ellipse
          key={side}
          cx={100 + side * I * 0.6 + 0.5 * m.turn}
          cy={124}
          rx={9}
          ry={6}
          fill={`url(#${id("cheek")})`}
        />
      ))}
      {full && (
        <path
          d={`M${100 - m.jawHalf},${133} Q${100 - m.chinHalf - 6},${m.chinY + 2} 100,${m.chinY + 2} Q${100 + m.chinHalf + 6},${m.chinY + 2} ${100 + m.jawHalf},${133}`}
          fill="none"
          stroke={c.deep}
          strokeWidth={5}
          opacity={0.35}
          filter={`url(#${id("blur")})`}
        />
      )}
    </g>
  );
}

function Sideburns({ face, m, c }: Draw) {
  const long = face.hairStyle === "short" || face.hairStyle === "flow" || face.hairStyle === "curls";
  const len = long ? 6 + 12 * face.sideburns : face.hairStyle === "buzz" ? 4 : 7;
  const x = 100 - m.headHalf;
  const b = m.brimLine;
  const d = `M${f(x - 0.2)},${f(b - 1)} L${f(x + 4)},${f(b - 1)} Q${f(x + 3.4)},${f(b + len * 0.6)} ${f(x + 2.4)},${f(b + len)} Q${f(x + 1)},${f(b + len + 0.8)} ${f(x + 0.4)},${f(b + len - 1)}Z`;
  return (
    <g fill={face.hairStyle === "buzz" ? c.hairDark : c.hair}>
      <path d={d} />
      <path d={d} transform={MIRROR} />
    </g>
  );
}

// Everything below the line a beard grows from: the cheeks below the nose,
// around the mouth; clipped to the face, it follows the jaw exactly.
function beard_mask(m: FaceMeasures): string {
  const I = m.headHalf;
  const top = m.noseY - 3;
  return (
    `M40,${f(top)} L${f(100 - I + 2)},${f(top)} Q${f(100 - m.noseHalf - 9)},${f(m.noseY + 4)} ${f(100 - m.mouthHalf - 2.5)},${f(m.mouthY)}` +
    ` Q100,${f(m.mouthY + 8)} ${f(100 + m.mouthHalf + 2.5)},${f(m.mouthY)} Q${f(100 + m.noseHalf + 9)},${f(m.noseY + 4)} ${f(100 + I - 2)},${f(top)}` +
    ` L160,${f(top)} V200 H40Z`
  );
}

function Stubble({ face, m, c, id }: Draw) {
  const dense = face.hair >= 4;
  return (
    <g clipPath={`url(#${id("face")})`} transform={shift(m.turn)}>
      <path d={beard_mask(m)} fill={c.hairDark} opacity={dense ? 0.28 : 0.18} />
      <path d={beard_mask(m)} fill={`url(#${id("stubble")})`} opacity={dense ? 0.7 : 0.45} />
    </g>
  );
}

function Freckles({ m, c }: Draw) {
  const spots: P[] = [
    [-4, 8],
    [-1, 10],
    [2, 8.5],
    [5, 10.5],
    [-2.5, 12.5],
    [1.5, 13],
  ];
  return (
    <g fill={c.deep} opacity={0.45} transform={shift(m.turn)}>
      {[-1, 1].flatMap((side) =>
        spots.map(([dx, dy], i) => (
          <circle key={`${side}${i}`} cx={100 + side * (m.eyeGap - dx)} cy={m.eyeY + dy} r={0.75} />
        )),
      )}
    </g>
  );
}

function CapShadow({ m, c, full, id }: Draw) {
  return (
    <g clipPath={`url(#${id("face")})`}>
      <rect
        x={40}
        y={m.brimLine - 2}
        width={120}
        height={full ? 12 : 9}
        fill={`url(#${id("capshade")})`}
        filter={full ? `url(#${id("blur")})` : undefined}
      />
      <ellipse cx={100} cy={m.brimLine} rx={m.crownHalf} ry={3} fill={c.deep} opacity={0.35} />
    </g>
  );
}

// A full beard in the lit hair colour, a little fuller than the jaw.
function FullBeard({ m, c, full, id, outline }: Draw & { outline: string }) {
  return (
    <g transform={shift(m.turn)}>
      <clipPath id={id("beardmask")}>
        <path d={beard_mask(m)} />
      </clipPath>
      <g clipPath={`url(#${id("beardmask")})`}>
        <path d={outline} fill={c.hairLight} stroke={c.hairLight} strokeWidth={4} strokeLinejoin="round" />
        {full && <path d={outline} fill={`url(#${id("whiskers")})`} opacity={0.2} />}
      </g>
    </g>
  );
}

function Brows({ m, c, full }: Draw) {
  const inner = 100 - m.eyeGap + m.eyeHalf + 1;
  const outer = 100 - m.eyeGap - m.eyeHalf - 1.5;
  const y_in = m.browY + m.browTilt * 0.7;
  const y_out = m.browY - m.browTilt * 0.3;
  const t = m.browThick + (full ? 0 : 0.6);
  const d =
    `M${f(outer)},${f(y_out + 0.4)} Q${f((outer + inner) / 2)},${f(m.browY - 2.2)} ${f(inner)},${f(y_in)}` +
    ` L${f(inner)},${f(y_in + t)} Q${f((outer + inner) / 2)},${f(m.browY - 2.2 + t * 1.1)} ${f(outer)},${f(y_out + 1.2)}Z`;
  return (
    <g fill={c.brows} transform={shift(m.turn)}>
      <path d={d} />
      <path d={d} transform={MIRROR} />
    </g>
  );
}

function Eye({ cx, draw, side }: { cx: number; draw: Draw; side: "left" | "right" }) {
  const { m, c, full, id, face } = draw;
  const y = m.eyeY;
  const w = m.eyeHalf;
  const h = m.eyeHeight;
  const shape = `M${f(cx - w)},${f(y)} Q${f(cx)},${f(y - 2 * h)} ${f(cx + w)},${f(y)} Q${f(cx)},${f(y + 1.7 * h)} ${f(cx - w)},${f(y)}Z`;
  const clip = id(`eye-${side}`);
  const r = m.irisRadius;
  const look = m.turn * 0.2;
  const glint_r = 0.55 + 0.5 * face.glint;
  return (
    <g>
      <clipPath id={clip}>
        <path d={shape} />
      </clipPath>
      <path d={shape} fill="#f3eee8" />
      <g clipPath={`url(#${clip})`}>
        <circle cx={cx + look} cy={y} r={r} fill={c.iris} />
        <circle cx={cx + look} cy={y} r={r * 0.45} fill="#0d0908" />
        <circle cx={cx + look + 0.4 + 0.9 * face.glint} cy={y - r * 0.35 - 0.3 * face.glint} r={glint_r} fill="#fff" />
        {m.hooded && (
          <path
            d={`M${cx - w},${y - h * 0.2} Q${cx},${y - 2.4 * h} ${cx + w},${y - h * 0.2}V${y - 3 * h}H${cx - w}Z`}
            fill={c.shade}
          />
        )}
      </g>
      <path
        d={`M${f(cx - w - 0.4)},${f(y + 0.2)} Q${f(cx)},${f(y - 2 * h)} ${f(cx + w + 0.4)},${f(y + 0.2)}`}
        fill="none"
        stroke={c.lashes}
        strokeWidth={(m.hooded ? 1.6 : 1.1) + (full ? 0 : 0.6)}
        strokeLinecap="round"
      />
      {full && (
        <path
          d={`M${f(cx - w + 1)},${f(y - h - 1.8)} Q${f(cx)},${f(y - 2 * h - 2.4)} ${f(cx + w - 0.5)},${f(y - h - 1.6)}`}
          fill="none"
          stroke={c.shade}
          strokeWidth={0.7}
          opacity={0.8}
        />
      )}
    </g>
  );
}

function Eyes(draw: Draw) {
  const { m } = draw;
  return (
    <g transform={shift(m.turn)}>
      <Eye cx={100 - m.eyeGap} draw={draw} side="left" />
      <Eye cx={100 + m.eyeGap} draw={draw} side="right" />
    </g>
  );
}

function EyeBlack({ m }: Draw) {
  const y = m.eyeY + m.eyeHeight * 1.7 + 3;
  return (
    <g fill="#121314" opacity={0.92} transform={shift(m.turn)}>
      {[-1, 1].map((side) => (
        <rect
          key={side}
          x={100 + side * m.eyeGap - m.eyeHalf + 0.5}
          y={y}
          width={2 * m.eyeHalf - 1}
          height={3.4}
          rx={1.2}
        />
      ))}
    </g>
  );
}

function Nose({ m, c, full }: Draw) {
  const y = m.noseY;
  const w = m.noseHalf;
  const base =
    `M${f(100 - w)},${f(y - 1.5)} Q${f(100 - w - 1.2)},${f(y + 2.6)} ${f(100 - w * 0.35)},${f(y + 2.4)}` +
    ` Q100,${f(y + 3.8)} ${f(100 + w * 0.35)},${f(y + 2.4)} Q${f(100 + w + 1.2)},${f(y + 2.6)} ${f(100 + w)},${f(y - 1.5)}`;
  return (
    <g transform={shift(1.35 * m.turn)}>
      <ellipse cx={100} cy={y + 1} rx={w * 0.8} ry={3.2} fill={c.shade} opacity={0.35} />
      {full && (
        <path
          d={`M${97.5},${y - 17} Q${96},${y - 8} ${100 - w + 1.5},${y - 1.5}`}
          fill="none"
          stroke={c.shade}
          strokeWidth={1}
          opacity={0.7}
        />
      )}
      <path d={base} fill="none" stroke={c.deep} strokeWidth={full ? 1.2 : 1.8} strokeLinecap="round" />
      <ellipse cx={100 + 0.4} cy={y - 1.2} rx={1.6} ry={1.1} fill="#fff" opacity={0.18} />
    </g>
  );
}

function Mouth({ face, m, c, full }: Draw) {
  const y = m.mouthY;
  const w = m.mouthHalf;
  const l = m.liftLeft;
  const r = m.liftRight;
  const dip = 1 + (l + r) * 0.45;
  const line = `M${f(100 - w)},${f(y - l)} Q100,${f(y + dip)} ${f(100 + w)},${f(y - r)}`;
  const upper = 0.8 + 1.8 * face.lips;
  const lower = 1.2 + 2.6 * face.lips;
  const grin = face.expression === "grin";
  const lower_lip =
    `M${f(100 - w + 1.5)},${f(y - l * 0.8 + 0.3)} Q100,${f(y + dip + lower * 2.1 + (grin ? 3 : 0))} ${f(100 + w - 1.5)},${f(y - r * 0.8 + 0.3)}` +
    ` Q100,${f(y + dip + (grin ? 3 : 0))} ${f(100 - w + 1.5)},${f(y - l * 0.8 + 0.3)}Z`;
  const upper_lip =
    `M${f(100 - w)},${f(y - l)} Q${f(100 - w / 2)},${f(y - upper - 0.6)} 100,${f(y - upper * 0.6)} Q${f(100 + w / 2)},${f(y - upper - 0.6)} ${f(100 + w)},${f(y - r)}` +
    ` Q100,${f(y + dip)} ${f(100 - w)},${f(y - l)}Z`;
  const creases: number[] = grin ? [-1, 1] : face.expression === "smirk" ? [l > r ? -1 : 1] : [];
  return (
    <g transform={shift(m.turn)}>
      <path d={lower_lip} fill={c.lip} opacity={0.85} />
      {grin && (
        <path
          d={`M${f(100 - w + 1)},${f(y - l + 0.5)} Q100,${f(y + dip * 2 + 2)} ${f(100 + w - 1)},${f(y - r + 0.5)} Q100,${f(y + dip)} ${f(100 - w + 1)},${f(y - l + 0.5)}Z`}
          fill="#f7f3ec"
        />
      )}
      <path d={upper_lip} fill={c.lip} />
      <path d={line} fill="none" stroke={c.deep} strokeWidth={full ? 1.1 : 1.6} strokeLinecap="round" />
      {full &&
        creases.map((side) => (
          <path
            key={side}
            d={`M${f(100 + side * (w + 2.5))},${f(y - 5.5)} Q${f(100 + side * (w + 4.5))},${f(y - 1)} ${f(100 + side * (w + 2.2))},${f(y + 2.5)}`}
            fill="none"
            stroke={c.shade}
            strokeWidth={0.9}
          />
        ))}
    </g>
  );
}

function Mustache({ face, m, c }: Draw) {
  const y = m.mouthY;
  const w = m.mouthHalf;
  const stache =
    `M${f(100 - w - 1.5)},${f(y + 1)} Q${f(100 - w * 0.6)},${f(y - 5.5)} 100,${f(y - 4.2)} Q${f(100 + w * 0.6)},${f(y - 5.5)} ${f(100 + w + 1.5)},${f(y + 1)}` +
    ` Q${f(100 + w * 0.5)},${f(y - 2)} 100,${f(y - 1.6)} Q${f(100 - w * 0.5)},${f(y - 2)} ${f(100 - w - 1.5)},${f(y + 1)}Z`;
  const colour = face.beard === "full" ? c.hairLight : c.hair;
  return (
    <g fill={colour}>
      <path d={stache} />
      {face.beard === "goatee" && (
        <path
          d={`M${f(100 - m.chinHalf - 1)},${f(y + 5)} Q100,${f(y + 3)} ${f(100 + m.chinHalf + 1)},${f(y + 5)} L${f(100 + m.chinHalf - 1)},${f(m.chinY - 2)} Q100,${f(m.chinY + 2.5)} ${f(100 - m.chinHalf + 1)},${f(m.chinY - 2)}Z`}
        />
      )}
    </g>
  );
}

// The top of the cap's crown, a little above the top of the head.
const CROWN_TOP = 47;

function crown_path(m: FaceMeasures, b: number): string {
  const C = m.crownHalf;
  const t = CROWN_TOP;
  return (
    `M${f(100 - C)},${f(b)} C${f(100 - C - 1)},${f(b - 22)} ${f(100 - C * 0.78)},${t} 100,${t}` +
    ` C${f(100 + C * 0.78)},${t} ${f(100 + C + 1)},${f(b - 22)} ${f(100 + C)},${f(b)} Q100,${f(b + 1.5)} ${f(100 - C)},${f(b)}Z`
  );
}

function Crown({ m, c, full, id, face }: Draw) {
  const C = m.crownHalf;
  // A visor covers the crown's lower edge; worn backward, the band is the edge.
  const b = face.gear === "backward" ? m.brimLine : m.brimLine - m.brimDepth + 1;
  const dx = 0.3 * m.turn;
  return (
    <g>
      <path d={crown_path(m, b)} fill={c.cap} />
      <path d={crown_path(m, b)} fill={`url(#${id("capside")})`} />
      <path d={crown_path(m, b)} fill={`url(#${id("caplight")})`} />
      <g transform={shift(dx)}>
        {full && face.gear !== "backward" && (
          <g fill="none" stroke={c.capDark} strokeWidth={0.9} opacity={0.85}>
            <path
              d={`M100,${CROWN_TOP + 1} Q${f(100 - C * 0.5)},${f((CROWN_TOP + b) / 2 - 4)} ${f(100 - C * 0.56)},${f(b)}`}
            />
            <path
              d={`M100,${CROWN_TOP + 1} Q${f(100 + C * 0.5)},${f((CROWN_TOP + b) / 2 - 4)} ${f(100 + C * 0.56)},${f(b)}`}
            />
          </g>
        )}
        {full && face.gear === "backward" && (
          <path
            d={`M100,${CROWN_TOP + 1} V${f(b - 15)}`}
            fill="none"
            stroke={c.capDark}
            strokeWidth={0.9}
            opacity={0.85}
          />
        )}
        <ellipse cx={100} cy={CROWN_TOP + 0.6} rx={3.4} ry={1.6} fill={c.capDark} />
      </g>
    </g>
  );
}

function CapLetters({ m, c, id, face, mark }: Draw & { mark: string }) {
  const size = mark.length >= 3 ? 14 : mark.length === 2 ? 18 : 23;
  // Centred on the front of the crown, above the visor.
  const y = (CROWN_TOP + m.brimLine - m.brimDepth) / 2 + 2 + size * 0.36;
  return (
    <text
      className="face-letters"
      x={100 + 0.8 * m.turn}
      y={f(y)}
      textAnchor="middle"
      fontFamily='"Archivo Variable", system-ui, sans-serif'
      fontWeight={900}
      fontSize={size}
      style={{ fontStretch: "75%" }}
      fill={c.letter}
      stroke={c.letterOutline}
      strokeWidth={face.gear === "flat" ? 1.1 : 1}
      paintOrder="stroke"
      filter={`url(#${id("drop")})`}
    >
      {mark}
    </text>
  );
}

function Shades({ m }: Draw) {
  const y = m.eyeY;
  const w = m.eyeHalf + 3;
  const lens = (cx: number) =>
    `M${f(cx - w)},${f(y - 4.5)} H${f(cx + w)} Q${f(cx + w + 0.5)},${f(y + 5)} ${f(cx)},${f(y + 5.5)} Q${f(cx - w - 0.5)},${f(y + 5)} ${f(cx - w)},${f(y - 4.5)}Z`;
  return (
    <g transform={shift(m.turn)}>
      <path
        d={`M${f(100 - m.eyeGap + w)},${f(y - 3.5)} Q100,${f(y - 5.5)} ${f(100 + m.eyeGap - w)},${f(y - 3.5)}`}
        fill="none"
        stroke="#15181b"
        strokeWidth={1.6}
      />
      {[-1, 1].map((side) => (
        <g key={side}>
          <path d={lens(100 + side * m.eyeGap)} fill="#1b1f24" stroke="#0b0c0e" strokeWidth={1} />
          <path
            d={`M${f(100 + side * m.eyeGap - w + 2)},${f(y - 2.5)} L${f(100 + side * m.eyeGap - w + 5)},${f(y - 2.5)} L${f(100 + side * m.eyeGap - w + 3)},${f(y + 1.5)}Z`}
            fill="#fff"
            opacity={0.22}
          />
        </g>
      ))}
    </g>
  );
}

// The visor seen from the front, its lower edge on the brim line and its
// middle the brim's depth tall, curving up to thin ends; the dark underside
// shows along the lower edge. A flat brim is a thin, nearly straight bar.
function Brim({ m, c, full }: Draw) {
  const C = m.crownHalf;
  const b = m.brimLine;
  const depth = m.brimDepth;
  const flat = depth < 2;
  const W = C + (flat ? 9 : 6);
  const ends = b - depth * 0.45 - (flat ? 0.4 : 1.2);
  const visor = `M${f(100 - W)},${f(ends)} Q100,${f(2 * (b - depth) - ends)} ${f(100 + W)},${f(ends)} Q100,${f(2 * b - ends)} ${f(100 - W)},${f(ends)}Z`;
  return (
    <g className="face-brim" transform={shift(0.5 * m.turn)}>
      <path d={visor} fill={c.under} transform={`translate(0 ${flat ? 1.3 : 1.6})`} />
      <path d={visor} fill={c.cap} />
      {full && (
        <path
          d={`M${f(100 - W + 4)},${f(ends + 0.2)} Q100,${f(2 * (b - depth) - ends + 1.4)} ${f(100 + W - 4)},${f(ends + 0.2)}`}
          fill="none"
          stroke={c.capDark}
          strokeWidth={0.7}
          opacity={0.6}
        />
      )}
    </g>
  );
}

function BackwardBand({ m, c, full }: Draw) {
  const C = m.crownHalf;
  const b = m.brimLine;
  return (
    <g className="face-band">
      <path
        d={`M${f(100 - C)},${f(b - 5)} Q100,${f(b - 7)} ${f(100 + C)},${f(b - 5)} V${f(b)} Q100,${f(b - 2)} ${f(100 - C)},${f(b)}Z`}
        fill={c.capDark}
      />
      <path
        d={`M${f(100 - 9)},${f(b - 4)} Q${f(100 - 9)},${f(b - 15)} 100,${f(b - 15)} Q${f(100 + 9)},${f(b - 15)} ${f(100 + 9)},${f(b - 4)}Z`}
        fill={c.hair}
      />
      <path
        d={`M${f(100 - 6)},${f(b - 5)} Q${f(100 - 4)},${f(b - 13)} ${f(100 - 1)},${f(b - 10)} Q${f(100 + 1)},${f(b - 15)} ${f(100 + 3)},${f(b - 10)} Q${f(100 + 6)},${f(b - 12)} ${f(100 + 6)},${f(b - 5)}Z`}
        fill={full ? c.hairLight : c.hair}
      />
      <rect x={100 - 10} y={b - 5} width={20} height={3.2} rx={1} fill={c.cap} stroke={c.capDark} strokeWidth={0.6} />
    </g>
  );
}

function Backdrop({ id, crop }: Draw & { crop: readonly [number, number, number] }) {
  const [x, y, s] = crop;
  return (
    <g>
      <rect x={x} y={y} width={s} height={s} fill={`url(#${id("plate")})`} />
      <circle cx={x + s * 0.08} cy={y + s * 0.06} r={s * 0.42} fill={`url(#${id("flare")})`} />
      <circle cx={x + s * 0.92} cy={y + s * 0.06} r={s * 0.42} fill={`url(#${id("flare")})`} />
      <rect x={x} y={y + s * 0.7} width={s} height={s * 0.3} fill={`url(#${id("foot")})`} />
    </g>
  );
}

function Defs({ m, c, id, face, full, outline }: Draw & { outline: string }) {
  return (
    <defs>
      <clipPath id={id("face")}>
        <path d={outline} />
      </clipPath>
      <radialGradient id={id("plate")} cx="50%" cy="42%" r="70%">
        <stop offset="0" stopColor={mix_hex(c.plate, "#ffffff", 0.1)} />
        <stop offset="1" stopColor={mix_hex(c.plate, "#000000", 0.62)} />
      </radialGradient>
      <radialGradient id={id("flare")}>
        <stop offset="0" stopColor="#fff" stopOpacity={0.16} />
        <stop offset="1" stopColor="#fff" stopOpacity={0} />
      </radialGradient>
      <linearGradient id={id("foot")} x1="0" y1="0" x2="0" y2="1">
        <stop offset="0" stopColor="#000" stopOpacity={0} />
        <stop offset="1" stopColor="#000" stopOpacity={0.4} />
      </linearGradient>
      <linearGradient id={id("neckshade")} x1="0" y1="0" x2="0" y2="1">
        <stop offset="0" stopColor={c.deep} stopOpacity={0.75} />
        <stop offset="0.45" stopColor={c.shade} stopOpacity={0.25} />
        <stop offset="1" stopColor={c.shade} stopOpacity={0} />
      </linearGradient>
      <linearGradient id={id("jaw")} x1="0" y1="0" x2="0" y2="1">
        <stop offset="0.4" stopColor={c.shade} stopOpacity={0} />
        <stop offset="1" stopColor={c.shade} stopOpacity={0.45} />
      </linearGradient>
      <radialGradient id={id("rim")} cx="50%" cy="45%" r="50%">
        <stop offset="0.72" stopColor={c.shade} stopOpacity={0} />
        <stop offset="1" stopColor={c.shade} stopOpacity={0.7} />
      </radialGradient>
      <radialGradient id={id("cheek")}>
        <stop offset="0" stopColor={c.lip} stopOpacity={0.22 + 0.12 * m.youth} />
        <stop offset="1" stopColor={c.lip} stopOpacity={0} />
      </radialGradient>
      <linearGradient id={id("capshade")} x1="0" y1="0" x2="0" y2="1">
        <stop offset="0" stopColor={c.deep} stopOpacity={0.6} />
        <stop offset="1" stopColor={c.deep} stopOpacity={0} />
      </linearGradient>
      <linearGradient id={id("capside")} x1="0" y1="0" x2="1" y2="0">
        <stop offset="0" stopColor={c.capDark} stopOpacity={0.8} />
        <stop offset="0.25" stopColor={c.capDark} stopOpacity={0} />
        <stop offset="0.75" stopColor={c.capDark} stopOpacity={0} />
        <stop offset="1" stopColor={c.capDark} stopOpacity={0.8} />
      </linearGradient>
      <radialGradient id={id("caplight")} cx="38%" cy="25%" r="45%">
        <stop offset="0" stopColor="#fff" stopOpacity={c.capLuma > 0.7 ? 0.25 : 0.2} />
        <stop offset="1" stopColor="#fff" stopOpacity={0} />
      </radialGradient>
      {full && (
        <>
          <filter id={id("blur")} x="-20%" y="-20%" width="140%" height="140%">
            <feGaussianBlur stdDeviation={1.6} />
          </filter>
          <filter id={id("drop")} x="-10%" y="-10%" width="130%" height="140%">
            <feDropShadow dx={0} dy={0.8} stdDeviation={0.5} floodColor="#000" floodOpacity={0.45} />
          </filter>
          <pattern id={id("stubble")} width={2.2} height={2.2} patternUnits="userSpaceOnUse">
            <circle cx={0.6} cy={0.6} r={face.hair >= 4 ? 0.42 : 0.34} fill={c.hairDark} />
            <circle cx={1.7} cy={1.6} r={0.3} fill={c.hairDark} />
          </pattern>
          <pattern id={id("whiskers")} width={3} height={3} patternUnits="userSpaceOnUse">
            <path d="M0.5,0.4 l0.5,1.6 M2,1.2 l0.4,1.5" stroke={c.hairDark} strokeWidth={0.5} />
          </pattern>
        </>
      )}
    </defs>
  );
}

export type PlayerFaceProps = {
  face: Face;
  colors?: TeamColors | null;
  mark?: string;
  year?: number;
  size?: number;
  crop?: FaceCrop;
  backdrop?: boolean;
  detail?: FaceDetail;
  className?: string;
  title?: string;
};

export function PlayerFace(props: PlayerFaceProps) {
  const { face, colors, mark = "", year = 2, size = 120, crop = "bust", backdrop = false, className, title } = props;
  const raw_id = useId();
  const prefix = "pf" + raw_id.replace(/[^A-Za-z0-9_-]/g, "");
  const id = (name: string) => `${prefix}-${name}`;
  const full = face_detail(size, props.detail) === "full";
  const m = face_measures(face, year);
  const c = face_colours(face, colors);
  const beard = shows_beard(face, year);
  const draw: Draw = { face, m, c, full, id };
  const outline = smooth_closed(outline_points(m));
  const box = CROPS[crop];
  const backward = face.gear === "backward";
  // The head turns about the chin; neck and jersey stay square.
  const tilt = `rotate(${f(m.tilt)} 100 150)`;

  const head: ReactNode[] = [
    <Ears key="ears" {...draw} />,
    <path key="face" d={outline} fill={c.skin} />,
    <Shading key="shading" {...draw} />,
    <Sideburns key="sideburns" {...draw} />,
    beard && face.beard === "stubble" && full ? <Stubble key="stubble" {...draw} /> : null,
    face.freckles && full ? <Freckles key="freckles" {...draw} /> : null,
    <CapShadow key="capshadow" {...draw} />,
    beard && face.beard === "full" ? <FullBeard key="beard" {...draw} outline={outline} /> : null,
    <Brows key="brows" {...draw} />,
    <Eyes key="eyes" {...draw} />,
    face.eyeBlack ? <EyeBlack key="eyeblack" {...draw} /> : null,
    <Nose key="nose" {...draw} />,
    <Mouth key="mouth" {...draw} />,
    beard && face.beard !== "stubble" ? <Mustache key="mustache" {...draw} /> : null,
    <Crown key="crown" {...draw} />,
    full && !backward && mark !== "" ? <CapLetters key="letters" {...draw} mark={mark} /> : null,
    face.gear === "shades" ? <Shades key="shades" {...draw} /> : null,
    backward ? <BackwardBand key="band" {...draw} /> : <Brim key="brim" {...draw} />,
  ];

  return (
    <svg
      className={className ? `player-face ${className}` : "player-face"}
      width={size}
      height={size}
      viewBox={box.join(" ") + ` ${box[2]}`}
      role={title ? "img" : undefined}
      aria-label={title}
      aria-hidden={title ? undefined : true}
      data-detail={full ? "full" : "simple"}
    >
      <Defs {...draw} outline={outline} />
      {backdrop && <Backdrop {...draw} crop={box} />}
      <g transform={tilt}>
        <HairBehind {...draw} />
      </g>
      <Neck {...draw} />
      <Jersey {...draw} />
      {face.gear === "chain" && <Chain {...draw} />}
      <g transform={tilt}>{head}</g>
    </svg>
  );
}
