// The kit's tables, charts and faces on one page for the browser tests:
// ?view=table (2,000 players and a small list with a skipped row),
// ?view=charts, ?view=faces. Test data only; nothing here ships.

import "@fontsource-variable/archivo/wdth.css";
import "../src/theme/theme.css";
import "../src/kit/kit.css";
import "../src/kit/frame.css";
import { StrictMode, useMemo, useState } from "react";
import { createRoot } from "react-dom/client";
import { OverallBars, StackChart, TrendChart, type StackPoint, type TrendPoint } from "../src/kit/charts";
import { capLetters, faceFromKey, type Face } from "../src/kit/face";
import { formatInnings, formatMoney, formatRate, formatRunAverage } from "../src/kit/format";
import { PitchBudget, PitchCard, PitchCardHead } from "../src/parts/pitch_card";
import { PlayerFace } from "../src/kit/player_face";
import { DataTable, type Column } from "../src/kit/table";
import {
  GradeChip,
  Meter,
  Money,
  Pips,
  PositionTag,
  Rating,
  RatingTiles,
  SignedNumber,
  Stars,
  StatTile,
  Tiles,
} from "../src/kit/values";
import { applyTeamTheme, type TeamColors } from "../src/theme/colour";
import { watch_page_steps } from "../src/theme/width_steps";

const SCHOOLS: { school: string; colors: TeamColors }[] = [
  { school: "LSU", colors: { primary: "#461D7C", secondary: "#FDD023" } },
  { school: "Texas A&M", colors: { primary: "#500000", secondary: "#FFFFFF" } },
  { school: "Georgia Southern", colors: { primary: "#011E41", secondary: "#A3AAAE" } },
  { school: "Oregon State", colors: { primary: "#DC4405", secondary: "#000000" } },
  { school: "Wake Forest", colors: { primary: "#FFFFFF", secondary: "#9E7E38" } },
  { school: "Vanderbilt", colors: { primary: "#000000", secondary: "#CFAE70" } },
  { school: "TCU", colors: { primary: "#4D1979", secondary: "#A3A9AC" } },
  { school: "Miami", colors: { primary: "#F47321", secondary: "#005030" } },
];

