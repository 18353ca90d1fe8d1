// Buttons: the plain button with its variants and busy state, the two-step
// confirm button for irreversible actions, and the split button.

import { useEffect, useRef, useState, type ButtonHTMLAttributes, type ReactNode, type Ref } from "react";
import { Icon } from "./icons";
import { Select, type SelectOption } from "./select";

export type ButtonVariant = "default" | "primary" | "quiet" | "danger" | "team";
export type ButtonSize = "default" | "sm" | "lg";

export type ButtonProps = Omit<ButtonHTMLAttributes<HTMLButtonElement>, "className"> & {
  variant?: ButtonVariant;
  size?: ButtonSize;
  busy?: boolean;
  className?: string;
  ref?: Ref<HTMLButtonElement>;
};

export function button_class(variant: ButtonVariant = "default", size: ButtonSize = "default", extra = ""): string {
  const parts = ["btn", `btn-${variant}`];
  if (size !== "default") parts.push(`btn-${size}`);
  if (extra) parts.push(extra);
  return parts.join(" ");
}

export function Button({ variant, size, busy = false, disabled, className, children, type, ...rest }: ButtonProps) {
  return (
    <button
      type={type ?? "button"}
      className={button_class(variant, size, className)}
      disabled={disabled === true || busy}
      aria-busy={busy || undefined}
      {...rest}
    >
      {busy && <span className="spinner" aria-hidden="true" />}
      {children}
    </button>
  );
}

export const CONFIRM_HOLD_MS = 6000;

export type ConfirmButtonProps = {
  children?: ReactNode;
  confirm: ReactNode;
  onConfirm: () => void;
  variant?: ButtonVariant;
  confirmVariant?: ButtonVariant;
  size?: ButtonSize;
  disabled?: boolean;
  busy?: boolean;
  title?: string;
};

export function ConfirmButton(props: ConfirmButtonProps) {
  const {
    children,
    confirm,
    onConfirm,
    variant,
    confirmVariant = "primary",
    size,
    disabled = false,
    busy,
    title,
  } = props;
  const [armed_state, setArmed] = useState(false);
  const armed = armed_state && !disabled;
  const box = useRef<HTMLSpanElement>(null);
  const confirm_button = useRef<HTMLButtonElement>(null);

  // Disabling it disarms it for good, not just while disabled.
  useEffect(() => {
    if (disabled) setArmed(false);
  }, [disabled]);

  useEffect(() => {
    if (!armed) return;
    confirm_button.current?.focus();
    const timer = window.setTimeout(() => setArmed(false), CONFIRM_HOLD_MS);
    const on_press = (event: MouseEvent) => {
      if (!box.current?.contains(event.target as Node)) setArmed(false);
    };
    const on_key = (event: KeyboardEvent) => {
      if (event.key === "Escape") setArmed(false);
    };
    document.addEventListener("mousedown", on_press);
    document.addEventListener("keydown", on_key);
    return () => {
      window.clearTimeout(timer);
      document.removeEventListener("mousedown", on_press);
      document.removeEventListener("keydown", on_key);
    };
  }, [armed]);

  if (!armed) {
    return (
      <Button
        variant={variant ?? "default"}
        size={size ?? "default"}
        disabled={disabled}
        busy={busy ?? false}
        title={title}
        onClick={() => setArmed(true)}
      >
        {children}
      </Button>
    );
  }
  return (
    <span className="confirm is-armed" ref={box} role="group" aria-label="Confirm">
      <Button
        ref={confirm_button}
        variant={confirmVariant}
        size={size ?? "default"}
        onClick={() => {
          setArmed(false);
          onConfirm();
        }}
      >
        {confirm}
      </Button>
      <Button
        variant="quiet"
        size={size ?? "default"}
        aria-label="Cancel"
        title="Cancel"
        onClick={() => setArmed(false)}
      >
        <Icon name="close" />
      </Button>
      {/* The time left to confirm, so the question never just vanishes. */}
      <span className="confirm-timer" aria-hidden="true" style={{ animationDuration: `${CONFIRM_HOLD_MS}ms` }} />
    </span>
  );
}

export type SplitButtonProps = {
  children?: ReactNode;
  onClick: () => void;
  options: readonly SelectOption[];
  onPick: (value: string) => void;
  label: string;
  variant?: ButtonVariant;
  disabled?: boolean;
  busy?: boolean;
  title?: string;
};

export function SplitButton({
  children,
  onClick,
  options,
  onPick,
  label,
  variant,
  disabled = false,
  busy = false,
  title,
}: SplitButtonProps) {
  return (
    <span className="split">
      <Button variant={variant ?? "default"} disabled={disabled} busy={busy} title={title} onClick={onClick}>
        {children}
      </Button>
      <Select
        value=""
        options={options}
        onChange={onPick}
        label={label}
        search={false}
        disabled={disabled || busy}
        trigger={{
          className: button_class(variant, "default", "split-caret"),
          title: label,
          content: <Icon name="down" size={14} />,
        }}
      />
    </span>
  );
}
