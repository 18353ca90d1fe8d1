import { describe, expect, it } from "vitest";
import {
  formatInnings,
  formatMoney,
  formatMoneyTick,
  formatRange,
  formatRate,
  formatRunAverage,
  formatSigned,
  formatTenth,
  gradeClass,
  heatClass,
} from "./format";

describe("formatters", () => {
  it.each([
    ["rate with nothing counted", formatRate(0, 0), "---"],
    ["rate below one drops its zero", formatRate(3, 10), ".300"],
    ["rate of one keeps its digit", formatRate(10, 10), "1.000"],
    ["rate above one", formatRate(5, 4), "1.250"],
    ["run average per nine innings", formatRunAverage(4, 27), "4.00"],
    ["run average without an out", formatRunAverage(3, 0), "---"],
    ["run average with one digit", formatRunAverage(1, 2, 1), "13.5"],
    ["no innings", formatInnings(0), "0.0"],
    ["seven outs", formatInnings(7), "2.1"],
    ["a full inning", formatInnings(27), "9.0"],
    ["a range", formatRange(47, 55), "47–55"],
    ["tenths", formatTenth(1.25), "1.3"],
    ["tenths of a small negative", formatTenth(-0.04), "0.0"],
    ["tenths of a negative", formatTenth(-0.26), "-0.3"],
  ])("%s", (_, got, expected) => {
    expect(got).toBe(expected);
  });

  it.each([
    [0, 0, "0"],
    [-0, 0, "0"],
    [3, 0, "+3"],
    [-1.5, 1, "−1.5"],
    [2.345, 2, "+2.35"],
    // A figure that rounds to zero carries no sign.
    [0.004, 2, "0.00"],
    [-0.3, 0, "0"],
  ])("formatSigned(%s, %s) is %s", (value, digits, expected) => {
    expect(formatSigned(value, digits)).toBe(expected);
  });

  it.each([
    [-1500, false, "−$2K"],
    [12_345_678, false, "$12.3M"],
    [2_500_000, false, "$2.50M"],
    [1_000_000, false, "$1.00M"],
    [999_999, false, "$1.00M"],
    [999_499, false, "$999K"],
    [9_996_000, false, "$10.0M"],
    [450, false, "$450"],
    [999.6, false, "$1K"],
    [0, true, "$0"],
    [0.4, true, "$0"],
    [80, true, "+$80"],
    [80, false, "$80"],
    [-250_000, true, "−$250K"],
  ])("formatMoney(%s, %s) is %s", (value, sign, expected) => {
    expect(formatMoney(value, sign)).toBe(expected);
  });

  it.each([
    [0, "$0"],
    [100_000, "$100K"],
    [250_000, "$250K"],
    [1_000_000, "$1M"],
    [2_500_000, "$2.5M"],
    [10_000_000, "$10M"],
    [-500_000, "−$500K"],
    [-2_000_000, "−$2M"],
  ])("the axis reads %s as %s", (value, expected) => {
    expect(formatMoneyTick(value)).toBe(expected);
  });

  it.each([
    [80, "h80"],
    [79.6, "h80"],
    [79.4, "h70"],
    [60, "h60"],
    [51, "h50"],
    [40, "h40"],
    [30, "h30"],
    [29, "h20"],
    [5, "h20"],
  ])("a rating of %s is in band %s", (points, band) => {
    expect(heatClass(points)).toBe(band);
  });

  it("grade classes take the upper-case first letter", () => {
    expect(["A+", "b-", "C", "D-"].map(gradeClass)).toEqual(["gA", "gB", "gC", "gD"]);
  });
});
