// The game's number formats, in one place so that every screen writes a
// rate, an earned-run average, an inning count or a sum of money the same
// way. Pure functions from numbers to texts, plus the rating bands and the
// bust chance of a recruiting pitch.
//
//   formatSigned(v, digits)   +3, −1.5, 0
//   formatMoney(v, sign)      $2.50M, $12.3M, $450K, −$2K, +$80
//   formatMoneyTick(v)        $0, $250K, $1M, $2.5M, −$500K (axis labels)
//   formatRange(a, b)         47–55
//   formatInnings(outs)       7 outs → 2.1
//   formatRate(n, d)          .300, 1.000, --- when nothing was counted
//   formatRunAverage(r, outs) 4.00, --- without an out
//   formatTenth(v)            1.5, 0.0 (never −0.0)
//   heatClass(points)         h80 … h20
//   gradeClass(grade)         gA … gD

export const MINUS = "\u2212";
export const EN_DASH = "\u2013";

// The sign follows the figure as written: a value that rounds to zero is
// shown as a plain zero, never as "+0.0" or "−0.0".
export function formatSigned(value: number, digits = 0): string {
  const text = Math.abs(value).toFixed(digits);
  if (Number(text) === 0) return text;
  return (value > 0 ? "+" : MINUS) + text;
}

// Units are chosen by the rounded figure, so 999,600 reads $1.00M rather
// than $1000K, and 9,996,000 reads $10.0M like every other sum of tens of
// millions.
export function formatMoney(value: number, sign = false): string {
  const n = Math.abs(value);
  let figure: string;
  if (Math.round(n / 1000) >= 1000) {
    // Rounded in whole hundredths (or tenths) of a million.
    const hundredths = Math.max(100, Math.round(n / 10_000));
    figure = hundredths >= 1000 ? (Math.round(n / 100_000) / 10).toFixed(1) + "M" : (hundredths / 100).toFixed(2) + "M";
  } else if (Math.round(n) >= 1000) {
    figure = Math.round(n / 1000) + "K";
  } else {
    figure = String(Math.round(n));
  }
  const text = "$" + figure;
  if (figure === "0") return text;
  if (value < 0) return MINUS + text;
  return sign && value > 0 ? "+" + text : text;
}

// An axis label: whole thousands, or millions to one decimal with a
// trailing ".0" dropped, so ticks read $500K, $1M, $2.5M.
export function formatMoneyTick(value: number): string {
  const n = Math.abs(value);
  let figure: string;
  if (n >= 1_000_000) figure = String(Number((n / 1_000_000).toFixed(1))) + "M";
  else if (Math.round(n / 1000) >= 1) figure = Math.round(n / 1000) + "K";
  else figure = "0";
  if (figure === "0") return "$0";
  return (value < 0 ? MINUS : "") + "$" + figure;
}

export function formatRange(a: number | string, b: number | string): string {
  return `${a}${EN_DASH}${b}`;
}

// Innings pitched as baseball writes them: whole innings, a point, and the
// outs of the inning under way.
export function formatInnings(outs: number): string {
  return `${Math.floor(outs / 3)}.${outs % 3}`;
}

export function formatRate(numerator: number, denominator: number): string {
  if (denominator === 0) return "---";
  return (numerator / denominator).toFixed(3).replace(/^0\./, ".");
}

export function formatRunAverage(runs: number, outs: number, digits = 2): string {
  if (outs === 0) return "---";
  return ((runs * 27) / outs).toFixed(digits);
}

export function formatTenth(value: number): string {
  if (Math.abs(value) < 0.05) return "0.0";
  return value.toFixed(1);
}

export type HeatClass = "h80" | "h70" | "h60" | "h50" | "h40" | "h30" | "h20";

export function heatClass(points: number): HeatClass {
  const p = Math.round(points);
  if (p >= 80) return "h80";
  if (p >= 70) return "h70";
  if (p >= 60) return "h60";
  if (p >= 50) return "h50";
  if (p >= 40) return "h40";
  if (p >= 30) return "h30";
  return "h20";
}

export function gradeClass(grade: string): string {
  return grade === "" ? "" : "g" + grade.charAt(0).toUpperCase();
}
