// Loading a screen's data: `useLoad` runs the loader whenever its key
// changes or the user retries, and drops answers that a newer run has
// overtaken. `Loaded` draws the usual placeholder, failure and retry.

import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { Button } from "./buttons";
import { ErrorLine, Skeleton } from "./placeholders";
import { failure_text } from "../api/transport";

export type Load<T> = { data: T | undefined; error: string | undefined; loading: boolean; retry: () => void };

export function useLoad<T>(loader: () => Promise<T>, key: unknown): Load<T> {
  // The key the state answers: on a new key the render before the effect
  // would otherwise draw the old key's answer as the new one's.
  const [state, setState] = useState<{
    key: unknown;
    data: T | undefined;
    error: string | undefined;
    loading: boolean;
  }>({
    key,
    data: undefined,
    error: undefined,
    loading: true,
  });
  const [attempt, setAttempt] = useState(0);
  const latest = useRef(loader);
  latest.current = loader;

  useEffect(() => {
    let current = true;
    setState({ key, data: undefined, error: undefined, loading: true });
    let pending: Promise<T>;
    try {
      pending = latest.current();
    } catch (error) {
      pending = Promise.reject(error);
    }
    pending.then(
      (data) => current && setState({ key, data, error: undefined, loading: false }),
      (reason: unknown) => current && setState({ key, data: undefined, error: failure_text(reason), loading: false }),
    );
    return () => {
      current = false;
    };
  }, [key, attempt]);

  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  const { data, error, loading } = Object.is(state.key, key)
    ? state
    : { data: undefined, error: undefined, loading: true };
  return { data, error, loading, retry };
}

export function RetryLine({ error, retry, label = "Retry" }: { error: string; retry: () => void; label?: string }) {
  return (
    <div className="retry-line">
      <ErrorLine error={error} />
      <Button size="sm" onClick={retry}>
        {label}
      </Button>
    </div>
  );
}

// Draws the load's data, or its placeholder while loading, or its failure
// with a retry button.
export function Loaded<T>({
  load,
  retryLabel,
  rows,
  children,
}: {
  load: Load<T>;
  retryLabel?: string;
  rows?: number;
  children: (data: T) => ReactNode;
}) {
  if (load.error !== undefined)
    return <RetryLine error={load.error} retry={load.retry} label={retryLabel ?? "Retry"} />;
  if (load.loading || load.data === undefined) return <Skeleton rows={rows ?? 8} />;
  return <>{children(load.data)}</>;
}