// A small fixed generator so every run shows the same players.
function lcg(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

type Player = {
  id: number;
  name: string;
  pos: string;
  year: string;
  ovr: number;
  pot: string;
  ab: number;
  hits: number;
  runs: number;
  outs: number;
  value: number;
  delta: number;
  stars: number;
  redshirt: boolean;
};

const FIRST = ["Tom", "Émile", "Zach", "Andrés", "Luke", "Öscar", "Ben", "Cole", "Jalen", "Ike", "Mason", "Ángel"];
const LAST = [
  "Reyes",
  "Okafor",
  "Östberg",
  "Smith",
  "Abbott",
  "Ábalos",
  "Brennan",
  "Zimmer",
  "Castillo",
  "Nguyen",
  "Dubois",
  "Whitaker",
  "Ellis",
];
const POSITIONS = ["C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "DH", "SP", "RP"];
const YEARS = ["FR", "SO", "JR", "SR"];
const GRADES = ["A+", "A", "A-", "B+", "B", "B-", "C+", "C", "C-", "D+", "D", "D-"];

function players(count: number): Player[] {
  const next = lcg(7);
  const pick = <T,>(list: readonly T[]) => list[Math.floor(next() * list.length)] as T;
  return Array.from({ length: count }, (_, i) => {
    const ab = Math.floor(next() * 240);
    return {
      id: i + 1,
      name: `${pick(LAST)}, ${pick(FIRST)}`,
      pos: pick(POSITIONS),
      year: pick(YEARS),
      ovr: 25 + Math.floor(next() * 60),
      pot: pick(GRADES),
      ab,
      hits: Math.floor(ab * (0.15 + next() * 0.25)),
      runs: Math.floor(next() * 40),
      outs: Math.floor(next() * 300),
      value: Math.floor(next() * next() * 3_000_000),
      delta: Math.round((next() - 0.5) * 12),
      stars: 1 + Math.floor(next() * 5),
      redshirt: i % 9 === 4,
    };
  });
}

const COLUMNS: Column<Player>[] = [
  { key: "name", label: "Player", sort: (p) => p.name, render: (p) => p.name },
  { key: "pos", label: "Pos", align: "center", sort: (p) => p.pos, render: (p) => <PositionTag pos={p.pos} /> },
  { key: "year", label: "Yr", sort: (p) => p.year, render: (p) => p.year, hide: 2 },
  {
    key: "ovr",
    label: "OVR",
    title: "Overall rating",
    align: "center",
    sort: (p) => p.ovr,
    render: (p) => <Rating value={p.ovr} />,
  },
  {
    key: "pot",
    label: "Pot",
    align: "center",
    sort: (p) => GRADES.indexOf(p.pot),
    render: (p) => <GradeChip grade={p.pot} />,
  },
  {
    key: "avg",
    label: "AVG",
    align: "right",
    sort: (p) => (p.ab ? p.hits / p.ab : -1),
    render: (p) => formatRate(p.hits, p.ab),
  },
  {
    key: "era",
    label: "ERA",
    align: "right",
    hide: 1,
    sort: (p) => (p.outs ? (p.runs * 27) / p.outs : 99),
    render: (p) => formatRunAverage(p.runs, p.outs),
  },
  { key: "ip", label: "IP", align: "right", hide: 1, sort: (p) => p.outs, render: (p) => formatInnings(p.outs) },
  { key: "value", label: "NIL", align: "right", sort: (p) => p.value, render: (p) => <Money value={p.value} /> },
  { key: "delta", label: "+/−", align: "right", sort: (p) => p.delta, render: (p) => <SignedNumber value={p.delta} /> },
  { key: "stars", label: "Stars", sort: (p) => p.stars, render: (p) => <Stars count={p.stars} />, hide: 1 },
];

type Small = { key: string; name: string; skip: boolean };
const SMALL: Small[] = [
  { key: "a", name: "A", skip: false },
  { key: "b", name: "B", skip: true },
  { key: "c", name: "C", skip: false },
];
const SMALL_COLUMNS: Column<Small>[] = [{ key: "name", label: "Name", render: (r) => r.name }];

function TableView() {
  const rows = useMemo(() => players(2000), []);
  const [selected, setSelected] = useState<number | null>(null);
  const [small, setSmall] = useState("a");
  return (
    <div className="kit-page">
      <section className="kit-narrow">
        <DataTable
          label="Small list"
          columns={SMALL_COLUMNS}
          rows={SMALL}
          rowKey={(r) => r.key}
          selectedKey={small}
          onSelect={(r) => setSmall(r.key)}
          arrowSkip={(r) => r.skip}
          rowClass={(r) => (r.skip ? "is-skipped" : undefined)}
          compact
        />
        <p className="kit-note">
          Selected: <b id="small-selected">{small}</b>
        </p>
      </section>
      <section className="kit-wide" style={{ height: 600, overflow: "auto" }} id="players-box">
        <DataTable
          label="Players"
          columns={COLUMNS}
          rows={rows}
          rowKey={(p) => p.id}
          selectedKey={selected}
          onSelect={(p) => setSelected(p.id)}
          focusOnSelect
          arrowSkip={(p) => p.redshirt}
          rowClass={(p) => (p.id === 3 ? "is-me" : undefined)}
        />
      </section>
    </div>
  );
}

function trend(): TrendPoint[] {
  const next = lcg(3);
  return Array.from({ length: 30 }, (_, i) => ({
    label: String(1998 + i),
    value: i === 11 || i === 12 ? null : 0.24 + next() * 0.12,
    ...(i === 29 ? { note: "Conference champions" } : {}),
  }));
}

function stack(): StackPoint[] {
  const next = lcg(11);
  return Array.from({ length: 8 }, (_, i) => ({
    label: String(2027 + i),
    parts: [800_000 + next() * 900_000, 300_000 + next() * 500_000, i === 3 ? 0 : 120_000 + next() * 300_000],
    negatives: [500_000 + next() * 600_000, 200_000 + next() * 300_000],
    rows: [["Reserves", Math.round(next() * 900_000)] as const],
  }));
}

function ChartsView() {
  const trend_points = useMemo(trend, []);
  const stack_points = useMemo(stack, []);
  return (
    <div className="kit-page kit-charts">
      <section>
        <h2>Overall by season</h2>
        <OverallBars
          points={[
            { label: "FR", value: 41 },
            { label: "SO", value: 49 },
            { label: "JR", value: 58 },
            { label: "SR", value: 66 },
          ]}
        />
        <h2>Values</h2>
        <div className="kit-values">
          <Rating value={82} /> <Rating value={71} /> <Rating value={63} /> <Rating value={55} /> <Rating value={44} />{" "}
          <Rating value={33} /> <Rating value={21} /> <Rating value={[47, 55]} /> <Rating value={null} />{" "}
          <Rating value={64} size="lg" />
        </div>
        <div className="kit-values">
          <GradeChip grade="A-" /> <GradeChip grade="B+" /> <GradeChip grade="C" /> <GradeChip grade="D" />{" "}
          <GradeChip grade={null} /> <Stars count={3} /> <Pips value={2} next={4} /> <SignedNumber value={4} />{" "}
          <SignedNumber value={-1.5} digits={1} /> <SignedNumber value={250_000} asMoney />
        </div>
        <Tiles columns={3}>
          <StatTile label="AVG" value=".312" numeric sub="Team best" />
          <StatTile label="ERA" value="2.84" numeric tone="good" />
          <StatTile label="Record" value="38–21" numeric tone="team" />
        </Tiles>
        <div style={{ marginTop: 8 }}>
          <RatingTiles labels={["CON", "POW", "EYE", "SPD"]} values={[71, 58, 44, 80]} off={[3]} dense />
        </div>
        <div style={{ marginTop: 8, width: 320 }}>
          <Meter label="Scholarships" value={11} max={12} ticks />
        </div>
      </section>
      <section>
        <h2>Batting average</h2>
        <div id="trend-box" style={{ width: 400 }}>
          <TrendChart
            name="AVG"
            points={trend_points}
            domain={[0.2, 0.4]}
            ticks={[0.2, 0.25, 0.3, 0.35, 0.4]}
            format={(v) => formatRate(v * 1000, 1000)}
          />
        </div>
        <h2>Pitch</h2>
        <div style={{ width: 460 }}>
          <PitchBudget budget={12} remaining={5} preview={[3, 6]} lastCost={2} />
          <PitchCardHead />
          <PitchCard name="Home visit" cost={[3, 6]} effect={[4, 8]} bust={0.25} hotkey="1" onPlay={() => undefined} />
          <PitchCard name="Campus tour" cost={[2, 2]} effect={[2, 3]} bust={0} hotkey="2" onPlay={() => undefined} />
          <PitchCard name="Coach call" cost={[6, 8]} effect={[6, 10]} bust={1} hotkey="3" onPlay={() => undefined} />
        </div>
      </section>
      <section className="kit-span">
        <h2>Budget</h2>
        <div id="stack-box">
          <StackChart
            name="Revenue"
            negativeName="Expenses"
            series={[
              { name: "Tickets", color: "var(--series-1)" },
              { name: "Boosters", color: "var(--series-2)" },
              { name: "Television", color: "var(--series-3)" },
            ]}
            negatives={[
              { name: "Salaries", color: "var(--cost-1)" },
              { name: "Facilities", color: "var(--cost-2)" },
            ]}
            points={stack_points}
            ticks={[-2_000_000, -1_000_000, 0, 1_000_000, 2_000_000, 3_000_000]}
            format={(v) => formatMoney(v)}
          />
        </div>
      </section>
    </div>
  );
}

// Keys that show each piece of gear, found by trying names in turn.
function key_with(test: (face: Face) => boolean, start: number): string {
  for (let i = start; i < start + 20000; i++) {
    const key = `${i}|Test Player|Baton Rouge, LA`;
    if (test(faceFromKey(key))) return key;
  }
  return `${start}|Test Player|Baton Rouge, LA`;
}

function gallery_keys(): string[] {
  return [
    "1|Tom Reyes|Baton Rouge, LA",
    "2|Jalen Okafor|Atlanta, GA",
    "3|Luke Brennan|Omaha, NE",
    "4|Andrés Castillo|Miami, FL",
    key_with((f) => f.gear === "backward", 100),
    key_with((f) => f.gear === "shades", 200),
    key_with((f) => f.gear === "chain", 300),
    key_with((f) => f.gear === "flat", 400),
    key_with((f) => f.hairStyle === "locs", 500),
    key_with((f) => f.beard === "full" && f.beardiness < 0.38, 600),
    key_with((f) => f.freckles, 700),
    key_with((f) => f.expression === "grin" && f.hairStyle === "flow", 800),
  ];
}

// A few portraits large enough to judge the drawing: ?view=face&from=4&size=300.
function FaceCloseUp() {
  const params = new URLSearchParams(location.search);
  const from = Number(params.get("from") ?? 0);
  const size = Number(params.get("size") ?? 300);
  const keys = gallery_keys().slice(from, from + 4);
  return (
    <div className="kit-face-row" style={{ padding: 12 }}>
      {keys.map((key, i) => {
        const school = SCHOOLS[(from + i) % SCHOOLS.length] as (typeof SCHOOLS)[number];
        return (
          <PlayerFace
            key={key}
            face={faceFromKey(key)}
            colors={school.colors}
            mark={capLetters(school.school)}
            year={(from + i) % 5}
            size={size}
            backdrop
          />
        );
      })}
    </div>
  );
}

function FacesView() {
  const keys = useMemo(gallery_keys, []);
  return (
    <div className="kit-page kit-faces">
      {[96, 48].map((size) => (
        <section key={size} data-size={size}>
          <h2>{size} pixels</h2>
          <div className="kit-face-row">
            {keys.map((key, i) => {
              const school = SCHOOLS[i % SCHOOLS.length] as (typeof SCHOOLS)[number];
              return (
                <PlayerFace
                  key={key}
                  face={faceFromKey(key)}
                  colors={school.colors}
                  mark={capLetters(school.school)}
                  year={i % 5}
                  size={size}
                  backdrop
                  title={key}
                />
              );
            })}
          </div>
        </section>
      ))}
      <section>
        <h2>Head crop, no school</h2>
        <div className="kit-face-row">
          <PlayerFace face={faceFromKey(keys[0] as string)} size={120} crop="head" title="Head" />
          <PlayerFace
            face={faceFromKey(keys[1] as string)}
            size={120}
            colors={SCHOOLS[4]?.colors ?? null}
            mark="W"
            backdrop
            title="Light cap"
          />
          <PlayerFace
            face={faceFromKey(keys[2] as string)}
            size={160}
            colors={SCHOOLS[0]?.colors ?? null}
            mark="LSU"
            year={4}
            backdrop
            title="Large"
          />
        </div>
      </section>
    </div>
  );
}

function Page() {
  const view = new URLSearchParams(location.search).get("view") ?? "table";
  if (view === "charts") return <ChartsView />;
  if (view === "faces") return <FacesView />;
  if (view === "face") return <FaceCloseUp />;
  return <TableView />;
}

applyTeamTheme({ primary: "#461D7C", secondary: "#FDD023" });
const style = document.createElement("style");
style.textContent = `
  .kit-page { display: grid; grid-template-columns: 1fr 1fr; gap: 24px; padding: 24px; }
  .kit-page h2 { margin: 16px 0 8px; font-size: 13px; color: var(--text-muted); text-transform: uppercase; letter-spacing: .06em; }
  .kit-narrow { grid-column: 1 / -1; width: 240px; }
  .kit-wide, .kit-span { grid-column: 1 / -1; }
  .kit-values { display: flex; flex-wrap: wrap; align-items: center; gap: 6px; margin: 8px 0; }
  .kit-note { color: var(--text-muted); }
  .is-skipped td { color: var(--text-faint); font-style: italic; }
  .kit-faces { grid-template-columns: 1fr; }
  .kit-face-row { display: flex; flex-wrap: wrap; gap: 12px; align-items: flex-end; }
  .kit-face-row .player-face { border-radius: 8px; }
`;
document.head.append(style);

watch_page_steps();
const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <Page />
    </StrictMode>,
  );
}
