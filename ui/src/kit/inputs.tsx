// Small input controls: segmented choice, captioned field, switch, search
// box, slider and stepper. Values belong to the caller.

import type { CSSProperties, ReactNode } from "react";
import { Icon } from "./icons";
import { Select } from "./select";

export type SegmentOption = { value: string; label: ReactNode; title?: string; lead?: ReactNode; count?: number };

export function Segmented({
  options,
  value,
  onChange,
  label,
  size,
}: {
  options: readonly SegmentOption[];
  value: string;
  onChange: (value: string) => void;
  label: string;
  size?: "sm";
}) {
  return (
    <div className={`segmented${size === "sm" ? " segmented-sm" : ""}`} role="group" aria-label={label}>
      {options.map((o) => (
        <button
          key={o.value}
          type="button"
          className="segment"
          aria-pressed={o.value === value}
          title={o.title}
          onClick={() => onChange(o.value)}
        >
          {o.lead}
          <span>{o.label}</span>
          {o.count !== undefined && <span className="segment-count">{o.count}</span>}
        </button>
      ))}
    </div>
  );
}

export function Field({ label, children }: { label: ReactNode; children?: ReactNode }) {
  return (
    <label className="field">
      <span className="field-label">{label}</span>
      {children}
    </label>
  );
}

export function Toggle({
  checked,
  onChange,
  label,
  disabled = false,
}: {
  checked: boolean;
  onChange: (on: boolean) => void;
  label: ReactNode;
  disabled?: boolean;
}) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      className="toggle"
      disabled={disabled}
      onClick={() => onChange(!checked)}
    >
      <span className="toggle-track" aria-hidden="true">
        <span className="toggle-thumb" />
      </span>
      <span className="toggle-label">{label}</span>
    </button>
  );
}

export function SearchBox({
  value,
  onChange,
  placeholder,
  width,
}: {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  width?: number | string;
}) {
  return (
    <span className="searchbox" style={width === undefined ? undefined : { width }}>
      <Icon name="search" size={14} />
      <input
        type="search"
        value={value}
        placeholder={placeholder}
        aria-label={placeholder ?? "Search"}
        onChange={(e) => onChange(e.target.value)}
      />
      {value !== "" && (
        <button type="button" className="searchbox-clear" aria-label="Clear" title="Clear" onClick={() => onChange("")}>
          <Icon name="close" size={12} />
        </button>
      )}
    </span>
  );
}

// Share of the track for a value; an empty range puts it at the left end.
// Ranges narrower than 1 still span the whole track.
export function slider_fraction(value: number, min: number, max: number): number {
  const range = max - min;
  if (!(range > 0)) return 0;
  return (Math.min(Math.max(value, min), max) - min) / range;
}

export function slider_position(value: number, min: number, max: number): string {
  return `calc(10px + (100% - 20px) * ${slider_fraction(value, min, max)})`;
}

export type SliderMark = { at: number; label: ReactNode };

export function Slider(props: {
  label: ReactNode;
  value: number;
  min: number;
  max: number;
  step?: number;
  onChange: (value: number) => void;
  format?: (value: number) => string;
  saved?: number;
  marks?: readonly SliderMark[];
  disabled?: boolean;
  sub?: ReactNode;
}) {
  const { label, value, min, max, step = 1, onChange, format = String, saved, marks, disabled = false, sub } = props;
  const text = format(value);
  return (
    <div className={`slider${disabled ? " is-disabled" : ""}${marks?.length ? " has-marks" : ""}`}>
      <div className="slider-head">
        <span className="slider-label">{label}</span>
        <span className="slider-value">{text}</span>
      </div>
      <div className="slider-track" style={{ "--at": slider_position(value, min, max) } as CSSProperties}>
        <input
          type="range"
          min={min}
          max={max}
          step={step}
          value={value}
          disabled={disabled}
          aria-valuetext={text}
          aria-label={typeof label === "string" ? label : undefined}
          onChange={(e) => onChange(Number(e.target.value))}
        />
        {saved !== undefined && saved !== value && (
          <span
            className="slider-saved"
            style={{ left: slider_position(saved, min, max) }}
            title={`Now ${format(saved)}`}
          />
        )}
        {marks?.map((m, i) => (
          <span key={i} className="slider-mark" style={{ left: slider_position(m.at, min, max) }}>
            {m.label}
          </span>
        ))}
      </div>
      {sub !== undefined && <div className="slider-sub">{sub}</div>}
    </div>
  );
}

export function Stepper<T extends string | number>({
  items,
  value,
  onChange,
  label,
  format = String,
}: {
  items: readonly T[];
  value: T;
  onChange: (value: T) => void;
  label: string;
  format?: (item: T) => string;
}) {
  const at = items.indexOf(value);
  const lower = label.toLocaleLowerCase();
  const by_key = new Map(items.map((item) => [String(item), item]));
  return (
    <span className="stepper">
      <button
        type="button"
        className="btn btn-quiet btn-sm"
        aria-label={`Previous ${lower}`}
        title={`Previous ${lower}`}
        disabled={at <= 0}
        onClick={() => at > 0 && onChange(items[at - 1] as T)}
      >
        <Icon name="left" />
      </button>
      <Select
        compact
        label={label}
        value={String(value)}
        options={[...items].reverse().map((item) => ({ value: String(item), label: format(item) }))}
        onChange={(v) => {
          const item = by_key.get(v);
          if (item !== undefined) onChange(item);
        }}
      />
      <button
        type="button"
        className="btn btn-quiet btn-sm"
        aria-label={`Next ${lower}`}
        title={`Next ${lower}`}
        disabled={at < 0 || at >= items.length - 1}
        onClick={() => at >= 0 && at < items.length - 1 && onChange(items[at + 1] as T)}
      >
        <Icon name="right" />
      </button>
    </span>
  );
}
